// The lines of the Unit Details panel and the File Properties dialog, without a window.
#include "app/DetailsText.h"
#include "util/Utf8.h"
#include "tmx/uTMX.h"

#include <gtest/gtest.h>

namespace {
std::string Text(const TDetailLines& lines) { return Utf16ToUtf8(DetailLinesText(lines)); }

TEST(DetailsText, GroupsThousands) {
    struct Case { unsigned long long n; const char* text; };
    const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {100000, "100,000"}};
    for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(GroupedNumber(c.n)), c.text);
}

TEST(DetailsText, SizesInBytesAndTheNearestBinaryUnit) {
    struct Case { unsigned long long bytes; const char* line; };
    const Case cases[] = {
        {0, "Size: 0 bytes\n"},
        {1023, "Size: 1,023 bytes\n"},
        {1024, "Size: 1,024 bytes (1.0 KiB)\n"},
        {489335798, "Size: 489,335,798 bytes (466.7 MiB)\n"},
        {10737418240ull, "Size: 10,737,418,240 bytes (10.0 GiB)\n"},
    };
    for (const auto& c : cases) {
        TTmxStore store;
        store.Facts().FileBytes = c.bytes;
        const std::string text = Text(FilePropertyLines(store));
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}

TEST(DetailsText, UnitLinesPickTheColumnsVariantsAndSayWhichOfARepeatedLanguage) {
    TTMX doc;
    doc.LoadFromBytes("<tmx><body><tu tuid=\"t\"><tuv xml:lang=\"en\"><seg>a</seg></tuv>"
                      "<tuv xml:lang=\"de\" changeid=\"x\"><seg>b</seg></tuv><tuv xml:lang=\"en\"><note>n</note>"
                      "<seg>c</seg></tuv></tu><tu><tuv xml:lang=\"en\"><seg>d</seg></tuv></tu></body></tmx>");
    const TTmxStore& store = *doc.Store();
    EXPECT_EQ(Text(UnitDetailLines(store, 0, 0)),
              "Unit\nId: 1\ntuid: t\nVariant EN (1 of 2)\nLanguage: EN\nVariant EN (2 of 2)\nLanguage: EN\nNotes\nn\n");
    EXPECT_EQ(Text(UnitDetailLines(store, 0, 1)), "Unit\nId: 1\ntuid: t\nVariant DE\nLanguage: DE\nchangeid: x\n");
    EXPECT_EQ(Text(UnitDetailLines(store, 0, -1)),
              "Unit\nId: 1\ntuid: t\nVariant EN\nLanguage: EN\nVariant DE\nLanguage: DE\nchangeid: x\n"
              "Variant EN\nLanguage: EN\nNotes\nn\n");
    EXPECT_EQ(Text(UnitDetailLines(store, 1, 1)), "Unit\nId: 2\nThe unit has no variant in this language.\n");
    EXPECT_EQ(Text(UnitDetailLines(store, 2, -1)), "");  // past the end: nothing
    doc.EmptyUnit(1);
    EXPECT_EQ(Text(UnitDetailLines(store, 1, -1)), "Unit\nThis unit was emptied and holds nothing.\n");
}

TEST(DetailsText, FileLinesNameMissingHeaderAttributesAndAMissingHeader) {
    TTMX doc;
    doc.LoadFromBytes("<tmx><header srclang=\"de\" zz=\"1\"/><body><tu><tuv xml:lang=\"de\"><seg>a</seg></tuv>"
                      "<tuv xml:lang=\"fr\"><seg></seg></tuv></tu></body></tmx>");
    const std::string text = Text(FilePropertyLines(*doc.Store()));
    EXPECT_NE(text.find("Units: 1\nSegments with text per language\nDE: 1\nFR: 0\nHeader\n"
                        "Creation tool: (not given)\nCreation tool version: (not given)\nSource language: de\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("Creation date: (not given)\nzz: 1\n"), std::string::npos) << text;

    TTMX bare;
    bare.LoadFromBytes("<tmx><body></body></tmx>");
    const std::string none = Text(FilePropertyLines(*bare.Store()));
    EXPECT_NE(none.find("Size: 0 bytes\nEncoding: UTF-8\nUnits: 0\n"), std::string::npos) << none;
    EXPECT_NE(none.find("Header\nThe file has no header.\n"), std::string::npos) << none;
}
} // namespace
