#include "platform/GdiCanvasText.h"

#include "platform/Types.h"

#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextCharFormat>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

std::uint64_t gLinesLaidOut = 0;
constexpr qreal kUnboundedWidth = 1.0e6;
constexpr qsizetype kFirstUnwrappedPiece = 256;
constexpr qsizetype kMinWrappedPiece = 256;
constexpr qsizetype kMaxWrappedPiece = 65536;

bool IsBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Position of the first line break in [from, to), or to.
qsizetype FindBreak(const QString& s, qsizetype from, qsizetype to) {
    const QChar* d = s.constData();
    for (qsizetype i = from; i < to; ++i)
        if (IsBreak(d[i])) return i;
    return to;
}

// Position after the line break at pos ("\r\n" counts as one break).
qsizetype SkipBreak(const QString& s, qsizetype pos) {
    if (pos >= s.size()) return s.size();
    if (s[pos] == u'\r' && pos + 1 < s.size() && s[pos + 1] == u'\n') return pos + 2;
    return pos + 1;
}

// Moves a piece's end past the low half of a surrogate pair it would split.
qsizetype PieceEnd(const QString& s, qsizetype end) {
    end = std::min(end, s.size());
    if (end > 0 && end < s.size() && s[end - 1].isHighSurrogate()) ++end;
    return end;
}

// Removes accelerator prefixes: "&&" is a literal '&', "&x" shows x underlined.
QString StripPrefixes(const QString& text, qsizetype* underline) {
    QString out;
    out.reserve(text.size());
    *underline = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) break;  // a trailing '&' shows nothing
        if (text[i] != u'&') *underline = out.size();
        out += text[i];
    }
    return out;
}

// Advance of a line without trailing blanks or glyph overhang, as text widths are measured.
int AdvanceWidth(const QTextLine& line) { return qRound(line.horizontalAdvance()); }

// usWinAscent and usWinDescent of the font's OS/2 table, scaled to its pixel size.
TFontExtent WindowsExtent(const QRawFont& raw) {
    const QByteArray os2 = raw.fontTable("OS/2");
    const qreal units = raw.unitsPerEm();
    if (os2.size() < 78 || units <= 0) return {};
    auto word = [&](int at) {
        return (unsigned(uchar(os2[at])) << 8) | unsigned(uchar(os2[at + 1]));
    };
    const qreal scale = raw.pixelSize() / units;
    return {qRound(word(74) * scale), qRound(word(76) * scale)};
}

// How far the font's tallest and deepest common letters reach, marks included, as the
// rasteriser draws them.
TFontExtent InkExtent(const QRawFont& raw) {
    static const QString probe = QString::fromUtf8("ÅÉÇgjpqy|أآإ");
    TFontExtent ink;
    for (quint32 glyph : raw.glyphIndexesForString(probe)) {
        if (glyph == 0) continue;  // a letter the font does not have
        const QRectF box = raw.boundingRect(glyph);
        ink.Ascent = std::max(ink.Ascent, int(std::ceil(-box.top())));
        ink.Descent = std::max(ink.Descent, int(std::ceil(box.bottom())));
    }
    return ink;
}

// How far the glyphs of a run reach above and below the baseline as they are placed on
// a line whose baseline lies `baseline` below its top (marks carry offsets of their own).
TFontExtent GlyphsInk(const QGlyphRun& run, qreal baseline) {
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    TFontExtent ink;
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        const QRectF box = raw.boundingRect(glyphs[i]).translated(0, positions[i].y() - baseline);
        if (box.isEmpty()) continue;  // a space
        ink.Ascent = std::max(ink.Ascent, int(std::ceil(-box.top())));
        ink.Descent = std::max(ink.Descent, int(std::ceil(box.bottom())));
    }
    return ink;
}

TFontExtent Widest(TFontExtent a, TFontExtent b) {
    return {std::max(a.Ascent, b.Ascent), std::max(a.Descent, b.Descent)};
}

}  // namespace

TFontExtent FontExtent(const QRawFont& raw) {
    if (!raw.isValid()) return {};
    // One GUI thread measures; a handful of fonts and sizes are ever in use.
    static QHash<QString, TFontExtent> cache;
    const QString key = raw.familyName() + u'|' + raw.styleName() + u'|' +
                        QString::number(raw.pixelSize()) + u'|' + QString::number(int(raw.weight()));
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    const TFontExtent own{int(std::ceil(raw.ascent())), int(std::ceil(raw.descent()))};
    return cache[key] = Widest(Widest(own, WindowsExtent(raw)), InkExtent(raw));
}

TFontExtent FontExtent(const QFont& font) {
    static QHash<QString, TFontExtent> cache;
    const QString key = font.key();
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    const QFontMetrics metrics(font);
    const TFontExtent own{metrics.ascent(), metrics.descent()};
    return cache[key] = Widest(own, FontExtent(QRawFont::fromFont(font)));
}

struct TTextLayouter::Source {
    const QString& text;
    qsizetype underline;  // index of the character to underline, or -1
};

QFont TTextLayouter::ChipFont(const QFont& font) {
    QFont chip(font);
    chip.setBold(false);
    chip.setItalic(false);
    chip.setUnderline(false);
    chip.setStrikeOut(false);
    if (font.pointSizeF() > 0) chip.setPointSizeF(std::max(1.0, font.pointSizeF() * 0.8));
    else if (font.pixelSize() > 0) chip.setPixelSize(std::max(1, qRound(font.pixelSize() * 0.8)));
    return chip;
}

TFontExtent TTextLayouter::ChipExtent() const {
    const QFontMetrics m(chipFont_);
    return {m.ascent() + 1, m.descent() + 1};
}

void TTextLayouter::ForEachChip(const TTextLine& line, const std::function<void(int, int)>& visit) const {
    if (!line.Layout || chips_.empty()) return;
    const qsizetype offset = line.Start - line.Line.textStart();  // the layout's first character
    const qsizetype first = line.Start, last = line.Start + line.Length;
    auto it = std::lower_bound(chips_.begin(), chips_.end(), std::make_pair(first, qsizetype(0)),
                               [](const auto& a, const auto& b) { return a.second < b.first; });
    bool mixed = flags_ & DT_RTLREADING;
    const QString& text = line.Layout->text();
    for (int i = line.Line.textStart(), e = i + line.Line.textLength(); i < e && !mixed; ++i) {
        const QChar::Direction d = text[i].direction();
        mixed = d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
                d == QChar::DirRLI;
    }
    for (; it != chips_.end() && it->first < last; ++it) {
        // The label and its inner padding, as far as they lie on this line; the outer
        // padding (the first and last character inside the marks) stays outside.
        const qsizetype a = std::max(it->first + 2, first), b = std::min(it->second - 2, last - 1);
        if (a > b) continue;
        int from = int(a - offset), to = int(b - offset + 1);
        if (!mixed) {  // one direction: the cursor positions are the chip's edges
            visit(qRound(line.Line.cursorToX(&from)), qRound(line.Line.cursorToX(&to)));
            continue;
        }
        // Where the glyphs went: cursor positions next to a change of direction are unreliable.
        qreal left = 1e9, right = -1e9;
        for (const QGlyphRun& run : line.Line.glyphRuns(int(a - offset), int(b - a + 1))) {
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
            for (qsizetype i = 0; i < positions.size() && i < advances.size(); ++i) {
                left = std::min(left, positions[i].x());
                right = std::max(right, positions[i].x() + advances[i].x());
            }
        }
        if (left < right) visit(qRound(left), qRound(right));
    }
}

TTextLayouter::TTextLayouter(const QFont& font, unsigned flags, int width, int visibleWidth)
    : font_(font), chipFont_((flags & DT_CHIPS) ? ChipFont(font) : QFont()), metrics_(font), flags_(flags),
      width_(width),
      visibleWidth_((flags & (DT_CENTER | DT_RIGHT | DT_RTLREADING | DT_END_ELLIPSIS)) ? 0
                                                                                    : visibleWidth),
      fontAscent_(metrics_.ascent()), fontDescent_(metrics_.descent()) {
    const TFontExtent extent = FontExtent(font);
    ascent_ = extent.Ascent;
    descent_ = extent.Descent;
    lineHeight_ = std::max(1, extent.Height());
}

TTextLine TTextLayouter::Line(const QTextLayout* layout, const QTextLine& line, int width,
                              qsizetype start, qsizetype length) const {
    TTextLine out{layout, line, width, start, length, ascent_, lineHeight_};
    // A line that reports other metrics than the font drew some of its letters in a
    // fallback font: make room for those letters' ink, on the font's own baseline. The
    // fallback font's line metrics are not used: a CJK font's tall ones would push the
    // line down and out of its row.
    if (layout && line.isValid() && (line.ascent() > fontAscent_ || line.descent() > fontDescent_)) {
        TFontExtent extent{ascent_, descent_};
        for (const QGlyphRun& run : line.glyphRuns()) extent = Widest(extent, GlyphsInk(run, line.ascent()));
        out.Ascent = extent.Ascent;
        out.Height = extent.Height();
    }
    return out;
}

std::uint64_t TTextLayouter::LinesLaidOut() { return gLinesLaidOut; }

void TTextLayouter::ForEachLine(const QString& text, int maxLines,
                                const std::function<bool(const TTextLine&)>& visit) {
    if (text.isEmpty() || maxLines <= 0) return;
    QString stripped;
    qsizetype underline = -1;
    const QString* s = &text;
    if (!(flags_ & DT_NOPREFIX) && text.contains(u'&')) {
        stripped = StripPrefixes(text, &underline);
        s = &stripped;
        if (s->isEmpty()) return;
    }
    const Source src{*s, underline};
    chips_.clear();
    if (flags_ & DT_CHIPS) {
        // A chip is an open mark and the first close mark after it, with no open between.
        qsizetype open = -1;
        for (qsizetype i = 0; i < s->size(); ++i) {
            const char16_t c = (*s)[i].unicode();
            if (c == kChipOpen) open = i;
            else if (c == kChipClose && open >= 0) {
                chips_.emplace_back(open, i);
                open = -1;
            }
        }
    }
    const bool wrap = (flags_ & DT_WORDBREAK) && !(flags_ & DT_SINGLELINE);
    qsizetype pos = 0;
    int budget = maxLines;
    if (flags_ & DT_SINGLELINE) {
        UnwrappedParagraph(src, pos, budget, visit);
        return;
    }
    // A break at the very end of the text starts no further line.
    while (pos < s->size()) {
        const bool more = wrap ? WrappedParagraph(src, pos, budget, visit)
                               : UnwrappedParagraph(src, pos, budget, visit);
        if (!more) return;
    }
}

bool TTextLayouter::WrappedParagraph(const Source& src, qsizetype& pos, int& budget,
                                     const std::function<bool(const TTextLine&)>& visit) {
    const QString& s = src.text;
    // A generous guess of the characters the wanted lines need; grown when too small.
    const qsizetype perLine = std::max(1, width_) / std::max(1, metrics_.averageCharWidth()) * 2 + 8;
    qsizetype take = std::clamp<qsizetype>(perLine * (qsizetype(std::min(budget, 1 << 16)) + 1),
                                           kMinWrappedPiece, kMaxWrappedPiece);
    for (;;) {
        const qsizetype limit = PieceEnd(s, pos + take);
        const qsizetype end = FindBreak(s, pos, limit);
        const bool paraEnds = end < limit || limit == s.size();
        if (end == pos && paraEnds) {  // an empty line
            pos = SkipBreak(s, end);
            --budget;
            return visit(Line(nullptr, QTextLine(), 0, end, 0)) && budget > 0;
        }
        const QString seg = Segment(src, pos, end - pos);
        QTextLayout layout(seg, font_);
        Prepare(layout, src, pos, true);
        layout.beginLayout();
        int created = 0;
        while (created <= budget) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(std::max(0, width_));
            line.setPosition(QPointF(0, 0));
            ++created;
            ++gLinesLaidOut;
        }
        layout.endLayout();
        int usable = created;
        if (!paraEnds && usable > 0) {
            const QTextLine last = layout.lineAt(usable - 1);
            if (last.textStart() + last.textLength() >= seg.size()) --usable;  // may go on
        }
        if (created == 0) {  // nothing to show in this paragraph
            pos = SkipBreak(s, end);
            return budget > 0;
        }
        if (usable == 0) {  // not even one whole line in the piece: take more
            take *= 4;
            continue;
        }
        usable = std::min(usable, budget);
        for (int i = 0; i < usable; ++i) {
            const QTextLine line = layout.lineAt(i);
            --budget;
            const TTextLine out = Line(&layout, line, AdvanceWidth(line),
                                       pos + line.textStart(), line.textLength());
            if (!visit(out)) return false;
        }
        const QTextLine last = layout.lineAt(usable - 1);
        const qsizetype next = last.textStart() + last.textLength();
        if (paraEnds && next >= seg.size()) {
            pos = SkipBreak(s, end);
            return budget > 0;
        }
        pos += next;
        if (budget <= 0) return false;
    }
}

bool TTextLayouter::UnwrappedParagraph(const Source& src, qsizetype& pos, int& budget,
                                       const std::function<bool(const TTextLine&)>& visit) {
    const QString& s = src.text;
    const bool single = flags_ & DT_SINGLELINE;
    const qsizetype limit = PieceEnd(s, pos + kMaxLineChars);
    const qsizetype end = single ? limit : FindBreak(s, pos, limit);
    bool go = true;
    if (end == pos) {
        go = visit(Line(nullptr, QTextLine(), 0, pos, 0));
    } else {
        qsizetype take = visibleWidth_ > 0 ? kFirstUnwrappedPiece : end - pos;
        for (;;) {
            const qsizetype pieceEnd = std::min(end, PieceEnd(s, pos + take));
            const QString seg = Segment(src, pos, pieceEnd - pos);
            QTextLayout layout(seg, font_);
            Prepare(layout, src, pos, false);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            if (line.isValid()) {
                line.setLineWidth(kUnboundedWidth);
                line.setPosition(QPointF(0, 0));
                ++gLinesLaidOut;
            }
            layout.endLayout();
            const int w = line.isValid() ? AdvanceWidth(line) : 0;
            if (pieceEnd < end && w <= visibleWidth_) {  // still short of the right edge
                take *= 4;
                continue;
            }
            if ((flags_ & DT_END_ELLIPSIS) && w > width_)
                go = EmitElided(seg, pos, visit);
            else
                go = visit(Line(line.isValid() ? &layout : nullptr, line, w, pos, pieceEnd - pos));
            break;
        }
    }
    --budget;
    if (!go || budget <= 0) return false;
    // Skip whatever of an over-long line was left out, then its break.
    const qsizetype brk = single ? s.size() : FindBreak(s, end, s.size());
    pos = SkipBreak(s, brk);
    return true;
}

QString TTextLayouter::Segment(const Source& src, qsizetype start, qsizetype length) const {
    QString seg = src.text.mid(start, length);
    if (flags_ & DT_SINGLELINE) {
        seg.remove(u'\r');
        seg.remove(u'\n');
    }
    if (!(flags_ & DT_EXPANDTABS)) seg.replace(u'\t', u' ');
    if (flags_ & DT_CHIPS) {
        // A chip reads left to right whatever the text around it: an override keeps "/1" whole.
        seg.replace(QChar(kChipOpen), QChar(0x202D));
        seg.replace(QChar(kChipClose), QChar(0x202C));
    }
    return seg;
}

void TTextLayouter::Prepare(QTextLayout& layout, const Source& src, qsizetype start,
                            bool wrap) const {
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTextDirection((flags_ & DT_RTLREADING) ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    if (flags_ & DT_EXPANDTABS) option.setTabStopDistance(8 * metrics_.averageCharWidth());
    if (!wrap) option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    const qsizetype at = src.underline - start;
    if (src.underline >= 0 && at >= 0 && at < layout.text().size()) {
        QTextLayout::FormatRange range;
        range.start = int(at);
        range.length = 1;
        range.format.setFontUnderline(true);
        formats.append(range);
    }
    const qsizetype end = start + layout.text().size();
    for (auto it = std::lower_bound(chips_.begin(), chips_.end(), std::make_pair(start, qsizetype(0)),
                                    [](const auto& a, const auto& b) { return a.second < b.first; });
         it != chips_.end() && it->first < end; ++it) {
        const qsizetype a = std::max(it->first, start), b = std::min(it->second + 1, end);
        QTextLayout::FormatRange range;
        range.start = int(a - start);
        range.length = int(b - a);
        range.format.setFont(chipFont_, QTextCharFormat::FontPropertiesAll);
        range.format.setForeground(QColor(kChipTextRgb));
        formats.append(range);
    }
    if (!formats.isEmpty()) layout.setFormats(formats);
}

bool TTextLayouter::EmitElided(const QString& text, qsizetype start,
                               const std::function<bool(const TTextLine&)>& visit) {
    const QString dots = QStringLiteral("...");
    const int room = width_ - metrics_.horizontalAdvance(dots);
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {  // longest start of the text that leaves room for the dots
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics_.horizontalAdvance(text.left(mid)) <= room) lo = mid;
        else hi = mid - 1;
    }
    if (lo > 0 && text[lo - 1].isHighSurrogate()) --lo;
    QTextLayout layout(text.left(lo) + dots, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection((flags_ & DT_RTLREADING) ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kUnboundedWidth);
    line.setPosition(QPointF(0, 0));
    ++gLinesLaidOut;
    layout.endLayout();
    return visit(Line(&layout, line, AdvanceWidth(line), start, lo));
}
