#pragma once
// Streaming UTF-8 to UTF-16 conversion that never fails: each maximal invalid
// subpart becomes one U+FFFD, and a sequence cut by a chunk end is carried over.
#include <cstddef>
#include <cstdint>

class TUtf8Decoder {
public:
    // Converts n bytes; Out needs room for n + 1 code units. Returns units written.
    size_t Decode(const unsigned char* In, size_t n, char16_t* Out);
    // Ends the input: a pending incomplete sequence gives one U+FFFD. Returns 0 or 1.
    size_t Finish(char16_t* Out);

private:
    uint32_t Code = 0;
    int Need = 0;            // continuation bytes still expected
    unsigned char Lo = 0x80; // accepted range of the next continuation byte
    unsigned char Hi = 0xBF;
};
