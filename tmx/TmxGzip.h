#pragma once
// gzip input for the reader: compressed bytes in, plain bytes out in pieces of a fixed
// size, every member of a multi-member file (what `cat a.gz b.gz` makes) in turn. Only
// one piece of the plain text exists at a time, whatever the file's size.
#include <cstddef>
#include <functional>
#include <memory>
#include <system_error>

class TGzipInflater {
public:
    // Takes a piece of plain bytes; returns false to stop inflating.
    using TSink = std::function<bool(const unsigned char* Bytes, size_t Count)>;

    // The gzip magic, 1F 8B, at the start of Bytes.
    static bool IsGzip(const unsigned char* Bytes, size_t Count);

    TGzipInflater();
    ~TGzipInflater();
    TGzipInflater(const TGzipInflater&) = delete;
    TGzipInflater& operator=(const TGzipInflater&) = delete;

    // Inflates the next Count compressed bytes into Out. Returns TTmxFileErrc::CompressedDamaged
    // when the data cannot be inflated or fails its check; std::bad_alloc when zlib has no memory.
    std::error_code Inflate(const unsigned char* In, size_t Count, const TSink& Out);
    // The compressed input has ended: CompressedTruncated when it ended inside a member.
    std::error_code Finish() const;

private:
    struct TState;
    std::unique_ptr<TState> S;
};
