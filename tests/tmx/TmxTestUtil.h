#pragma once
// Helpers for the reader tests: load from text, describe a document compactly.
#include "tmx/TmxReader.h"
#include "util/Utf8.h"
#include "tmx/uTMX.h"
#include <algorithm>
#include <cstring>
#include <string>

inline std::string S(std::u16string_view t) { return Utf16ToUtf8(t); }
inline std::u16string U(std::string_view t) { return Utf8ToUtf16(t); }

// One line per unit: "N|attr=value;...|prop=value;...|LANG=text;..." plus the language list.
inline std::string Dump(const TTMX& doc) {
    std::string r = "langs:" + S(doc.Languages) + "\n";
    for (const auto& u : doc.Units) {
        r += std::to_string(u.Number) + "|";
        for (const auto& a : u.Attributes) r += S(a.Name) + "=" + S(a.Value) + ";";
        r += "|";
        for (const auto& p : u.Properties) r += S(p.Name) + "=" + S(p.Value) + ";";
        r += "|";
        for (const auto& s : u.Segments) r += S(s.Lang) + "=" + S(s.Text) + ";";
        r += "\n";
    }
    return r;
}

inline std::string LoadDump(std::string_view bytes) {
    TTMX doc;
    doc.LoadFromBytes(bytes);
    return Dump(doc);
}

// The single unit's segments of a document holding one unit, as "LANG=text;...".
inline std::string Segments(std::string_view bytes) {
    TTMX doc;
    doc.LoadFromBytes(bytes);
    std::string r;
    for (const auto& u : doc.Units)
        for (const auto& s : u.Segments) r += S(s.Lang) + "=" + S(s.Text) + ";";
    return r;
}

// Reads File as the reader reads a file handed out Piece bytes at a time.
inline void LoadInPieces(TTMX& doc, std::string_view file, size_t piece) {
    size_t at = 0;
    LoadTmxFromSource(doc, "x.tmx", [&](unsigned char* buffer, size_t count) -> long {
        const size_t n = std::min({count, piece, file.size() - at});
        std::memcpy(buffer, file.data() + at, n);
        at += n;
        return static_cast<long>(n);
    }, file.size());
}

// Text with every From replaced by To.
inline std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
    return s;
}

// UTF-8 text as the bytes of a UTF-16 file, with or without its byte-order mark.
inline std::string Utf16Bytes(const std::string& utf8, bool bigEndian, bool mark) {
    std::string out;
    if (mark) out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : U(utf8)) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}
