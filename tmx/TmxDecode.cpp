// The reader's input side: the file's bytes (inflated first when they are gzip), the
// encoding chosen by the byte-order mark or the declaration, and the decoding to the
// reader's UTF-8 that feeds the line splitter.
#include "util/Charsets.h"
#include "tmx/TmxErrors.h"
#include "tmx/TmxFile.h"
#include "tmx/TmxGzip.h"
#include "tmx/TmxReader.h"

#include <algorithm>
#include <cerrno>

// ---- choosing the encoding -----------------------------------------------

namespace {
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The encoding an XML declaration at the very start of Text names, as written; empty
// when there is none. Quotes may be single or double, with spaces around the "=".
std::string_view DeclaredEncoding(std::string_view text) {
    if (!text.starts_with("<?xml") || text.size() < 6 || !IsXmlSpace(text[5])) return {};
    const std::string_view decl = text.substr(0, text.find("?>"));
    for (size_t at = decl.find("encoding"); at != std::string_view::npos; at = decl.find("encoding", at + 1)) {
        if (!IsXmlSpace(decl[at - 1])) continue;
        size_t i = at + 8;
        while (i < decl.size() && IsXmlSpace(decl[i])) ++i;
        if (i >= decl.size() || decl[i] != '=') continue;
        ++i;
        while (i < decl.size() && IsXmlSpace(decl[i])) ++i;
        if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) continue;
        const size_t close = decl.find(decl[i], i + 1);
        if (close == std::string_view::npos) return {};
        return decl.substr(i + 1, close - i - 1);
    }
    return {};
}
} // namespace

bool TTmxReader::ChooseEncoding(bool atEnd) {
    const std::string_view m(Mark);
    constexpr std::string_view kXml = "<?xml";
    if (!atEnd && m.size() < kPrologBytes) {
        // Wait while the start could still be a byte-order mark or an unfinished declaration.
        const bool inDeclaration =
            m.size() < kXml.size() ? kXml.starts_with(m) : m.starts_with(kXml) && m.find("?>") == m.npos;
        if (m.size() < 3 || inDeclaration) return false;
    }
    auto b = reinterpret_cast<const unsigned char*>(m.data());
    size_t skip = 0;
    Encoding = TEncoding::Utf8;
    const char* name = "UTF-8";
    if (m.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        name = "UTF-8 with byte-order mark";
        skip = 3;
    } else if (m.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        Encoding = TEncoding::Utf16LE;
        name = "UTF-16LE";
        skip = 2;
    } else if (m.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        Encoding = TEncoding::Utf16BE;
        name = "UTF-16BE";
        skip = 2;
    } else if (const TSingleByteCharset* set = FindSingleByteCharset(DeclaredEncoding(m))) {
        // Without a mark the declaration is believed for these; any other name reads as UTF-8.
        Encoding = TEncoding::SingleByte;
        ByteTable = set->Table;
        name = set->Name;
    }
    // The one place the file's encoding is decided: the file's properties name it from here.
    Store.Facts().Encoding = name;
    DecodeAndFeed(b + skip, m.size() - skip);
    Mark.clear();
    return true;
}

void TTmxReader::NoteCompressed() { Store.Facts().Compressed = true; }

// ---- bytes to text -------------------------------------------------------

void TTmxReader::FeedBytes(const unsigned char* bytes, size_t count) {
    if (Encoding == TEncoding::Unknown) {
        const size_t take = std::min(count, kPrologBytes - Mark.size());
        Mark.append(reinterpret_cast<const char*>(bytes), take);
        bytes += take;
        count -= take;
        if (!ChooseEncoding(false)) return; // all taken: more is needed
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
    if (Encoding == TEncoding::Unknown) ChooseEncoding(true);
    // End of input: whatever is pending becomes U+FFFD (a lone high surrogate stays itself).
    if (Stop) return;
    char8_t out[8]; // a held surrogate and a U+FFFD at most
    size_t n = 0;
    if (Encoding == TEncoding::Utf8) {
        if (Need > 0) {
            NoteBadBytes(Buffer.Size);
            n = static_cast<size_t>(PutReaderText(out, 0xFFFD) - out);
        }
        Need = 0;
    } else {
        if (HighSurrogate >= 0) n = static_cast<size_t>(PutReaderText(out, uint32_t(HighSurrogate)) - out);
        HighSurrogate = -1;
        if (OddByte >= 0) {
            NoteBadBytes(Buffer.Size + n);
            n = static_cast<size_t>(PutReaderText(out + n, 0xFFFD) - out);
        }
        OddByte = -1;
    }
    if (n) FeedText<false>(reinterpret_cast<const unsigned char*>(out), n);
    if (Stop) return;
    // A file without units: its header is in what is left.
    if (HeaderPending) {
        KeepPrelude(Buffer.View().substr(BufStart));
        if (HeaderPending) ReadHeader();
    }
    JudgeEnding();
}

char8_t* TTmxReader::DecodeRoom(size_t bytes) {
    if (bytes > DecodedRoom) {
        // Not zero-filled, and never less than a few KiB so tiny pieces do not regrow it.
        DecodedRoom = std::max<size_t>(bytes, 8192);
        Decoded.reset(new char8_t[DecodedRoom]);
    }
    return Decoded.get();
}

size_t TTmxReader::DecodeUtf16(const unsigned char* bytes, size_t count, char8_t* out) {
    const bool le = Encoding == TEncoding::Utf16LE;
    char8_t* o = out;
    // A high surrogate is held until the next unit shows whether it pairs.
    auto unit = [&](uint32_t u) {
        if (HighSurrogate >= 0) {
            const auto high = uint32_t(HighSurrogate);
            HighSurrogate = -1;
            if (u >= 0xDC00 && u <= 0xDFFF) {
                o = PutReaderText(o, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
                return;
            }
            o = PutReaderText(o, high);
        }
        if (u >= 0xD800 && u <= 0xDBFF)
            HighSurrogate = int(u);
        else
            o = PutReaderText(o, u);
    };
    size_t i = 0;
    if (OddByte >= 0) {
        const unsigned a = static_cast<unsigned>(OddByte), b = bytes[0];
        OddByte = -1;
        unit(le ? (a | b << 8) : (a << 8 | b));
        i = 1;
    }
    for (; i + 1 < count; i += 2) {
        const unsigned a = bytes[i], b = bytes[i + 1];
        const uint32_t u = le ? (a | b << 8) : (a << 8 | b);
        if (u < 0x80 && HighSurrogate < 0) {
            *o++ = static_cast<char8_t>(u);
            continue;
        }
        unit(u);
    }
    if (i < count) OddByte = bytes[i];
    return static_cast<size_t>(o - out);
}

void TTmxReader::DecodeAndFeed(const unsigned char* bytes, size_t count) {
    if (count == 0 || Stop) return;
    if (Encoding == TEncoding::Utf8) {
        FeedText<true>(bytes, count); // cleaned on the way
        return;
    }
    size_t n = 0;
    // A byte becomes at most three (a single byte above U+07FF), plus what a surrogate held over gives.
    char8_t* out = DecodeRoom(3 * count + 8);
    if (Encoding == TEncoding::SingleByte) {
        char8_t* o = out;
        for (size_t i = 0; i < count; ++i) o = PutReaderText(o, ByteTable[bytes[i]]);
        n = static_cast<size_t>(o - out);
    } else {
        n = DecodeUtf16(bytes, count, out);
    }
    FeedText<false>(reinterpret_cast<const unsigned char*>(out), n);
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
    // Reads the next piece into chunk from At on: its size, 0 at the end.
    auto next = [&](size_t at) -> size_t {
        const long n = read(chunk.get() + at, TTmxReader::kChunkBytes - at);
        if (n < 0) {
            const std::error_code ec(errno, std::generic_category());
            // Nothing read yet (a directory, say): the file could not be opened.
            if (total == 0) throw TTmxOpenError(fileName, ec);
            throw TTmxReadError(fileName, ec);
        }
        total += static_cast<uint64_t>(n);
        return static_cast<size_t>(n);
    };
    // The content, not the name, tells a gzip file: a misnamed file opens either way.
    size_t n = next(0);
    while (n == 1) { // a source that hands out single bytes must not hide the magic
        const size_t more = next(1);
        if (more == 0) break;
        n += more;
    }
    std::unique_ptr<TGzipInflater> gzip;
    if (TGzipInflater::IsGzip(chunk.get(), n)) {
        gzip = std::make_unique<TGzipInflater>();
        reader.NoteCompressed();
    }
    const TGzipInflater::TSink toReader = [&reader](const unsigned char* bytes, size_t count) {
        reader.FeedBytes(bytes, count);
        return !reader.Stopped();
    };
    while (n > 0 && !reader.Stopped()) {
        if (!gzip) {
            reader.FeedBytes(chunk.get(), n);
        } else if (const std::error_code ec = gzip->Inflate(chunk.get(), n, toReader)) {
            throw TTmxReadError(fileName, ec);
        }
        if (!reader.Stopped()) n = next(0);
    }
    if (reader.Stopped()) return;
    reader.FinishBytes();
    if (total < sizeAtOpen) {
        throw TTmxReadError(fileName, TTmxFileErrc::ChangedWhileRead);
    }
    if (gzip) {
        if (const std::error_code ec = gzip->Finish()) throw TTmxReadError(fileName, ec);
    }
}

void TTMX::LoadFromFile(const std::string& fileName, const std::function<void()>& processMessages) {
    Clear();
    TTmxFile file(fileName);
    LoadTmxFromSource(*this, fileName, file.Reader(), file.AtOpen().Size, processMessages);
}
