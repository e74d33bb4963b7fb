/*
 * Opens a file for reading only when it is a regular file, records its identity at open, and hands
 * out a read function that counts bytes and stops at an optional limit. Now lets a caller compare
 * the file later against that identity.
 */
#include "tmx/TmxFile.h"
#include "tmx/TmxErrors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::error_code LastError() { return {errno, std::generic_category()}; }

TFileIdentity IdentityOf(const struct stat& st) {
    // The modification time in nanoseconds: seconds times 1e9 plus the nanosecond part.
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
} // namespace

TTmxFile::TTmxFile(const std::string& fileName) {
    // Opened without blocking so a FIFO with no writer cannot hang the open; the flag is cleared
    // once the file is known to be regular.
    Fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) throw TTmxOpenError(fileName, LastError());
    struct stat st {};
    if (::fstat(Fd, &st) != 0) {
        const std::error_code ec = LastError();
        ::close(Fd);
        throw TTmxOpenError(fileName, ec);
    }
    std::error_code refused;
    if (S_ISDIR(st.st_mode))
        refused = std::make_error_code(std::errc::is_a_directory);
    else if (!S_ISREG(st.st_mode)) // a device or a pipe may never end (/dev/zero) or block (a FIFO)
        refused = TTmxFileErrc::NotRegularFile;
    if (refused) {
        ::close(Fd);
        throw TTmxOpenError(fileName, refused);
    }
    const int flags = ::fcntl(Fd, F_GETFL);
    if (flags >= 0) ::fcntl(Fd, F_SETFL, flags & ~O_NONBLOCK);
    Opened = IdentityOf(st);
}

TTmxFile TTmxFile::StandardInput() {
    TTmxFile in(STDIN_FILENO);
    // Not owned, so the destructor leaves standard input open.
    in.Owned = false;
    return in;
}

TTmxFile::TTmxFile(TTmxFile&& other) noexcept
    : Fd(other.Fd), Owned(other.Owned), Opened(other.Opened), Read(other.Read) {
    // The moved-from object's destructor then closes nothing.
    other.Fd = -1;
}

TTmxFile::~TTmxFile() {
    if (Fd >= 0 && Owned) ::close(Fd);
}

TFileIdentity TTmxFile::Now() const {
    struct stat st {};
    if (::fstat(Fd, &st) != 0) return {};
    return IdentityOf(st);
}

TTmxByteSource TTmxFile::Reader(uint64_t limit) {
    return [this, limit](unsigned char* buffer, size_t count) -> long {
        if (Read >= limit) return 0;
        count = static_cast<size_t>(std::min<uint64_t>(count, limit - Read));
        for (;;) {
            const ssize_t n = ::read(Fd, buffer, count);
            if (n > 0) Read += static_cast<uint64_t>(n);
            // A read interrupted by a signal is retried; any other failure returns -1 with errno
            // kept for the caller.
            if (n >= 0 || errno != EINTR) return static_cast<long>(n);
        }
    };
}
