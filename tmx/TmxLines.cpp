// The reader's line splitter: the text is split into lines, their ends dropped, and the
// joined text cut into units wherever "</tu>" ends one.
#include "util/TextSearch.h"
#include "tmx/TmxReader.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace std::string_view_literals;

namespace {
constexpr size_t npos = std::u8string_view::npos;
} // namespace

// ---- pauses ---------------------------------------------------------------

void TTmxReader::Pause() {
    LineCounter = 0;
    BytesSincePause = 0;
    if (ProcessMessages) ProcessMessages();
}

// ---- the text buffer -------------------------------------------------------

template <class T>
T* TTmxReader::TRawArray<T>::Room(size_t more) {
    if (Capacity - Size < more) {
        const size_t want = std::max(Size + more, Capacity + Capacity / 2);
        std::unique_ptr<T[]> grown(new T[want]);
        if (Size) std::memcpy(grown.get(), Data.get(), Size * sizeof(T));
        Data = std::move(grown);
        Capacity = want;
    }
    return Data.get() + Size;
}

template <class T>
void TTmxReader::TRawArray<T>::EraseFront(size_t n) {
    std::memmove(Data.get(), Data.get() + n, (Size - n) * sizeof(T));
    Size -= n;
    // After a very large unit, give the room back.
    if (Capacity * sizeof(T) > (size_t(8) << 20) && Size * 8 < Capacity) {
        std::unique_ptr<T[]> kept(new T[Size]);
        if (Size) std::memcpy(kept.get(), Data.get(), Size * sizeof(T));
        Data = std::move(kept);
        Capacity = Size;
    }
}

// ---- lines -----------------------------------------------------------------

namespace {
// The length of the complete two- or three-byte character at P, or 0 for anything else
// (left to the careful path). Without Validate the text is known to be well formed.
template <bool Validate>
size_t WholeSequence(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = p[0];
    if (b <= 0xDF) {
        if (end - p < 2) return 0;
        return !Validate || (p[1] & 0xC0) == 0x80 ? 2 : 0;
    }
    if (b <= 0xEF) {
        if (end - p < 3) return 0;
        if (!Validate) return 3;
        const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
        return p[1] >= lo && p[1] <= hi && (p[2] & 0xC0) == 0x80 ? 3 : 0;
    }
    return 0;
}
} // namespace

#if defined(__SSE2__)
// Whether the bytes of V at or above 80 (the bits of High) are all whole two-byte characters:
// each lead C2..DF followed by one continuation 80..BF, none cut by the end of V. Such a run
// (accents, Cyrillic, Greek, Hebrew, Arabic) is copied sixteen bytes at a time.
inline bool WholeTwoByteCharacters(__m128i v, unsigned high) {
    // As signed bytes: C2..DF are -62..-33, 80..BF are -128..-65.
    const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmplt_epi8(v, _mm_set1_epi8(-32)))));
    const unsigned continuations = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-64))));
    // A lead in the last byte shifts out of the sixteen bits and so never matches.
    return (leads | continuations) == high && (leads << 1) == continuations;
}
#endif

// Splits the text into lines and appends each line, without its end, to the buffer;
// units are cut at every line end. With Validate the bytes are the file's UTF-8, cleaned
// on the way: each maximal invalid subpart becomes U+FFFD, as a UTF-16 decoder would make
// it, before line ends are looked for. Without, they are the reader's text already.
template <bool Validate>
void TTmxReader::FeedText(const unsigned char* p, size_t count) {
    const unsigned char* const end = p + count;
    // The text and its line ends are written through these, each line end taking a byte at
    // least; the arrays learn their sizes when the units are cut.
    char8_t* o = Buffer.Room(3 * count + 8);
    char8_t* text = Buffer.Data.get();
    uint64_t* lineEnd = LineEnds.Room(count + 1);
    // An entry for one line end at O is O's address shifted, less this.
    uint64_t entryBias = (reinterpret_cast<uintptr_t>(text) << 8) - 1;
    size_t cutAt = Buffer.Size;
    // Units end where "</tu>" is, whether or not the line is complete yet. They are cut
    // before the window gets its turn or a cancel is obeyed, and at the end of the text:
    // no one sees them in between, and a search per line would cost more than the line.
    auto cut = [&] {
        Buffer.Size = static_cast<size_t>(o - text);
        LineEnds.Size = static_cast<size_t>(lineEnd - LineEnds.Data.get());
        *lineEnd = UINT64_MAX;
        if (Buffer.Size > cutAt) CutUnits();
        o = Buffer.Room(3 * static_cast<size_t>(end - p) + 8);
        text = Buffer.Data.get();
        lineEnd = LineEnds.Room(static_cast<size_t>(end - p) + 1);
        entryBias = (reinterpret_cast<uintptr_t>(text) << 8) - 1;
        cutAt = Buffer.Size;
    };
    // Where a line end stood. Inside a line a character came after the last one, so the
    // lines' own path only appends; elsewhere a run of empty lines shares an entry.
    auto newLineEnd = [&] { *lineEnd++ = (reinterpret_cast<uintptr_t>(o) << 8) - entryBias; };
    auto lineEndHere = [&] {
        const uint64_t at = uint64_t(o - text) << 8;
        if (lineEnd != LineEnds.Data.get() && (lineEnd[-1] & ~uint64_t(0xFF)) == at && (lineEnd[-1] & 0xFF) != 0xFF)
            ++lineEnd[-1];
        else
            *lineEnd++ = at | 1;
    };
    // Before the first character of a line: a cancel is obeyed, the window gets its turn.
    // Always inlined: as a call it would keep the pointers above out of registers, as the
    // members would keep the line count and the cancel flag.
    bool& cancelRequested = Doc.CancelRequested;
    int lines = LineCounter;
    auto lineStarts = [&]() __attribute__((always_inline)) {
        if (cancelRequested) {
            cancelRequested = false;
            InLine = false;
            cut();
            Stop = true;
            return false;
        }
        if (++lines > 1000) {
            cut();
            Pause();
            lines = LineCounter;
        }
        InLine = true;
        return true;
    };
    // One character that is not a line end, as Length bytes at Bytes.
    auto character = [&](const unsigned char* bytes, size_t length) {
        PendingCR = false;
        if (!InLine && !lineStarts()) return false;
        for (size_t k = 0; k < length; ++k) *o++ = bytes[k];
        return true;
    };
    static constexpr unsigned char kReplacement[3] = {0xEF, 0xBF, 0xBD};
    bool canceled = false;
    // A line end of Length bytes before a plain character: the next line starts at once.
    auto nextLine = [&](size_t length) {
        newLineEnd();
        p += length;
        canceled = !lineStarts();
        return !canceled;
    };
    while (p < end) {
        if (Validate && Need > 0) {
            const unsigned char b = *p;
            if (b >= Lo && b <= Hi) {
                ++p;
                Held[Have++] = b;
                Lo = 0x80;
                Hi = 0xBF;
                if (--Need == 0 && !character(Held, size_t(Have))) break;
            } else {
                // The sequence so far is one maximal subpart; the byte starts afresh.
                Need = 0;
                NoteBadBytes(static_cast<size_t>(o - text));
                if (!character(kReplacement, 3)) break;
            }
            continue;
        }
        if (InLine && !PendingCR) {
            for (;;) {
                // The bulk of a file: ASCII inside a line, sixteen bytes at a time.
#if defined(__SSE2__)
                const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
                while (end - p >= 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
                    const unsigned lineEnds = static_cast<unsigned>(
                        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
                    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
                    if ((lineEnds | high) == 0 || (lineEnds == 0 && WholeTwoByteCharacters(v, high))) {
                        o += 16;
                        p += 16;
                        continue;
                    }
                    const unsigned stops = lineEnds | high;
                    const size_t k = static_cast<size_t>(__builtin_ctz(stops));
                    o += k;
                    p += k;
                    // A line feed before a plain character in the same step: the next line
                    // starts here (most lines of a TMX file end so).
                    if (k < 15 && p[0] == '\n' && !((stops >> (k + 1)) & 1) && nextLine(1)) continue;
                    break;
                }
                if (canceled) break;
                // The step stopped at a line end or a byte from 80 on, unless too little was left.
                if (end - p < 16)
#endif
                    while (p < end && *p < 0x80 && *p != '\n' && *p != '\r') *o++ = *p++;
                // Then whole two- and three-byte characters (accents, most scripts) straight through.
                const unsigned char* const from = p;
                while (p < end && *p >= 0xC2) {
                    const size_t length = WholeSequence<Validate>(p, end);
                    if (length == 0) break;
                    for (size_t k = 0; k < length; ++k) *o++ = p[k];
                    p += length;
                }
                if (p != from) continue;
                if (p == end) break;
                // A line end before a plain character: the next line starts without leaving
                // this path (a TMX line is short, so this is most of the lines).
                const size_t endLength = p[0] == '\n' ? 1 : p[0] == '\r' && end - p > 1 && p[1] == '\n' ? 2 : 0;
                if (endLength == 0 || end - p <= static_cast<ptrdiff_t>(endLength)) break;
                const unsigned char next = p[endLength];
                if (next >= 0x80 || next == '\n' || next == '\r' || !nextLine(endLength)) break;
            }
            if (canceled) break;
            if (p == end) break;
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            if (PendingCR) {
                PendingCR = false;
                if (b == '\n') continue;
            }
            if (!InLine && !lineStarts()) break;
            if (b == '\n' || b == '\r') {
                lineEndHere();
                PendingCR = b == '\r';
                InLine = false;
            } else {
                *o++ = b;
            }
            continue;
        }
        if (!Validate) {
            // Whole sequences only: the lead byte tells the length.
            const size_t length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            if (!character(p, length)) break;
            p += length;
            continue;
        }
        ++p;
        Held[0] = b;
        Have = 1;
        if (b >= 0xC2 && b <= 0xDF) {
            Need = 1; Lo = 0x80; Hi = 0xBF;
        } else if (b >= 0xE0 && b <= 0xEF) {
            Need = 2;
            Lo = b == 0xE0 ? 0xA0 : 0x80;
            Hi = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            Need = 3;
            Lo = b == 0xF0 ? 0x90 : 0x80;
            Hi = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            NoteBadBytes(static_cast<size_t>(o - text));
            if (!character(kReplacement, 3)) break;
        }
    }
    LineCounter = lines;
    if (!Stop) cut();
}

template void TTmxReader::FeedText<true>(const unsigned char*, size_t);
template void TTmxReader::FeedText<false>(const unsigned char*, size_t);

// The first "</tu>" at or after From; every "</tuv>" passed on the way is noted, so that a
// unit's variants are found without searching its text again.
size_t TTmxReader::FindUnitEnd(Text buf, size_t from) {
    for (;;) {
        const size_t at = TextSearch::Find(buf, u8"</tu"sv, from);
        if (at == npos || at + 4 >= buf.size()) return npos; // the next byte decides
        if (buf[at + 4] == u8'>') return at;
        if (buf[at + 4] == u8'v' && at + 5 < buf.size() && buf[at + 5] == u8'>' &&
            (VariantEnds.empty() || VariantEnds.back() < at))
            VariantEnds.push_back(at);
        from = at + 1;
    }
}

void TTmxReader::CutUnits() {
    for (;;) {
        const Text buf = Buffer.View();
        size_t e = FindUnitEnd(buf, ScanFrom);
        if (e == npos) {
            // Looked at again from five bytes back: an end tag may be arriving in pieces.
            ScanFrom = std::max(BufStart, buf.size() >= 5 ? buf.size() - 5 : size_t(0));
            if (TuAt == npos) {
                size_t s = TextSearch::Find(buf, u8"<tu"sv, std::max(TuScan, BufStart));
                if (s != npos) {
                    TuAt = s;
                } else {
                    // Nothing before the next "<tu" can become part of a unit: drop it.
                    TuScan = std::max(BufStart, buf.size() >= 2 ? buf.size() - 2 : size_t(0));
                    if (HeaderPending) KeepPrelude(buf.substr(BufStart, TuScan - BufStart));
                    FeedOutside(buf.substr(BufStart, TuScan - BufStart));
                    PlaceBadBytes(TuScan, 0);
                    BufStart = TuScan;
                    ScanFrom = std::max(ScanFrom, BufStart);
                }
            }
            break;
        }
        size_t s = TuAt;
        if (s == npos || s > e) s = TextSearch::Find(buf.substr(0, e), u8"<tu"sv, std::max(TuScan, BufStart));
        if (s == npos) {
            if (HeaderPending) KeepPrelude(buf.substr(BufStart, e + 5 - BufStart));
            FeedOutside(buf.substr(BufStart, e + 5 - BufStart));
            Store.Facts().Problems.StrayUnitEnds.Note(Units);
            PlaceBadBytes(e + 5, 0);
            BufStart = e + 5; // a stray end tag goes with the text before it
        } else {
            if (HeaderPending) {
                KeepPrelude(buf.substr(BufStart, s - BufStart));
                ReadHeader();
            }
            if (Units == 0) FeedOutside(buf.substr(BufStart, s - BufStart));
            TmxEnd.Reset(); // a "</tmx>" before a unit ends nothing
            PlaceBadBytes(s, 0);
            PlaceBadBytes(e + 4, Units + 1);
            UnitVariantEnds.clear();
            for (const size_t v : VariantEnds)
                if (v >= s) UnitVariantEnds.push_back(v - s);
            // Units and their segments come in order: the line ends are walked once, not
            // searched, from the last segment of the unit before to this unit's segments.
            UnitLines = SegmentLines;
            ParseUnit(buf.substr(s, e + 4 - s)); // up to the "u" of "</tu"
            BufStart = e + 4;                   // the end tag's ">" stays, as when cutting by lines
        }
        VariantEnds.clear(); // all before the unit's end
        ScanFrom = BufStart;
        TuAt = npos;
        TuScan = BufStart;
    }
    Compact();
}

// Apart: most segments are one line.
[[gnu::noinline]] TTmxReader::TPendingSegment TTmxReader::LinedSegment(Text content) {
    // Each line end goes back where it stood, as one LF.
    LinedText.clear();
    const uint64_t* const lines = LineEnds.Data.get();
    const uint64_t from = uint64_t(content.data() - Buffer.Data.get());
    const uint64_t past = (from + content.size() + 1) << 8;
    size_t done = 0, k = SegmentLines;
    for (; lines[k] < past; ++k) {
        const auto at = static_cast<size_t>((lines[k] >> 8) - from);
        LinedText.append(content.substr(done, at - done));
        LinedText.append(static_cast<size_t>(lines[k] & 0xFF), u8'\n');
        done = at;
    }
    SegmentLines = k;
    LinedText.append(content.substr(done));
    return SegmentFrom<true>(LinedText);
}

size_t TTmxReader::FirstLineEndFrom(size_t position) const {
    const uint64_t* const lines = LineEnds.Data.get();
    return static_cast<size_t>(std::lower_bound(lines, lines + LineEnds.Size, uint64_t(position) << 8) - lines);
}

void TTmxReader::Compact() {
    if (BufStart == 0 || BufStart * 2 < Buffer.Size) return;
    Buffer.EraseFront(BufStart);
    const size_t gone = FirstLineEndFrom(BufStart);
    LineEnds.EraseFront(gone);
    SegmentLines = SegmentLines > gone ? SegmentLines - gone : 0;
    for (size_t k = 0; k < LineEnds.Size; ++k) LineEnds.Data[k] -= uint64_t(BufStart) << 8;
    for (size_t& b : BadBytesAt) b -= BufStart; // all at or after BufStart: the rest were placed
    ScanFrom -= BufStart;
    std::erase_if(VariantEnds, [this](size_t v) { return v < BufStart; });
    for (size_t& v : VariantEnds) v -= BufStart;
    TuScan = TuScan > BufStart ? TuScan - BufStart : 0;
    if (TuAt != npos) TuAt -= BufStart;
    BufStart = 0;
}


// ---- what the text holds besides units ---------------------------------------

void TTmxReader::TTextWatch::Feed(Text piece) {
    if (Seen || piece.empty()) return;
    const size_t keep = What.size() - 1;
    // A match across the seam lies in the tail and the piece's first few bytes.
    std::u8string seam = Tail;
    seam.append(piece.substr(0, std::min(piece.size(), keep)));
    if (TextSearch::Find(Text(seam), What) != npos || TextSearch::Find(piece, What) != npos) {
        Seen = true;
        return;
    }
    if (piece.size() >= keep)
        Tail.assign(piece.substr(piece.size() - keep));
    else
        Tail = seam.substr(seam.size() - std::min(seam.size(), keep));
}

void TTmxReader::FeedOutside(Text piece) {
    if (Units == 0) TmxStart.Feed(piece);
    TmxEnd.Feed(piece);
}

void TTmxReader::PlaceFirstBadBytes(size_t before, uint64_t unit) {
    TReadProblem& bad = Store.Facts().Problems.InvalidBytes;
    size_t k = 0;
    for (; k < BadBytesAt.size() && BadBytesAt[k] < before; ++k) bad.Place(unit);
    BadBytesAt.erase(BadBytesAt.begin(), BadBytesAt.begin() + static_cast<ptrdiff_t>(k));
}

void TTmxReader::JudgeEnding() {
    const Text rest = Buffer.View().substr(BufStart);
    FeedOutside(rest);
    PlaceBadBytes(Buffer.Size + 1, 0);
    TReadProblem& bad = Store.Facts().Problems.InvalidBytes;
    bad.More = bad.More || bad.Count > TReadProblem::kFirstUnits; // only the first few were placed
    TTmxEnding& ending = Store.Facts().Ending;
    if (Units == 0 && !TmxStart.Seen)
        ending = TTmxEnding::NotTmx;
    else if (TextSearch::Find(rest, u8"<tu"sv) != npos)
        ending = TTmxEnding::InsideUnit;
    else if (TmxStart.Seen && !TmxEnd.Seen)
        ending = TTmxEnding::WithoutTmxEnd;
    else
        ending = TTmxEnding::Complete;
}
