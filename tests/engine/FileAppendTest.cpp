// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "convert/delimited/FileAppend.h"
#include "core/WorkFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace quillex::convert {
namespace {

// Appends small files, large files, pipes and failing sources to a work file in a temporary
// folder, then compares both the returned outcome and the bytes on disk. Each completed append
// adds the source unchanged and then one CR LF of its own. When a stop or a full disk interrupts a
// copy, the work file must return to its earlier size. The last test covers deleting the work
// file.
TEST(FileAppend, AppendsWholeFilesEachFollowedByCrLf) {
    testing::TempDir dir;
    const std::string work = core::workFilePath(dir.path().string() + "/", kWorkFileName);
    EXPECT_EQ(work, dir.file("WORKFILE.TXT"));
    const std::pair<std::string, std::string> cases[] = {
        {"A1\r\nA2\r\n", "A1\r\nA2\r\n\r\n"},  // a final line end leaves an empty line
        {"", "\r\n"},
        {"no end", "no end\r\n"},
        {std::string("\0\xff\r\n\x1a", 5),
         std::string("\0\xff\r\n\x1a\r\n", 7)},  // bytes as they are
    };
    // The cases share one work file, so each append must leave the earlier ones in place;
    // reordering the cases changes every later comparison.
    std::string expected;
    for (const auto& [content, appended] : cases) {
        const AppendOutcome outcome = appendFileTo(work, dir.write("in.txt", content));
        ASSERT_TRUE(outcome.error.ok()) << outcome.error.text;
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(outcome.bytes, appended.size());
        expected += appended;
        EXPECT_EQ(testing::readFile(work), expected);
    }
}

TEST(FileAppend, StreamsFilesLargerThanItsBlocks) {
    testing::TempDir dir;
    std::string big;
    for (int i = 0; i < 300000; ++i) big += "record " + std::to_string(i) + "\r\n";
    // Guards the test's premise: if the generated text shrank, the comparison would still pass
    // without crossing a block boundary.
    ASSERT_GT(big.size(), 3u * 1024 * 1024);
    const std::string work = dir.write("work.txt", "old\r\n");
    ASSERT_TRUE(appendFileTo(work, dir.write("big.txt", big)).error.ok());
    EXPECT_EQ(testing::readFile(work), "old\r\n" + big + "\r\n");
}

TEST(FileAppend, APipeIsReadToItsEnd) {
    // No size to go by and no in-kernel copy: read and written in blocks until the writer ends.
    testing::TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "line " + std::to_string(i) + "\n";
    // Opening a fifo blocks until the other end is opened too, and the text is far larger than a
    // pipe holds by default, so the writer needs its own thread.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    const std::string work = dir.file("work.txt");
    const AppendOutcome outcome = appendFileTo(work, fifo);
    // Join before the ASSERT, which returns on failure: destroying a thread that is still joinable
    // ends the whole process.
    writer.join();
    ASSERT_TRUE(outcome.error.ok()) << outcome.error.text;
    EXPECT_EQ(testing::readFile(work), text + "\r\n");
}

TEST(FileAppend, TheWorkFileAppendedToItselfDoublesAndEnds) {
    testing::TempDir dir;
    const std::string work = dir.write("WORKFILE.TXT", "x\r\n");
    // The copy has to end at the size the file had at the start, or it would keep reading what it
    // just wrote: 3 bytes, 3 copied, 2 for CR LF.
    ASSERT_TRUE(appendFileTo(work, work).error.ok());
    EXPECT_EQ(testing::readFile(work), "x\r\nx\r\n\r\n");
}

TEST(FileAppend, FailuresCarryTheSystemTextAndKeepTheWorkFile) {
    testing::TempDir dir;
    const std::string work = dir.write("work.txt", "kept\r\n");
    const AppendOutcome missing = appendFileTo(work, dir.file("missing.txt"));
    EXPECT_EQ(missing.error.text, "No such file or directory");
    EXPECT_EQ(appendFileTo(work, dir.path().string()).error.text, "Is a directory");
    EXPECT_EQ(testing::readFile(work), "kept\r\n");

    const AppendOutcome badWork = appendFileTo(dir.file("no/dir/WORKFILE.TXT"), work);
    EXPECT_EQ(badWork.error.text, "No such file or directory");
    // Linux's /dev/full can be opened but refuses writes with ENOSPC; here the work file serves as
    // the source.
    EXPECT_EQ(appendFileTo("/dev/full", work).error.text, "No space left on device");
}

TEST(FileAppend, AStopBetweenBlocksWritesNoLineEnd) {
    testing::TempDir dir;
    const std::string work = dir.file("work.txt");
    const AppendOutcome outcome =
        appendFileTo(work, dir.write("in.txt", "abc"), [] { return true; });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(outcome.error.ok());
    EXPECT_EQ(testing::readFile(work), "");
}

TEST(FileAppend, AStopInsideAFileCutsTheWorkFileBackToItsSizeBefore) {
    // A pipe that has given part of its content: the stop comes before it gives the rest.
    testing::TempDir dir;
    const std::string work = dir.write("work.txt", "old\r\n");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Twelve bytes fit in the pipe without blocking. The write end stays open during the append,
    // so the reader sees no end of file and only the stop can finish the call.
    ASSERT_EQ(::write(ends[1], "part of a li", 12), 12);
    int asked = 0;
    // The callback answers false the first time and true from the second, which lets one block
    // through before the stop.
    const AppendOutcome outcome =
        appendFileTo(work, "/dev/fd/" + std::to_string(ends[0]), [&asked] { return ++asked > 1; });
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(outcome.cutBack);
    EXPECT_EQ(outcome.keptBytes, 5u);
    EXPECT_EQ(outcome.bytes, 0u);
    EXPECT_EQ(testing::readFile(work), "old\r\n");
}

TEST(FileAppend, AFullDiskCutsTheWorkFileBackToItsSizeBefore) {
    // The disk fills inside the file, or just before its CR LF.
    const std::string content(10000, 'x');
    // With 4096 the limit falls inside the 10000 bytes of content; with 10000 all of it fits and
    // only the CR LF fails.
    for (const std::uint64_t room : {std::uint64_t{4096}, std::uint64_t{10000}}) {
        SCOPED_TRACE(room);
        testing::TempDir dir;
        const std::string work = dir.write("work.txt", "old\r\n");
        const std::string file = dir.write("in.txt", content);
        AppendOutcome outcome;
        {
            // The limit applies to the whole file, so the 5 bytes already there are added: 4101 or
            // 10005. The inner scope lifts it before the checks run.
            const testing::ScopedFileSizeLimit diskFull(5 + room);
            outcome = appendFileTo(work, file);
        }
        EXPECT_EQ(outcome.error.text, "File too large");
        EXPECT_TRUE(outcome.inWorkFile);
        EXPECT_TRUE(outcome.cutBack);
        EXPECT_EQ(outcome.keptBytes, 5u);
        EXPECT_EQ(testing::readFile(work), "old\r\n");
    }
}

TEST(FileAppend, DeletingAMissingWorkFileIsNoError) {
    testing::TempDir dir;
    const std::string work = dir.write("WORKFILE.TXT", "x");
    EXPECT_TRUE(core::deleteWorkFile(work).ok());
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_TRUE(core::deleteWorkFile(work).ok());
    // One that exists and cannot be deleted (here a folder of that name) reports why.
    std::filesystem::create_directory(work);
    EXPECT_EQ(core::deleteWorkFile(work).text, "Is a directory");
}

}  // namespace
}  // namespace quillex::convert
