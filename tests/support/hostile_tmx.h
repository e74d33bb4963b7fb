#pragma once
// Files built to make the windows that show one unit, one file's facts or its languages
// as slow as they can: a million of one thing in one unit, or one name a megabyte long.
// Each file's first unit is the hostile one; its first variant's language is the table's
// first language column. The bytes are made at run time (a fixture this size would not
// belong in the repository).
#include <string>

namespace hostile {

enum class TShape {
    Properties,         // 1,000,000 `prop`s in one unit
    VariantAttributes,  // 1,000,000 attributes on one `tuv`
    Notes,              // 1,000,000 `note`s in one unit
    Variants,           // 1,000,000 `tuv`s in one unit, all in one language
    LongLanguage,       // a language code of 1 MB
    LongAttributeName,  // an attribute name of 1 MB, on the `tu` and on a `tuv`
    LongPropertyType,   // a property type of 1 MB
    LanguagesApart,     // 20,000 languages, one unit each
    LanguagesTogether,  // 20,000 languages, all in one unit
    Normal,             // ten ordinary units: what the others are measured against
};

struct TShapeInfo {
    TShape Shape;
    const char* Name;
};

inline constexpr TShapeInfo kShapes[] = {
    {TShape::Properties, "properties"},
    {TShape::VariantAttributes, "variant_attributes"},
    {TShape::Notes, "notes"},
    {TShape::Variants, "variants"},
    {TShape::LongLanguage, "long_language"},
    {TShape::LongAttributeName, "long_attribute_name"},
    {TShape::LongPropertyType, "long_property_type"},
    {TShape::LanguagesApart, "languages_apart"},
    {TShape::LanguagesTogether, "languages_together"},
};

inline constexpr size_t kMillion = 1000000;
inline constexpr size_t kLongBytes = size_t(1) << 20;
inline constexpr int kManyLanguages = 20000;

// An ordinary unit, as tools write it.
inline std::string NormalUnit(int n) {
    const std::string i = std::to_string(n);
    return "<tu tuid=\"" + i + "\" creationdate=\"20200101T000000Z\"><prop type=\"x-Project\">P" + i +
           "</prop><note>Note " + i + "</note><tuv xml:lang=\"EN\"><seg>Sentence " + i +
           "</seg></tuv><tuv xml:lang=\"DE\"><seg>Satz " + i + "</seg></tuv></tu>\n";
}

inline std::string Tmx(TShape shape) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"EN\" "
                    "creationtool=\"hostile\"/><body>\n";
    const std::string longName(kLongBytes, 'x');
    switch (shape) {
    case TShape::Properties:
        s += "<tu tuid=\"h\">";
        for (size_t i = 0; i < kMillion; ++i) s += "<prop type=\"x-p" + std::to_string(i) + "\">v</prop>";
        s += "<tuv xml:lang=\"EN\"><seg>hostile</seg></tuv></tu>\n";
        break;
    case TShape::VariantAttributes:
        s += "<tu tuid=\"h\"><tuv xml:lang=\"EN\"";
        for (size_t i = 0; i < kMillion; ++i) s += " a" + std::to_string(i) + "=\"v\"";
        s += "><seg>hostile</seg></tuv></tu>\n";
        break;
    case TShape::Notes:
        s += "<tu tuid=\"h\">";
        for (size_t i = 0; i < kMillion; ++i) s += "<note>n" + std::to_string(i) + "</note>";
        s += "<tuv xml:lang=\"EN\"><seg>hostile</seg></tuv></tu>\n";
        break;
    case TShape::Variants:
        s += "<tu tuid=\"h\">";
        for (size_t i = 0; i < kMillion; ++i) s += "<tuv xml:lang=\"EN\"><seg>s" + std::to_string(i) + "</seg></tuv>";
        s += "</tu>\n";
        break;
    case TShape::LongLanguage:
        s += "<tu tuid=\"h\"><tuv xml:lang=\"" + longName + "\"><seg>hostile</seg></tuv></tu>\n";
        break;
    case TShape::LongAttributeName:
        s += "<tu tuid=\"h\" " + longName + "=\"v\"><tuv xml:lang=\"EN\" " + longName +
             "=\"v\"><seg>hostile</seg></tuv></tu>\n";
        break;
    case TShape::LongPropertyType:
        s += "<tu tuid=\"h\"><prop type=\"" + longName + "\">v</prop><tuv xml:lang=\"EN\"><prop type=\"" + longName +
             "\">v</prop><seg>hostile</seg></tuv></tu>\n";
        break;
    case TShape::LanguagesApart:
        for (int i = 0; i < kManyLanguages; ++i)
            s += "<tu><tuv xml:lang=\"L" + std::to_string(i) + "\"><seg>t" + std::to_string(i) + "</seg></tuv></tu>\n";
        return s + "</body></tmx>\n";
    case TShape::LanguagesTogether:
        s += "<tu tuid=\"h\">";
        for (int i = 0; i < kManyLanguages; ++i)
            s += "<tuv xml:lang=\"L" + std::to_string(i) + "\"><seg>t" + std::to_string(i) + "</seg></tuv>";
        s += "</tu>\n";
        break;
    case TShape::Normal:
        for (int i = 1; i <= 10; ++i) s += NormalUnit(i);
        return s + "</body></tmx>\n";
    }
    return s + NormalUnit(2) + "</body></tmx>\n";
}

} // namespace hostile
