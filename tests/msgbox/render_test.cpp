// Windows of each kind rendered to images: the text stays inside its place, clear of the
// icon and the buttons, and right-aligned text ends at the right margin. With
// QUENLO_MSGBOX_PNG_DIR set the images are also written there for a look.
#include "msgbox/MsgImage.h"
#include "msgbox/fMsg.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using msgbox::TMsgButton;

namespace {

struct RenderCase {
    const char* name;
    const char16_t* text;
    const char16_t* caption;
    unsigned style;
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

QString Q(const char16_t* s) { return QString::fromUtf16(s); }

bool IsTitleBlue(QRgb p) {
    return qBlue(p) > 120 && qRed(p) < 150 && qBlue(p) - qRed(p) > 60 && qGreen(p) < 190;
}
bool IsDark(QRgb p) { return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90; }

// Bounding box of the pixels that match inside `area`.
QRect Ink(const QImage& img, const QRect& area, bool (*match)(QRgb)) {
    int l = INT_MAX, t = INT_MAX, r = -1, b = -1;
    for (int y = std::max(0, area.top()); y <= std::min(img.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(img.width() - 1, area.right()); ++x)
            if (match(img.pixel(x, y))) {
                l = std::min(l, x); t = std::min(t, y); r = std::max(r, x); b = std::max(b, y);
            }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

int Widest(const QString& text, const QFont& font) {
    const QFontMetrics fm(font);
    int widest = 0;
    for (const auto& line : text.split(QRegularExpression("\\r\\n|\\r|\\n")))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The ink of the widest line spans its whole advance inside the text area [55, w - 20):
// nothing cut off at either side, and the right edge reached when right-aligned.
void ExpectWholeLine(const QRect& ink, int advance, int w, bool right) {
    EXPECT_GE(ink.left(), 55);
    EXPECT_LT(ink.right(), w - 20);
    EXPECT_GE(ink.width(), advance - 6);
    if (right) {
        EXPECT_GE(ink.right(), w - 24);
    } else {
        EXPECT_LE(ink.left(), 61);  // a leading space or side bearing
    }
}

class MsgRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(MsgRender, TextStaysInsideItsPlace) {
    const auto& c = GetParam();
    TfrmMsg f;
    f.MessageText = Q(c.text);
    f.CaptionText = Q(c.caption);
    f.Style = c.style;
    f.show();
    QApplication::processEvents();
    const QImage img = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    f.close();
    if (qEnvironmentVariableIsSet("QUENLO_MSGBOX_PNG_DIR"))
        img.save(QDir(qEnvironmentVariable("QUENLO_MSGBOX_PNG_DIR"))
                     .filePath(QStringLiteral("msgbox-%1.png").arg(c.name)));

    const int w = img.width(), h = img.height();
    int buttonTop = h;
    for (auto b : {TMsgButton::Ok, TMsgButton::Cancel, TMsgButton::Abort, TMsgButton::Retry,
                   TMsgButton::Ignore, TMsgButton::Yes, TMsgButton::No})
        if (f.Button(b)->isVisibleTo(&f)) {
            buttonTop = std::min(buttonTop, f.Button(b)->y());
            EXPECT_GE(f.Button(b)->x(), 10);
            EXPECT_LE(f.Button(b)->geometry().right(), w - 11);
            EXPECT_EQ(f.Button(b)->geometry().bottom(), h - 11);
        }
    // Everything between the caption strip and the buttons, right of the icon.
    const QRect textZone(48, 22, w - 48, buttonTop - 22);
    const auto& block = f.TextBlock();
    const bool right = c.style & MB_RIGHT;
    if (!f.TitlePart.isEmpty()) {
        const QRect ink = Ink(img, textZone, IsTitleBlue);
        ASSERT_FALSE(ink.isNull());
        ExpectWholeLine(ink, Widest(f.TitlePart, f.TitleFont()), w, right);
        EXPECT_GE(ink.top(), block.Title.Top);
        EXPECT_LT(ink.bottom(), buttonTop - 5);
    }
    if (!f.BodyPart.trimmed().isEmpty()) {
        const QRect ink = Ink(img, textZone, IsDark);
        ASSERT_FALSE(ink.isNull());
        ExpectWholeLine(ink, Widest(f.BodyPart, f.BodyFont()), w, right);
        EXPECT_GE(ink.top(), block.Body.Top);
        EXPECT_LT(ink.bottom(), buttonTop - 5);
    }
    // The silver frame on the outer edge, the close image in the top-right corner.
    EXPECT_EQ(QColor(img.pixel(0, h / 2)), QColor(192, 192, 192));
    EXPECT_EQ(QColor(img.pixel(w - 1, h / 2)), QColor(192, 192, 192));
    EXPECT_EQ(QColor(img.pixel(w / 2, h - 1)), QColor(192, 192, 192));
    EXPECT_EQ(f.btClose->geometry(), QRect(w - 36, 1, 31, 20));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MsgRender,
    ::testing::Values(
        RenderCase{"info", u"Cannot find text: 'Übersetzung'", u"Quenlo", MB_OK | MB_ICONINFORMATION},
        RenderCase{"inforight", u"Process Canceled.", u"Quenlo",
                   MB_OK | MB_ICONINFORMATION | MB_RIGHT | MB_RTLREADING},
        RenderCase{"yesno", u"Cannot find text: 'abc'| Start from the beginning?", u"Find",
                   MB_YESNO | MB_ICONQUESTION},
        RenderCase{"yesnocancel-right", u"هل تريد حفظ التغييرات؟|سيتم فقدان التغييرات غير المحفوظة",
                   u"Quenlo", MB_YESNOCANCEL | MB_ICONWARNING | MB_RIGHT | MB_RTLREADING},
        RenderCase{"abortretryignore-help", u"The file could not be read.|Line 12\r\nLine 13 is much longer than the first one",
                   u"Quenlo", MB_ABORTRETRYIGNORE | MB_ICONSTOP | MB_HELP},
        RenderCase{"abortretryignore-right", u"تعذر قراءة الملف", u"Quenlo",
                   MB_ABORTRETRYIGNORE | MB_ICONSTOP | MB_RIGHT | MB_RTLREADING | MB_HELP},
        RenderCase{"retrycancel-noicon", u"|Only a body, no title", u"", MB_RETRYCANCEL},
        RenderCase{"okcancel-right", u"Delete R&D entries?", u"Quenlo & Co", MB_OKCANCEL | MB_RIGHT},
        RenderCase{"long-right", u"A rather long title line that goes on and on for quite a while longer",
                   u"Quenlo", MB_OK | MB_ICONINFORMATION | MB_RIGHT},
        RenderCase{"empty", u"", u"", MB_OK | MB_ICONINFORMATION}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n) if (ch == '-') ch = '_';
        return n;
    });

}  // namespace
