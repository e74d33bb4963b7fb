#pragma once
// File names are bytes on Linux and need not be valid UTF-8 (Latin-1 names from older
// disks). The window carries them as text that keeps every byte: a byte that is not
// part of valid UTF-8 becomes the lone surrogate U+DC00 + byte, which no decoded name
// can hold, so the text converts back to exactly the bytes it came from.
#include <string>
#include <string_view>

// The name's bytes as text, undecodable bytes kept as U+DC80..U+DCFF.
std::u16string FileNameText(std::string_view bytes);
// The bytes a name text stands for: the inverse of FileNameText.
std::string FileNameBytes(std::u16string_view text);
// The name as a person reads it: each kept byte shown as its Latin-1 letter, the usual
// encoding of such names, or as \xNN where Latin-1 has no visible character.
std::u16string FileNameForDisplay(std::u16string_view text);
