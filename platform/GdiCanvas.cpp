#include "platform/GdiCanvas.h"

#include "platform/GdiCanvasText.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// On/off runs of the dotted and dashed cosmetic pens, in pixels.
struct DashPattern {
    int on, off;
};
DashPattern PatternOf(TPenStyle style) {
    return style == psDot ? DashPattern{3, 3} : DashPattern{18, 6};
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

unsigned TFont::Style() const {
    return (bold() ? fsBold : 0u) | (italic() ? fsItalic : 0u) | (underline() ? fsUnderline : 0u) |
           (strikeOut() ? fsStrikeOut : 0u);
}

void TFont::SetStyle(unsigned styles) {
    setBold(styles & fsBold);
    setItalic(styles & fsItalic);
    setUnderline(styles & fsUnderline);
    setStrikeOut(styles & fsStrikeOut);
}

TCanvas::TCanvas() = default;

TCanvas::TCanvas(QPainter* painter) : painter_(painter && painter->isActive() ? painter : nullptr) {
    if (painter_) painter_->setRenderHint(QPainter::Antialiasing, false);
}

TCanvas::TCanvas(QPaintDevice* device) {
    if (!device) return;
    auto* painter = new QPainter;
    if (!painter->begin(device)) {
        delete painter;
        return;
    }
    painter_ = painter;
    ownsPainter_ = true;
    painter_->setRenderHint(QPainter::Antialiasing, false);
}

TCanvas::~TCanvas() {
    if (ownsPainter_) delete painter_;
}

void TCanvas::FillPixels(int x, int y, int w, int h, TColor color) {
    if (painter_ && w > 0 && h > 0) painter_->fillRect(QRect(x, y, w, h), ToQColor(color));
}

void TCanvas::FillRect(const TRect& r) {
    if (Brush.Style == bsSolid) FillPixels(r.Left, r.Top, r.Width(), r.Height(), Brush.Color);
}

void TCanvas::ApplySolidPen(TColor color) {
    QPen pen(ToQColor(color));
    pen.setWidth(0);  // cosmetic: one device pixel whatever the transform
    painter_->setPen(pen);
}

// One-pixel line from (x1, y1) up to but not including (x2, y2).
void TCanvas::DrawThinLine(int x1, int y1, int x2, int y2) {
    if (Pen.Style == psSolid && (y1 == y2 || x1 == x2)) {
        if (y1 == y2)
            FillPixels(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1, Pen.Color);
        else
            FillPixels(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1), Pen.Color);
        return;
    }
    const DashPattern dash = PatternOf(Pen.Style);
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1, step = 0;
    QPolygon points;
    while (x != x2 || y != y2) {  // Bresenham, stopping before the end point
        if (Pen.Style == psSolid || step % (dash.on + dash.off) < dash.on) points << QPoint(x, y);
        ++step;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    if (points.isEmpty()) return;
    ApplySolidPen(Pen.Color);
    painter_->drawPoints(points);
}

// A pen wider than one pixel: round ends and joins, centred on the pixel path.
void TCanvas::DrawWideLines(const std::vector<TPoint>& points) {
    QPen pen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter_->setPen(pen);
    QPolygonF path;
    for (const TPoint& p : points) path << QPointF(p.X + 0.5, p.Y + 0.5);
    painter_->drawPolyline(path);
}

void TCanvas::LineTo(int x, int y) {
    if (painter_ && Pen.Style != psClear) {
        if (Pen.Width > 1 && Pen.Style == psSolid)
            DrawWideLines({penPos_, TPoint{x, y}});
        else
            DrawThinLine(penPos_.X, penPos_.Y, x, y);
    }
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    if (painter_ && Pen.Style != psClear && Pen.Width > 1 && Pen.Style == psSolid) {
        DrawWideLines(points);
        penPos_ = points.back();
        return;
    }
    MoveTo(points.front().X, points.front().Y);
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].X, points[i].Y);
}

void TCanvas::Polyline(std::initializer_list<TPoint> points) {
    Polyline(std::vector<TPoint>(points));
}

void TCanvas::SetPixel(int x, int y, TColor color) { FillPixels(x, y, 1, 1, color); }

void TCanvas::Draw(int x, int y, const QImage& image) {
    if (painter_ && !image.isNull()) painter_->drawImage(QPoint(x, y), image);
}

void TCanvas::StretchDraw(const TRect& r, const QImage& image) {
    if (painter_ && !image.isNull() && r.Width() > 0 && r.Height() > 0)
        painter_->drawImage(ToQRect(r), image);
}

TColor TCanvas::Pixel(int x, int y) const {
    if (!painter_ || !painter_->device() || painter_->device()->devType() != QInternal::Image)
        return clNone;
    const auto* image = static_cast<const QImage*>(painter_->device());
    if (!image->valid(x, y)) return clNone;
    return FromQColor(QColor::fromRgb(image->pixel(x, y)));
}

void TCanvas::Rectangle(const TRect& r) {
    if (!painter_) return;
    if (Pen.Style == psClear) {  // without an outline the fill stops one pixel short
        if (Brush.Style == bsSolid)
            FillPixels(r.Left, r.Top, r.Width() - 1, r.Height() - 1, Brush.Color);
        return;
    }
    if (Brush.Style == bsSolid)
        FillPixels(r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2, Brush.Color);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    const int R = r.Right - 1, B = r.Bottom - 1;
    if (Pen.Width > 1 && Pen.Style == psSolid) {
        DrawWideLines({{r.Left, r.Top}, {R, r.Top}, {R, B}, {r.Left, B}, {r.Left, r.Top}});
        return;
    }
    const TPoint saved = penPos_;
    Polyline({{r.Left, r.Top}, {R, r.Top}, {R, B}, {r.Left, B}, {r.Left, r.Top}});
    if (r.Width() == 1 || r.Height() == 1) SetPixel(R, B, Pen.Color);  // closes a degenerate box
    penPos_ = saved;  // drawing a rectangle leaves the pen where it was
}

void TCanvas::RoundRect(const TRect& r, int ellipseW, int ellipseH) {
    if (!painter_ || r.Width() <= 0 || r.Height() <= 0) return;
    if (Pen.Style == psClear)
        painter_->setPen(Qt::NoPen);
    else
        painter_->setPen(QPen(ToQColor(Pen.Color), Pen.Width > 1 ? Pen.Width : 0));
    painter_->setBrush(Brush.Style == bsSolid ? QBrush(ToQColor(Brush.Color)) : QBrush(Qt::NoBrush));
    const QRectF box(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1);
    painter_->drawRoundedRect(box, ellipseW / 2.0, ellipseH / 2.0);
    painter_->setBrush(Qt::NoBrush);
}

void TCanvas::DrawFocusRect(const TRect& r) {
    if (!painter_ || r.Width() <= 0 || r.Height() <= 0) return;
    QPolygon points;  // every other pixel of the outline, on a fixed checkerboard
    auto add = [&points](int x, int y) {
        if (((x + y) & 1) == 0) points << QPoint(x, y);
    };
    const int R = r.Right - 1, B = r.Bottom - 1;
    for (int x = r.Left; x <= R; ++x) {
        add(x, r.Top);
        if (B != r.Top) add(x, B);
    }
    for (int y = r.Top + 1; y < B; ++y) {
        add(r.Left, y);
        if (R != r.Left) add(R, y);
    }
    if (points.isEmpty()) return;
    painter_->save();
    if (painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter_->setPen(QPen(Qt::white, 0));  // inverts what lies below
    } else {
        painter_->setPen(QPen(Qt::black, 0));
    }
    painter_->drawPoints(points);
    painter_->restore();
}

int TCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(Font).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString&) const { return FontExtent(Font).Height(); }

void TCanvas::TextOut(int x, int y, const QString& text) {
    const QFontMetrics metrics(Font);
    const int w = metrics.horizontalAdvance(text);
    if (painter_) {
        if (!transparentText_ && Brush.Style == bsSolid)
            FillPixels(x, y, w, FontExtent(Font).Height(), Brush.Color);
        painter_->setFont(Font);
        ApplySolidPen(Font.Color);
        painter_->drawText(QPoint(x, y + FontExtent(Font).Ascent), text);
    }
    penPos_ = {x + w, y};
}

int TCanvas::DrawText(const QString& text, TRect& r, unsigned flags) {
    return DrawTextImpl(text, r, flags, INT_MAX);
}

int TCanvas::DrawText(std::u16string_view text, TRect& r, unsigned flags) {
    return DrawText(text, r, flags, INT_MAX);
}

int TCanvas::DrawText(const QString& text, TRect& r, unsigned flags, int maxHeight) {
    return DrawTextImpl(text, r, flags, std::max(1, maxHeight));
}

int TCanvas::DrawText(std::u16string_view text, TRect& r, unsigned flags, int maxHeight) {
    // Borrow the characters: a cell may hold megabytes and only a few lines are used.
    const QString borrowed = QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                                  qsizetype(text.size()));
    return DrawTextImpl(borrowed, r, flags, std::max(1, maxHeight));
}

void TCanvas::DrawChips(const TTextLayouter& layouter, const TTextLine& line, int x, int baseline) {
    const TFontExtent extent = layouter.ChipExtent();
    const int top = baseline - extent.Ascent, height = extent.Ascent + extent.Descent;
    const qreal radius = std::clamp(height / 4.0, 2.0, 6.0);
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setPen(QPen(QColor(QRgb(kChipEdgeRgb)), 1));
    painter_->setBrush(QColor(QRgb(kChipFillRgb)));
    layouter.ForEachChip(line, [&](int left, int right) {
        // Half-pixel edges keep the one-pixel outline sharp.
        painter_->drawRoundedRect(QRectF(x + left + 0.5, top + 0.5, right - left - 1, height - 1), radius, radius);
    });
    painter_->restore();
}

void TCanvas::DrawMoreLinesMark(const TRect& r, unsigned flags, const TMarkPlace& line) {
    TFont font(Font);
    font.setUnderline(false);
    font.setStrikeOut(false);
    const QString mark = QString(QChar(kMoreLinesMark));
    const int w = QFontMetrics(font).horizontalAdvance(mark);
    const int gap = line.Width > 0 ? std::max(2, w / 3) : 0;
    // After the line's end: at its right, or at its left when it reads right to left.
    const bool rtl = flags & DT_RTLREADING;
    int x = rtl ? line.X - gap - w : line.X + line.Width + gap;
    const int inside = std::clamp(x, r.Left, std::max(r.Left, r.Right - w));
    if (inside != x) {
        // The line reaches the edge: the mark covers its end rather than going unseen.
        x = inside;
        const int pad = 2;
        painter_->fillRect(QRect(rtl ? x : x - pad, line.Top, w + pad, line.Height), ToQColor(Brush.Color));
    }
    painter_->setFont(font);
    painter_->setPen(QPen(QColor(QRgb(kMoreLinesRgb)), 0));
    painter_->drawText(QPointF(x, line.Top + line.Ascent), mark);
}

std::uint64_t TCanvas::TextLinesLaidOut() { return TTextLayouter::LinesLaidOut(); }

QRect TCanvas::VisibleArea() const {
    if (painter_->hasClipping()) return painter_->clipBoundingRect().toAlignedRect();
    const QPaintDevice* device = painter_->device();
    const QRect all = device ? QRect(0, 0, device->width(), device->height())
                             : QRect(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25);
    return painter_->worldTransform().inverted().mapRect(all);
}

int TCanvas::DrawTextImpl(const QString& text, TRect& r, unsigned flags, int maxHeight) {
    const bool calc = flags & DT_CALCRECT;
    const bool clip = !(flags & DT_NOCLIP);
    QRect visible;  // where drawing can still change pixels, in painter coordinates
    if (!calc && painter_) {
        visible = VisibleArea();
        if (clip) visible &= ToQRect(r);
    }
    const bool draw = !visible.isEmpty();
    // Lines are laid out down to the height cap when measuring, else down to the
    // rectangle's bottom (or, unclipped, as far as anything is visible), so the height
    // returned does not depend on which part of the window is being repainted.
    long long limit = maxHeight == INT_MAX ? LLONG_MAX : (long long)r.Top + maxHeight;
    if (!calc) {
        long long bottom = r.Bottom;
        if (!clip) bottom = painter_ ? std::max<long long>(r.Bottom, visible.bottom() + 1) : LLONG_MAX;
        limit = std::min(limit, bottom);
    }
    TTextLayouter layouter(Font, flags, r.Width(), draw && clip ? std::max(1, r.Width()) : 0);
    const int lineHeight = std::max(1, layouter.LineHeight());
    const bool placeSingle = !calc && (flags & DT_SINGLELINE) && (flags & (DT_VCENTER | DT_BOTTOM));
    const long long room = limit == LLONG_MAX ? LLONG_MAX : limit - r.Top;
    // Whether more lines follow is known only by looking at the line after the last drawn.
    const bool markMore = (flags & DT_MORELINES) && !calc;
    const bool wholeLines = (flags & DT_EDITCONTROL) || markMore;
    // Lines are never lower than the font's own, so this is the most that can be needed.
    const int maxLines =
        room <= 0 ? 1 + markMore
                  : int(std::min<long long>(INT_MAX - 1, room / lineHeight + (room % lineHeight != 0)) + markMore);

    if (draw) {
        painter_->save();
        if (clip) painter_->setClipRect(ToQRect(r), Qt::IntersectClip);
        painter_->setFont(Font);
        QPen pen(ToQColor(Font.Color));
        pen.setWidth(0);
        painter_->setPen(pen);
    }
    const bool opaque = !transparentText_ && Brush.Style == bsSolid;
    const QColor background = ToQColor(Brush.Color);
    int lines = 0, widest = 0;
    long long y = r.Top;  // top of the next line
    long long used = 0;   // height of the lines so far
    bool leftOut = false;
    TMarkPlace last;      // where the last line drawn lies
    layouter.ForEachLine(text, maxLines, [&](const TTextLine& line) {
        const int height = std::max(1, line.Height);
        if (placeSingle) {
            if (flags & DT_VCENTER) y = r.Top + (r.Height() - height) / 2;
            else y = r.Bottom - height;
        }
        // Like an edit control, a line cut off at the bottom is left out (not the first).
        if (wholeLines && lines > 0 && y + height > r.Bottom) {
            leftOut = true;
            return false;
        }
        ++lines;
        widest = std::max(widest, line.Width);
        int x = r.Left;
        if (flags & DT_CENTER) x = r.Left + (r.Width() - line.Width) / 2;
        else if (flags & DT_RIGHT) x = r.Right - line.Width;
        last = {x, line.Width, int(y), height, line.Ascent};
        if (draw && y < visible.bottom() + 1 && y + height > visible.top()) {
            if (opaque && line.Width > 0)
                painter_->fillRect(QRect(x, int(y), line.Width, height), background);
            if (flags & DT_CHIPS) DrawChips(layouter, line, x, int(y + line.Ascent));
            // Every line sits on a baseline low enough for the tallest letter of its fonts.
            if (line.Layout)
                line.Line.draw(painter_, QPointF(x, y + line.Ascent - line.Line.ascent()));
        }
        y += height;
        used += height;
        return y < limit || markMore;
    });
    if (draw && leftOut && markMore) DrawMoreLinesMark(r, flags, last);
    if (draw) painter_->restore();
    const int height = int(std::min<long long>(INT_MAX, used));
    if (calc) {
        r.Right = r.Left + widest;
        r.Bottom = r.Top + height;
    }
    return height;
}
