#include "uTMX.h"
#include "TmxArena.h"

#include <algorithm>
#include <new>

const std::u16string_view TuAttributeNames[14] = {
    u"tuid",         u"o-encoding", u"datatype",   u"usagecount", u"lastusagedate",
    u"creationtool", u"creationtoolversion",       u"creationdate", u"creationid",
    u"changedate",   u"segtype",    u"changeid",   u"o-tmf",      u"srclang"};

TTmxOpenError::TTmxOpenError(std::string fileName, std::error_code code)
    : std::system_error(code, "cannot open '" + fileName + "'"), Name(std::move(fileName)) {}

TTMX::TArena::~TArena() {
    for (TTmxBlock* b : Blocks)
        if (b) FreeBlock(b);
}

void TTMX::TArena::FreeBlock(TTmxBlock* b) {
    if (b->Bulk) FreeBulkBlock(b, sizeof(TTmxBlock) + b->Capacity);
    else ::operator delete(b);
}

TTmxBlock* TTMX::TArena::NewBlock(size_t Capacity, bool Bulk) {
    Blocks.push_back(nullptr); // the slot first, so nothing can throw once the block is taken
    void* raw;
    try {
        raw = Bulk ? AllocateBulkBlock(sizeof(TTmxBlock) + Capacity) : ::operator new(sizeof(TTmxBlock) + Capacity);
    } catch (...) {
        Blocks.pop_back();
        throw;
    }
    auto* b = static_cast<TTmxBlock*>(raw);
    b->Index = Blocks.size() - 1;
    b->Bulk = Bulk;
    b->Live = 0;
    b->Capacity = Capacity;
    b->Used = 0;
    Blocks.back() = b;
    return b;
}

unsigned char* TTMX::TArena::Allocate(size_t Bytes, TTmxBlock*& Block) {
    if (Bytes > kBlockBytes / 4) {
        // A big unit gets a block of its own, so the shared block keeps filling; from
        // 2 MiB on that block is bulk memory too (rounding wastes less than half of it).
        Block = NewBlock(Bytes, Bytes + sizeof(TTmxBlock) >= kBlockBytes);
    } else {
        if (!Current || Current->Capacity - Current->Used < Bytes) {
            while (NextShared < kBlockBytes && NextShared / 4 < Bytes) NextShared *= 2;
            Current = NewBlock(NextShared - sizeof(TTmxBlock), NextShared >= kBlockBytes);
            NextShared = std::min(NextShared * 2, kBlockBytes);
        }
        Block = Current;
    }
    unsigned char* p = Block->Data() + Block->Used;
    Block->Used += Bytes;
    ++Block->Live;
    return p;
}

void TTMX::TArena::Release(TTmxBlock* Block) {
    if (--Block->Live > 0) return;
    if (Block == Current) Current = nullptr;
    Blocks[Block->Index] = nullptr;
    FreeBlock(Block);
}

TTMX::TTMX() = default;
TTMX::~TTMX() = default;

void TTMX::Clear() {
    Units.clear();
    Units.shrink_to_fit();
    Arena.reset();
    Languages.clear();
    LanguageCodes.clear();
    TextUnits = 0;
}

void TTMX::InitEscapes() {
    Escapes = {{u"&", u"&amp;"}, {u"\"", u"&quot;"}, {u"'", u"&apos;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}};
}

void TTMX::EmptyUnit(size_t Index) {
    TTranslation_Unit& u = Units.at(Index);
    TTmxBlock* block = u.Block;
    u = TTranslation_Unit{};
    if (block) Arena->Release(block);
}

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
