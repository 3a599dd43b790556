// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "core/LineReader.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

// Copies each line into its own string, because a view owns no bytes and the next call may reuse
// what it points at. The error is checked after the loop, since next() returns false for a failure
// as well as for the end of the file.
std::vector<std::string> linesOf(const std::string& path) {
    LineReader reader;
    EXPECT_TRUE(reader.open(path).ok());
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    EXPECT_TRUE(reader.error().ok());
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LineReader, SplitsAtEveryLineEndForm) {
    // A line end closes a line and opens none: "a\r\nb\r\n" gives two lines, not a third empty
    // one. In "a\r\r\nb" the first CR ends "a" and the second pairs with the LF to end an empty
    // line. The 8-bit case passes its lengths, 7 and 5, because a string built from a bare pointer
    // would stop at the NUL.
    const std::vector<LineCase> cases = {
        {"empty file", "", {}},
        {"no line end", "abc", {"abc"}},
        {"ends with CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"8-bit and NUL bytes",
         std::string("\xff\x00\x80,x\r\n", 7),
         {std::string("\xff\x00\x80,x", 5)}},
    };
    testing::TempDir dir;
    for (const LineCase& c : cases) {
        EXPECT_EQ(linesOf(dir.write("in.txt", c.bytes)), c.lines) << c.name;
    }
}

TEST(LineReader, CrLfSplitAcrossBlocksIsOneLineEnd) {
    testing::TempDir dir;
    // The CR is the last byte of the first block, the LF the first of the next.
    std::string bytes(LineReader::kBlockSize * 2 - 1, 'x');
    // The CR lands at offset 2 * kBlockSize - 1 and the LF at the next multiple of kBlockSize. A
    // reader that forgot the CR at that boundary would hand out an extra empty line before "next".
    bytes += "\r\nnext";
    EXPECT_EQ(linesOf(dir.write("in.txt", bytes)),
              (std::vector<std::string>{std::string(LineReader::kBlockSize * 2 - 1, 'x'), "next"}));
}

TEST(LineReader, LinesLongerThanTheBufferAndPositions) {
    testing::TempDir dir;
    // Five blocks and 17 bytes, so the line must be gathered over several reads and ends off a
    // block boundary.
    const std::string longLine(LineReader::kBlockSize * 5 + 17, 'y');
    const std::string path = dir.write("in.txt", "ab\r\n" + longLine + "\rz");
    LineReader reader;
    ASSERT_TRUE(reader.open(path).ok());
    std::string_view line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "ab");
    // The position counts the line end too: two letters, CR and LF make 4.
    EXPECT_EQ(reader.position(), 4u);
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, longLine);
    // The lone CR adds one byte. The "z" after it, which shows that no LF follows, is not counted
    // yet.
    EXPECT_EQ(reader.position(), 4u + longLine.size() + 1);
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "z");
    EXPECT_FALSE(reader.next(line));
    EXPECT_TRUE(reader.atEnd());
}

TEST(LineReader, ReadsOnlyTheBytesTheFileHadWhenOpened) {
    testing::TempDir dir;
    const std::string path = dir.write("in.txt", "one\r\ntwo\r\n");
    LineReader reader;
    ASSERT_TRUE(reader.open(path).ok());
    // The temporary stream closes at the end of this statement, so "three" is in the file before
    // the first next() call.
    std::ofstream(path, std::ios::app | std::ios::binary) << "three\r\n";
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

TEST(LineReader, OpenFailuresCarryTheSystemText) {
    testing::TempDir dir;
    LineReader reader;
    const Error missing = reader.open(dir.file("missing.txt"));
    EXPECT_EQ(missing.kind, ErrorKind::System);
    EXPECT_EQ(missing.text, "No such file or directory");
    // The reader is used again after a failed open. On Linux a directory can be opened for reading
    // and only the read fails, yet the error has to come from open() here.
    EXPECT_EQ(reader.open(dir.path().string()).text, "Is a directory");
}

}  // namespace
}  // namespace quillex::core

namespace quillex::core {
namespace {

// /dev/zero never ends a line: past the limit the reader fails with "Out of memory" instead of
// doubling its buffer without end. The lines before it are handed out.
TEST(LineReader, ALineLongerThanTheLimitFailsWithOutOfMemory) {
    LineReader reader;
    ASSERT_TRUE(reader.open("/dev/zero").ok());
    // Set after open() and before the first next(), which would otherwise go on reading /dev/zero.
    reader.setLineLimit(4 * LineReader::kBlockSize);
    std::string_view line;
    EXPECT_FALSE(reader.next(line));
    EXPECT_EQ(reader.error().kind, ErrorKind::OutOfMemory);
    EXPECT_EQ(reader.error().text, "Out of memory");

    testing::TempDir dir;
    const std::string path =
        dir.write("in.txt", "a\r\n" + std::string(8 * LineReader::kBlockSize, 'x'));
    // Opening again must clear the earlier failure, or "a" would not be handed out. The limit is
    // then set anew for this file.
    ASSERT_TRUE(reader.open(path).ok());
    reader.setLineLimit(4 * LineReader::kBlockSize);
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "a");
    // The unfinished line is eight blocks long, twice the limit, so it fails although the file
    // does end.
    EXPECT_FALSE(reader.next(line));
    EXPECT_EQ(reader.error().text, "Out of memory");
}

}  // namespace
}  // namespace quillex::core
