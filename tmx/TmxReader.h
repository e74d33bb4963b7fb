#pragma once
// The scanner behind TTMX::LoadFromFile: bytes in, units out.
//
// It behaves as if the file were read line by line and every line appended to a
// buffer that is searched for "</tu>" after each line, but it never copies or
// re-searches text it has already passed, so its work is linear in the input
// whatever the shape of the file (one huge line, a unit over a million lines).
#include "tmx/uTMX.h"
#include "util/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TTmxReader {
public:
    // Bytes decoded per step; the file is read in chunks of the same size.
    static constexpr size_t kChunkBytes = 256 * 1024;
    // The GUI gets a turn every 1001 lines, or after this many bytes, whichever comes first.
    static constexpr size_t kPauseBytes = size_t(4) << 20;

    using TUnitSink = std::function<void(const TTranslation_Unit&)>;
    using TTextSink = std::function<void(const TReadUnit&)>;
    // While the document streams, each unit goes to its receiver, else into its store.
    TTmxReader(TTMX& Doc, const std::function<void()>& ProcessMessages);
    ~TTmxReader();

    // The start of the file held back at most while the encoding is chosen: a byte-order
    // mark, or the XML declaration's encoding when a single-byte one is named.
    static constexpr size_t kPrologBytes = 1024;

    // Raw file bytes, in order; the first bytes choose the decoding (byte-order mark, or
    // a windows-1252 / ISO-8859-1 / ISO-8859-15 declaration; else UTF-8).
    void FeedBytes(const unsigned char* Bytes, size_t Count);
    // No more bytes: flushes a cut-off character and the last line.
    void FinishBytes();
    // A cancel was obeyed: the caller stops reading.
    bool Stopped() const { return Stop; }
    size_t UnitsRead() const { return Units; }
    // What is known of the file being read (its name and size come from the caller).
    TTmxFileFacts& Facts() { return Store.Facts(); }
    // The bytes fed are the inflated content of a gzip file.
    void NoteCompressed();

    // For tests and fuzzing: when Enabled, every unit read by the path for the usual shape is
    // read again by the general path, and Differed counts those whose results differ.
    struct TCommonUnitCheck {
        bool Enabled;
        size_t Read, Differed;
    };
    static inline TCommonUnitCheck CommonUnitCheck{false, 0, 0};

private:
    using Text = std::u8string_view; // the reader's text (Utf8.h)
    enum class TEncoding { Unknown, Utf8, Utf16LE, Utf16BE, SingleByte };

    bool ChooseEncoding(bool AtEnd);
    void DecodeAndFeed(const unsigned char* Bytes, size_t Count);
    size_t DecodeUtf16(const unsigned char* Bytes, size_t Count, char8_t* Out);
    void Pause();
    template <bool Validate>
    void FeedText(const unsigned char* Bytes, size_t Count);
    void CutUnits();
    size_t FindUnitEnd(Text Buffer, size_t From);
    void Compact();
    void ParseUnit(Text UnitText);
    void ForgetUnit(); // empties what the last unit left
    // A unit of the usual shape read in one walk over its "<"; false for any other, which
    // then goes to ReadAnyUnit.
    bool ReadCommonUnit(Text UnitText);
    bool SameAsAnyUnit(Text UnitText); // reads the unit again the general way and compares
    void ReadAnyUnit(Text UnitText);
    // Returns where the tag's ">" is in Head, or npos.
    size_t ReadAttributes(Text Head);
    void ReadProperties(Text Head);
    void ReadProperty(Text PropText); // the text after "<prop" up to "</prop>"
    void ReadVariants(Text UnitText, bool LanguagesOnly);
    // Where a variant's language is looked for: its text up to the "<" of "<seg" (at Seg).
    static Text VariantHead(Text VariantText, size_t Seg) {
        return Seg == Text::npos ? Text() : VariantText.substr(0, Seg + 1);
    }
    void ReadVariant(Text VariantText);
    // The attributes of a variant's start tag (Outside: its text up to "<seg"): all but its
    // language go with the extras. Returns where the tag's ">" is, or npos.
    size_t ReadVariantAttributes(Text Outside, uint32_t Variant);
    void ReadVariantExtras(Text Text, uint32_t Variant);
    void ReadNotes(Text Text, uint32_t Variant);
    void KeepPrelude(Text Dropped);
    void ReadHeader();
    uint32_t InternLanguage(Text Head);
    uint32_t InternCode(Text Code); // a code written between quotes
    uint32_t NewLanguage(Text Code, bool Quoted);
    uint32_t GatherTexts();
    void WidenAll(std::span<const Text> Items);
    void StoreUnit();
    void HandOn();
    void HandOnText();
    void WidenExtras();

    TTMX& Doc;
    const std::function<void()>& ProcessMessages;
    const TUnitSink* Sink;
    const TTextSink* TextSink;
    const bool Streaming; // a unit is handed on without its extras: they are not gathered
    TTmxStore& Store;
    size_t Units = 0;
    bool Stop = false;

    // Decoding: every encoding becomes the reader's UTF-8 before lines are split.
    TEncoding Encoding = TEncoding::Unknown;
    std::string Mark;         // first bytes until the encoding is known
    const char16_t* ByteTable = nullptr; // SingleByte: the character of each byte
    unsigned char Held[4] = {}; // UTF-8: the sequence being read
    int Have = 0;
    int Need = 0;               // its continuation bytes still expected
    unsigned char Lo = 0x80;    // the accepted range of the next one
    unsigned char Hi = 0xBF;
    int OddByte = -1;         // UTF-16: a byte waiting for its partner
    int HighSurrogate = -1;   // UTF-16: a high surrogate waiting to see what follows
    std::unique_ptr<char8_t[]> Decoded; // grown to the largest piece: small inputs stay cheap
    size_t DecodedRoom = 0;
    char8_t* DecodeRoom(size_t Bytes);

    // Lines and buffer
    bool InLine = false;
    bool PendingCR = false;
    int LineCounter = 0;
    size_t BytesSincePause = 0;
    // Grown by hand, so that appending never zero-fills: the splitter writes through a
    // pointer into room taken beforehand and sets Size when it stops.
    template <class T>
    struct TRawArray {
        std::unique_ptr<T[]> Data;
        size_t Size = 0, Capacity = 0;
        T* Room(size_t More); // at least More elements after Size; returns the end
        void EraseFront(size_t N);
    };
    struct TTextBuffer : TRawArray<char8_t> { // the text being cut into units
        Text View() const { return {Data.get(), Size}; }
    };
    TTextBuffer Buffer;
    size_t BufStart = 0;      // text before this has been cut or dropped
    size_t ScanFrom = 0;      // "</tu>" does not start before this
    size_t TuAt;              // first "<tu" at or after BufStart, when known
    size_t TuScan = 0;        // "<tu" does not start in [BufStart, TuScan)
    std::vector<size_t> VariantEnds;     // "</tuv>" before the next "</tu>", in the buffer
    std::vector<size_t> UnitVariantEnds; // the same in the unit being parsed
    // The line ends taken out of the text, by where they stood in the buffer: the position
    // shifted left by 8 bits, and in the low byte how many stood there (a run of empty lines
    // takes one entry). Only a segment puts them back. While units are cut, an entry above
    // every position follows the last, so that a walk needs no bound.
    TRawArray<uint64_t> LineEnds;
    size_t SegmentLines = 0; // entries before it lie before the segment being read, or the unit being cut
    size_t UnitLines = 0;    // SegmentLines when the unit being parsed was cut
    size_t FirstLineEndFrom(size_t Position) const; // the first entry at or after Position
    std::u8string LinedText; // a segment with its line ends put back

    // How the text ends, and the problems met on the way (the file's facts).
    struct TTextWatch { // whether a fixed text occurs in a run of pieces, across their seams too
        std::u8string_view What;
        std::u8string Tail;
        bool Seen = false;
        void Feed(Text Piece);
        void Reset() { Seen = false; Tail.clear(); }
    };
    TTextWatch TmxStart{u8"<tmx", {}, false}, TmxEnd{u8"</tmx>", {}, false};
    void FeedOutside(Text Piece); // text that is part of no unit
    void JudgeEnding();
    // The problems of the unit just parsed; most units have none, which is told at a glance
    // (most files never give a variant no language).
    void NoteProblems() {
        if (Segments.empty() || VariantWithoutSegment ||
            (NoLanguageId != UINT32_MAX &&
             std::find(LanguageIds.begin(), LanguageIds.end(), NoLanguageId) != LanguageIds.end()))
            NoteUnitProblems();
    }
    void NoteUnitProblems();
    uint32_t NoLanguageId = UINT32_MAX; // the id of "<>", once met
    bool VariantWithoutSegment = false; // in the unit being read
    std::vector<size_t> BadBytesAt; // where the first replacements stood in the buffer, not yet placed in a unit
    void PlaceBadBytes(size_t Before, uint64_t Unit) {
        if (!BadBytesAt.empty() && BadBytesAt.front() < Before) PlaceFirstBadBytes(Before, Unit);
    }
    void PlaceFirstBadBytes(size_t Before, uint64_t Unit);
    void NoteBadBytes(size_t At) {
        if (Store.Facts().Problems.InvalidBytes.Count++ < TReadProblem::kFirstUnits) BadBytesAt.push_back(At);
    }

    // The unit being assembled: views into the unit text or the scratch below.
    struct TPendingSegment {
        Text Direct;          // the text as written, when it holds no reference or line end
        size_t From, Length;  // else its decoded form in SegmentText
        bool NoSeg = false;   // the variant had no usable "<seg>"
    };
    Text SegmentOf(const TPendingSegment& S) const {
        return S.Direct.data() ? S.Direct : Text(SegmentText).substr(S.From, S.Length);
    }
    // A segment's text between "<seg ...>" and "</seg>" (a view into the unit being parsed),
    // its line ends put back, trimmed, its references decoded.
    TPendingSegment PendingSegment(Text Content) {
        return LinesInside(Content) ? LinedSegment(Content) : SegmentFrom<false>(Content);
    }
    // The same for the few segments with line ends inside, which go back where they stood.
    TPendingSegment LinedSegment(Text Content);
    // Trimmed and decoded; Copy: Content is scratch, which the segment must not view.
    template <bool Copy>
    TPendingSegment SegmentFrom(Text Content);
    // Whether a line end stood inside Content. Segments are read in order within a reading of
    // a unit, so the walk goes on from where the last one stopped, and stops at the first
    // entry at or after Content; both ends count, so a line end right after "<seg>" or right
    // before "</seg>" is the segment's.
    bool LinesInside(Text Content) {
        const uint64_t* const lines = LineEnds.Data.get();
        const uint64_t at = uint64_t(Content.data() - Buffer.Data.get()) << 8;
        const uint64_t* line = lines + SegmentLines;
        while (*line < at) ++line;
        SegmentLines = static_cast<size_t>(line - lines);
        return *line < at + (uint64_t(Content.size() + 1) << 8);
    }
    // ReadCommonUnit: each variant's language code, or its text up to "<seg" to look for one in.
    struct TCommonLanguage {
        Text Written;
        bool Code;
    };
    std::vector<TCommonLanguage> CommonLanguages;
    Text AttributeValues[kTuAttributeCount];
    std::vector<std::pair<Text, Text>> Properties;
    std::vector<TPendingSegment> Segments;
    std::u8string SegmentText;
    std::vector<uint32_t> LanguageIds;
    // The unit's texts in stored order: the attributes present, each property's type and
    // value, the segments (GatherTexts).
    std::vector<Text> Texts;
    // Notes, a variant's own attributes and properties, `tu` attributes the record has no
    // place for: views into the unit text. Not gathered while streaming.
    using TReadExtra = TBasicExtra<char8_t>;
    std::vector<TReadExtra> ReadExtras;
    std::vector<Text> ExtraTexts;   // their names and values, in turn
    std::vector<TUnitExtra> Extras; // the same, widened
    // Texts widened for the store's extras or a streamed unit's receiver, and views of each.
    std::unique_ptr<char16_t[]> Wide;
    size_t WideRoom = 0;
    std::vector<std::u16string_view> WideViews;
    // What a streamed unit's record views, in UTF-16 or in the reader's text.
    template <class Ch>
    struct TUnitViews {
        std::vector<TBasicName_Value<Ch>> Attributes, Properties;
        std::vector<TBasicSegment<Ch>> Segments;
        std::span<const TBasicExtra<Ch>> Extras;
        void Clear() {
            Attributes.clear();
            Properties.clear();
            Segments.clear();
            Extras = {};
        }
    };
    TUnitViews<char16_t> WideUnit;
    TUnitViews<char8_t> TextUnit;
    template <class Ch, class Receiver>
    void Deliver(const TUnitViews<Ch>& Views, const Receiver& To);
    std::vector<std::u8string> LanguageText; // each language id's code in the reader's text
    // Language codes as written (between the quotes) and the ids they were given.
    std::vector<std::pair<std::u8string, uint32_t>> RecentCodes;
    size_t NextRecent = 0;

    // The text before the first unit, kept (up to kPreludeCap code units) until the header is read from it.
    static constexpr size_t kPreludeCap = size_t(8) << 20;
    bool HeaderPending = true;
    std::u8string Prelude;
    size_t PreludeUnits = 0;
};

// LoadFromFile over any byte source (tests inject failures through it). A failure of
// the first read is a TTmxOpenError; a later one, or an end before SizeAtOpen bytes,
// a TTmxReadError thrown once the units read so far are in the document.
void LoadTmxFromSource(TTMX& Doc, const std::string& FileName, const TTmxByteSource& Read, uint64_t SizeAtOpen,
                       const std::function<void()>& ProcessMessages = {});
