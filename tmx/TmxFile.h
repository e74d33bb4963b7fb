#pragma once
// A TMX file opened for reading, and what tells whether its contents changed: a caller
// that reads a file twice compares the two openings.
#include "tmx/uTMX.h"

#include <cstdint>
#include <string>

struct TFileIdentity {
    uint64_t Device = 0, Inode = 0, Size = 0;
    int64_t ModifiedNs = 0; // modification time, nanoseconds since the epoch
    bool operator==(const TFileIdentity&) const = default;
};

class TTmxFile {
public:
    // Opens FileName without waiting, so that a FIFO cannot block before it is refused.
    // Throws TTmxOpenError when it cannot be opened, is a directory or is not a regular file.
    explicit TTmxFile(const std::string& FileName);
    // Standard input, whatever it is: read as it comes, to its end.
    static TTmxFile StandardInput();
    ~TTmxFile();
    TTmxFile(TTmxFile&& Other) noexcept;
    TTmxFile(const TTmxFile&) = delete;
    TTmxFile& operator=(const TTmxFile&) = delete;
    TTmxFile& operator=(TTmxFile&&) = delete;

    // As the file was when opened, and as it is now.
    const TFileIdentity& AtOpen() const { return Opened; }
    TFileIdentity Now() const;
    // Reads the file on from where the last read stopped (an interrupted read is retried),
    // and no further than Limit bytes from its start: what was appended later is not read.
    TTmxByteSource Reader(uint64_t Limit = UINT64_MAX);
    // Bytes handed out by Reader so far.
    uint64_t BytesRead() const { return Read; }

private:
    explicit TTmxFile(int Fd) : Fd(Fd) {}
    int Fd = -1;
    bool Owned = true;
    TFileIdentity Opened;
    uint64_t Read = 0;
};
