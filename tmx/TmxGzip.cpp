#include "tmx/TmxGzip.h"
#include "tmx/TmxErrors.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <zlib.h>

namespace {
constexpr size_t kOutBytes = 256 * 1024;
} // namespace

struct TGzipInflater::TState {
    z_stream Z{};
    std::unique_ptr<unsigned char[]> Out{new unsigned char[kOutBytes]};
    bool InMember = false; // a member's header has begun and its trailer has not been read
    bool Padding = false;  // zero bytes after the last member, which gzip itself ignores
    size_t Members = 0;    // members read to their end

    TState() {
        // 16 + 15: gzip wrapper only, the largest window; zlib checks CRC-32 and length.
        const int rc = inflateInit2(&Z, 16 + MAX_WBITS);
        if (rc == Z_MEM_ERROR) throw std::bad_alloc();
        if (rc != Z_OK) throw std::runtime_error("zlib: cannot start inflating");
    }
    ~TState() { inflateEnd(&Z); }
};

bool TGzipInflater::IsGzip(const unsigned char* bytes, size_t count) {
    return count >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

TGzipInflater::TGzipInflater() : S(std::make_unique<TState>()) {}
TGzipInflater::~TGzipInflater() = default;

std::error_code TGzipInflater::Inflate(const unsigned char* in, size_t count, const TSink& out) {
    z_stream& z = S->Z;
    struct TLetGo { // the input is the caller's: never keep a pointer into it
        z_stream& Z;
        ~TLetGo() { Z.next_in = nullptr; Z.avail_in = 0; }
    } letGo{z};
    bool outputFull = false; // the last call filled the output: zlib may hold more of it
    while (count > 0 || z.avail_in > 0 || outputFull) {
        if (z.avail_in == 0 && count > 0) {
            const size_t take = std::min<size_t>(count, 1u << 30); // avail_in is 32 bits wide
            z.next_in = const_cast<unsigned char*>(in);
            z.avail_in = static_cast<uInt>(take);
            in += take;
            count -= take;
        }
        if (!S->InMember) {
            if (S->Members > 0 && (S->Padding || *z.next_in == 0)) {
                // After the last member only zero bytes may follow.
                S->Padding = true;
                while (z.avail_in > 0 && *z.next_in == 0) {
                    ++z.next_in;
                    --z.avail_in;
                }
                if (z.avail_in > 0) return TTmxFileErrc::CompressedDamaged;
                continue;
            }
            // Another member follows: inflate checks its header as it did the first one's.
            if (S->Members > 0 && inflateReset(&z) != Z_OK) return TTmxFileErrc::CompressedDamaged;
            S->InMember = true;
        }
        z.next_out = S->Out.get();
        z.avail_out = static_cast<uInt>(kOutBytes);
        const int rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_MEM_ERROR) throw std::bad_alloc();
        const size_t produced = kOutBytes - z.avail_out;
        outputFull = rc == Z_OK && z.avail_out == 0;
        if (rc == Z_STREAM_END) {
            S->InMember = false;
            ++S->Members;
        }
        // What inflated before a fault is handed on: its units are shown with the message.
        if (produced > 0 && !out(S->Out.get(), produced)) return {};
        // Z_BUF_ERROR: no progress for want of input, which the loop's test then sees.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return TTmxFileErrc::CompressedDamaged;
    }
    return {};
}

std::error_code TGzipInflater::Finish() const {
    if (S->InMember || S->Members == 0) return TTmxFileErrc::CompressedTruncated;
    return {};
}
