#pragma once
// A drawing surface with the rules of the Windows GDI over a QPainter, so drawing
// code can use GDI coordinates literally: rectangles exclude their right and bottom
// edges, a line excludes its end point, one-pixel pens are cosmetic, no antialiasing.
#include "platform/SystemColors.h"
#include "platform/Types.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;
class QRect;
class TTextLayouter;
struct TTextLine;

enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TBrushStyle { bsSolid, bsClear };
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// A QFont with the colour that text is drawn in.
class TFont : public QFont {
public:
    TFont() = default;
    explicit TFont(const QFont& font, TColor color = clWindowText) : QFont(font), Color(color) {}
    TColor Color = clWindowText;

    unsigned Style() const;               // set of TFontStyle bits
    void SetStyle(unsigned styles);        // replaces bold/italic/underline/strike-out
    int Size() const { return pointSize(); }
    void SetSize(int points) { if (points > 0) setPointSize(points); }
    QString Name() const { return family(); }
    void SetName(const QString& name) { setFamily(name); }
    void Assign(const TFont& other) { *this = other; }  // copies every attribute
};

class TCanvas {
public:
    // A canvas for measuring only: drawing calls do nothing, text is measured.
    TCanvas();
    // Draws through an active painter owned by the caller (antialiasing is switched off).
    explicit TCanvas(QPainter* painter);
    // Opens a painter of its own on the device (for example a QImage) until destroyed;
    // a device that cannot be painted leaves a measuring canvas.
    explicit TCanvas(QPaintDevice* device);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    QPainter* Painter() const { return painter_; }  // null for a measuring canvas

    void FillRect(const TRect& r);            // brush colour; right and bottom edges excluded
    void Rectangle(const TRect& r);           // pen outline inside r, interior in the brush
    void Rectangle(int l, int t, int r, int b) { Rectangle(TRect{l, t, r, b}); }
    void RoundRect(const TRect& r, int ellipseW, int ellipseH);  // pen outline, brush fill
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);                // from the pen position; end point excluded
    TPoint PenPos() const { return penPos_; }
    void Polyline(const std::vector<TPoint>& points);  // connected lines, last point excluded
    void Polyline(std::initializer_list<TPoint> points);
    void SetPixel(int x, int y, TColor color);          // colours exactly that pixel
    TColor Pixel(int x, int y) const;         // read back (QImage devices only, else clNone)
    void DrawFocusRect(const TRect& r);       // dotted outline inverting every other pixel
    void Draw(int x, int y, const QImage& image);            // image at its natural size
    void StretchDraw(const TRect& r, const QImage& image);   // image scaled to fill r

    int TextWidth(const QString& text) const;   // advance of one line in Font
    int TextHeight(const QString& text) const;  // height of one line in Font
    void TextOut(int x, int y, const QString& text);  // one line at its top-left; pen moves on
    void SetBkModeTransparent(bool transparent = true) { transparentText_ = transparent; }
    bool BkModeTransparent() const { return transparentText_; }

    // Formatted text with DT_ flags into r; returns the text height in pixels. With
    // DT_CALCRECT nothing is drawn and r.Right/r.Bottom become the measured extent.
    // Drawing lays out lines only down to r.Bottom (unclipped: as far as the painter can
    // still draw) and paints only the visible ones; the height covers those lines.
    int DrawText(const QString& text, TRect& r, unsigned flags);
    int DrawText(std::u16string_view text, TRect& r, unsigned flags);
    // As above, but stops laying out once the height reaches maxHeight (for DT_CALCRECT on
    // texts of any size); the result is then at least maxHeight.
    int DrawText(const QString& text, TRect& r, unsigned flags, int maxHeight);
    int DrawText(std::u16string_view text, TRect& r, unsigned flags, int maxHeight);

    // Lines laid out by DrawText since the program started (lets tests check the work done).
    static std::uint64_t TextLinesLaidOut();

private:
    void ApplySolidPen(TColor color);
    void FillPixels(int x, int y, int w, int h, TColor color);
    void DrawThinLine(int x1, int y1, int x2, int y2);
    void DrawWideLines(const std::vector<TPoint>& points);
    QRect VisibleArea() const;
    int DrawTextImpl(const QString& text, TRect& r, unsigned flags, int maxHeight);
    void DrawChips(const TTextLayouter& layouter, const TTextLine& line, int x, int baseline);
    // A line as placed: its left, width, top, height and baseline below the top.
    struct TMarkPlace {
        int X = 0, Width = 0, Top = 0, Height = 0, Ascent = 0;
    };
    void DrawMoreLinesMark(const TRect& r, unsigned flags, const TMarkPlace& line);

    QPainter* painter_ = nullptr;
    bool ownsPainter_ = false;
    TPoint penPos_;
    bool transparentText_ = false;
};
