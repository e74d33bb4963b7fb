/*
 * Qt-side helpers that read the clipboard, the keyboard layout and the user locale. They also
 * paint gradients by feeding GradientRowColor into a 24-bit image, one row at a time.
 */
#include "controls/OrvGeneralQt.h"

#include "platform/SystemColors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QLocale>
#include <QMimeData>

QString ReadClipboardUnicodeText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->mimeData();
    QString text = data ? data->text() : QString();
    // Falls back to the clipboard's own text when there is no MIME data or it holds no text.
    if (text.isEmpty()) text = clipboard->text();
    return text;
}

QString KeyboardLanguageName() {
    const QInputMethod* input = QGuiApplication::inputMethod();
    if (!input) return {};
    const QLocale::Language language = input->locale().language();
    // Unknown and C-locale languages count as no language and yield an empty name.
    if (language == QLocale::AnyLanguage || language == QLocale::C) return {};
    return QLocale::languageToString(language);
}

char16_t UserDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // A separator longer than one UTF-16 unit cannot fit in a char16_t, so '.' is used instead.
    return point.size() == 1 ? char16_t(point.at(0).unicode()) : u'.';
}

void VerticalGradient(QImage& bitmap, TColor top, TColor bottom) {
    const TColor t = ColorToRGB(top), u = ColorToRGB(bottom);
    const int height = bitmap.height();
    // Replacing the image keeps its size but not its pixels. Every pixel is rewritten below, three
    // bytes per pixel in R, G, B order.
    if (bitmap.format() != QImage::Format_RGB888)
        bitmap = QImage(bitmap.size(), QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        const TColor c = GradientRowColor(t, u, height, y);
        uchar* row = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            row[3 * x] = uchar(GetRValue(c));
            row[3 * x + 1] = uchar(GetGValue(c));
            row[3 * x + 2] = uchar(GetBValue(c));
        }
    }
}

TColor LightenColor(TColor color, int percent) {
    return LightenColorRGB(ColorToRGB(color), percent);
}
