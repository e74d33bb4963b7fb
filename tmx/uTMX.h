#pragma once
// The in-memory document of one TMX file and the scanner that fills it.
//
// Memory layout: every text of a unit (attribute values, property types and
// contents, segment texts) and its three record arrays live in one block of the
// document's arena, so a unit costs one small copy, not a heap string per field.
// The records therefore hold views: they stay valid until the unit is emptied
// (EmptyUnit) or the document is destroyed. Copy the texts out before either.
#include "BulkMemory.h"
#include "MirelUtil.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// One named value: a unit attribute (name from TuAttributeNames) or a property (type, content).
struct TName_Value {
    std::u16string_view Name;
    std::u16string_view Value; // as found in the file, no entity decoding
};

// One language variant of a unit.
struct TSegment {
    std::u16string_view Lang; // upper-cased a-z; "<>" when the variant names no language
    std::u16string_view Text; // entity and character references decoded, inline markup kept
};

struct TTmxBlock; // arena block that holds a unit's texts (internal)

// One `tu` element. An emptied entry has Number 0 and empty arrays.
struct TTranslation_Unit {
    int64_t Number = 0;                    // 1 for the first unit of the file
    std::span<const TName_Value> Attributes; // in TuAttributeNames order, at most 14
    std::span<const TName_Value> Properties; // `prop` elements in file order
    std::span<const TSegment> Segments;      // one per `tuv`, in file order
    TTmxBlock* Block = nullptr;              // owner of the texts above
};

struct TEscape_Character {
    std::u16string Character;
    std::u16string Escape;
};
using TEscapes = std::vector<TEscape_Character>;
// The unit list; a plain vector whose large allocations come from bulk memory.
using TUnits = std::vector<TTranslation_Unit, TBulkAllocator<TTranslation_Unit>>;

// The attribute names looked for on every `tu` start tag, in stored order.
extern const std::u16string_view TuAttributeNames[14];

// Raised by LoadFromFile when the file cannot be opened or read at all (missing,
// a directory, no permission). code() carries the system's errno; Reason() is
// strerror's text, ready for "Cannot open file: '<name>'|<reason>".
class TTmxOpenError : public std::system_error {
public:
    TTmxOpenError(std::string fileName, std::error_code code);
    const std::string& FileName() const { return Name; }
    std::string Reason() const { return code().message(); }

private:
    std::string Name;
};

class TTMX {
public:
    TEscapes Escapes;
    // Every language code met, each followed by one comma, in order of first appearance.
    std::u16string Languages;
    TUnits Units;
    // Set by the GUI (from inside ProcessMessages) to stop a read before its next line.
    bool CancelRequested = false;

    TTMX();
    ~TTMX();
    TTMX(const TTMX&) = delete;
    TTMX& operator=(const TTMX&) = delete;

    // Reads the file (UTF-8, or UTF-16 LE/BE by byte-order mark) into the document,
    // replacing what it held. ProcessMessages, when given, is called before lines
    // 1001, 2002, 3003, ... and after every 4 MiB of a long line. Throws TTmxOpenError
    // when the file cannot be opened or is not a regular file; a later read failure,
    // or an end before the size seen at opening, throws TTmxReadError (TmxErrors.h)
    // once the units completed so far are in the document. A cancel ends quietly.
    void LoadFromFile(const std::string& FileName, const std::function<void()>& ProcessMessages = {});
    // The same reader over bytes already in memory (tests, fuzzing).
    void LoadFromBytes(std::string_view Bytes, const std::function<void()>& ProcessMessages = {});

    void InitEscapes();
    // Replaces unit Index by an empty unit and gives its memory back once every
    // unit sharing its arena block has been emptied.
    void EmptyUnit(size_t Index);

    // Appends each comma-terminated item of Text to List (text after the last comma is dropped).
    static void SplitCommaList(std::u16string_view Text, TStringArray& List);
    // 0-based index of the first element equal to Text (case-sensitive); -1 if none.
    static int IndexOfText(const TStringArray& List, std::u16string_view Text);

    // Bytes of text the document holds (UTF-16 code units x 2): what the benchmark's floor touches.
    size_t TextBytes() const { return TextUnits * sizeof(char16_t); }

private:
    friend class TTmxReader;
    struct TArena;
    std::unique_ptr<TArena> Arena;
    std::vector<std::unique_ptr<std::u16string>> LanguageCodes; // storage behind every Lang view
    size_t TextUnits = 0;
    void Clear();
};
