// Files that must not hang the reader, and failures part-way that must reach the caller
// while the units read so far stay in the document.
#include "tmx/TmxErrors.h"
#include "tmx/TmxReader.h"
#include "tests/tmx/TmxTestUtil.h"
#include "tests/support/temp_dir_test.h"
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// One whole unit on a line of its own; files built from copies of it have a known unit count.
const std::string kUnit = "<tu tuid=\"1\"><tuv xml:lang=\"en\"><seg>some text of a unit</seg></tuv></tu>";

// Puts n copies of kUnit inside tmx and body elements, closing each line with lineEnd so that
// line-end variants can be compared.
std::string Units(size_t n, const std::string& lineEnd) {
    std::string r = "<tmx><body>" + lineEnd;
    for (size_t i = 0; i < n; ++i) r += kUnit + lineEnd;
    return r + "</body></tmx>" + lineEnd;
}

class FileErrors : public TempDirTest {
protected:
    FileErrors() : TempDirTest("quenlo_tmx_errors_") {}
};

// A fifo, a link to it and two device files must each be refused by their kind; a read of
// /dev/zero never ends.
TEST_F(FileErrors, WhatIsNotARegularFileIsRefusedBeforeItIsRead) {
    const std::string fifo = (Dir / "pipe.tmx").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string toFifo = (Dir / "link-to-pipe.tmx").string();
    fs::create_symlink(fifo, toFifo);
    for (const std::string& path : {fifo, toFifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        TTMX doc;
        // Loading one unit first shows that a refused load also leaves the document empty.
        doc.LoadFromBytes(kUnit);
        try {
            doc.LoadFromFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const TTmxOpenError& e) {
            EXPECT_EQ(e.code(), TTmxFileErrc::NotRegularFile) << path;
            EXPECT_EQ(e.Reason(), "not a regular file");
            EXPECT_EQ(e.FileName(), path);
        }
        EXPECT_TRUE(doc.Units.empty()) << path;
    }
}

TEST_F(FileErrors, ALinkToARegularFileReads) {
    const std::string file = Write("real.tmx", Units(3, "\n"));
    const std::string link = (Dir / "link.tmx").string();
    fs::create_symlink(file, link);
    TTMX doc;
    doc.LoadFromFile(link);
    EXPECT_EQ(doc.Units.size(), 3u);
}

// A source that hands out the bytes in pieces and fails with Error on read number FailAt.
struct TFailingSource {
    std::string Bytes;
    size_t Piece = 4096;
    int FailAt = 0;
    int Error = EIO;
    size_t At = 0;
    int Reads = 0;
    // Counts each call. Call number FailAt returns -1 with errno set to Error; any other call
    // copies at most Piece bytes and returns 0 once all of Bytes has been handed out. A FailAt of
    // 0 never fails, since the first call is number 1.
    long operator()(unsigned char* buffer, size_t count) {
        if (++Reads == FailAt) {
            errno = Error;
            return -1;
        }
        size_t n = std::min({count, Piece, Bytes.size() - At});
        std::memcpy(buffer, Bytes.data() + At, n);
        At += n;
        return static_cast<long>(n);
    }
};

TEST_F(FileErrors, AReadErrorPartWayIsReportedAndKeepsTheUnitsRead) {
    TFailingSource source{Units(2000, "\n")};
    source.FailAt = 10;
    TTMX doc;
    try {
        // std::ref makes the loader call this source rather than a copy; the last argument is the
        // size the read is expected to reach.
        LoadTmxFromSource(doc, "memory.tmx", std::ref(source), source.Bytes.size());
        ADD_FAILURE() << "no error";
    } catch (const TTmxReadError& e) {
        EXPECT_EQ(e.code().value(), EIO);
        EXPECT_EQ(e.FileName(), "memory.tmx");
        EXPECT_FALSE(e.Reason().empty());
    }
    // Exactly the units wholly inside the nine pieces read.
    const std::string prefix = source.Bytes.substr(0, 9 * source.Piece);
    TTMX expected;
    expected.LoadFromBytes(prefix);
    EXPECT_GT(doc.Units.size(), 0u);
    EXPECT_EQ(Dump(doc), Dump(expected));
}

TEST_F(FileErrors, AFailingFirstReadIsAFailureToOpen) {
    TFailingSource source{Units(5, "\n")};
    // When the very first read fails, no byte has been read, so the failure counts as a failure to
    // open.
    source.FailAt = 1;
    TTMX doc;
    EXPECT_THROW(LoadTmxFromSource(doc, "memory.tmx", std::ref(source), source.Bytes.size()), TTmxOpenError);
    EXPECT_TRUE(doc.Units.empty());
}

TEST_F(FileErrors, AFileThatShrinksWhileReadIsReported) {
    const std::string bytes = Units(20000, "\n");
    const std::string path = Write("shrinks.tmx", bytes);
    TTMX doc;
    int calls = 0;
    try {
        // The first call the loader makes back during the read cuts the file to half its size.
        doc.LoadFromFile(path, [&] {
            if (++calls == 1) fs::resize_file(path, bytes.size() / 2);
        });
        ADD_FAILURE() << "no error";
    } catch (const TTmxReadError& e) {
        EXPECT_EQ(e.code(), TTmxFileErrc::ChangedWhileRead);
        EXPECT_EQ(e.Reason(), "the file changed while it was read");
    }
    EXPECT_GT(doc.Units.size(), 0u);
    EXPECT_LT(doc.Units.size(), 20000u);
}

TEST_F(FileErrors, AFileThatGrowsWhileReadIsNoError) {
    const std::string path = Write("grows.tmx", Units(20000, "\n"));
    TTMX doc;
    int calls = 0;
    EXPECT_NO_THROW(doc.LoadFromFile(path, [&] {
        // Appends one more unit after "</tmx>"; it is read too, which gives 20001.
        if (++calls == 1) std::ofstream(path, std::ios::binary | std::ios::app) << kUnit << "\n";
    }));
    EXPECT_EQ(doc.Units.size(), 20001u);
}

TEST(OneLineInput, TheCallerGetsATurnEveryFewMegabytesAndCanCancel) {
    std::string line;
    while (line.size() < 20u << 20) line += kUnit; // 20 MiB, no line end
    const size_t all = line.size() / kUnit.size();
    TTMX doc;
    int calls = 0;
    doc.LoadFromBytes(line, [&] { ++calls; });
    EXPECT_EQ(doc.Units.size(), all);
    // At least four calls in 20 MiB means a turn comes at least about every 5 MiB, even within one
    // line.
    EXPECT_GE(calls, 4);

    TTMX cancelled;
    // The first turn asks for a stop. Fewer than a quarter of the units are read, and the flag is
    // cleared again by the end of the load.
    cancelled.LoadFromBytes(line, [&] { cancelled.CancelRequested = true; });
    EXPECT_GT(cancelled.Units.size(), 0u);
    EXPECT_LT(cancelled.Units.size(), all / 4);
    EXPECT_FALSE(cancelled.CancelRequested);
}

TEST(LineEnds, CrLfAndCrLfAndTheirMixesReadTheSame) {
    const std::string lf = Units(3000, "\n");
    // CR, CRLF, LFCR and CR CR LF ends must give the same document as LF; the message names each
    // case by its first character, 13 or 10.
    for (const char* end : {"\r", "\r\n", "\n\r", "\r\r\n"}) {
        TTMX doc;
        doc.LoadFromBytes(Units(3000, end));
        EXPECT_EQ(Dump(doc), LoadDump(lf)) << int(end[0]);
    }
    // A CR at the very end of one piece and its LF at the start of the next make one line end.
    TTMX doc;
    std::function<void()> none;
    {
        // The reader is fed by hand in its own scope, which ends its life before the document is
        // inspected.
        TTmxReader reader(doc, none);
        // a ends with CR and b starts with LF, so the pair is split between two feeds.
        const std::string a = "<tu><tuv><seg>a\r", b = "\nb\r\rc</seg></tuv></tu>";
        reader.FeedBytes(reinterpret_cast<const unsigned char*>(a.data()), a.size());
        reader.FeedBytes(reinterpret_cast<const unsigned char*>(b.data()), b.size());
        reader.FinishBytes();
    }
    ASSERT_EQ(doc.Units.size(), 1u);
    EXPECT_EQ(S(doc.Units[0].Segments[0].Text), "a\nb\n\nc"); // CR + LF across the seam is one, CR CR two
}
} // namespace
