#pragma once
// Single-byte character sets a file may declare in place of UTF-8: the name as it is
// usually written and the character each byte stands for.
#include <string_view>

struct TSingleByteCharset {
    const char* Name;       // "windows-1252", "ISO-8859-1", "ISO-8859-15"
    const char16_t* Table;  // 256 entries, one per byte value
};

// The set a declared encoding name stands for, compared without case, with the
// common aliases (latin1, cp1252, latin9...); null for any other name.
const TSingleByteCharset* FindSingleByteCharset(std::string_view DeclaredName);
