// Files without a byte-order mark whose XML declaration names windows-1252, ISO-8859-1 or
// ISO-8859-15 are decoded with that encoding; every other file reads as before.
#include "tmx/TmxReader.h"
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

#include <functional>

namespace {
// A one-unit memory: Declaration, then a segment holding Text's bytes as they are.
std::string Memory(std::string_view declaration, std::string_view text) {
    // The declaration is followed by a newline and then the memory. The text is pasted in
    // unescaped, so its raw bytes reach the decoder exactly as written.
    return std::string(declaration) + "\n<tmx version=\"1.4\"><body>\n<tu tuid=\"1\"><tuv xml:lang=\"fr\"><seg>" +
           std::string(text) + "</seg></tuv></tu>\n</body></tmx>\n";
}

struct TRead {
    std::string Text;     // the segment, as UTF-8
    std::string Encoding; // the name the reader gives the file's encoding
};

// Text stays empty unless the load yields exactly one unit with one segment, so a misread file
// fails the comparison instead of indexing past the vectors.
TRead Read(const std::string& bytes) {
    TTMX doc;
    doc.LoadFromBytes(bytes);
    // Encoding is the reader's name for the file's encoding, taken from Facts whether or not a
    // segment was found.
    TRead r{"", doc.Facts().Encoding};
    if (doc.Units.size() == 1 && doc.Units[0].Segments.size() == 1) r.Text = S(doc.Units[0].Segments[0].Text);
    return r;
}

struct TCase {
    const char* Name;
    const char* Declaration;
    std::string Bytes;    // the segment as written
    std::string Expected; // the segment read, as UTF-8
    const char* Encoding;
};

// The case name is streamed into each failure so the failing row of a table can be identified.
void Check(const TCase& c) {
    const TRead r = Read(Memory(c.Declaration, c.Bytes));
    EXPECT_EQ(r.Text, c.Expected) << c.Name;
    EXPECT_EQ(r.Encoding, c.Encoding) << c.Name;
}

// Each row writes raw single bytes and expects the UTF-8 form of what the declared table assigns
// them, checked against the canonical encoding name.
TEST(DeclaredEncoding, SingleByteEncodingsAreDecodedByTheirTables) {
    const TCase cases[] = {
        {"windows-1252: punctuation, euro and letters of 0x80-0x9F",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\x80 \x84\x85\x91\x92\x93\x94\x96\x97 \x8A\x8C\x8E\x9A\x9C\x9E\x9F \x83\x88\x98\x99\x8B\x9B\x86\x87\x89\x95\x82",
         "\u20AC \u201E\u2026\u2018\u2019\u201C\u201D\u2013\u2014 \u0160\u0152\u017D\u0161\u0153\u017E\u0178 "
         "\u0192\u02C6\u02DC\u2122\u2039\u203A\u2020\u2021\u2030\u2022\u201A", "windows-1252"},
        {"windows-1252: the five unassigned bytes keep their C1 code points",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D",
         "windows-1252"},
        {"windows-1252: the upper half is Latin-1", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
         "caf\xE9 \xC0\xFF\xA0\xA9", "caf\u00E9 \u00C0\u00FF\u00A0\u00A9", "windows-1252"},
        {"ISO-8859-1: every byte is its own code point", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
         "Gr\xFC\xDF\x65 \xA4\x80\x9F\xFF", "Gr\u00FC\u00DFe \u00A4\u0080\u009F\u00FF", "ISO-8859-1"},
        {"ISO-8859-15: the eight letters that differ from Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>",
         "\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE", "\u20AC\u0160\u0161\u017D\u017E\u0152\u0153\u0178", "ISO-8859-15"},
        {"ISO-8859-15: the rest is Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>",
         "\xE9\xA3\xA5\xA7\xB5\x80", "\u00E9\u00A3\u00A5\u00A7\u00B5\u0080", "ISO-8859-15"},
    };
    for (const TCase& c : cases) Check(c);
}

// Spelling, quoting, spacing, attribute order and aliases may all vary. The reported name is
// always the canonical one; for example "latin1" and "ISO_8859-1" both report "ISO-8859-1".
TEST(DeclaredEncoding, TheDeclarationIsReadAsXmlAllowsIt) {
    // Alone, this byte is not valid UTF-8. If the declaration were not honoured, the segment would
    // come out as U+FFFD instead of é.
    const std::string e = "\xE9";  // é in all three
    const std::string eAcute = "\u00E9";
    const TCase cases[] = {
        {"single quotes", "<?xml version='1.0' encoding='windows-1252'?>", e, eAcute, "windows-1252"},
        {"names without case", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>", e, eAcute, "windows-1252"},
        {"lower case", "<?xml version=\"1.0\" encoding=\"iso-8859-15\"?>", e, eAcute, "ISO-8859-15"},
        {"spaces around the equals sign", "<?xml version=\"1.0\" encoding = \"ISO-8859-1\" ?>", e, eAcute, "ISO-8859-1"},
        {"tabs and line ends inside", "<?xml\tversion=\"1.0\"\r\n   encoding\t=\n'ISO-8859-1'\n  standalone=\"yes\"?>", e,
         eAcute, "ISO-8859-1"},
        {"encoding first", "<?xml encoding=\"windows-1252\" version=\"1.0\"?>", e, eAcute, "windows-1252"},
        {"alias latin1", "<?xml version=\"1.0\" encoding=\"latin1\"?>", e, eAcute, "ISO-8859-1"},
        {"alias cp1252", "<?xml version=\"1.0\" encoding=\"CP1252\"?>", e, eAcute, "windows-1252"},
        {"alias latin-9", "<?xml version=\"1.0\" encoding=\"Latin-9\"?>", e, eAcute, "ISO-8859-15"},
        {"alias iso_8859-1", "<?xml version=\"1.0\" encoding=\"ISO_8859-1\"?>", e, eAcute, "ISO-8859-1"},
    };
    for (const TCase& c : cases) Check(c);
}

TEST(DeclaredEncoding, EverythingElseReadsAsUtf8AsBefore) {
    const std::string utf8 = "caf\xC3\xA9 \xE2\x82\xAC";  // café €
    const std::string latin = "caf\xE9";
    const TCase cases[] = {
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", utf8, "caf\u00E9 \u20AC", "UTF-8"},
        {"no encoding declared", "<?xml version=\"1.0\"?>", utf8, "caf\u00E9 \u20AC", "UTF-8"},
        {"no declaration", "", utf8, "caf\u00E9 \u20AC", "UTF-8"},
        {"another single-byte encoding", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>", latin, "caf\uFFFD", "UTF-8"},
        {"a multi-byte encoding", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", latin, "caf\uFFFD", "UTF-8"},
        {"UTF-16 declared without a mark", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", utf8, "caf\u00E9 \u20AC", "UTF-8"},
        {"a name that only starts like one", "<?xml version=\"1.0\" encoding=\"windows-12520\"?>", latin, "caf\uFFFD",
         "UTF-8"},
        {"the name unquoted", "<?xml version=\"1.0\" encoding=windows-1252?>", latin, "caf\uFFFD", "UTF-8"},
        {"quotes that do not match", "<?xml version=\"1.0\" encoding=\"windows-1252'?>", latin, "caf\uFFFD", "UTF-8"},
        {"another processing instruction", "<?xml-stylesheet encoding=\"windows-1252\"?>", latin, "caf\uFFFD", "UTF-8"},
        {"a declaration not at the start", " <?xml version=\"1.0\" encoding=\"windows-1252\"?>", latin, "caf\uFFFD", "UTF-8"},
        {"the name after the declaration", "<?xml version=\"1.0\"?><!-- encoding=\"windows-1252\" -->", latin,
         "caf\uFFFD", "UTF-8"},
        {"an attribute that only ends in encoding", "<?xml version=\"1.0\" xencoding=\"windows-1252\"?>", latin,
         "caf\uFFFD", "UTF-8"},
    };
    for (const TCase& c : cases) Check(c);
}

// The body declares windows-1252 but holds UTF-8 bytes. Getting é back proves the UTF-8 mark
// decided the decoding, and the reported name says the mark was present.
TEST(DeclaredEncoding, AByteOrderMarkOutranksTheDeclaration) {
    const std::string body = Memory("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "caf\xC3\xA9");
    const TRead r = Read("\xEF\xBB\xBF" + body);
    EXPECT_EQ(r.Text, "caf\u00E9");
    EXPECT_EQ(r.Encoding, "UTF-8 with byte-order mark");
    // UTF-16 by its mark: the declaration, written in UTF-16, is not consulted either.
    for (bool big : {false, true}) {
        // The mark comes first, then each UTF-16 code unit is split into two bytes in the order
        // that mark announces.
        std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        // U converts the UTF-8 body to UTF-16, so é becomes a single code unit and the declaration
        // travels inside the UTF-16 text.
        for (char16_t ch : U(body)) {
            const char hi = static_cast<char>(ch >> 8), lo = static_cast<char>(ch & 0xFF);
            bytes += big ? std::string{hi, lo} : std::string{lo, hi};
        }
        const TRead w = Read(bytes);
        EXPECT_EQ(w.Text, "caf\u00E9");
        EXPECT_EQ(w.Encoding, big ? "UTF-16BE" : "UTF-16LE");
    }
}

// Each text is loaded whole as a baseline, then fed in pieces of 1, 2, 7 and 40 bytes, which cut
// the prolog at different points. The inputs include a truncated declaration ("<?xm", "<?x") and a
// partial UTF-8 mark, where the stream ends while the reader is still deciding.
TEST(DeclaredEncoding, TheChoiceDoesNotDependOnHowTheBytesArrive) {
    const std::string texts[] = {
        Memory("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\x93quoted\x94 caf\xE9"),
        Memory("<?xml version='1.0' encoding='UTF-8'?>", "caf\xC3\xA9"),
        Memory("<?xm", "caf\xE9"),
        // A declaration longer than the part held back to look for the name.
        Memory("<?xml version=\"1.0\"" + std::string(TTmxReader::kPrologBytes, ' ') + "encoding=\"latin1\"?>", "caf\xE9"),
        "<?x",
        "\xEF\xBB",
    };
    for (const std::string& bytes : texts) {
        // LoadDump gives the reference dump of the same bytes loaded in one go.
        const std::string whole = LoadDump(bytes);
        for (size_t step : {size_t(1), size_t(2), size_t(7), size_t(40)}) {
            TTMX doc;
            std::function<void()> none;
            {
                // The inner scope destroys the reader before Dump reads doc; the reader is given
                // an empty std::function as its second argument.
                TTmxReader reader(doc, none);
                const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
                // The last piece takes only what is left. For example, 100 bytes in steps of 40
                // are fed as 40, 40 and 20.
                for (size_t i = 0; i < bytes.size(); i += step) reader.FeedBytes(p + i, std::min(step, bytes.size() - i));
                // FinishBytes follows the last piece, so bytes still held back, such as a lone
                // partial mark, are processed too.
                reader.FinishBytes();
            }
            EXPECT_EQ(Dump(doc), whole) << bytes.substr(0, 60) << " in pieces of " << step;
        }
    }
    // The long declaration is past the part looked at: it reads as UTF-8.
    EXPECT_EQ(Read(texts[3]).Text, "caf\uFFFD");
    // This shows the chunked loads agree on a real windows-1252 decoding, not merely on a failure.
    EXPECT_EQ(Read(texts[0]).Text, "\u201Cquoted\u201D caf\u00E9");
}

} // namespace
