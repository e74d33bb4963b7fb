/*
 * Implements the document's construction and clearing, the three streaming entry points and two
 * comma-list helpers. Each stream zeroes the count of units handed on, points one of two private
 * sink slots at the caller's receiver, runs a load and returns UnitsStreamed. The slot is cleared
 * again by a destructor once the load returns or throws.
 */
#include "tmx/uTMX.h"
#include "tmx/TmxReader.h"

#include <algorithm>
#include <new>

TTmxOpenError::TTmxOpenError(std::string fileName, std::error_code code)
    : std::system_error(code, "cannot open '" + fileName + "'"), Name(std::move(fileName)) {}

TTMX::TTMX() { Clear(); }
TTMX::TTMX(std::shared_ptr<TTmxStore> Fresh) : Units_(std::move(Fresh)) { Clear(); }
TTMX::~TTMX() = default;

void TTMX::Clear() {
    // A store nothing was written to stays: whoever was handed it shows the units it gets.
    if (!Units_ || !Units_->Untouched()) Units_ = std::make_shared<TTmxStore>();
    // Units holds a raw pointer, so it is repointed after Units_ may have been replaced; otherwise
    // it would keep reading the store the document just let go.
    Units.Store = Units_.get();
    Languages.clear();
}

namespace {
// Points Slot at the receiver while Load reads, and no longer.
template <class Sink, class Load>
size_t Stream(TTMX& doc, const Sink*& slot, const Sink& eachUnit, const Load& load) {
    // Clearing in a destructor also runs when load throws TTmxReadError, so the slot never keeps a
    // pointer to a receiver that is gone.
    struct TReset {
        const Sink*& S;
        ~TReset() { S = nullptr; }
    } reset{slot};
    slot = &eachUnit;
    load();
    return doc.UnitsStreamed();
}
} // namespace

size_t TTMX::StreamFromFile(const std::string& FileName, const std::function<void(const TTranslation_Unit&)>& EachUnit) {
    // Zeroed before loading, so the count returned covers this stream alone.
    Streamed = 0;
    return Stream(*this, StreamSink, EachUnit, [&] { LoadFromFile(FileName); });
}

size_t TTMX::StreamTextFromFile(const std::string& FileName, const std::function<void(const TReadUnit&)>& EachUnit) {
    Streamed = 0;
    return Stream(*this, StreamTextSink, EachUnit, [&] { LoadFromFile(FileName); });
}

size_t TTMX::StreamTextFromSource(const std::string& Name, const TTmxByteSource& Read, uint64_t SizeAtOpen,
                                  const std::function<void(const TReadUnit&)>& EachUnit) {
    Streamed = 0;
    return Stream(*this, StreamTextSink, EachUnit, [&] { LoadTmxFromSource(*this, Name, Read, SizeAtOpen); });
}

void TTMX::InitEscapes() {
    Escapes = {{u"&", u"&amp;"}, {u"\"", u"&quot;"}, {u"'", u"&apos;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}};
}

void TTMX::EmptyUnit(size_t Index) { Units_->Empty(Index); }

// "en,,de,fr" gives "en", "" and "de": empty items are kept, and "fr", after the last comma, is
// dropped.
void TTMX::SplitCommaList(std::u16string_view Text, TStringArray& List) {
    size_t start = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == u',') {
            List.emplace_back(Text.substr(start, i - start));
            start = i + 1;
        }
    }
}

int TTMX::IndexOfText(const TStringArray& List, std::u16string_view Text) {
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i] == Text) return static_cast<int>(i);
    return -1;
}
