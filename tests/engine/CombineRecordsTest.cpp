// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include "convert/delimited/CombineRecords.h"
#include "core/Interrupt.h"
#include "support/MixedLines.h"
#include "support/TempDir.h"

namespace quillex::convert {
namespace {

struct Outcome {
    std::string output;
    std::uint64_t records = 0;
    core::Error error;
};

Outcome combine(const std::string& source, std::uint64_t groupSize,
                const std::string& destination = {}) {
    testing::TempDir dir;
    core::LineReader reader;
    core::AppendWriter writer;
    EXPECT_TRUE(reader.open(dir.write("in.txt", source)).ok());
    const std::string out = destination.empty() ? dir.file("out.txt") : destination;
    static_cast<void>(writer.open(out));  // a failed open shows at the first write
    CombineRecordsRun run(reader, writer, groupSize);
    Outcome outcome;
    while (run.step()) ++outcome.records;
    writer.close();
    outcome.error = writer.error().failed() ? writer.error() : reader.error();
    if (destination.empty()) outcome.output = testing::readFile(out);
    return outcome;
}

TEST(CombineRecords, JoinsEveryNLinesWithCommas) {
    struct Case {
        std::string source;
        std::uint64_t n;
        std::string output;
        std::uint64_t records;
    };
    const Case cases[] = {
        {"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", 3, "a,b,c\r\nd,e,f\r\n", 2},  // no empty record after
        {"a\r\nb\r\nc\r\nd\r\n", 3, "a,b,c\r\nd\r\n", 2},
        {"a\r\nb", 3, "a,b\r\n", 1},
        {"", 3, "", 0},
        {"x,1\r\ny,2\r\nz,3\r\n", 3, "x,1,y,2,z,3\r\n", 1},
        {"1\n2\n3\n4\n5\n6\n7\n", 3, "1,2,3\r\n4,5,6\r\n7\r\n", 3},
        {"a\r\n\r\nb\r\nc\r\n", 2, "a,\r\nb,c\r\n", 2},  // empty lines are lines
        {"a\rb\nc\r\n", 1, "a\r\nb\r\nc\r\n", 3},        // N = 1 copies the lines
        {" a \r\n\"b\"\r\n", 2, " a ,\"b\"\r\n", 1},     // nothing trimmed or quoted
        {"\r\n", 25, "\r\n", 1},
        {"a\r\nb\r\n", 25, "a,b\r\n", 1},
    };
    for (const Case& c : cases) {
        const Outcome outcome = combine(c.source, c.n);
        EXPECT_EQ(outcome.output, c.output) << c.source;
        EXPECT_EQ(outcome.records, c.records) << c.source;
        EXPECT_TRUE(outcome.error.ok());
    }
}

// The run takes the groups read many at a time: the bytes are those of one group at a time, in
// batches of any size, with every kind of line end, and the count of records ended keeps pace
// with the steps (Stop comes between records).
TEST(CombineRecords, ARunOfManyGroupsGivesTheBytesOfOneAtATime) {
    std::mt19937 random(31);
    for (int round = 0; round < 40; ++round) {
        const std::size_t size = round % 10 == 9 ? 70000 : random() % 3000;
        const std::string input = testing::mixedLines(random, size, "ab,\r\n\" ");
        const std::uint64_t group = std::uint64_t(1) + random() % 5;
        const std::string expected = combine(input, group).output;
        testing::TempDir dir;
        core::LineReader source;
        core::AppendWriter destination;
        ASSERT_TRUE(source.open(dir.write("in.txt", input)).ok());
        ASSERT_TRUE(destination.open(dir.file("out.txt")).ok());
        CombineRecordsRun run(source, destination, group);
        const std::uint64_t batch = std::uint64_t(1) + random() % 600;
        std::uint64_t steps = 0;
        for (std::uint64_t done; (done = run.steps(batch)) == batch;) {
            steps += done;
            EXPECT_EQ(destination.recordsEnded(), steps);
        }
        destination.close();
        EXPECT_EQ(testing::readFile(dir.file("out.txt")), expected)
            << "round " << round << ", group " << group << ", batch " << batch;
    }
}

TEST(CombineRecords, ADestinationThatCouldNotBeOpenedEndsTheRunAtTheFirstWrite) {
    testing::TempDir dir;
    const Outcome outcome = combine("a\r\nb\r\nc\r\n", 1, dir.file("no/such/dir/out.txt"));
    EXPECT_EQ(outcome.records, 0u);  // the first write failed and was not counted
    EXPECT_EQ(outcome.error.kind, core::ErrorKind::System);
    EXPECT_EQ(outcome.error.text, "No such file or directory");
}

TEST(CombineRecords, AWriteFailureEndsTheRunAtOnce) {
    // Enough records to fill the writer's buffer: the run ends at the flush that failed,
    // with most of the source unread.
    std::string source;
    for (int i = 0; i < 200000; ++i) source += "0123456789\r\n";
    const Outcome outcome = combine(source, 2, "/dev/full");
    EXPECT_EQ(outcome.error.text, "No space left on device");
    EXPECT_LT(outcome.records, 100000u);
}

// A stop that comes once the first line is taken, that is while the first group is being read.
const core::LineReader* readerToWatch = nullptr;
bool stopOnceALineIsTaken() {
    return readerToWatch && readerToWatch->position() > 0;
}

TEST(CombineRecords, AStopInsideAGroupWritesItWholeOrNotAtAll) {
    // A regular file has the rest of the group at once: it is read (past the reader's first
    // block here) and written whole. A pipe that holds the group back leaves it unwritten.
    const std::string line(100000, 'x');
    std::string lines;
    for (int i = 0; i < 6; ++i) lines += line + "\r\n";
    ASSERT_GT(3 * (line.size() + 2), core::LineReader::kBlockSize);
    for (const bool fromPipe : {false, true}) {
        SCOPED_TRACE(fromPipe ? "pipe" : "regular file");
        testing::TempDir dir;
        core::LineReader reader;
        int ends[2] = {-1, -1};
        if (fromPipe) {
            ASSERT_EQ(::pipe(ends), 0);
            ASSERT_EQ(::write(ends[1], "1\r\n2\r\n", 6), 6);  // the third line never comes
            reader.attach(ends[0]);
        } else {
            ASSERT_TRUE(reader.open(dir.write("in.txt", lines)).ok());
        }
        core::AppendWriter writer;
        ASSERT_TRUE(writer.open(dir.file("out.txt")).ok());
        readerToWatch = &reader;
        core::setInterruptCheck(&stopOnceALineIsTaken);
        std::uint64_t records = 0;
        {
            CombineRecordsRun run(reader, writer, 3);
            while (run.step()) ++records;
        }
        core::setInterruptCheck(nullptr);
        readerToWatch = nullptr;
        writer.close();
        reader.close();
        if (fromPipe) {
            ::close(ends[0]);
            ::close(ends[1]);
        }
        EXPECT_EQ(records, fromPipe ? 0u : 1u);
        const std::string written = testing::readFile(dir.file("out.txt"));
        const std::string whole = fromPipe ? "" : line + "," + line + "," + line + "\r\n";
        EXPECT_EQ(written.size(), whole.size());
        EXPECT_TRUE(written == whole);
    }
}

}  // namespace
}  // namespace quillex::convert
