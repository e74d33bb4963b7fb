#pragma once
// The texts of the rows a sort compares, read once and kept valid until the sort ends: a
// text the source gives as a view of its own stays a view, one it makes in the caller's
// scratch buffer (widened from 8 bits, say) is copied into blocks that never move.
// Standard library only.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TSortTexts {
public:
    // Read(i, Scratch) gives the text of row i (0..Count-1), perhaps a view of Scratch. Stop,
    // when set, ends the reading with TSortStopped.
    template <class Read>
    TSortTexts(std::size_t Count, Read&& read, const std::atomic<bool>* Stop = nullptr) : Texts(Count) {
        std::u16string scratch;
        for (std::size_t i = 0; i < Count; ++i) {
            if ((i & 4095) == 0) CheckStop(Stop);
            const std::u16string_view v = read(i, scratch);
            const char16_t* base = scratch.data();
            Texts[i] = !v.empty() && v.data() >= base && v.data() <= base + scratch.capacity() ? Keep(v) : v;
        }
    }
    const std::vector<std::u16string_view>& Views() const { return Texts; }

private:
    static void CheckStop(const std::atomic<bool>* Stop);
    std::u16string_view Keep(std::u16string_view Text);

    std::vector<std::u16string_view> Texts;
    std::vector<std::unique_ptr<char16_t[]>> Blocks;
    char16_t* Free = nullptr; // the room left in the last block
    std::size_t Room = 0;
};
