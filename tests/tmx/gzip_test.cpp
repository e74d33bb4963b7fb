// gzip-compressed files: told by their content whatever their name, inflated as they are
// read, every member of a multi-member file read, damaged or cut-short data reported
// with the units read before it kept.
#include "tmx/TmxErrors.h"
#include "tmx/TmxGzip.h"
#include "tmx/TmxReader.h"
#include "tests/tmx/TmxTestUtil.h"
#include "tests/support/gzip_bytes.h"
#include "tests/support/temp_dir_test.h"
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Units with accented text, so a member boundary can fall inside a UTF-8 sequence.
std::string Memory(int units) {
    // The declaration says UTF-8, which is the encoding every gzip case built from this text must
    // report.
    std::string r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><body>\n";
    for (int i = 1; i <= units; ++i) {
        const std::string n = std::to_string(i);
        // The French segment holds a three-byte and a two-byte UTF-8 sequence, so cuts made by
        // byte position can fall between their bytes.
        r += "<tu tuid=\"" + n + "\"><tuv xml:lang=\"en\"><seg>unit " + n +
             "</seg></tuv><tuv xml:lang=\"fr\"><seg>l\xE2\x80\x99unit\xC3\xA9 " + n + "</seg></tuv></tu>\n";
    }
    return r + "</body></tmx>\n";
}

// Doc holds the first units of Whole and nothing else (every unit has both languages).
void ExpectFirstUnitsOf(const TTMX& doc, const std::string& whole, const char* what) {
    // With no units, the dump holds only its languages line, left empty.
    if (doc.Units.empty()) {
        EXPECT_EQ(Dump(doc), "langs:\n") << what;
        return;
    }
    // Takes Whole's first line and then one more line per unit of Doc. For two units, at ends on
    // the third line break, and the expected text is those three lines.
    size_t at = whole.find('\n');
    for (size_t k = 0; k < doc.Units.size() && at != std::string::npos; ++k) at = whole.find('\n', at + 1);
    EXPECT_EQ(Dump(doc), whole.substr(0, at + 1)) << what;
}

class Gzip : public TempDirTest {
protected:
    Gzip() : TempDirTest("quenlo_tmx_gzip_") {}
};

// Gzip is told by its content. Each name, whether gzip or plain, upper or lower case, gives the
// same units, and only the bytes decide Compressed.
TEST_F(Gzip, TheContentDecidesNotTheName) {
    const std::string plain = Memory(50);
    const std::string packed = GzipBytes(plain);
    const std::string expected = LoadDump(plain);
    struct Case { const char* name; const std::string& bytes; bool compressed; };
    const Case cases[] = {
        {"memory.tmx.gz", packed, true},
        {"memory.tmx", packed, true},       // gzip under a plain name
        {"MEMORY.TMX.GZ", packed, true},
        {"plain.tmx.gz", plain, false},     // plain text under a gzip name
    };
    for (const Case& c : cases) {
        TTMX doc;
        doc.LoadFromFile(Write(c.name, c.bytes));
        EXPECT_EQ(Dump(doc), expected) << c.name;
        EXPECT_EQ(doc.Facts().Compressed, c.compressed) << c.name;
        EXPECT_EQ(doc.Facts().Encoding, "UTF-8") << c.name;
        EXPECT_EQ(doc.Store()->Facts().Compressed, c.compressed) << c.name;  // what the table keeps
    }
}

TEST_F(Gzip, TheEncodingIsChosenFromTheInflatedText) {
    const std::string body = "<tmx><body><tu><tuv xml:lang=\"fr\"><seg>\xE9t\xE9</seg></tuv></tu></body></tmx>";
    // A UTF-16LE text: the byte-order mark, then each code unit written as its low byte followed
    // by its high byte.
    std::string utf16 = "\xFF\xFE";
    for (char16_t ch : U("<tmx><body><tu><tuv xml:lang=\"fr\"><seg>\u00E9t\u00E9</seg></tuv></tu></body></tmx>"))
        utf16 += std::string{static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
    struct Case { const char* name; std::string plain; const char* encoding; };
    const Case cases[] = {
        {"UTF-16 by its mark", utf16, "UTF-16LE"},
        {"windows-1252 by its declaration", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + body, "windows-1252"},
    };
    for (const Case& c : cases) {
        TTMX doc;
        // Both texts are compressed under a .gz name, so the encoding must be found in the
        // inflated bytes.
        doc.LoadFromFile(Write("encoded.tmx.gz", GzipBytes(c.plain)));
        ASSERT_EQ(doc.Units.size(), 1u) << c.name;
        ASSERT_EQ(doc.Units[0].Segments.size(), 1u) << c.name;
        // Both encodings must give the same three letters once read.
        EXPECT_EQ(S(doc.Units[0].Segments[0].Text), "\u00E9t\u00E9") << c.name;
        EXPECT_EQ(doc.Facts().Encoding, c.encoding) << c.name;
        EXPECT_TRUE(doc.Facts().Compressed) << c.name;
    }
}

TEST_F(Gzip, EveryMemberOfAMultiMemberFileIsRead) {
    const std::string plain = Memory(300);
    const std::string expected = LoadDump(plain);
    // Cut inside the declaration, inside a unit, inside a two-byte letter; and many small members.
    const size_t inLetter = plain.find("\xC3\xA9") + 1;
    struct Case { const char* name; std::vector<size_t> cuts; std::string after; };
    std::vector<size_t> every97;
    // Cuts at 97, 194 and so on, up to the last multiple below the size, making a member of every
    // 97 bytes.
    for (size_t at = 97; at < plain.size(); at += 97) every97.push_back(at);
    const Case cases[] = {
        {"two members", {plain.size() / 2}, ""},
        {"cut in the declaration", {10}, ""},
        {"cut inside a letter", {inLetter}, ""},
        {"a member every 97 bytes", every97, ""},
        {"zero padding after the last member", {plain.size() / 3}, std::string(1000, '\0')},
        {"an empty member", {0, plain.size() / 2}, ""},
    };
    for (const Case& c : cases) {
        std::string bytes;
        size_t from = 0;
        // Each cut ends a member begun at the cut before; the text left after the last cut is the
        // last member. With cuts {0, n/2}, the first member inflates to nothing.
        for (size_t cut : c.cuts) {
            bytes += GzipBytes(plain.substr(from, cut - from));
            from = cut;
        }
        // after is appended behind the last member: zero bytes as padding, or nothing.
        bytes += GzipBytes(plain.substr(from)) + c.after;
        TTMX doc;
        doc.LoadFromFile(Write("multi.tmx.gz", bytes));
        EXPECT_EQ(Dump(doc), expected) << c.name;
    }
}

TEST_F(Gzip, ACutShortFileKeepsTheUnitsReadAndSaysSo) {
    const std::string plain = Memory(20000);
    const std::string packed = GzipBytes(plain);
    const std::string expected = LoadDump(plain);
    struct Case { const char* name; size_t keep; bool unitsExpected; };
    // A gzip member starts with a 10-byte header and ends in an 8-byte trailer, a CRC-32 followed
    // by a 4-byte length. Keeping 12 bytes stops just past the header; size − 4 drops the length
    // and size − 8 drops the whole trailer.
    const Case cases[] = {
        {"after the header", 12, false},
        {"in the middle", packed.size() / 2, true},
        {"without the length", packed.size() - 4, true},
        {"without the trailer", packed.size() - 8, true},
        {"only the magic", 2, false},
    };
    for (const Case& c : cases) {
        const std::string path = Write("cut.tmx.gz", packed.substr(0, c.keep));
        TTMX doc;
        try {
            doc.LoadFromFile(path);
            ADD_FAILURE() << "no error: " << c.name;
        } catch (const TTmxReadError& e) {
            EXPECT_EQ(e.code(), TTmxFileErrc::CompressedTruncated) << c.name;
            EXPECT_EQ(e.Reason(), "the compressed data ends too early");
            EXPECT_EQ(e.FileName(), path);
        }
        // Units appear only where enough data was kept to inflate them.
        EXPECT_EQ(!doc.Units.empty(), c.unitsExpected) << c.name;
        ExpectFirstUnitsOf(doc, expected, c.name);
    }
}

TEST_F(Gzip, DamagedDataIsReportedNeverTakenForTheEnd) {
    const std::string plain = Memory(3000);
    const std::string packed = GzipBytes(plain);
    const std::string expected = LoadDump(plain);
    // XOR with 0x55 always changes the byte, turning four of its bits.
    auto flipped = [&](size_t at) {
        std::string b = packed;
        b[at] = static_cast<char>(b[at] ^ 0x55);
        return b;
    };
    // A flip inside the data may inflate to other text until the checksum at the member's
    // end catches it: those units are shown, with the message. Elsewhere they are intact.
    struct Case { const char* name; std::string bytes; bool intact; };
    // By the gzip layout, size − 6 falls in the CRC-32, size − 2 falls in the length, and byte 2
    // is the compression method. packed + flipped(0) is a whole first member followed by a second
    // whose first magic byte is changed.
    const Case cases[] = {
        {"a byte of the data", flipped(packed.size() / 2), false},
        {"the first byte of the data", flipped(10), false},
        {"the checksum", flipped(packed.size() - 6), true},
        {"the length", flipped(packed.size() - 2), true},
        {"the compression method", flipped(2), true},
        {"garbage after the last member", packed + "trailing words", true},
        {"a damaged second member", packed + flipped(0), true},
    };
    for (const Case& c : cases) {
        const std::string path = Write("bad.tmx.gz", c.bytes);
        TTMX doc;
        try {
            doc.LoadFromFile(path);
            ADD_FAILURE() << "no error: " << c.name;
        } catch (const TTmxReadError& e) {
            EXPECT_EQ(e.code(), TTmxFileErrc::CompressedDamaged) << c.name;
            EXPECT_EQ(e.Reason(), "the compressed data is damaged");
            EXPECT_EQ(e.FileName(), path);
        }
        // Where only the trailer, the header or what follows the member is hit, the units read
        // must be the file's first units, possibly none.
        if (c.intact) ExpectFirstUnitsOf(doc, expected, c.name);
    }
}

TEST_F(Gzip, NotGzipAtAllAlthoughNamedSoReadsAsText) {
    // Only the two magic bytes tell gzip: one of them alone, or garbage, is plain text.
    for (const std::string& bytes : {std::string("\x1F not gzip"), std::string("\x8B\x1F"), std::string("PK\x03\x04 zip")}) {
        // Each of these byte strings is read as text, with no units and no error.
        TTMX doc;
        EXPECT_NO_THROW(doc.LoadFromFile(Write("garbage.tmx.gz", bytes)));
        EXPECT_TRUE(doc.Units.empty());
        EXPECT_FALSE(doc.Facts().Compressed);
    }
    TTMX empty;
    // An empty file under a gzip name is no error either.
    EXPECT_NO_THROW(empty.LoadFromFile(Write("empty.tmx.gz", "")));
    EXPECT_TRUE(empty.Units.empty());
}

// A source handing out the file in pieces of Piece bytes, failing on read FailAt, ending early after Limit bytes.
struct TPieces {
    std::string Bytes;
    size_t Piece = 4096;
    int FailAt = 0;
    size_t Limit = std::string::npos;
    size_t At = 0;
    int Reads = 0;
    long operator()(unsigned char* buffer, size_t count) {
        if (++Reads == FailAt) {
            errno = EIO;
            return -1;
        }
        // Limit caps what is handed out: past it, a call returns 0, as though the file ended
        // before the size the loader was told.
        const size_t n = std::min({count, Piece, std::min(Limit, Bytes.size()) - At});
        std::memcpy(buffer, Bytes.data() + At, n);
        At += n;
        return static_cast<long>(n);
    }
};

TEST_F(Gzip, FailuresOfTheFileItselfAreReportedAsForPlainFiles) {
    const std::string packed = GzipBytes(Memory(5000));
    {
        SCOPED_TRACE("a read error part-way");
        TPieces source{packed};
        // Three pieces of 4096 compressed bytes get through before the fourth read fails, which is
        // enough to inflate to some units.
        source.FailAt = 4;
        TTMX doc;
        try {
            LoadTmxFromSource(doc, "m.tmx.gz", std::ref(source), packed.size());
            ADD_FAILURE() << "no error";
        } catch (const TTmxReadError& e) {
            EXPECT_EQ(e.code().value(), EIO);
        }
        EXPECT_GT(doc.Units.size(), 0u);
    }
    {
        SCOPED_TRACE("a file that shrank: the change is the cause, not the cut-off data");
        TPieces source{packed};
        // The source ends at half the size the loader was told.
        source.Limit = packed.size() / 2;
        TTMX doc;
        try {
            LoadTmxFromSource(doc, "m.tmx.gz", std::ref(source), packed.size());
            ADD_FAILURE() << "no error";
        } catch (const TTmxReadError& e) {
            EXPECT_EQ(e.code(), TTmxFileErrc::ChangedWhileRead);
        }
    }
    {
        SCOPED_TRACE("a source that hands out one byte at a time");
        TPieces source{packed};
        // With one byte per read, the inflater's input never holds a whole header or block at
        // once.
        source.Piece = 1;
        TTMX doc;
        LoadTmxFromSource(doc, "m.tmx.gz", std::ref(source), packed.size());
        EXPECT_EQ(doc.Units.size(), 5000u);
        EXPECT_TRUE(doc.Facts().Compressed);
    }
}

TEST_F(Gzip, ACancelStopsTheReadQuietlyKeepingTheUnitsRead) {
    const std::string plain = Memory(30000);
    const std::string path = Write("big.tmx.gz", GzipBytes(plain));
    TTMX doc;
    int pauses = 0;
    EXPECT_NO_THROW(doc.LoadFromFile(path, [&] {
        // The third pause requests a stop; no error follows, and the units kept are the first ones
        // of the file.
        if (++pauses == 3) doc.CancelRequested = true;
    }));
    EXPECT_GT(doc.Units.size(), 0u);
    EXPECT_LT(doc.Units.size(), 30000u);
    ExpectFirstUnitsOf(doc, LoadDump(plain), "cancelled");
}

TEST(GzipInflater, ThePlainTextComesInBoundedPieces) {
    // 16 MiB of spaces inflate from about 16 KiB: never more than one piece at a time.
    const std::string packed = GzipBytes(std::string(size_t(16) << 20, ' '));
    TGzipInflater inflater;
    size_t total = 0, largest = 0, pieces = 0;
    // Fed in awkward slices, as a file's reads might come.
    for (size_t at = 0; at < packed.size(); at += 1000) {
        const auto ec = inflater.Inflate(reinterpret_cast<const unsigned char*>(packed.data()) + at,
                                         std::min<size_t>(1000, packed.size() - at),
                                         [&](const unsigned char* bytes, size_t count) {
                                             total += count;
                                             largest = std::max(largest, count);
                                             ++pieces;
                                             // The callback returns bytes[0] == ' ', which is true
                                             // for every piece of this text.
                                             return bytes[0] == ' ';
                                         });
        ASSERT_FALSE(ec);
    }
    // Finish reports no error once the whole member has been fed.
    EXPECT_FALSE(inflater.Finish());
    EXPECT_EQ(total, size_t(16) << 20);
    EXPECT_LE(largest, TTmxReader::kChunkBytes);
    // Since no piece is larger than kChunkBytes, at least total / kChunkBytes pieces are needed to
    // hand out 16 MiB.
    EXPECT_GE(pieces, total / TTmxReader::kChunkBytes);
}

} // namespace
