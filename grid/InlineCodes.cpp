#include "grid/InlineCodes.h"

#include "tmx/InlineTags.h"
#include "util/TextSearch.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr size_t npos = std::u16string_view::npos;
// Elements nested deeper than this still show as chips but are not followed.
constexpr size_t kMaxDepth = 64;
// Longest attribute value shown on a chip; a longer one is cut with an ellipsis.
constexpr size_t kMaxLabelValue = 5;
// On either side of a chip's label: a narrow space outside the chip, a wider one inside its
// edge; neither lets a line break there.
constexpr char16_t kChipMargin = u'\u202F', kChipPad = u'\u00A0', kWordJoiner = u'\u2060';

using TName = TInlineName;
using TTag = TInlineTag;
constexpr TName nBpt = TName::Bpt, nEpt = TName::Ept, nIt = TName::It, nSub = TName::Sub;
bool IsCode(TName n) { return IsInlineCode(n); }
std::u16string_view NameOf(TName n) { return kInlineNames[size_t(n)]; }

// The tag of an element the table draws as a chip: x is left as text.
bool ReadTag(std::u16string_view t, size_t p, TTag& tag) { return ReadInlineTag(t, p, tag) && tag.Name != TName::X; }

// An i or x value as a chip shows it: short, plain characters only.
bool LabelValue(std::u16string_view v, std::u16string& out) {
    if (v.empty()) return false;
    for (char16_t c : v) {
        const bool plain = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           c == u'-' || c == u'_';
        if (!plain) return false;
    }
    if (v.size() > kMaxLabelValue) {
        out.append(v.substr(0, kMaxLabelValue - 1));
        out += u'\u2026';
    } else {
        out.append(v);
    }
    return true;
}

// The label of a start tag: its number where it has one, else the element's name; "/"
// marks the end of a pair (an ept, an it that closes, the end of a hi).
std::u16string StartLabel(const TTag& tag) {
    std::u16string out;
    const bool closes = tag.Name == nEpt || (tag.Name == nIt && tag.Pos == u"end");
    if (closes) out = u"/";
    const std::u16string_view number = (tag.Name == nBpt || tag.Name == nEpt) ? tag.I : tag.X;
    if (!LabelValue(number, out)) out.assign(NameOf(tag.Name));
    return out;
}

class TWalker {
public:
    TWalker(std::u16string_view t, const std::function<bool(const TInlinePiece&)>& visit)
        : t_(t), visit_(visit), ends_(t) {}

    void Run() {
        const size_t n = t_.size();
        size_t pos = 0;
        TTag tag;
        while (go_ && pos < n) {
            const size_t lt = TextSearch::FindChar(t_, u'<', pos);
            if (lt == npos) break;
            if (!ReadTag(t_, lt, tag)) {
                pos = lt + 1;
                continue;
            }
            if (InCode()) OnTagInCode(tag);
            else OnTagInText(tag);
            pos = tag.Stop;
        }
        if (!go_) return;
        // Whatever is still open ends with the text: an open code shows as a chip.
        if (InCode()) Chip(stack_.back().Resume, n, stack_.back().Label);
        else Text(text_, n);
    }

private:
    struct TFrame {
        TName Name;
        size_t Resume;       // where the part of a code not yet shown starts
        std::u16string Label;
    };

    bool InCode() const { return !stack_.empty() && IsCode(stack_.back().Name); }

    void Emit(bool chip, size_t start, size_t stop, std::u16string label) {
        if (!go_ || stop <= start) return;
        piece_.Chip = chip;
        piece_.Start = start;
        piece_.Length = stop - start;
        piece_.Label = std::move(label);
        go_ = visit_(piece_);
    }
    void Text(size_t start, size_t stop) { Emit(false, start, stop, {}); }
    void Chip(size_t start, size_t stop, std::u16string label) { Emit(true, start, stop, std::move(label)); }

    // Native code is hidden; only a sub inside it shows its text, between two chips.
    void OnTagInCode(const TTag& tag) {
        TFrame& code = stack_.back();
        if (tag.End && tag.Name == code.Name) {
            Chip(code.Resume, tag.Stop, code.Label);
            stack_.pop_back();
            text_ = tag.Stop;
        } else if (!tag.End && !tag.Empty && tag.Name == nSub && stack_.size() < kMaxDepth) {
            Chip(code.Resume, tag.Stop, code.Label);
            stack_.push_back({nSub, tag.Stop, {}});
            text_ = tag.Stop;
        }
    }

    void OnTagInText(const TTag& tag) {
        Text(text_, tag.Start);
        text_ = tag.Stop;
        if (tag.End) {
            OnEndTagInText(tag);
            return;
        }
        std::u16string label = tag.Name == nSub ? std::u16string(u"sub") : StartLabel(tag);
        const bool open = !tag.Empty && stack_.size() < kMaxDepth &&
                          (!IsCode(tag.Name) || HasEndTag(tag.Name, tag.Stop));
        if (!open) {
            Chip(tag.Start, tag.Stop, std::move(label));
        } else if (IsCode(tag.Name)) {
            stack_.push_back({tag.Name, tag.Start, std::move(label)});  // its chip comes at its end
        } else {
            Chip(tag.Start, tag.Stop, label);
            stack_.push_back({tag.Name, tag.Stop, std::move(label)});
        }
    }

    void OnEndTagInText(const TTag& tag) {
        // The nearest open element of that name closes, and whatever is open inside it.
        size_t at = stack_.size();
        while (at > 0 && stack_[at - 1].Name != tag.Name) --at;
        if (at == 0) {  // an end tag that nothing opened
            Chip(tag.Start, tag.Stop, u"/" + std::u16string(NameOf(tag.Name)));
            return;
        }
        TFrame frame = std::move(stack_[at - 1]);
        stack_.resize(at - 1);
        if (IsCode(frame.Name)) {
            Chip(tag.Start, tag.Stop, frame.Label);  // a sub left open inside a code
        } else if (frame.Name == nSub) {
            // The code around the sub goes on hidden after it.
            if (InCode()) stack_.back().Resume = tag.Start;
            else Chip(tag.Start, tag.Stop, u"/sub");
        } else {
            std::u16string label = u"/";
            label += frame.Label.front() == u'/' ? frame.Label.substr(1) : frame.Label;
            Chip(tag.Start, tag.Stop, std::move(label));
        }
    }

    bool HasEndTag(TName name, size_t from) { return ends_.HasEndTag(name, from); }

    std::u16string_view t_;
    const std::function<bool(const TInlinePiece&)>& visit_;
    std::vector<TFrame> stack_;
    TInlineEndSearch ends_;
    TInlinePiece piece_;
    size_t text_ = 0;  // start of the text not yet handed on
    bool go_ = true;
};

}  // namespace

void ForEachInlinePiece(std::u16string_view text, const std::function<bool(const TInlinePiece&)>& visit) {
    TWalker(text, visit).Run();
}

TShortText ShortInlineCodes(std::u16string_view text, size_t maxChars) {
    TShortText out;
    out.Text.reserve(std::min(maxChars, text.size() + 64));
    auto room = [&] { return maxChars - out.Text.size(); };
    ForEachInlinePiece(text, [&](const TInlinePiece& piece) {
        if (piece.Chip) {
            const size_t need = 2 * piece.Label.size() - 1 + 6;
            if (need > room()) {
                out.Cut = true;
                return false;
            }
            out.Text += kChipOpen;
            out.Text += kChipMargin;
            out.Text += kChipPad;
            for (size_t i = 0; i < piece.Label.size(); ++i) {
                if (i > 0) out.Text += kWordJoiner;  // "/1" must not break after its slash
                out.Text += piece.Label[i];
            }
            out.Text += kChipPad;
            out.Text += kChipMargin;
            out.Text += kChipClose;
            ++out.Chips;
            return true;
        }
        const size_t take = std::min(piece.Length, room());
        const size_t from = out.Text.size();
        out.Text.append(text.substr(piece.Start, take));
        for (size_t i = from; i < out.Text.size(); ++i)
            if (out.Text[i] == kChipOpen || out.Text[i] == kChipClose) out.Text[i] = u'\uFFFD';
        if (take < piece.Length) {
            out.Cut = true;
            return false;
        }
        return true;
    });
    return out;
}
