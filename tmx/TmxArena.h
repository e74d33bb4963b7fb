#pragma once
// Arena behind a document's texts: units are packed into 2 MiB blocks of bulk
// memory, each block counting the units still living in it and freed with the last
// one. A unit too big for a shared block gets a block of its own.
#include "uTMX.h"

#include <cstddef>
#include <vector>

struct TTmxBlock {
    size_t Index;     // slot in TTMX::TArena::Blocks
    bool Bulk;        // from AllocateBulkBlock, else operator new
    size_t Live;      // units whose texts are in this block and not yet emptied
    size_t Capacity;  // bytes after the header
    size_t Used;
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
};

struct TTMX::TArena {
    static constexpr size_t kBlockBytes = kBulkAlignment;
    std::vector<TTmxBlock*> Blocks; // freed blocks leave a null slot
    TTmxBlock* Current = nullptr;
    // Shared blocks start small and double up to kBlockBytes: a small file takes little.
    size_t NextShared = size_t(16) << 10;

    ~TArena();
    // Room for one unit; Bytes is a multiple of 8. Counts the unit as living in the block.
    unsigned char* Allocate(size_t Bytes, TTmxBlock*& Block);
    void Release(TTmxBlock* Block);

private:
    TTmxBlock* NewBlock(size_t Capacity, bool Bulk);
    static void FreeBlock(TTmxBlock* Block);
};
