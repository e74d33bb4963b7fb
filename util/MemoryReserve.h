#pragma once
#include <cstddef>
// Address space set aside at start so that, once memory has run out, the program can still
// build a message window: released just before the message, taken again after it.

// Sets aside the reserve (if it is not held already); false when even that does not fit.
bool HoldMemoryReserve();
// Gives the reserve back to the allocator.
void ReleaseMemoryReserve();

// Room a long operation leaves free as it fills memory: the windows shown afterwards (a
// message, a dialog, a larger window) are built by code that cannot survive running out.
constexpr std::size_t kWindowHeadroomBytes = std::size_t(64) << 20;
// Whether Bytes more could be had now (asked for and given back at once; never touched).
bool HasHeadroom(std::size_t Bytes);

// What a window's text costs in Qt's text document, measured on its widgets: per character
// laid out whole (a QTextEdit, a hint) or only where shown (a QPlainTextEdit, a list), and
// per paragraph or item.
constexpr std::size_t kLaidOutBytesPerChar = 48;
constexpr std::size_t kShownBytesPerChar = 12;
constexpr std::size_t kBytesPerParagraph = 1024;
// Room a text asks for beyond its own estimate: the message window's memory is set aside
// already, so a small text still shows after a load stopped for want of memory.
constexpr std::size_t kTextMarginBytes = std::size_t(8) << 20;
// Whether a text of Chars characters in Paragraphs paragraphs can be built and laid out now
// with kTextMarginBytes left beside it. Qt's text classes cannot survive running out, so
// the windows that show large texts ask first.
bool HasRoomForText(std::size_t Chars, std::size_t Paragraphs, bool LaidOutWhole);
