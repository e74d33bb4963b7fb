#pragma once
// The in-memory document of one TMX file and the scanner that fills it.
//
// The units live in a TTmxStore (every text held once, compactly); Units hands each
// one out as a TStoredUnit, a copy of its texts as UTF-16 with the record views
// pointing into it. The table's cell source reads the store directly.
#include "util/MirelUtil.h"
#include "tmx/TmxRecords.h"
#include "tmx/TmxStore.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

struct TEscape_Character {
    std::u16string Character;
    std::u16string Escape;
};
using TEscapes = std::vector<TEscape_Character>;
// The document's units, read-only, in file order: each access copies a unit out of the store.
class TUnitList {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TStoredUnit;
        using difference_type = std::ptrdiff_t;
        iterator(const TTmxStore* s, size_t i) : S(s), I(i) {}
        TStoredUnit operator*() const { return S->Unit(I); }
        iterator& operator++() { ++I; return *this; }
        bool operator==(const iterator& o) const { return I == o.I; }

    private:
        const TTmxStore* S;
        size_t I;
    };

    size_t size() const { return Store->UnitCount(); }
    bool empty() const { return size() == 0; }
    TStoredUnit operator[](size_t Index) const { return Store->Unit(Index); }
    TStoredUnit at(size_t Index) const { return Store->Unit(Index); }
    iterator begin() const { return {Store, 0}; }
    iterator end() const { return {Store, size()}; }

private:
    friend class TTMX;
    const TTmxStore* Store = nullptr;
};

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

// Reads up to Count bytes into Buffer: the number read, 0 at the end, -1 with errno set.
using TTmxByteSource = std::function<long(unsigned char* Buffer, size_t Count)>;

class TTMX {
public:
    TEscapes Escapes;
    // Every language code met, each followed by one comma, in order of first appearance.
    std::u16string Languages;
    TUnitList Units;
    // Set by the GUI (from inside ProcessMessages) to stop a read before its next line.
    bool CancelRequested = false;

    TTMX();
    // Reads into Fresh, an empty store that others may read while it fills.
    explicit TTMX(std::shared_ptr<TTmxStore> Fresh);
    ~TTMX();
    TTMX(const TTMX&) = delete;
    TTMX& operator=(const TTMX&) = delete;

    // Reads the file (UTF-8, UTF-16 LE/BE by byte-order mark, or a single-byte encoding
    // its declaration names; gzip-compressed or not, told by content) into the document,
    // replacing what it held. ProcessMessages, when given, is called before lines
    // 1001, 2002, 3003, ... and after every 4 MiB of a long line. Throws TTmxOpenError
    // when the file cannot be opened or is not a regular file; a later read failure,
    // an end before the size seen at opening, or damaged or cut-short gzip data throws
    // TTmxReadError (TmxErrors.h)
    // once the units completed so far are in the document. A cancel ends quietly.
    void LoadFromFile(const std::string& FileName, const std::function<void()>& ProcessMessages = {});
    // The same reader over bytes already in memory (tests, fuzzing).
    void LoadFromBytes(std::string_view Bytes, const std::function<void()>& ProcessMessages = {});
    // Reads the file as LoadFromFile does but keeps no unit: each is handed to EachUnit
    // (views valid during the call) and counted. Languages is filled as by LoadFromFile.
    // Returns the number of units read.
    // An empty EachUnit only counts.
    size_t StreamFromFile(const std::string& FileName, const std::function<void(const TTranslation_Unit&)>& EachUnit);
    // The same, each unit in the reader's own text (Utf8.h), for a receiver that writes
    // UTF-8 and so need not widen the texts.
    size_t StreamTextFromFile(const std::string& FileName, const std::function<void(const TReadUnit&)>& EachUnit);
    // The same over a byte source (LoadTmxFromSource, TmxReader.h): standard input, or a
    // file whose changes the caller watches.
    size_t StreamTextFromSource(const std::string& Name, const TTmxByteSource& Read, uint64_t SizeAtOpen,
                                const std::function<void(const TReadUnit&)>& EachUnit);
    // The units the last stream handed on, also when it ended in a read error.
    size_t UnitsStreamed() const { return Streamed; }
    // Units streamed in the reader's text carry their extras (notes, a variant's own
    // attributes and properties): the reader gathers them, at some cost.
    bool StreamExtras = false;

    void InitEscapes();
    // Replaces unit Index by an empty unit (its memory stays with the store).
    void EmptyUnit(size_t Index);
    // The file's encoding, whether it was gzip, its header (kept by the store, for the table).
    const TTmxFileFacts& Facts() const { return Units_->Facts(); }
    // The units, for a table that outlives the document.
    std::shared_ptr<const TTmxStore> Store() const { return Units_; }

    // Appends each comma-terminated item of Text to List (text after the last comma is dropped).
    static void SplitCommaList(std::u16string_view Text, TStringArray& List);
    // 0-based index of the first element equal to Text (case-sensitive); -1 if none.
    static int IndexOfText(const TStringArray& List, std::u16string_view Text);

    // Bytes the store's records take: what the benchmark's floor touches.
    size_t TextBytes() const { return Units_->RecordBytes(); }

private:
    friend class TTmxReader;
    std::shared_ptr<TTmxStore> Units_;
    const std::function<void(const TTranslation_Unit&)>* StreamSink = nullptr; // set while streaming
    const std::function<void(const TReadUnit&)>* StreamTextSink = nullptr;       // the same, in the reader's text
    size_t Streamed = 0;
    // Gives the document an empty store; a table may still hold the old one.
    void Clear();
};
