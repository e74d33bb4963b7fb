#pragma once
// The one line breaker behind formatted text: measuring and drawing both walk the
// lines it produces, so a measured height always matches what is drawn. Lines are
// laid out lazily from the top, a bounded piece of text at a time, so a cell holding
// megabytes costs only the lines that are actually used.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QTextLayout>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QRawFont;

// Room a font's glyphs take above and below the baseline, in pixels. Fonts that ask for
// their typographic metrics report less than their tall letters need (Tahoma's alef with
// hamza rises above it): the extent also covers the font's Windows ascent and descent and
// the ink of its tallest and deepest common letters. A line is one pixel taller still,
// so that the marks of one line never touch the descenders of the line above.
struct TFontExtent {
    int Ascent = 0, Descent = 0;
    int Height() const { return Ascent + Descent + 1; }
};
TFontExtent FontExtent(const QFont& font);
TFontExtent FontExtent(const QRawFont& font);

// A chip's colours (0xRRGGBB): a quiet blue-grey that reads as a tag beside black text.
inline constexpr unsigned kChipFillRgb = 0xDDE3EC;
inline constexpr unsigned kChipEdgeRgb = 0xA7B3C6;
inline constexpr unsigned kChipTextRgb = 0x3B4A62;
// The mark that more lines follow (DT_MORELINES): the return key's sign, which reads as
// "a line break here" and so differs from the ellipsis of a cut text, in a quiet grey.
inline constexpr char16_t kMoreLinesMark = u'\u21B5';
inline constexpr unsigned kMoreLinesRgb = 0x8A8A8A;

// One laid-out line; Layout is null for an empty line (nothing to draw).
struct TTextLine {
    const QTextLayout* Layout = nullptr;
    QTextLine Line;
    int Width = 0;  // pixels occupied by the line's text
    qsizetype Start = 0, Length = 0;  // the characters shown (after '&' prefixes are removed)
    // Baseline below the line's top and the line's height, fallback fonts included.
    int Ascent = 0, Height = 0;
};

class TTextLayouter {
public:
    // width: the rectangle's width (wrapping width with DT_WORDBREAK, ellipsis width).
    // visibleWidth > 0 lets an unwrapped left-to-right, left-aligned line stop once it is
    // wider than that (drawing only; whatever lies further right is clipped anyway).
    TTextLayouter(const QFont& font, unsigned flags, int width, int visibleWidth = 0);

    // The height and baseline of a line drawn in the font alone; lines that need
    // fallback fonts with taller letters are taller (TTextLine::Height).
    int LineHeight() const { return lineHeight_; }
    int Ascent() const { return ascent_; }

    // Calls visit for each line from the top until it returns false or the text ends.
    // maxLines is how many lines the caller will take at most (it sizes the work).
    void ForEachLine(const QString& text, int maxLines,
                     const std::function<bool(const TTextLine&)>& visit);

    // With DT_CHIPS: calls visit with the left and right x (from the line's own left) of
    // each chip that shows on a line of the last ForEachLine, while it runs.
    void ForEachChip(const TTextLine& line, const std::function<void(int left, int right)>& visit) const;
    // The font of a chip's label, and how far its chip reaches above and below the baseline.
    static QFont ChipFont(const QFont& font);
    TFontExtent ChipExtent() const;

    // Longest unwrapped line laid out at all: longer lines keep only their start.
    static constexpr qsizetype kMaxLineChars = 8192;
    static std::uint64_t LinesLaidOut();

private:
    struct Source;
    bool WrappedParagraph(const Source& src, qsizetype& pos, int& budget,
                          const std::function<bool(const TTextLine&)>& visit);
    bool UnwrappedParagraph(const Source& src, qsizetype& pos, int& budget,
                            const std::function<bool(const TTextLine&)>& visit);
    QString Segment(const Source& src, qsizetype start, qsizetype length) const;
    void Prepare(QTextLayout& layout, const Source& src, qsizetype start, bool wrap) const;
    TTextLine Line(const QTextLayout* layout, const QTextLine& line, int width, qsizetype start,
                   qsizetype length) const;
    bool EmitElided(const QString& text, qsizetype start, const std::function<bool(const TTextLine&)>& visit);

    QFont font_;
    QFont chipFont_;
    std::vector<std::pair<qsizetype, qsizetype>> chips_;  // each chip's marks, in the text walked
    QFontMetrics metrics_;
    unsigned flags_;
    int width_;
    int visibleWidth_;
    int lineHeight_;
    int ascent_;
    int descent_;
    qreal fontAscent_, fontDescent_;  // what the font reports, for spotting fallback fonts
};
