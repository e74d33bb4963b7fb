// What the store keeps beyond the table: notes, a variant's own attributes, properties and
// notes, the header, and facts about the file (encoding, counts per language).
#include "tests/tmx/TmxTestUtil.h"
#include "tmx/TmxTags.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>

namespace {
using TName_Value8 = TBasicName_Value<char8_t>;

// Units are wrapped with no header element, so only the body contributes details.
std::string Body(const std::string& inner) { return "<tmx><body>" + inner + "</body></tmx>"; }

// "attr=v;|prop=v;|note;" for the unit, then " [LANG attr=v;|prop=v;|note;]" per variant.
std::string Describe(const TUnitDetails& d) {
    // For one owner, attributes, properties and notes each become "name=value;" or "note;". The
    // three lists are joined by "|", so "||" means all three are empty.
    auto part = [](const std::vector<TNamedText>& a, const std::vector<TNamedText>& p,
                   const std::vector<std::u16string>& n) {
        std::string r;
        for (const auto& x : a) r += S(x.Name) + "=" + S(x.Value) + ";";
        r += "|";
        for (const auto& x : p) r += S(x.Name) + "=" + S(x.Value) + ";";
        r += "|";
        for (const auto& x : n) r += S(x) + ";";
        return r;
    };
    // The unit's own lists come first, then one bracketed part per variant in the order they were
    // stored.
    std::string r = part(d.Attributes, d.Properties, d.Notes);
    for (const auto& v : d.Variants) r += " [" + S(v.Lang) + " " + part(v.Attributes, v.Properties, v.Notes) + "]";
    return r;
}

// When the file does not yield exactly one unit, the count is returned instead, so a misparse
// shows up in the comparison rather than as a wrong Details call.
std::string DescribeUnit(const std::string& tu) {
    TTMX doc;
    doc.LoadFromBytes(Body(tu));
    if (doc.Units.size() != 1) return "units: " + std::to_string(doc.Units.size());
    return Describe(doc.Store()->Details(0));
}

// "none" for a missing header keeps it apart from a present but empty one, which prints "||".
std::string DescribeHeader(const TTmxHeader& h) {
    if (!h.Present) return "none";
    std::string r;
    for (const auto& x : h.Attributes) r += S(x.Name) + "=" + S(x.Value) + ";";
    r += "|";
    for (const auto& x : h.Properties) r += S(x.Name) + "=" + S(x.Value) + ";";
    r += "|";
    for (const auto& x : h.Notes) r += S(x) + ";";
    return r;
}

std::string HeaderOf(const std::string& bytes) {
    TTMX doc;
    doc.LoadFromBytes(bytes);
    return DescribeHeader(doc.Store()->Facts().Header);
}

// Units with notes and other extras, and what the store keeps of them (Describe).
struct TExtrasCase { const char* name; const char* tu; const char* details; };
// Languages appear upper-cased ("de-DE" becomes "DE-DE") and entity references come out decoded.
// Empty values are kept as "=;" or ";". A note with no end tag, and markup inside a segment, leave
// no note behind.
const TExtrasCase kExtrasCases[] = {
    {"bare unit", "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>", "|| [EN ||]"},
    {"unit notes, decoded",
     "<tu tuid=\"1\"><note>first &amp; one</note><note>second</note><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>",
     "tuid=1;||first & one;second; [EN ||]"},
    {"unit attribute values decoded on the way out",
     "<tu tuid=\"R&amp;D\"><prop type=\"x-a&lt;b\">c &gt; d</prop><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>",
     "tuid=R&D;|x-a<b=c > d;| [EN ||]"},
    {"attributes the record has no place for",
     "<tu tuid=\"1\" x-origin=\"mt\" creationDate=\"x\"><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>",
     "tuid=1;x-origin=mt;creationDate=x;|| [EN ||]"},
    {"variant attributes, properties and notes",
     "<tu><tuv xml:lang=\"de-DE\" creationid=\"ANNA\" changedate=\"20200101T000000Z\">"
     "<prop type=\"x-Status\">final</prop><note>checked</note><seg>b</seg></tuv></tu>",
     "|| [DE-DE creationid=ANNA;changedate=20200101T000000Z;|x-Status=final;|checked;]"},
    {"the language attribute is the column, not an attribute",
     "<tu><tuv lang=\"fr\" o-encoding=\"latin1\"><seg>c</seg></tuv></tu>", "|| [FR o-encoding=latin1;||]"},
    {"several variants per language keep their own",
     "<tu><tuv xml:lang=\"en\" creationid=\"A\"><seg>1</seg></tuv><tuv xml:lang=\"en\" creationid=\"B\">"
     "<note>two</note><seg>2</seg></tuv><tuv xml:lang=\"de\"><seg>3</seg></tuv></tu>",
     "|| [EN creationid=A;||] [EN creationid=B;||two;] [DE ||]"},
    {"odd order: note before prop, elements after the segment",
     "<tu><note>u1</note><prop type=\"p\">v</prop><note>u2</note><tuv xml:lang=\"en\"><note>n1</note>"
     "<seg>a</seg><prop type=\"late\">x</prop><note>n2</note></tuv></tu>",
     "|p=v;|u1;u2; [EN |late=x;|n1;n2;]"},
    {"empty ones are kept empty",
     "<tu><note></note><tuv xml:lang=\"en\" creationid=\"\"><prop type=\"\"></prop><note/><seg></seg></tuv></tu>",
     "||; [EN creationid=;|=;|;]"},
    {"markup inside the segment is not a note",
     "<tu><tuv xml:lang=\"en\"><seg>a &lt;note&gt;b&lt;/note&gt; <ph>&lt;note&gt;</ph></seg></tuv></tu>", "|| [EN ||]"},
    {"a note without its end is dropped",
     "<tu><note>open<tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>", "|| [EN ||]"},
    {"wide texts", "<tu><note>ملاحظة</note><tuv xml:lang=\"ar\" creationid=\"عمر\"><seg>نص</seg></tuv></tu>",
     "||ملاحظة; [AR creationid=عمر;||]"},
    {"a wide segment, then narrow extras of odd lengths",
     "<tu><prop type=\"p\">ص</prop><tuv xml:lang=\"ar\" creationid=\"abc\"><note>x</note><seg>نص</seg></tuv></tu>",
     "|p=ص;| [AR creationid=abc;||x;]"},
};

TEST(UnitDetails, KeepsNotesAndVariantAttributesPropertiesAndNotes) {
    for (const auto& c : kExtrasCases) EXPECT_EQ(DescribeUnit(c.tu), c.details) << c.name;
}

// A unit streamed in the reader's text, described as Describe describes the store's details.
std::string DescribeStreamed(const TReadUnit& u) {
    // Names of attributes are passed through raw, while values and property names are unescaped.
    // This matches the store, which gives "x-a<b" for "x-a&lt;b". The result is widened to UTF-16
    // and narrowed again with S, exactly as Describe narrows the store's text.
    auto text = [](std::u8string_view t, bool decode) {
        std::u8string out;
        if (decode)
            tmxtags::Unescape(t, out);
        else
            out = t;
        return S(Widened(out));
    };
    // Variant 0 stands for the unit and k+1 for the k-th segment's variant. Each Extra is filtered
    // by that number and appended after the record's own attributes and properties, so the order
    // matches the store's lists.
    auto part = [&](uint32_t variant, std::span<const TName_Value8> attributes, std::span<const TName_Value8> properties) {
        std::string a, p, n;
        for (const auto& x : attributes) a += text(x.Name, false) + "=" + text(x.Value, true) + ";";
        for (const auto& x : properties) p += text(x.Name, true) + "=" + text(x.Value, true) + ";";
        for (const auto& e : u.Extras) {
            if (e.Variant != variant) continue;
            if (e.Kind == TExtraKind::Attribute) a += text(e.Name, false) + "=" + text(e.Value, true) + ";";
            if (e.Kind == TExtraKind::Property) p += text(e.Name, true) + "=" + text(e.Value, true) + ";";
            if (e.Kind == TExtraKind::Note) n += text(e.Value, true) + ";";
        }
        return a + "|" + p + "|" + n;
    };
    std::string r = part(0, u.Attributes, u.Properties);
    for (size_t k = 0; k < u.Segments.size(); ++k)
        r += " [" + text(u.Segments[k].Lang, false) + " " + part(uint32_t(k + 1), {}, {}) + "]";
    return r;
}

// Each case is written to a temporary file because streaming reads from a path. With StreamExtras
// set, the streamed description must equal the string the store's details give.
TEST(UnitDetails, AStreamAskingForExtrasHandsOnWhatTheStoreKeeps) {
    const std::string path = testing::TempDir() + "details_stream_extras.tmx";
    for (const auto& c : kExtrasCases) {
        std::ofstream(path, std::ios::binary) << Body(c.tu);
        TTMX doc;
        doc.StreamExtras = true;
        std::string seen;
        doc.StreamTextFromFile(path, [&](const TReadUnit& u) { seen += DescribeStreamed(u); });
        EXPECT_EQ(seen, c.details) << c.name;
        // Not asked for, they are not gathered.
        TTMX plain;
        size_t extras = 0;
        plain.StreamTextFromFile(path, [&](const TReadUnit& u) { extras += u.Extras.size(); });
        EXPECT_EQ(extras, 0u) << c.name;
    }
    // The file is removed only after the loop, since every case reuses the same path.
    std::remove(path.c_str());
}

TEST(UnitDetails, RecordsAndCellsStayAsTheyWere) {
    // The same units with and without extras hand out the same records.
    const std::string plain = Body(
        "<tu tuid=\"7\"><prop type=\"t\">v</prop><tuv xml:lang=\"en\"><seg>one</seg></tuv>"
        "<tuv xml:lang=\"de\"><seg>eins</seg></tuv></tu><tu><tuv xml:lang=\"en\"><seg>two</seg></tuv></tu>");
    const std::string rich = Body(
        "<tu tuid=\"7\" x-odd=\"1\"><note>n</note><prop type=\"t\">v</prop><tuv xml:lang=\"en\" creationid=\"A\">"
        "<note>m</note><seg>one</seg></tuv><tuv xml:lang=\"de\"><prop type=\"q\">w</prop><seg>eins</seg></tuv></tu>"
        "<tu><tuv xml:lang=\"en\"><seg>two</seg></tuv><note>after</note></tu>");
    // The rich file adds notes, extra attributes and variant properties. Equal dumps mean those
    // extras leave the records untouched.
    EXPECT_EQ(LoadDump(rich), LoadDump(plain));
    TTMX doc;
    doc.LoadFromBytes(rich);
    EXPECT_EQ(Describe(doc.Store()->Details(0)), "tuid=7;x-odd=1;|t=v;|n; [EN creationid=A;||m;] [DE |q=w;|]");
    // The second unit's note comes after its variant, and it does not appear among that unit's
    // details.
    EXPECT_EQ(Describe(doc.Store()->Details(1)), "|| [EN ||]");
    // An emptied unit has no details.
    doc.EmptyUnit(0);
    EXPECT_EQ(doc.Store()->Details(0).Number, 0);
    EXPECT_EQ(Describe(doc.Store()->Details(0)), "||");
    EXPECT_EQ(doc.Store()->Details(1).Number, 2);
}

// A limit keeps each list's first items and counts the rest; a language keeps only its
// variants, each with its own extras.
TEST(UnitDetails, ALimitKeepsTheFirstItemsOfEachListAndCountsTheRest) {
    TTMX doc;
    doc.LoadFromBytes(Body(
        "<tu a=\"1\" b=\"2\" c=\"3\"><prop type=\"p\">1</prop><prop type=\"q\">2</prop><prop type=\"r\">3</prop>"
        "<note>x</note><note>y</note><note>z</note>"
        "<tuv xml:lang=\"en\" e1=\"1\" e2=\"2\" e3=\"3\"><note>e</note><seg>1</seg></tuv>"
        "<tuv xml:lang=\"de\"><prop type=\"d1\">1</prop><prop type=\"d2\">2</prop><seg>2</seg></tuv>"
        "<tuv xml:lang=\"en\"><note>f</note><note>g</note><note>h</note><seg>3</seg></tuv>"
        "<tuv xml:lang=\"fr\"><note>i</note><seg>4</seg></tuv></tu>"));
    const TTmxStore& store = *doc.Store();
    EXPECT_EQ(Describe(store.Details(0)), "a=1;b=2;c=3;|p=1;q=2;r=3;|x;y;z; [EN e1=1;e2=2;e3=3;||e;] [DE |d1=1;d2=2;|] "
                                          "[EN ||f;g;h;] [FR ||i;]");
    // A limit of 2 applies to each list separately. The unit's three attributes keep two and count
    // one in Left, and the four variants keep two with VariantsLeft 2. The first English variant
    // has three attributes, so one is left; the German one has exactly two properties, so none is
    // left.
    const TUnitDetails two = store.Details(0, 2);
    EXPECT_EQ(Describe(two), "a=1;b=2;|p=1;q=2;|x;y; [EN e1=1;e2=2;||e;] [DE |d1=1;d2=2;|]");
    EXPECT_EQ(two.Left.Attributes, 1u);
    EXPECT_EQ(two.Left.Properties, 1u);
    EXPECT_EQ(two.Left.Notes, 1u);
    EXPECT_EQ(two.VariantsLeft, 2u);
    EXPECT_EQ(two.Variants[0].Left.Attributes, 1u);
    EXPECT_EQ(two.Variants[1].Left.Properties, 0u);

    // English only: both English variants with their own extras, the others not read.
    const uint32_t en = 0;
    ASSERT_EQ(store.Language(en), u"EN");
    // SIZE_MAX imposes no limit. Both English variants come back in file order, each with its own
    // extras, and the German and French ones are skipped.
    EXPECT_EQ(Describe(store.Details(0, SIZE_MAX, en)), "a=1;b=2;c=3;|p=1;q=2;r=3;|x;y;z; [EN e1=1;e2=2;e3=3;||e;] "
                                                        "[EN ||f;g;h;]");
    const TUnitDetails one = store.Details(0, 1, en);
    EXPECT_EQ(Describe(one), "a=1;|p=1;|x; [EN e1=1;||e;]");
    // VariantsLeft counts only the second English variant, not the German or French ones.
    EXPECT_EQ(one.VariantsLeft, 1u);
    // An id equal to LanguageCount matches no language, so only the unit's own lists remain and no
    // variant is listed.
    EXPECT_EQ(Describe(store.Details(0, 5, uint32_t(store.LanguageCount()))), "a=1;b=2;c=3;|p=1;q=2;r=3;|x;y;z;");
    // A limit of 0 keeps nothing, not even variants.
    EXPECT_EQ(Describe(store.Details(0, 0)), "||");
}

TEST(UnitDetails, StreamingHandsOutTheSameUnits) {
    const std::string rich = Body(
        "<tu tuid=\"7\" x-odd=\"1\"><note>n</note><tuv xml:lang=\"en\" creationid=\"A\"><seg>one</seg></tuv></tu>");
    const std::string path = testing::TempDir() + "details_stream.tmx";
    std::ofstream(path, std::ios::binary) << rich;
    TTMX doc;
    std::string seen;
    doc.StreamFromFile(path, [&](const TTranslation_Unit& u) {
        for (const auto& a : u.Attributes) seen += S(a.Name) + "=" + S(a.Value) + ";";
        for (const auto& s : u.Segments) seen += S(s.Lang) + "=" + S(s.Text) + ";";
    });
    // The streamed record lists tuid but neither x-odd nor the note, so those reach only the
    // store's details.
    EXPECT_EQ(seen, "tuid=7;EN=one;");
    std::remove(path.c_str());
}

// The header's attributes keep their file order, notes and properties are gathered separately, and
// the ude element adds nothing. A missing header, an empty file and an empty header differ ("none"
// against "||"), and a unit's notes never reach the header.
TEST(FileHeader, KeepsAttributesPropertiesAndNotes) {
    struct Case { const char* name; std::string bytes; const char* header; };
    const std::string unit = "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>";
    const Case cases[] = {
        {"full header",
         "<?xml version=\"1.0\"?><tmx version=\"1.4\"><header creationtool=\"Tool &amp; Co\" creationtoolversion=\"2.1\" "
         "srclang=\"en-US\" segtype=\"sentence\" o-tmf=\"X\" adminlang=\"en\" datatype=\"plaintext\" "
         "creationdate=\"20240101T000000Z\" x-custom=\"c\"><note>made for tests</note>"
         "<prop type=\"x-Client\">ACME</prop><ude name=\"u\"><map unicode=\"#xE000\"/></ude><note>second</note>"
         "</header><body>" + unit + "</body></tmx>",
         "creationtool=Tool & Co;creationtoolversion=2.1;srclang=en-US;segtype=sentence;o-tmf=X;adminlang=en;"
         "datatype=plaintext;creationdate=20240101T000000Z;x-custom=c;|x-Client=ACME;|made for tests;second;"},
        {"self-closing", "<tmx><header srclang=\"*all*\"/><body>" + unit + "</body></tmx>", "srclang=*all*;||"},
        {"over several lines", "<tmx>\n<header\n  creationtool=\"T\"\n  srclang=\"de\">\n  <prop type=\"a\">\nb</prop>\n"
                               "</header>\n<body>\n" + unit + "\n</body></tmx>\n",
         "creationtool=T;srclang=de;|a=b;|"},
        {"missing", "<tmx><body>" + unit + "</body></tmx>", "none"},
        {"empty", "<tmx><header></header><body>" + unit + "</body></tmx>", "||"},
        {"a file without units", "<tmx><header srclang=\"en\"><note>n</note></header><body></body></tmx>", "srclang=en;||n;"},
        {"an empty file", "", "none"},
        {"a unit's notes are not the header's",
         "<tmx><header srclang=\"en\"/><body><tu><note>mine</note><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu></body></tmx>",
         "srclang=en;||"},
    };
    for (const auto& c : cases) EXPECT_EQ(HeaderOf(c.bytes), c.header) << c.name;
}

TEST(FileFacts, NameTheEncodingAndCountSegmentsPerLanguage) {
    struct Case { const char* name; std::string bytes; const char* encoding; };
    const std::string text = Body("<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>");
    // Each ASCII byte becomes one UTF-16 code unit by adding a zero byte after it (little-endian)
    // or before it (big-endian), each behind its mark.
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    for (char c : text) {
        le += c;
        le += '\0';
        be += '\0';
        be += c;
    }
    const Case cases[] = {
        {"UTF-8", text, "UTF-8"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text, "UTF-8 with byte-order mark"},
        {"UTF-16LE", le, "UTF-16LE"},
        {"UTF-16BE", be, "UTF-16BE"},
    };
    for (const auto& c : cases) {
        TTMX doc;
        doc.LoadFromBytes(c.bytes);
        EXPECT_EQ(doc.Store()->Facts().Encoding, c.encoding) << c.name;
        // Every encoding must still yield the single unit, not just the right name.
        EXPECT_EQ(doc.Units.size(), 1u) << c.name;
    }

    TTMX doc;
    // Empty and whitespace-only segments are not counted. English counts a, c and d (3) but not "
    // ", and German counts b (1) but not the empty one; both English variants of the third unit
    // are counted.
    doc.LoadFromBytes(Body("<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv><tuv xml:lang=\"de\"><seg></seg></tuv></tu>"
                           "<tu><tuv xml:lang=\"de\"><seg>b</seg></tuv><tuv xml:lang=\"en\"><seg>  </seg></tuv></tu>"
                           "<tu><tuv xml:lang=\"en\"><seg>c</seg></tuv><tuv xml:lang=\"en\"><seg>d</seg></tuv></tu>"));
    const TTmxStore& store = *doc.Store();
    std::string counts;
    for (uint32_t id = 0; id < store.LanguageCount(); ++id)
        counts += S(store.Language(id)) + "=" +
                  std::to_string(id < store.Facts().NonEmptySegments.size() ? store.Facts().NonEmptySegments[id] : 0) + ";";
    EXPECT_EQ(counts, "EN=3;DE=1;");
}

TEST(FileFacts, KnowTheFileNameAndSize) {
    const std::string path = testing::TempDir() + "details_facts.tmx";
    const std::string bytes = Body("<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>");
    std::ofstream(path, std::ios::binary) << bytes;
    TTMX doc;
    doc.LoadFromFile(path);
    // FileName is the path exactly as passed to LoadFromFile, and FileBytes is the file's byte
    // count, equal to what was written.
    EXPECT_EQ(doc.Store()->Facts().FileName, path);
    EXPECT_EQ(doc.Store()->Facts().FileBytes, bytes.size());
    EXPECT_EQ(doc.Store()->Facts().Encoding, "UTF-8");
    std::remove(path.c_str());
}
} // namespace
