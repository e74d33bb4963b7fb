/*
 * Builds fonts from ordered family lists at a pixel size, so Qt uses the first listed family that
 * is available and the later ones stand in where it is missing.
 */
#include "app/FormFonts.h"

#include <QStringList>

namespace {
QFont FontOf(const QStringList& families, int pixelSize) {
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pixelSize);
    return f;
}
} // namespace

QFont TahomaFont(int pixelSize) {
    return FontOf({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("Noto Sans Arabic")},
                  pixelSize);
}

QFont SansSerifFont(int pixelSize) {
    return FontOf({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans Arabic")},
                  pixelSize);
}
