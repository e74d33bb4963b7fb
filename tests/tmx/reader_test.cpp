// The scanning rules: attributes, properties, variants, languages, entities.
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

namespace {
// Wraps unit text in tmx and body elements, as a file would hold it.
std::string Unit(const std::string& inner) { return "<tmx><body>" + inner + "</body></tmx>"; }

// The first unit uses every kind of element the reader stores, while the second has only a variant
// marked with plain lang=.
TEST(Reader, ReadsAttributesPropertiesSegmentsAndLanguages) {
    TTMX doc;
    doc.LoadFromBytes(Unit(
        "<tu tuid=\"42\" srclang=\"en-US\" creationdate=\"20220315T101010Z\" changedate=\"20230102T080000Z\">"
        "<prop type=\"x-Domain\">Finance &amp; Banking</prop><note>n</note>"
        "<tuv xml:lang=\"en-US\"><seg>Save &lt;b&gt;all&lt;/b&gt;</seg></tuv>"
        "<tuv xml:lang=\"de-DE\"><seg>Alles <bpt i=\"1\">&lt;b&gt;</bpt>speichern</seg></tuv></tu>"
        "<tu><tuv lang=\"fr\"><seg>Bonjour</seg></tuv></tu>"));
    // Attributes come out in a fixed order rather than file order. Property content keeps its
    // entities, while segment text has them decoded and keeps inline tags as text. The note is not
    // stored, and languages are upper-cased.
    EXPECT_EQ(Dump(doc),
              "langs:EN-US,DE-DE,FR,\n"
              "1|tuid=42;creationdate=20220315T101010Z;changedate=20230102T080000Z;srclang=en-US;"
              "|x-Domain=Finance &amp; Banking;"
              "|EN-US=Save <b>all</b>;DE-DE=Alles <bpt i=\"1\"><b></bpt>speichern;\n"
              "2|||FR=Bonjour;\n");
}

TEST(Reader, AttributesComeOnlyFromTheTuStartTag) {
    struct Case { const char* tu; const char* attributes; };
    // Only known attribute names count, matched exactly and case-sensitively; empty and unquoted
    // values are dropped, either quote is accepted, and a ">" inside quotes does not end the tag.
    const Case cases[] = {
        {"<tu tuid=\"42\">", "tuid=42;"},
        {"<tu tuid=\"\">", ""},                                   // empty values are not stored
        {"<tu tuid='7' srclang=\"EN\">", "tuid=7;srclang=EN;"},   // single quotes understood
        {"<tu creationtoolversion=\"1.2\" creationtool=\"Tool\">", "creationtool=Tool;creationtoolversion=1.2;"},
        {"<tu creationDate=\"20220101\">", ""},                   // names are case-sensitive
        {"<tu tuid=\"1\" tuid=\"2\">", "tuid=1;"},                // the first occurrence wins
        {"<tu xtuid=\"9\" tuidx=\"8\">", ""},                     // whole names only
        {"<tu\ttuid =\t'5' >", "tuid=5;"},
        {"<tu tuid=\"a>b\" segtype=\"block\">", "tuid=a>b;segtype=block;"}, // quotes respected
        {"<tu tuid=\"&lt;x&gt;\">", "tuid=&lt;x&gt;;"},           // stored as found
        {"<tu><prop type=\"t\">tuid=\"3\"</prop><note>srclang=\"de\"</note>", ""},
        {"<tu tuid=unquoted srclang=\"en\">", "srclang=en;"},
    };
    for (const auto& c : cases) {
        TTMX doc;
        // Each case gets one variant, because a unit without one keeps no attributes.
        doc.LoadFromBytes(Unit(std::string(c.tu) + "<tuv xml:lang=\"en\"><seg>x</seg></tuv></tu>"));
        ASSERT_EQ(doc.Units.size(), 1u) << c.tu;
        std::string got;
        // Attributes are joined as name=value; so the whole list compares as one string.
        for (const auto& a : doc.Units[0].Attributes) got += S(a.Name) + "=" + S(a.Value) + ";";
        EXPECT_EQ(got, c.attributes) << c.tu;
    }
}

TEST(Reader, AllFourteenAttributesInTableOrderAndLongValuesWhole) {
    // The names are listed out of table order, and the unknown x="y" after them is not stored.
    const std::string names[] = {"srclang", "o-tmf", "changeid", "segtype", "changedate", "creationid",
                                 "creationdate", "creationtoolversion", "creationtool", "lastusagedate",
                                 "usagecount", "datatype", "o-encoding", "tuid"};
    std::string tag = "<tu";
    for (const auto& n : names) tag += " " + n + "=\"v-" + n + "\"";
    const std::string longValue(5000, 'L');
    tag += " x=\"y\"><prop type=\"p\">" + longValue + "</prop>";
    TTMX doc;
    // The second unit's self-closing <tuv/> is variant enough for its 5000-character tuid to be
    // kept whole.
    doc.LoadFromBytes(Unit(tag + "<tuv><seg>s</seg></tuv></tu><tu tuid=\"" + longValue + "\"><tuv/></tu>"));
    ASSERT_EQ(doc.Units.size(), 2u);
    const auto& attrs = doc.Units[0].Attributes;
    ASSERT_EQ(attrs.size(), 14u);
    for (size_t k = 0; k < 14; ++k) {
        // Stored order follows TuAttributeNames, not the order in the tag.
        EXPECT_EQ(attrs[k].Name, TuAttributeNames[k]);
        EXPECT_EQ(S(attrs[k].Value), "v-" + S(TuAttributeNames[k]));
    }
    EXPECT_EQ(S(doc.Units[0].Properties[0].Value), longValue);
    ASSERT_EQ(doc.Units[1].Attributes.size(), 1u);
    EXPECT_EQ(S(doc.Units[1].Attributes[0].Value), longValue);
}

TEST(Reader, UnitWithoutVariantGetsNoAttributesOrProperties) {
    TTMX doc;
    doc.LoadFromBytes(Unit("<tu tuid=\"1\"><prop type=\"a\">b</prop></tu><tu tuid=\"2\"><tuv><seg>x</seg></tuv></tu>"));
    // Unit 1 has a property but no variant, so it is stored with empty attributes and properties;
    // unit 2 keeps its tuid.
    EXPECT_EQ(Dump(doc), "langs:<>,\n1|||\n2|tuid=2;||<>=x;\n");
}

TEST(Reader, Properties) {
    struct Case { const char* head; const char* properties; };
    // "<prop>" and "<prop " start a property, but a tab after "<prop" or "<properties>" is passed
    // over; a property left open is stored with an empty name and value.
    const Case cases[] = {
        {"<prop type=\"a\">one</prop><prop type=\"b\">two</prop>", "a=one;b=two;"},
        {"<prop type=\"a\"></prop>", "a=;"},
        {"<prop>no type</prop>", "=no type;"},
        {"<prop type='single'>v</prop>", "single=v;"},
        {"<prop xml:lang=\"en\" type=\"t\">a &amp; b</prop>", "t=a &amp; b;"},  // content as found
        {"<prop\ttype=\"tab\">passed over</prop><prop type=\"ok\">v</prop>", "ok=v;"},
        {"<properties>x</properties><prop type=\"ok\">v</prop>", "ok=v;"},
        {"<prop type=\"a>b\">v</prop>", "a>b=v;"},
        {"<prop type=\"open\">never closed", "=;"},
        {"<prop type=\"a\">1</prop><prop type=\"open\">", "a=1;=;"},
    };
    for (const auto& c : cases) {
        TTMX doc;
        // The property after the variant appears in no expectation, so properties are read only
        // before the first variant.
        doc.LoadFromBytes(Unit(std::string("<tu>") + c.head + "<tuv><seg>s</seg></tuv><prop type=\"late\">x</prop></tu>"));
        ASSERT_EQ(doc.Units.size(), 1u) << c.head;
        std::string got;
        for (const auto& p : doc.Units[0].Properties) got += S(p.Name) + "=" + S(p.Value) + ";";
        EXPECT_EQ(got, c.properties) << c.head;
    }
}

TEST(Reader, VariantLanguage) {
    struct Case { const char* tuv; const char* segments; };
    // Language values are upper-cased for a to z only, blank ones become <>, and a comma becomes
    // U+FF0C so the comma-terminated list still splits right.
    const Case cases[] = {
        {"<tuv xml:lang=\"en-us\"><seg>a</seg></tuv>", "EN-US=a;"},
        {"<tuv lang=\"en-us\"><seg>a</seg></tuv>", "EN-US=a;"},
        {"<tuv xml:lang='fr-ca'><seg>a</seg></tuv>", "FR-CA=a;"},
        {"<tuv xml:lang=\"zh-Hant-tw\"><seg>a</seg></tuv>", "ZH-HANT-TW=a;"},
        {"<tuv xml:lang=\"\u00e9s\"><seg>a</seg></tuv>", "\u00e9S=a;"},          // only a to z change
        {"<tuv><seg>a</seg></tuv>", "<>=a;"},
        {"<tuv xml:lang=\"  \"><seg>a</seg></tuv>", "<>=a;"},
        {"<tuv xml:lang=\" en \"><seg>a</seg></tuv>", " EN =a;"},              // kept as it came
        {"<tuv xml:lang=\"en><seg>a</seg></tuv>", "en><=a;"},                  // no closing quote
        {"<tuv xml:lang=en lang=\"de\"><seg>a</seg></tuv>", "DE=a;"},          // first lang= with a quote
        {"<tuv xml:lang='it\"><seg>a</seg></tuv>", "it\"><=a;"},               // quotes must match
        {"<tuv xml:lang=\"en\"><seg/></tuv>", "<>=;"},                          // no usable seg: no head
        {"<tuv xml:lang=\"en\"></tuv>", "<>=;"},
        {"<tuv xml:lang=\"en\">text</tuv>", "<>=;"},
        {"<tuv xml:lang=\"en\"><seg>one</seg><seg>two</seg></tuv>", "EN=one;"},
        {"<tuv xml:lang=\"en\"><segment>x</segment><seg>real</seg></tuv>", "EN=real;"},
        {"<tuv xml:lang=\"en\"><seg>open", ""},                                 // no </tuv>: nothing
        {"<tuv xml:lang=\"en\"><seg>open</tuv>", "EN=;"},                      // no </seg>: empty text
        {"<tuvx><seg>a</seg></tuvx><tuv xml:lang=\"de\"><seg>b</seg></tuv>", "DE=b;"},
        {"<tuv xml:lang=\"a,b\"><seg>x</seg></tuv>", "A\uFF0CB=x;"},            // a comma would split the list
    };
    // A variant with no usable seg gets empty text and the language <>, one with no </tuv> adds
    // nothing, and only the first seg counts.
    for (const auto& c : cases) EXPECT_EQ(Segments(Unit(std::string("<tu>") + c.tuv + "</tu>")), c.segments) << c.tuv;
}

TEST(Reader, SegmentTextTrimmingAndEntities) {
    struct Case { const char* seg; const char* text; };
    // Trimming happens only at an end that holds a space, and then it takes the tabs there too; it
    // runs before character references are decoded, so a written &#x20; survives.
    const Case cases[] = {
        {"<seg> Hello </seg>", "Hello"},
        {"<seg> \t Hello\t</seg>", "Hello"},
        {"<seg>\tHello</seg>", "\tHello"},                       // no space at either end: kept
        {"<seg>Hello\t </seg>", "Hello"},
        {"<seg></seg>", ""},
        {"<seg>   </seg>", ""},
        {"<seg>&amp;lt;b&amp;gt;</seg>", "&lt;b&gt;"},
        {"<seg>&lt;b&gt;</seg>", "<b>"},
        {"<seg>&quot;q&quot; &apos;a&apos;</seg>", "\"q\" 'a'"},
        {"<seg>&#x41;&#65;&#xe9;&#233;&#x1D400;</seg>", "AA\u00e9\u00e9\U0001D400"},
        {"<seg>&amp;#65;</seg>", "&#65;"},                        // decoded exactly once
        {"<seg>&#X41;&#x;&#;&#65&#0;&#xD800;&#x110000;&#99999999999;</seg>",
         "&#X41;&#x;&#;&#65&#0;&#xD800;&#x110000;&#99999999999;"}, // stay as written
        {"<seg>&nbsp; &unknown; & &amp</seg>", "&nbsp; &unknown; & &amp"},
        {"<seg>&a &ap; &apos &quot &l &g; &AMP; &ampx; &lt</seg>", "&a &ap; &apos &quot &l &g; &AMP; &ampx; &lt"},
        {"<seg>&#x20;kept&#32;</seg>", " kept "},                 // written spaces are content
        {"<seg> &#x20;x </seg>", " x"},
        {"<seg lang=\"x\">attr</seg>", "attr"},
        {"<seg>a<ph x=\"1\"/>b</seg>", "a<ph x=\"1\"/>b"},
    };
    // The five named entities and valid decimal or hexadecimal references are decoded once, and
    // any other or malformed form stays as written, as "&amp;#65;" becoming "&#65;" shows. Every
    // case sits in an English variant, so each result starts with "EN=".
    for (const auto& c : cases) {
        std::string got = Segments(Unit(std::string("<tu><tuv xml:lang=\"en\">") + c.seg + "</tuv></tu>"));
        EXPECT_EQ(got, std::string("EN=") + c.text + ";") << c.seg;
    }
}

TEST(Reader, LanguagesInOrderOfFirstAppearanceEachOnce) {
    TTMX doc;
    doc.LoadFromBytes(Unit("<tu><tuv xml:lang=\"de-de\"><seg>1</seg></tuv><tuv xml:lang=\"en-us\"><seg>2</seg></tuv></tu>"
                           "<tu><tuv xml:lang=\"DE-DE\"><seg>3</seg></tuv><tuv xml:lang=\"fr\"><seg>4</seg></tuv></tu>"
                           "<tu><tuv xml:lang=\"es-es\"><seg>5</seg></tuv><tuv xml:lang=\"es\"><seg>6</seg></tuv>"
                           "<tuv><seg>7</seg></tuv></tu>"));
    // DE-DE in the second unit matches de-de from the first after upper-casing, so it is not
    // listed again; the variant without a language adds <> last.
    EXPECT_EQ(S(doc.Languages), "DE-DE,EN-US,FR,ES-ES,ES,<>,");
    // Splitting the list back shows that each segment's language can be found in it.
    TStringArray list;
    TTMX::SplitCommaList(doc.Languages, list);
    for (const auto& u : doc.Units)
        for (const auto& s : u.Segments) EXPECT_GE(TTMX::IndexOfText(list, s.Lang), 0);
}

TEST(Reader, StrayEndTagIsDroppedWithTheTextBeforeIt) {
    // Text before a stray "</tu>" is dropped along with it; in the second case, the extra "</tu>"
    // and "tail" after the unit are dropped too.
    EXPECT_EQ(LoadDump("junk</tu><tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>"), "langs:EN,\n1|||EN=a;\n");
    EXPECT_EQ(LoadDump("x</tu>\n<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv>\n</tu>\n</tu>tail"),
              "langs:EN,\n1|||EN=a;\n");
    EXPECT_EQ(LoadDump("</tu></tu></tu>"), "langs:\n");
}

TEST(Reader, EveryUnitTextIsStoredEvenWhenNothingIsUsable) {
    // "<tuv" also begins with "<tu", so "<tuv></tu>" is read as the third unit; each unit is
    // stored even when it has no usable content.
    EXPECT_EQ(LoadDump("<tu></tu><tu>garbage</tu><tuv></tu>"), "langs:\n1|||\n2|||\n3|||\n");
    // The first "<tu" starts the unit, so a <tu> inside a unit swallows the outer start tag.
    EXPECT_EQ(LoadDump("<tu tuid=\"1\"><tu tuid=\"2\"><tuv><seg>x</seg></tuv></tu>"),
              "langs:<>,\n1|tuid=1;||<>=x;\n");
}
} // namespace
