// The reader's input side: the file's bytes, the encoding chosen by the byte-order
// mark, and the decoding to UTF-16 that feeds the line splitter.
#include "TmxReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

// ---- bytes to text -------------------------------------------------------

void TTmxReader::FeedBytes(const unsigned char* bytes, size_t count) {
    if (Encoding == TEncoding::Unknown) {
        size_t take = std::min<size_t>(count, 3 - Mark.size());
        Mark.append(reinterpret_cast<const char*>(bytes), take);
        bytes += take;
        count -= take;
        if (Mark.size() < 3) return;
        FinishBytes(); // decides the encoding from the three bytes and feeds them
        if (Stop) return;
    }
    while (count > 0 && !Stop) {
        size_t n = std::min(count, kChunkBytes);
        DecodeAndFeed(bytes, n);
        bytes += n;
        count -= n;
    }
}

void TTmxReader::FinishBytes() {
    if (Encoding == TEncoding::Unknown) {
        auto m = reinterpret_cast<const unsigned char*>(Mark.data());
        size_t skip = 0;
        Encoding = TEncoding::Utf8;
        if (Mark.size() >= 3 && m[0] == 0xEF && m[1] == 0xBB && m[2] == 0xBF) {
            skip = 3;
        } else if (Mark.size() >= 2 && m[0] == 0xFF && m[1] == 0xFE) {
            Encoding = TEncoding::Utf16LE;
            skip = 2;
        } else if (Mark.size() >= 2 && m[0] == 0xFE && m[1] == 0xFF) {
            Encoding = TEncoding::Utf16BE;
            skip = 2;
        }
        DecodeAndFeed(m + skip, Mark.size() - skip);
        if (Mark.size() == 3) return; // called from FeedBytes: more may follow
    }
    // End of input: whatever is pending becomes U+FFFD.
    if (Stop) return;
    size_t n = 0;
    if (Encoding == TEncoding::Utf8) {
        n = Utf8.Finish(Decoded.get());
    } else if (OddByte >= 0) {
        Decoded[0] = 0xFFFD;
        OddByte = -1;
        n = 1;
    }
    if (n) Feed(Decoded.get(), n);
}

void TTmxReader::DecodeAndFeed(const unsigned char* bytes, size_t count) {
    if (count == 0 || Stop) return;
    size_t n = 0;
    char16_t* out = Decoded.get();
    if (Encoding == TEncoding::Utf8) {
        n = Utf8.Decode(bytes, count, out);
    } else {
        bool le = Encoding == TEncoding::Utf16LE;
        size_t i = 0;
        if (OddByte >= 0) {
            unsigned a = static_cast<unsigned>(OddByte), b = bytes[0];
            out[n++] = static_cast<char16_t>(le ? (a | b << 8) : (a << 8 | b));
            OddByte = -1;
            i = 1;
        }
        for (; i + 1 < count; i += 2)
            out[n++] = static_cast<char16_t>(le ? (bytes[i] | bytes[i + 1] << 8) : (bytes[i] << 8 | bytes[i + 1]));
        if (i < count) OddByte = bytes[i];
    }
    Feed(out, n);
}

// ---- entry points --------------------------------------------------------

void TTMX::LoadFromBytes(std::string_view bytes, const std::function<void()>& processMessages) {
    TTmxReader reader(*this, processMessages);
    reader.FeedBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (!reader.Stopped()) reader.FinishBytes();
}

void TTMX::LoadFromFile(const std::string& fileName, const std::function<void()>& processMessages) {
    TTmxReader reader(*this, processMessages);
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) throw TTmxOpenError(fileName, std::error_code(errno, std::generic_category()));
    struct TCloser {
        std::FILE* F;
        ~TCloser() { std::fclose(F); }
    } closer{f};
    std::vector<unsigned char> chunk(TTmxReader::kChunkBytes);
    bool first = true;
    while (!reader.Stopped()) {
        size_t n = std::fread(chunk.data(), 1, chunk.size(), f);
        if (n == 0) {
            // A directory opens but cannot be read: that is a failure to open.
            if (first && std::ferror(f)) throw TTmxOpenError(fileName, std::error_code(errno, std::generic_category()));
            break;
        }
        first = false;
        reader.FeedBytes(chunk.data(), n);
    }
    if (!reader.Stopped()) reader.FinishBytes();
}
