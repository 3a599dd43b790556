// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "convert/delimited/CommaToList.h"
#include "core/ParallelRun.h"
#include "support/LineList.h"
#include "support/MixedLines.h"
#include "support/TempDir.h"

namespace quillex::convert {
namespace {

using Lines = testing::LineList;

// The whole source through a run, stepped to its end one step at a time; or, as a block of a
// larger source is read (its bytes all there from the first step), many steps at a time, where
// records are taken many in one pass from the very first byte.
std::string runOnFile(const std::string& input, bool compress, ListStep step,
                      core::CommaDialect dialect = core::CommaDialect::Classic,
                      bool asBlock = false) {
    testing::TempDir dir;
    core::LineReader source;
    core::AppendWriter destination;
    if (asBlock)
        source.attachBytes(std::vector<char>(input.begin(), input.end()));
    else
        EXPECT_TRUE(source.open(dir.write("in.txt", input)).ok());
    EXPECT_TRUE(destination.open(dir.file("out.txt")).ok());
    const auto run = makeCommaToListRun(source, destination, compress, step, dialect);
    while (asBlock ? run->steps(64) == 64 : run->step()) {
    }
    destination.close();
    EXPECT_TRUE(destination.error().ok());
    return testing::readFile(dir.file("out.txt"));
}

struct Case {
    std::string input;  // a whole source file
    std::string ticked;
    std::string notTicked;
};

TEST(CommaToList, ListsFieldsWithAnEmptyLineAfterEachRecord) {
    const Case cases[] = {
        {"a,b", "a\r\nb\r\n\r\n", "a\r\nb\r\n\r\n"},
        {"a,,b", "a\r\nb\r\n\r\n", "a\r\n\r\nb\r\n\r\n"},
        {"\"x, y\",z", "x, y\r\nz\r\n\r\n", "x, y\r\nz\r\n\r\n"},
        {",,", "", "\r\n\r\n\r\n"},
        {",\r\n,b\r\n", "b\r\n\r\n", "\r\n\r\n\r\nb\r\n\r\n"},  // an empty field first in the file
        {"\r\n", "", ""},
        {"a,", "a\r\n\r\n", "a\r\n\r\n"},
        {",a", "a\r\n\r\n", "\r\na\r\n\r\n"},
        // Each line loses its outer spaces first: a quoted first field after leading spaces.
        {"   \"p, q\",r   ", "p, q\r\nr\r\n\r\n", "p, q\r\nr\r\n\r\n"},
        {"    ", "", ""},
        // A field of spaces is not empty.
        {"a, ,b", "a\r\n \r\nb\r\n\r\n", "a\r\n \r\nb\r\n\r\n"},
        // Continuation lines keep their spaces.
        {"\"one\r\n  two  \",x  ", "one\r\n  two  \r\nx  \r\n\r\n",
         "one\r\n  two  \r\nx  \r\n\r\n"},
        {"\"\",x", "x\r\n\r\n", "\r\nx\r\n\r\n"},
        {"a,b\r\nc\r\n", "a\r\nb\r\n\r\nc\r\n\r\n", "a\r\nb\r\n\r\nc\r\n\r\n"},
        {"a\r\n,,\r\nb", "a\r\n\r\nb\r\n\r\n", "a\r\n\r\n\r\n\r\n\r\nb\r\n\r\n"},
        // A quoted field still open at the end of the source closes there.
        {"1,\"open\r\nmore", "1\r\nopen\r\nmore\r\n\r\n", "1\r\nopen\r\nmore\r\n\r\n"},
        {"x\r\n\"", "x\r\n\r\n", "x\r\n\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        for (const ListStep step : {ListStep::Field, ListStep::Record}) {
            for (const bool asBlock : {false, true}) {
                const auto dialect = core::CommaDialect::Classic;
                EXPECT_EQ(runOnFile(c.input, true, step, dialect, asBlock), c.ticked) << c.input;
                EXPECT_EQ(runOnFile(c.input, false, step, dialect, asBlock), c.notTicked)
                    << c.input;
            }
        }
    }
}

TEST(CommaToList, RecordOfTenFieldsIsTenLinesAndAnEmptyOne) {
    Lines none;
    core::CommaSplitter splitter;
    core::OutBuffer out;
    splitter.begin("1,2,3,4,5,6,7,8,9,10");
    commaFieldsToList(none, splitter, true, out);
    EXPECT_EQ(out.view(), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
}

TEST(CommaToList, FieldStepsStoppedMidRecordKeepOnlyTheRecordsBefore) {
    testing::TempDir dir;
    core::LineReader source;
    core::AppendWriter destination;
    ASSERT_TRUE(source.open(dir.write("in.txt", "a,b\r\n\"c\r\nd\",e,f\r\ng\r\n")).ok());
    ASSERT_TRUE(destination.open(dir.file("out.txt")).ok());
    auto run = makeCommaToListRun(source, destination, true, ListStep::Field);
    // a | b (record done) | c+d | e: stopped before f.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(run->step());
        destination.flush();  // as the window does between slices
    }
    run.reset();
    destination.close();
    EXPECT_EQ(testing::readFile(dir.file("out.txt")), "a\r\nb\r\n\r\n");
}

// A field per step over many short records, as the window steps them in slices: a call takes
// the steps asked for, a step is a field, and a run stopped after one call has written the
// records those steps completed and no part of the next.
TEST(CommaToList, FieldStepsCountFieldsAndStopBetweenRecords) {
    std::string input, listing;
    std::vector<std::uint64_t> fieldsBefore{0};  // fields before each record
    std::vector<std::size_t> listedBefore{0};    // bytes of listing before it
    for (int record = 0; record < 400; ++record) {
        const int fields = 1 + record % 4;
        for (int field = 0; field < fields; ++field) {
            const std::string value = std::to_string(record * 10 + field);
            if (field) input += ',';
            input += value;
            listing += value;
            listing += "\r\n";
        }
        input += "\r\n";
        listing += "\r\n";
        fieldsBefore.push_back(fieldsBefore.back() + std::uint64_t(fields));
        listedBefore.push_back(listing.size());
    }
    for (const std::uint64_t batch : {1, 2, 3, 5, 9, 64, 997}) {
        testing::TempDir dir;
        const std::string path = dir.write("in.csv", input);
        {
            core::LineReader source;
            core::AppendWriter destination;
            ASSERT_TRUE(source.open(path).ok());
            ASSERT_TRUE(destination.open(dir.file("stopped.txt")).ok());
            auto run = makeCommaToListRun(source, destination, false, ListStep::Field);
            EXPECT_EQ(run->steps(batch), batch);
            run.reset();
            destination.close();
            const std::size_t whole =
                std::size_t(std::upper_bound(fieldsBefore.begin(), fieldsBefore.end(), batch) -
                            fieldsBefore.begin() - 1);
            EXPECT_EQ(testing::readFile(dir.file("stopped.txt")),
                      listing.substr(0, listedBefore[whole]))
                << "batch " << batch;
        }
        core::LineReader source;
        core::AppendWriter destination;
        ASSERT_TRUE(source.open(path).ok());
        ASSERT_TRUE(destination.open(dir.file("all.txt")).ok());
        const auto run = makeCommaToListRun(source, destination, false, ListStep::Field);
        std::uint64_t steps = 0;
        for (std::uint64_t done; (done = run->steps(batch)) > 0;) steps += done;
        destination.close();
        EXPECT_EQ(steps, fieldsBefore.back()) << "batch " << batch;
        EXPECT_EQ(testing::readFile(dir.file("all.txt")), listing) << "batch " << batch;
    }
}

// Standard quoting, a field per step as in the window and a record per step as on the command
// line: the comma that ends a line lists one more (empty) field, doubled quotes are one.
TEST(CommaToList, StandardQuotingInEitherStep) {
    const std::string input = "a,\"b\"\"c\",\r\n\"d\ne\",\r\n";
    for (const ListStep step : {ListStep::Field, ListStep::Record}) {
        EXPECT_EQ(runOnFile(input, false, step, core::CommaDialect::Standard),
                  "a\r\nb\"c\r\n\r\n\r\nd\ne\r\n\r\n\r\n");
        EXPECT_EQ(runOnFile(input, true, step, core::CommaDialect::Standard),
                  "a\r\nb\"c\r\n\r\nd\ne\r\n\r\n");
    }
}

// A record's first line loses its outer spaces, but in the standard dialect the spaces that end
// a line inside an open quoted field are part of its value, before the line end; the classic
// dialect trims them all the same.
TEST(CommaToList, StandardQuotedFieldKeepsTheSpacesBeforeItsLineBreak) {
    const struct {
        std::string input, standard, classic;
    } cases[] = {
        {"a,\"b \r\nc\"\r\n", "a\r\nb \r\nc\r\n\r\n", "a\r\nb\r\nc\r\n\r\n"},
        // Later fields on a later line; its spaces are kept as a continuation line's are.
        {"1,2,\"x  \ny\",z  \r\n", "1\r\n2\r\nx  \ny\r\nz  \r\n\r\n",
         "1\r\n2\r\nx\r\ny\r\nz  \r\n\r\n"},
        {"\"   \r\nq\"", "   \r\nq\r\n\r\n", "\r\nq\r\n\r\n"},
        {"\"p\"\" q  \r\nr\"", "p\" q  \r\nr\r\n\r\n", "p\"\" q\r\nr\r\n\r\n"},
        // Spaces after a closed quoted field, or after an unquoted one, are trimmed.
        {"  \"b\"  \r\nc  ", "b\r\n\r\nc\r\n\r\n", "b\r\n\r\nc\r\n\r\n"},
        {"a,b  \r\n", "a\r\nb\r\n\r\n", "a\r\nb\r\n\r\n"},
    };
    for (const auto& c : cases) {
        for (const ListStep step : {ListStep::Field, ListStep::Record}) {
            EXPECT_EQ(runOnFile(c.input, true, step, core::CommaDialect::Standard), c.standard)
                << c.input;
            EXPECT_EQ(runOnFile(c.input, true, step), c.classic) << c.input;
        }
    }
}

// Many records at a time give the bytes of one at a time; a field per step (the window's way)
// gives them too, in as many steps as a step at a time takes.
TEST(CommaToList, ARunOfManyRecordsGivesTheBytesOfOneAtATime) {
    std::mt19937 random(29);
    struct Run {
        std::uint64_t steps = 0;
        std::string bytes;
    };
    const auto convert = [](const std::string& path, const std::string& to, bool compress,
                            core::CommaDialect dialect, ListStep step, std::uint64_t batch) {
        core::LineReader source;
        core::AppendWriter destination;
        EXPECT_TRUE(source.open(path).ok());
        EXPECT_TRUE(destination.open(to).ok());
        const auto run = makeCommaToListRun(source, destination, compress, step, dialect);
        Run result;
        if (batch == 0) {
            while (run->step()) ++result.steps;
        } else {
            for (std::uint64_t done; (done = run->steps(batch)) > 0;) {
                EXPECT_LE(done, batch);
                result.steps += done;
            }
        }
        destination.close();
        result.bytes = testing::readFile(to);
        return result;
    };
    for (int round = 0; round < 60; ++round) {
        const std::size_t size = round % 10 == 9 ? 70000 : random() % 3000;
        const std::string_view bytes = round % 3 == 0   ? ",\"\r\n  ab"
                                       : round % 3 == 1 ? ",,\"\"ab\r\n\nxyz"
                                                        : "\xEF\xBB\xBF\",a b\r";
        const std::string input =
            (round % 4 ? "" : "\xEF\xBB\xBF") + testing::mixedLines(random, size, bytes);
        testing::TempDir dir;
        const std::string path = dir.write("in.csv", input);
        for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
            for (const bool compress : {false, true}) {
                const std::uint64_t batch = std::uint64_t(1) + random() % 600;
                int runs = 0;  // each run lists into a file of its own: the listing appends
                const auto run = [&](ListStep step, std::uint64_t batch) {
                    const std::string to = dir.file("out" + std::to_string(++runs) + ".txt");
                    return convert(path, to, compress, dialect, step, batch);
                };
                const Run one = run(ListStep::Record, 0);
                const Run many = run(ListStep::Record, batch);
                const Run fields = run(ListStep::Field, batch);
                const Run fieldByField = run(ListStep::Field, 0);
                const auto where = ::testing::Message() << "round " << round << ", batch " << batch
                                                        << ", compress " << compress;
                EXPECT_EQ(many.steps, one.steps) << where;
                EXPECT_EQ(many.bytes, one.bytes) << where;
                EXPECT_EQ(fields.bytes, one.bytes) << where;
                EXPECT_EQ(fieldByField.bytes, one.bytes) << where;
                EXPECT_EQ(fields.steps, fieldByField.steps) << where;
            }
        }
    }
}

// Both steps over blocks cut at line ends, many of them inside quoted fields (converted on
// several threads, each as if it began a record): the bytes of one pass.
TEST(CommaToList, EitherStepOverBlocksGivesTheBytesOfOnePass) {
    std::string input;
    for (int i = 0; i < 300; ++i)
        input += std::to_string(i) + ",\"a\r\n b,\n\r\"\"\",  " + std::string(i % 7, ',') + "\r\n";
    input += "x,\"open\r\nto the end";
    testing::TempDir dir;
    const std::string path = dir.write("in.csv", input);
    for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
        for (const ListStep step : {ListStep::Field, ListStep::Record}) {
            for (const bool compress : {false, true}) {
                core::LineReader source;
                ASSERT_TRUE(source.open(path).ok());
                std::vector<char> bytes;
                core::AppendWriter destination;
                destination.attachMemory(bytes);
                const core::ParallelOutcome outcome = core::runInBlocks(
                    source, destination,
                    [&](core::LineReader& from, core::AppendWriter& to) {
                        return makeCommaToListRun(from, to, compress, step, dialect);
                    },
                    {.jobs = 3, .blockSize = 7});
                destination.close();
                EXPECT_TRUE(outcome.failure.ok() && outcome.sourceError.ok());
                EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
                          runOnFile(input, compress, ListStep::Record, dialect))
                    << "step " << int(step) << ", compress " << compress;
            }
        }
    }
}

}  // namespace
}  // namespace quillex::convert
