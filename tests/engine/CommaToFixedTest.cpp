// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "convert/fixed/CommaToFixed.h"
#include "support/MixedLines.h"
#include "support/TempDir.h"

namespace quillex::convert {
namespace {

using testing::readFile;
using testing::TempDir;

// Runs CommaToFixedRun over small temporary files and compares the exact bytes written, the record
// counts and the fault text with what is expected. layoutOf parses the rows of a layout, and
// runOver writes the source, steps the run to its end and hands back an Outcome for the tests to
// check. Fixed cases and random ones cover the cutting and filling of fields, others cover quoted
// line breaks and faults. The last test needs no expected text: it holds the batched steps()
// against step() on the same input, in both dialects.
Layout layoutOf(std::initializer_list<const char*> lines) {
    Layout layout;
    for (const char* line : lines) {
        LayoutRow row;
        // A row that does not parse fails the test but does not stop it, so the row is still
        // added.
        EXPECT_EQ(readLayoutLine(line, 1, LayoutSyntax::Layout, row), "") << line;
        layout.rows.push_back(row);
    }
    return layout;
}

struct Outcome {
    std::string written;
    // Counts the step() calls that returned true; the call that ends the run, at the end of the
    // input or at a fault, is not counted.
    std::uint64_t records = 0;
    std::string fault;
};

Outcome runOver(const std::string& source, Layout layout) {
    TempDir dir;
    core::LineReader reader;
    core::AppendWriter writer;
    EXPECT_TRUE(reader.open(dir.write("in.txt", source)).ok());
    EXPECT_TRUE(writer.open(dir.file("out.txt")).ok());
    CommaToFixedRun run(reader, writer, std::move(layout));
    Outcome outcome;
    while (run.step()) ++outcome.records;
    // The writer may still hold finished records in its buffer, so it is closed before the file is
    // read back.
    writer.close();
    outcome.written = readFile(dir.file("out.txt"));
    outcome.fault = run.faultText();
    return outcome;
}

TEST(CommaToFixed, SplitsAndFitsEachField) {
    const struct {
        // The arrays behind these lists live as long as cases, because aggregate initialization
        // extends their lifetime; a constructor that stored the list would leave it dangling.
        std::initializer_list<const char*> rows;
        std::string record;
        std::string line;
    } cases[] = {
        {{"5,L", "3,R", "4,Z"}, "ab,c,12", "ab     c0012"},
        {{"10,L", "5,Z"}, "\"Smith, J\",42", "Smith, J  00042"},
        {{"2,Z"}, "987", "98"},  // cut to the width whatever the flag
        {{"2,R"}, "987", "98"},
        {{"4,Z"}, "-5", "00-5"},
        {{"5,Z"}, "1.5", "001.5"},
        {{"2,L", "2,L", "2,L"}, "a,,b", "a   b "},
        {{"2,L", "2,L", "2,L"}, "a,b,", "a b "},    // a trailing comma adds no field
        {{"2,L", "4,L"}, "a, b", "a  b  "},         // spaces belong to the field
        {{"1,L", "6,L"}, "a, \"b\"", "a \"b\"  "},  // a quote inside a field is a character
        {{"2,L", "2,L", "2,L"}, "a,b", "a b "},     // rows left over add nothing
        {{"3,L"}, "", ""},
        {{"70000,R", "2,L"}, "ab,c", std::string(69998, ' ') + "abc "},
        {{"20,R", "3,L", "18,Z"},
         "abcdefghijklmnopqrstuvwxyz,ab,0123456789",
         "abcdefghijklmnopqrstab 000000000123456789"},
    };
    for (const auto& c : cases) {
        // The line end is added here to both sides, so the empty record is still one input line
        // and must give one empty output line, with no fill.
        const Outcome outcome = runOver(c.record + "\r\n", layoutOf(c.rows));
        EXPECT_EQ(outcome.written, c.line + "\r\n") << c.record;
        EXPECT_EQ(outcome.fault, "") << c.record;
    }
}

TEST(CommaToFixed, FitsEveryLengthToEveryWidth) {
    // Widths around the 16-byte block, values shorter and longer, each alignment; the expected
    // line is built byte by byte.
    std::mt19937 random(5);
    const char aligns[] = {'L', 'R', 'Z'};
    for (int i = 0; i < 300; ++i) {
        Layout layout;
        std::string record, line;
        for (int f = 0, fields = 1 + int(random() % 6); f < fields; ++f) {
            LayoutRow row;
            // Widths run from 0 to 20; a row of width 0 takes its field from the record and writes
            // nothing.
            row.width = random() % 21;
            // The cast relies on the enumerators of Align having these letters as their values.
            row.align = Align(aligns[random() % 3]);
            layout.rows.push_back(row);
            std::string value;
            // The last value is never empty: a comma that ends the record adds no field.
            for (std::size_t n = random() % 25 + (f == fields - 1); n > 0; --n)
                value.push_back(char('a' + random() % 26));
            record.append(f ? "," : "").append(value);
            // A long value keeps its first bytes whatever the alignment: width 3 makes "abcde"
            // into "abc". This branch also keeps the subtraction below from going under zero.
            // Width 5 with Z makes "ab" into "000ab".
            if (value.size() >= row.width) {
                line.append(value, 0, row.width);
            } else {
                const std::string fill(row.width - value.size(),
                                       row.align == Align::Zero ? '0' : ' ');
                line.append(row.align == Align::Left ? value + fill : fill + value);
            }
        }
        // The record goes in twice, so anything left over from the first would show in the second.
        // The input ends its lines with LF, the output with CR LF.
        const Outcome outcome = runOver(record + "\n" + record + "\n", std::move(layout));
        ASSERT_EQ(outcome.written, line + "\r\n" + line + "\r\n") << record;
    }
}

TEST(CommaToFixed, AQuotedFieldPullsInTheNextLines) {
    // The line break counts towards the width: 5 + 2 + 6 bytes fill the 13 exactly. Three input
    // lines make two records.
    const Outcome two = runOver("\"first\r\nsecond\",x\r\nab,c\r\n", layoutOf({"13,L", "2,L"}));
    EXPECT_EQ(two.written, "first\r\nsecondx \r\nab           c \r\n");
    EXPECT_EQ(two.records, 2u);

    // A closing quote followed by a space does not close the field.
    const Outcome joined = runOver("\"a\" \r\nb\"\r\n", layoutOf({"10,L"}));
    EXPECT_EQ(joined.written, "a\" \r\nb    \r\n");
    EXPECT_EQ(joined.records, 1u);
}

TEST(CommaToFixed, TheFirstFaultEndsTheRunWithoutItsRecord) {
    // The second record has four fields for three rows. None of its fields is written, and the
    // line after it is not converted.
    const Outcome tooMany = runOver("a,b\r\na,b,c,d\r\nz\r\n", layoutOf({"1,L", "1,L", "1,L"}));
    EXPECT_EQ(tooMany.written, "ab\r\n");
    EXPECT_EQ(tooMany.records, 1u);
    EXPECT_EQ(tooMany.fault, "Incompatible field count.");

    // With no rows an empty line still passes, as it has no field to place; "x" has one and ends
    // the run.
    const Outcome noRows = runOver("\r\n\r\nx\r\n\r\n", Layout{});
    EXPECT_EQ(noRows.written, "\r\n\r\n");
    EXPECT_EQ(noRows.fault, "Incompatible field count.");

    // A quoted field still open at the end of the source is a fault here, whereas the HTML and
    // list conversions close it there.
    const Outcome open = runOver("a\r\n\"open\r\nstill open\r\n", layoutOf({"3,L"}));
    EXPECT_EQ(open.written, "a  \r\n");
    EXPECT_EQ(open.records, 1u);
    EXPECT_EQ(open.fault, "Input past end of file");
}

TEST(CommaToFixed, ARunOfManyRecordsGivesTheBytesOfOneAtATime) {
    std::mt19937 random(29);
    struct Result {
        std::string written;
        std::string fault;
        std::uint64_t records = 0;
        std::uint64_t line = 0;
        bool operator==(const Result&) const = default;
    };
    // A batch of 0 selects step(); any other value is the count passed to steps().
    const auto convert = [](const std::string& path, const std::string& to, const Layout& layout,
                            core::CommaDialect dialect, std::uint64_t batch) {
        core::LineReader source;
        core::AppendWriter destination;
        EXPECT_TRUE(source.open(path).ok());
        EXPECT_TRUE(destination.open(to).ok());
        CommaToFixedRun run(source, destination, layout, dialect);
        Result result;
        if (batch == 0) {
            while (run.step()) ++result.records;
        } else {
            // Only a return of 0 ends the loop, so a call that does fewer steps than asked does
            // not cut the run short.
            for (std::uint64_t done; (done = run.steps(batch)) > 0;) result.records += done;
        }
        destination.close();
        result.written = readFile(to);
        result.fault = run.faultText();
        result.line = run.recordLine();
        return result;
    };
    for (int round = 0; round < 60; ++round) {
        const std::size_t size = round % 10 == 9 ? 70000 : random() % 3000;
        const std::string_view bytes = round % 3 == 0   ? ",\"\r\nab "
                                       : round % 3 == 1 ? ",\"\"ab\r\n\nxyz12"
                                                        : "\xEF\xBB\xBF\",a b\r";
        // Every fourth round starts with a UTF-8 byte order mark.
        const std::string input =
            (round % 4 ? "" : "\xEF\xBB\xBF") + testing::mixedLines(random, size, bytes);
        Layout layout;  // enough rows, mostly, for the run to go on past the first lines
        for (std::size_t i = 1 + random() % 40; i > 0; --i) {
            LayoutRow row;
            row.width = round % 7 == 6 ? 1 + random() % 20 : 1 + random() % 16;
            row.align = Align("LRZ"[random() % 3]);
            layout.rows.push_back(row);
        }
        TempDir dir;
        const std::string path = dir.write("in.csv", input);
        for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
            // Between 1 and 600, never the 0 that would select step().
            const std::uint64_t batch = std::uint64_t(1) + random() % 600;
            // The writer appends, so the two ways need separate files. The second dialect adds to
            // the files of the first, which leaves the comparison valid because both start from
            // the same bytes.
            const Result many = convert(path, dir.file("many.txt"), layout, dialect, batch);
            const Result one = convert(path, dir.file("one.txt"), layout, dialect, 0);
            EXPECT_EQ(many.written, one.written) << "round " << round << ", batch " << batch;
            // Beyond the bytes, this also compares the fault, the record count and the line where
            // the run stopped.
            EXPECT_TRUE(many == one) << "round " << round << ": " << many.fault << " at "
                                     << many.line << " / " << one.fault << " at " << one.line;
        }
    }
}

}  // namespace
}  // namespace quillex::convert
