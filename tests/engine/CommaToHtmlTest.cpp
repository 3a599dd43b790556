// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "convert/delimited/CommaToHtml.h"
#include "support/LineList.h"
#include "support/MixedLines.h"
#include "support/TempDir.h"

namespace quillex::convert {
namespace {

using Lines = testing::LineList;

std::string row(const std::string& cells) {
    return "<TR>\r\n\t" + cells + "\r\n</TR>";
}

struct Case {
    std::vector<std::string> lines;  // the first line of the record, then what follows it
    std::string cells;
    std::size_t linesLeft = 0;
};

TEST(CommaToHtml, OneRowPerRecordOneCellPerField) {
    const Case cases[] = {
        {{"a,b"}, "<TD>a</TD><TD>b</TD>"},
        {{"a,,b"}, "<TD>a</TD><TD></TD><TD>b</TD>"},
        {{"a,"}, "<TD>a</TD>"},
        {{",a"}, "<TD></TD><TD>a</TD>"},
        {{"\"x,y\",z"}, "<TD>x,y</TD><TD>z</TD>"},
        {{"\"a\"\"b\""}, "<TD>a\"\"b</TD>"},
        {{"1,\"two", "lines\",3", "next"}, "<TD>1</TD><TD>two\r\nlines</TD><TD>3</TD>", 1},
        {{""}, ""},
        {{"<TD>&amp;</TD>,<"}, "<TD><TD>&amp;</TD></TD><TD><</TD>"},
        // No trimming: a space before the quote makes an unquoted field, quotes included.
        {{" \"a\",b "}, "<TD> \"a\"</TD><TD>b </TD>"},
        // A closing quote followed by a space does not end the field: the next line is joined.
        {{"\"a\" ,b", "c\""}, "<TD>a\" ,b\r\nc</TD>"},
        // A line that is only a quote starts a continuation.
        {{"\"", "x\",y"}, "<TD>\r\nx</TD><TD>y</TD>"},
        {{"\"one", "two", "three\""}, "<TD>one\r\ntwo\r\nthree</TD>"},
        // A quoted field still open at the end of the source closes there.
        {{"1,\"open", "more"}, "<TD>1</TD><TD>open\r\nmore</TD>"},
        {{"\""}, "<TD></TD>"},
        {{std::string("\xff\0,\x80", 4)}, std::string("<TD>\xff\0</TD><TD>\x80</TD>", 21)},
    };
    for (const Case& c : cases) {
        Lines source{{c.lines.begin() + 1, c.lines.end()}, {}};
        core::CommaSplitter splitter;
        core::OutBuffer out;
        out.append("kept:");
        splitter.begin(c.lines.front());
        commaRowToHtml(source, splitter, out);
        EXPECT_EQ(out.view(), "kept:" + row(c.cells)) << c.lines.front();
        EXPECT_EQ(source.lines.size(), c.linesLeft) << c.lines.front();
    }
}

struct RunResult {
    std::string output;
    std::uint64_t steps = 0;
};

RunResult runOnFile(const std::string& input) {
    testing::TempDir dir;
    core::LineReader source;
    core::AppendWriter destination;
    EXPECT_TRUE(source.open(dir.write("in.txt", input)).ok());
    EXPECT_TRUE(destination.open(dir.file("out.txt")).ok());
    RunResult result;
    const auto run = makeCommaToHtmlRun(source, destination);
    while (run->step()) ++result.steps;
    destination.close();
    EXPECT_TRUE(destination.error().ok());
    result.output = testing::readFile(dir.file("out.txt"));
    return result;
}

TEST(CommaToHtml, RunCountsRecordsNotLines) {
    const std::string r1 = row("<TD>a</TD><TD>b</TD>") + "\r\n";
    const std::string r2 = row("<TD>c</TD>") + "\r\n";
    const std::string spread = row("<TD>1</TD><TD>x\r\ny\r\nz</TD><TD>2</TD>") + "\r\n";
    const std::pair<std::string, RunResult> cases[] = {
        {"a,b\r\nc", {r1 + r2, 2}},
        {"a,b\nc\n", {r1 + r2, 2}},
        {"a,b\rc\r", {r1 + r2, 2}},
        {"", {"", 0}},
        {"\r\n", {row("") + "\r\n", 1}},
        {"1,\"x\r\ny\r\nz\",2\r\nc\r\n", {spread + r2, 2}},
        {"c\r\n\"open\r\nend", {r2 + row("<TD>open\r\nend</TD>") + "\r\n", 2}},
    };
    for (const auto& [input, expected] : cases) {
        const RunResult got = runOnFile(input);
        EXPECT_EQ(got.output, expected.output) << input;
        EXPECT_EQ(got.steps, expected.steps) << input;
    }
}

TEST(CommaToHtml, ContinuationLinesAcrossTheReadersBlockEdges) {
    // Every record spreads a quoted field over two lines; a continuation line read with the
    // reader's next block moves the bytes of the line before it.
    std::string input, expected;
    std::uint64_t records = 0;
    while (input.size() < 4 * core::LineReader::kBlockSize) {
        // Short first lines, long continuation lines: block edges fall in the continuations.
        const std::string open = std::string("\"").append(std::to_string(records));
        const std::string close = "close" + std::string(200 + records % 31, 'c');
        input.append(open).append("\r\n").append(close).append("\",tail\r\n");
        expected += row("<TD>" + open.substr(1) + "\r\n" + close + "</TD><TD>tail</TD>") + "\r\n";
        ++records;
    }
    const RunResult got = runOnFile(input);
    EXPECT_EQ(got.steps, records);
    EXPECT_TRUE(got.output == expected);  // too long to show
}

// A row that outgrows the writer's buffer (a line of commas is ten output bytes per input byte)
// goes out in pieces with the bytes of the row built whole, a record before and after it.
TEST(CommaToHtml, ALongRowGoesOutInPiecesWithTheSameBytes) {
    std::string cells;
    for (int i = 0; i < 100000; ++i) cells += "<TD></TD>";
    const std::string commas(99999, ',');
    const RunResult got = runOnFile("a\r\n" + commas + ",\"x\r\ny\"\r\nb");
    EXPECT_TRUE(got.output == row("<TD>a</TD>") + "\r\n" + row(cells + "<TD>x\r\ny</TD>") + "\r\n" +
                                  row("<TD>b</TD>") + "\r\n");
    EXPECT_EQ(got.steps, 3u);
}

// Many records a call are taken in one pass over the bytes read; a record at a time, each goes
// through the splitter. Both must give the same bytes, quoted line breaks and all.
TEST(CommaToHtml, ARunOfManyRecordsGivesTheBytesOfOneAtATime) {
    std::mt19937 random(29);
    const auto convert = [](const std::string& path, const std::string& to,
                            core::CommaDialect dialect, std::uint64_t batch) {
        core::LineReader source;
        core::AppendWriter destination;
        EXPECT_TRUE(source.open(path).ok());
        EXPECT_TRUE(destination.open(to).ok());
        const auto run = makeCommaToHtmlRun(source, destination, dialect);
        std::uint64_t steps = 0;
        if (batch == 0) {
            while (run->step()) ++steps;
        } else {
            for (std::uint64_t done; (done = run->steps(batch)) == batch;) steps += done;
        }
        destination.close();
        return testing::readFile(to);
    };
    for (int round = 0; round < 60; ++round) {
        const std::size_t size = round % 10 == 9 ? 70000 : random() % 3000;
        const std::string_view bytes = round % 3 == 0   ? ",\"\r\n"
                                       : round % 3 == 1 ? ",,\"\"ab\r\n\n"
                                                        : "\xEF\xBB\xBF\",a b\r";
        const std::string input =
            (round % 4 ? "" : "\xEF\xBB\xBF") + testing::mixedLines(random, size, bytes);
        testing::TempDir dir;
        const std::string path = dir.write("in.csv", input);
        for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
            const std::uint64_t batch = std::uint64_t(1) + random() % 600;
            EXPECT_EQ(convert(path, dir.file("many.htm"), dialect, batch),
                      convert(path, dir.file("one.htm"), dialect, 0))
                << "round " << round << ", batch " << batch;
        }
    }
}

}  // namespace
}  // namespace quillex::convert
