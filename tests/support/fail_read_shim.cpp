// Preloaded by tests (LD_PRELOAD) to make one file fail part-way: the read number
// QUENLO_FAIL_READ_AT of the file named QUENLO_FAIL_READ_PATH fails with EIO, as a
// failing disk would. Every other file and read goes through untouched.
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
// Descriptor of the latest open of the watched path, or -1 when none is open. A second open of the
// path takes over the watch, so only one descriptor is ever failed.
std::atomic<int> WatchedFd{-1};
// Reads counted on WatchedFd; Watch resets it, so each open of the path counts from one.
std::atomic<int> Reads{0};

template <class F>
F Next(const char* name) {
    // RTLD_NEXT finds the libc function this shim shadows. Each wrapper keeps the result in a
    // function-local static, looked up on its first call.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void Watch(const char* path, int fd) {
    const char* watched = std::getenv("QUENLO_FAIL_READ_PATH");
    if (fd >= 0 && watched && path && std::strcmp(path, watched) == 0) {
        WatchedFd = fd;
        Reads = 0;
    }
}

bool FailNow(int fd) {
    if (fd < 0 || fd != WatchedFd) return false;
    const char* at = std::getenv("QUENLO_FAIL_READ_AT");
    // Only reads of the watched descriptor count. With QUENLO_FAIL_READ_AT=3, reads one and two
    // pass, the third fails, and later reads pass again. A value atoi reads as 0 never matches.
    return at && ++Reads == std::atoi(at);
}

// The mode argument is passed only with O_CREAT or O_TMPFILE; reading it otherwise would take an
// argument that was never given.
mode_t ModeArg(int flags, va_list ap) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0; }
} // namespace

extern "C" {
int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = ModeArg(flags, ap);
    va_end(ap);
    static auto real = Next<int (*)(const char*, int, ...)>("open");
    const int fd = real(path, flags, mode);
    Watch(path, fd);
    return fd;
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = ModeArg(flags, ap);
    va_end(ap);
    static auto real = Next<int (*)(const char*, int, ...)>("open64");
    const int fd = real(path, flags, mode);
    Watch(path, fd);
    return fd;
}

int openat(int dir, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = ModeArg(flags, ap);
    va_end(ap);
    static auto real = Next<int (*)(int, const char*, int, ...)>("openat");
    const int fd = real(dir, path, flags, mode);
    // Watch compares the path as given, so a relative openat path matches only if
    // QUENLO_FAIL_READ_PATH is spelled the same way.
    Watch(path, fd);
    return fd;
}

ssize_t read(int fd, void* buffer, size_t count) {
    if (FailNow(fd)) {
        errno = EIO;
        return -1;
    }
    static auto real = Next<ssize_t (*)(int, void*, size_t)>("read");
    return real(fd, buffer, count);
}

int close(int fd) {
    int expected = fd;
    // The watch is cleared only when the watched descriptor closes, so a later file that reuses
    // the number is not failed.
    WatchedFd.compare_exchange_strong(expected, -1);
    static auto real = Next<int (*)(int)>("close");
    return real(fd);
}
}
