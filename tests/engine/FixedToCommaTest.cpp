// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "convert/fixed/FixedRestructure.h"
#include "convert/fixed/FixedToComma.h"
#include "support/MixedLines.h"
#include "support/TempDir.h"

namespace quillex::convert {
namespace {

Layout layoutOf(LayoutSyntax syntax, std::initializer_list<const char*> lines) {
    Layout layout;
    for (const char* line : lines) {
        LayoutRow row;
        EXPECT_EQ(readLayoutLine(line, 1, syntax, row), "") << line;
        layout.rows.push_back(row);
    }
    return layout;
}

template <class Convert>
std::string convert(const Convert& converter, std::string_view line) {
    core::OutBuffer out;
    out.append("kept:");
    converter(line, out);
    return std::string(out.view().substr(5));
}

TEST(FixedToComma, TakesTrimsAndQuotesEachRow) {
    const struct {
        std::initializer_list<const char*> rows;
        std::string line;
        std::string record;
    } cases[] = {
        {{"1,3", "4,7,N"}, "ABC  00042", R"("ABC",00042)"},
        // Short lines give empty values: bare for numeric rows, "" for character rows.
        {{"1,3", "4,7,N", "12,2"}, "", R"("",,"")"},
        {{"1,3", "20,5,N"}, "AB", R"("AB",)"},
        {{"1,10"}, " A  B     X", R"("A  B")"},
        {{"1,10"}, "\tA \t ", "\"\tA \t\""},  // only spaces are trimmed
        {{"1,4"}, "a\"b,", "\"a\"b,\""},      // nothing is escaped
        // Rows may overlap, repeat and come in any order.
        {{"3,2", "1,4", "1,4"}, "abcdef", R"("cd","abcd","abcd")"},
        {{"2,100,n"}, "x12345", "12345"},
        {{"5,2,N", "1,3"}, "ab", R"(,"ab")"},  // an empty first field still takes its place
        // Starts and lengths past any line select nothing past the line's end.
        {{"2147483648,5", "2,4294967296,N", "1e300,1e300"}, "abc", R"("",bc,"")"},
        // Records that may be very long are built field by field.
        {{"2,99999", "1,1,N"},
         std::string(" ").append(70000, 'x').append(" "),
         std::string("\"").append(70000, 'x').append("\",")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert(FixedToComma(layoutOf(LayoutSyntax::Extraction, c.rows)), c.line),
                  c.record)
            << c.line;
    }
    EXPECT_EQ(convert(FixedToComma(Layout{}), "anything"), "");
}

TEST(FixedRestructure, TakesTrimsAndAlignsEachRow) {
    const struct {
        std::initializer_list<const char*> rows;
        std::string line;
        std::string record;
    } cases[] = {
        {{"6,R|1,3", "4,Z|4,2"}, "AB 12", "    AB0012"},
        {{"5,L|6,5", "5,L|1,5"}, "HELLOWORLD", "WORLDHELLO"},
        // Past the end of a short line: the full width of fill.
        {{"3,L|9,2", "3,R|9,2", "3,Z|9,2"}, "short", "      000"},
        {{"5,R|1,5"}, "ABCDE", "ABCDE"},
        // A value longer than its width is written whole, moving the next field.
        {{"3,L|1,5", "2,R|6,1"}, "ABCDEF", "ABCDE F"},
        {{"4,L|1,4"}, "\tA  ", "\tA  "},  // a tab stays and counts as one character
        {{"5,Z|1,3"}, "-5 ", "000-5"},
        {{"3,Z|2147483648,5", "4,L|2,99999999999"}, "abc", "000bc  "},
        {{"70000,Z|1,3", "1,L|4,1"}, "ab c", std::string(69998, '0') + "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert(FixedRestructure(layoutOf(LayoutSyntax::Restructuring, c.rows)), c.line),
                  c.record)
            << c.line;
    }
    EXPECT_EQ(convert(FixedRestructure(Layout{}), "anything"), "");
}

// The converters read 16 bytes at a time near field edges and line ends; plain character-by-
// character versions of the rules must agree with them on every line and row.
std::string plainValue(const std::string& line, const LayoutRow& row) {
    std::string value = row.start > line.size() ? "" : line.substr(row.start - 1, row.length);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
}

TEST(FixedConverters, AgreeWithPlainRulesOnRandomLines) {
    std::mt19937 random(7);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const char alphabet[] = "    ab\t\"x9";
    for (int round = 0; round < 3000; ++round) {
        std::string line(std::size_t(pick(0, 90)), ' ');
        for (char& c : line) c = alphabet[pick(0, sizeof alphabet - 2)];
        Layout layout;
        for (int i = pick(1, 6); i > 0; --i) {
            LayoutRow row;
            row.start = std::size_t(pick(1, 95));
            row.length = std::size_t(pick(1, 40));
            row.numeric = pick(0, 1) == 1;
            row.width = std::size_t(pick(1, 30));
            row.align = Align("LRZ"[pick(0, 2)]);
            layout.rows.push_back(row);
        }
        std::string comma, fixed;
        for (const LayoutRow& row : layout.rows) {
            const std::string value = plainValue(line, row);
            if (!comma.empty() || &row != &layout.rows.front()) comma += ',';
            comma += row.numeric ? value : '"' + value + '"';
            const std::size_t fill = row.width > value.size() ? row.width - value.size() : 0;
            const std::string pad(fill, row.align == Align::Zero ? '0' : ' ');
            fixed += row.align == Align::Left ? value + pad : pad + value;
        }
        // The line in a string of its own, so that reading past its end would be caught by
        // the address sanitizer or show as wrong bytes.
        const std::string exact(line);
        ASSERT_EQ(convert(FixedToComma(layout), exact), comma) << '\'' << line << '\'';
        ASSERT_EQ(convert(FixedRestructure(layout), exact), fixed) << '\'' << line << '\'';
    }
}

TEST(FixedConverters, PaddedLinesGiveTheBytesOfPlainLines) {
    // padded() takes short fields with whole-block loads and stores: the bytes after a line
    // (here never spaces, quotes or commas) must not reach a record.
    std::mt19937 random(29);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const char alphabet[] = "    ab,\"x9";
    for (int round = 0; round < 4000; ++round) {
        Layout layout;
        std::size_t reach = 0;
        for (int i = pick(1, 7); i > 0; --i) {
            LayoutRow row;
            row.start = std::size_t(pick(1, 48));
            row.length = std::size_t(pick(1, 16));
            row.numeric = pick(0, 1) == 1;
            row.width = std::size_t(pick(0, 20));
            row.align = Align("LRZ"[pick(0, 2)]);
            reach = std::max(reach, row.start - 1 + row.length);
            layout.rows.push_back(row);
        }
        const int kind = pick(0, 9);
        std::string line(kind == 0 ? reach - 1 : reach + std::size_t(pick(0, 20)), ' ');
        if (kind > 1)  // else all spaces: every value empty
            for (char& c : line) c = alphabet[pick(0, sizeof alphabet - 2)];
        if (kind == 9) line[std::size_t(pick(0, int(line.size()) - 1))] = '\xC3';
        const std::string padded = line + std::string(16, '#');
        const std::string_view view(padded.data(), line.size());
        for (const auto unit : {core::ColumnUnit::Bytes, core::ColumnUnit::Characters}) {
            for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
                const FixedToComma comma(layout, dialect, unit);
                core::OutBuffer out;
                comma.padded(view, out);
                ASSERT_EQ(out.view(), convert(comma, line)) << '\'' << line << '\'';
            }
            const FixedRestructure fixed(layout, unit);
            core::OutBuffer out;
            fixed.padded(view, out);
            ASSERT_EQ(out.view(), convert(fixed, line)) << '\'' << line << '\'';
        }
    }
}

// A layout of narrow rows restructures many lines in one pass: the bytes and the steps of a line
// at a time, over every line end, lines too short for the rows and lines longer than a block.
TEST(FixedRestructure, ARunOfManyLinesGivesTheBytesOfALineAtATime) {
    std::mt19937 random(31);
    const Layout layout =
        layoutOf(LayoutSyntax::Restructuring, {"3,Z|1,3", "5,L|4,5", "4,R|9,4", "6,L|13,4"});
    const auto convert = [&layout](const std::string& path, const std::string& to,
                                   std::uint64_t batch) {
        core::LineReader source;
        core::AppendWriter destination;
        source.setBlockSize(1000);  // reads that end between a CR and its LF
        EXPECT_TRUE(source.open(path).ok());
        EXPECT_TRUE(destination.open(to).ok());
        const std::unique_ptr<core::RecordRun> run =
            batch ? FixedRestructure::makeRun(source, destination, FixedRestructure(layout))
                  : std::make_unique<core::LineByLineRun<FixedRestructure>>(
                        source, destination, FixedRestructure(layout));
        std::uint64_t steps = 0;
        if (batch == 0) {
            while (run->step()) ++steps;
        } else {
            for (std::uint64_t done; (done = run->steps(batch)) > 0;) steps += done;
        }
        destination.close();
        return std::to_string(steps) + ":" + testing::readFile(to);
    };
    for (int round = 0; round < 62; ++round) {
        const std::size_t size = round % 10 == 9 ? 70000 : random() % 4000;
        std::string input = testing::mixedLines(
            random, size, round % 2 ? "ab 7 c 12 x  y\n" : "a 1\r\n\r 22 bbbb  c  d e");
        if (round >= 40) {  // a CR LF at every place against the end of the first read
            input = std::string(std::size_t(round - 40), 'z');
            for (int line = 0; line < 300; ++line) input += "\r\nab 7 c 12 x  y z1 22";
        }
        testing::TempDir dir;
        const std::string path = dir.write("in.txt", input);
        const std::uint64_t batch = std::uint64_t(1) + random() % 600;
        EXPECT_EQ(convert(path, dir.file("many.txt"), batch), convert(path, dir.file("one.txt"), 0))
            << "round " << round << ", batch " << batch;
    }
}

}  // namespace
}  // namespace quillex::convert
