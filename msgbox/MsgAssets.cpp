/*
 * Draws the message window's pictures with antialiased QPainter calls. IconPicture picks one of
 * four painters by TMsgIcon; each paints a rounded tile with a mark on a transparent canvas.
 * ClosePicture draws a cross on an opaque fill, and HelpPicture draws a speech bubble with a
 * question mark. All colours are fixed RGB values except the close hover fill, which comes from
 * kCloseHoverColor.
 */
#include "msgbox/MsgAssets.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace msgbox {

namespace {

// Builds the QColor from the red, green and blue parts; alpha stays opaque.
QColor ToColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Starts transparent, so the corners outside a rounded tile show what lies behind.
QPixmap Blank(int w, int h) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

void Tile(QPainter& p, const QColor& fill, const QColor& edge) {
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
}

// The font families are tried in order; the text is centred in the whole 32 x 32 canvas.
void Glyph(QPainter& p, const QString& text, const QColor& color) {
    QFont f;
    f.setFamilies({"DejaVu Sans", "Liberation Sans", "Arial"});
    f.setBold(true);
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, text);
}

// The "i" is built from a dot, a stem and two serif bars, not from a font glyph.
void Information(QPainter& p) {
    Tile(p, QColor(222, 236, 252), QColor(110, 160, 215));
    const QColor blue(20, 90, 180);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(QRectF(13.5, 5.5, 5, 5));
    p.drawRect(QRectF(13.5, 12.5, 5, 13));
    p.drawRect(QRectF(11.5, 12.5, 3, 2));
    p.drawRect(QRectF(11.5, 23.5, 9, 2));
}

void Question(QPainter& p) {
    Tile(p, QColor(222, 236, 252), QColor(110, 160, 215));
    Glyph(p, QStringLiteral("?"), QColor(20, 90, 180));
}

void Stop(QPainter& p) {
    Tile(p, QColor(205, 30, 30), QColor(150, 10, 10));
    // Round caps soften the ends of the white cross.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(22, 22));
    p.drawLine(QPointF(22, 10), QPointF(10, 22));
}

// An exclamation mark made of a rounded bar and a dot below it.
void Warning(QPainter& p) {
    Tile(p, QColor(252, 212, 40), QColor(190, 150, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(14, 6, 4, 14), 1.5, 1.5);
    p.drawEllipse(QRectF(13.5, 22, 5, 5));
}

}  // namespace

QPixmap IconPicture(TMsgIcon icon) {
    // None gives a null pixmap, so callers can tell there is no icon.
    if (icon == TMsgIcon::None) return {};
    QPixmap pm = Blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case TMsgIcon::Information: Information(p); break;
    case TMsgIcon::Question: Question(p); break;
    case TMsgIcon::Stop: Stop(p); break;
    case TMsgIcon::Warning: Warning(p); break;
    // Never reached, because of the early return for None.
    case TMsgIcon::None: break;
    }
    return pm;
}

QPixmap ClosePicture(bool hover) {
    QPixmap pm(31, 20);
    // Filled without transparency, so the button covers what lies beneath it.
    pm.fill(hover ? ToColor(kCloseHoverColor) : QColor(Qt::white));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hover ? QColor(Qt::white) : QColor(110, 110, 110), 1.6));
    // The 8-pixel cross is centred at (15.5, 9.5) in the 31 x 20 image.
    p.drawLine(QPointF(11.5, 5.5), QPointF(19.5, 13.5));
    p.drawLine(QPointF(19.5, 5.5), QPointF(11.5, 13.5));
    return pm;
}

QPixmap HelpPicture() {
    QPixmap pm = Blank(16, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0.5, 0.5, 15, 11), 3, 3);
    QPainterPath tail;
    tail.moveTo(3.5, 11);
    tail.lineTo(3.5, 15.5);
    tail.lineTo(8, 11);
    tail.closeSubpath();
    p.setPen(QPen(QColor(30, 90, 170), 1));
    p.setBrush(QColor(60, 130, 210));
    // The bubble and its tail are merged into one outline, so no seam is stroked between them.
    p.drawPath(bubble.united(tail));
    QFont f;
    f.setFamilies({"DejaVu Sans", "Liberation Sans", "Arial"});
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text box is 12 pixels high, so the "?" centres in the bubble and not over its tail.
    p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("?"));
    return pm;
}

}  // namespace msgbox
