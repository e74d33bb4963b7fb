// The reader's input side: the file's bytes, the encoding chosen by the byte-order
// mark, and the decoding to UTF-16 that feeds the line splitter.
#include "TmxReader.h"
#include "TmxErrors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        // A file without line ends must still let the window breathe and cancel.
        BytesSincePause += n;
        if (BytesSincePause >= kPauseBytes && !Stop) {
            Pause();
            if (Doc.CancelRequested) {
                Doc.CancelRequested = false;
                Stop = true;
            }
        }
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
        // The one place the file's encoding is decided: the file's properties name it from here.
        Store.Facts().Encoding = Encoding == TEncoding::Utf16LE   ? "UTF-16LE"
                                 : Encoding == TEncoding::Utf16BE ? "UTF-16BE"
                                 : skip                           ? "UTF-8 with byte-order mark"
                                                                  : "UTF-8";
        DecodeAndFeed(m + skip, Mark.size() - skip);
        if (Mark.size() == 3) return; // called from FeedBytes: more may follow
    }
    // End of input: whatever is pending becomes U+FFFD.
    if (Stop) return;
    size_t n = 0;
    if (Encoding == TEncoding::Utf8) {
        n = Utf8.Finish(DecodeRoom(1));
    } else if (OddByte >= 0) {
        DecodeRoom(1)[0] = 0xFFFD;
        OddByte = -1;
        n = 1;
    }
    if (n) Feed(Decoded.get(), n);
    // A file without units: its header is in what is left.
    if (HeaderPending && !Stop) {
        KeepPrelude(std::u16string_view(Buffer).substr(BufStart));
        if (HeaderPending) ReadHeader();
    }
}

char16_t* TTmxReader::DecodeRoom(size_t units) {
    if (units > DecodedRoom) {
        // Not zero-filled, and never less than a few KiB so tiny pieces do not regrow it.
        DecodedRoom = std::max<size_t>(units, 4096);
        Decoded.reset(new char16_t[DecodedRoom]);
    }
    return Decoded.get();
}

void TTmxReader::DecodeAndFeed(const unsigned char* bytes, size_t count) {
    if (count == 0 || Stop) return;
    size_t n = 0;
    // A byte decodes to at most one unit, plus one for a sequence carried over.
    char16_t* out = DecodeRoom(count + 2);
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

void LoadTmxFromSource(TTMX& doc, const std::string& fileName, const TTmxByteSource& read, uint64_t sizeAtOpen,
                       const std::function<void()>& processMessages) {
    TTmxReader reader(doc, processMessages);
    reader.Facts().FileName = fileName;
    reader.Facts().FileBytes = sizeAtOpen;
    // One buffer per thread, kept between reads: small files do not pay for it again.
    thread_local std::unique_ptr<unsigned char[]> chunk(new unsigned char[TTmxReader::kChunkBytes]);
    uint64_t total = 0;
    while (!reader.Stopped()) {
        const long n = read(chunk.get(), TTmxReader::kChunkBytes);
        if (n < 0) {
            const std::error_code ec(errno, std::generic_category());
            // Nothing read yet (a directory, say): the file could not be opened.
            if (total == 0) throw TTmxOpenError(fileName, ec);
            throw TTmxReadError(fileName, ec);
        }
        if (n == 0) break;
        total += static_cast<uint64_t>(n);
        reader.FeedBytes(chunk.get(), static_cast<size_t>(n));
    }
    if (reader.Stopped()) return;
    reader.FinishBytes();
    if (total < sizeAtOpen) {
        throw TTmxReadError(fileName, TTmxFileErrc::ChangedWhileRead);
    }
}

void TTMX::LoadFromFile(const std::string& fileName, const std::function<void()>& processMessages) {
    Clear();
    // Opened without waiting, so that a FIFO cannot block here before it is refused.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw TTmxOpenError(fileName, std::error_code(errno, std::generic_category()));
    struct TCloser {
        int Fd;
        ~TCloser() { ::close(Fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw TTmxOpenError(fileName, std::error_code(errno, std::generic_category()));
    if (S_ISDIR(st.st_mode)) throw TTmxOpenError(fileName, std::make_error_code(std::errc::is_a_directory));
    // A device or a pipe may never end (/dev/zero) or block (a FIFO without a writer).
    if (!S_ISREG(st.st_mode)) throw TTmxOpenError(fileName, TTmxFileErrc::NotRegularFile);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    LoadTmxFromSource(*this, fileName, [fd](unsigned char* buffer, size_t count) -> long {
        for (;;) {
            const ssize_t n = ::read(fd, buffer, count);
            if (n >= 0 || errno != EINTR) return static_cast<long>(n);
        }
    }, static_cast<uint64_t>(st.st_size), processMessages);
}
