// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "convert/delimited/DelimiterToComma.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "support/MixedLines.h"
#include "support/TempDir.h"

namespace quillex::convert {
namespace {

// n empty fields, as a line of n - 1 delimiters gives.
std::string emptyFields(int n) {
    std::string record = "\"";
    for (int i = 1; i < n; ++i) record.append("\",\"");
    return record.append("\"");
}

struct Case {
    std::string delimiterText;
    std::string line;
    std::string record;
};

TEST(DelimiterToComma, ReplacesEveryOccurrenceAndQuotesTheWholeLine) {
    const Case cases[] = {
        {"Tab", "a\tb\tc", R"("a","b","c")"},
        {"Tab", "a\t", R"("a","")"},  // a trailing empty field is kept
        {"Tab", "", R"("")"},
        {"|", "a||b", R"("a","","b")"},
        {";", "x;y z", R"("x","y z")"},
        {"::", "1::2:3", R"("1","2:3")"},
        {"|", "no delimiter", R"("no delimiter")"},
        {"|", "|a|", R"("","a","")"},
        {"\\", "c:\\dir\\f", R"("c:","dir","f")"},
        // Case matters: only the exact word is the tab character.
        {"tab", "xtaby\tz", "\"x\",\"y\tz\""},
        {"TAB", "a\tb", "\"a\tb\""},
        {"\t", "a\tb", R"("a","b")"},  // a typed tab character works too
        {" ", "a b  c", R"("a","b","","c")"},
        {" ; ", "a ; b;c", R"("a","b;c")"},
        // Occurrences do not overlap; the scan goes on after each one.
        {"aa", "aaa", R"("","a")"},
        {"aa", "aaaa", R"("","","")"},
        {"abc", "ab", R"("ab")"},  // longer than the line: never matches
        // Quotes and commas in the line, or in the delimiter, are plain text.
        {"|", "say \"hi\"|1,2", R"("say "hi"","1,2")"},
        {"\"", "a\"b", R"("a","b")"},
        {"\",", "a\",b", R"("a","b")"},
        {",", "a,,b", R"("a","","b")"},
        // Longer than a 16-byte block, with delimiters at and across block edges.
        {"|", "0123456789abcde|fghijklmnopqrstu|", R"("0123456789abcde","fghijklmnopqrstu","")"},
        {"|", std::string(16, '|'), emptyFields(17)},
        {"|", "0123456789abcdef0123456789abcdef", R"("0123456789abcdef0123456789abcdef")"},
        {"Tab", std::string("\xff\0\t\x80", 4), std::string("\"\xff\0\",\"\x80\"", 8)},
        {std::string(1, '\0'), std::string("a\0b", 3), R"("a","b")"},
    };
    for (const Case& c : cases) {
        core::OutBuffer out;
        out.append("kept:");
        DelimiterToComma(delimiterFromText(c.delimiterText))(c.line, out);
        EXPECT_EQ(out.view(), std::string("kept:").append(c.record))
            << c.delimiterText << " / " << c.line;
    }
}

// The converter works 16 bytes at a time: against the rule written plainly, on lines of every
// length up to a few blocks with delimiters anywhere, overlapping candidates included.
TEST(DelimiterToComma, AgreesWithThePlainRuleAtEveryLength) {
    std::uint32_t state = 7;
    const auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 24; };
    for (const std::string delimiter : {";", ";;", "a;", ";a;"}) {
        const DelimiterToComma convert(delimiter);
        for (int length = 0; length <= 70; ++length) {
            for (int round = 0; round < 20; ++round) {
                std::string line;
                for (int i = 0; i < length; ++i) line += "ab;\\"[next() % 4];
                // The rule plainly: take the delimiter wherever it stands, left to right.
                std::string expected = "\"";
                for (std::size_t i = 0; i < line.size();) {
                    if (line.compare(i, delimiter.size(), delimiter) == 0) {
                        expected += "\",\"";
                        i += delimiter.size();
                    } else {
                        expected += line[i++];
                    }
                }
                expected += "\"";
                core::OutBuffer out;
                convert(line, out);
                ASSERT_EQ(out.view(), expected) << delimiter << " / " << line;
            }
        }
    }
}

// A line whose record outgrows the writer's buffer goes out in pieces, cut where no delimiter
// can straddle: the bytes are those of the record built whole, overlapping candidates and
// standard quoting included.
TEST(DelimiterToComma, ALongLineGoesOutInPiecesWithTheSameBytes) {
    std::uint32_t state = 11;
    const auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 24; };
    std::string line;
    while (line.size() < 300000) line += "ab;\""[next() % 4];
    testing::TempDir dir;
    for (const std::string delimiter : {";", ";;", "a;", ";a;"}) {
        for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
            const DelimiterToComma convert(delimiter, dialect);
            core::AppendWriter destination;
            ASSERT_TRUE(destination.open(dir.file("out.txt")).ok());
            convert(line, destination);
            destination.endRecord();
            destination.close();
            core::OutBuffer whole;
            convert(line, whole);
            EXPECT_EQ(testing::readFile(dir.file("out.txt")), std::string(whole.view()) + "\r\n")
                << delimiter;
            std::filesystem::remove(dir.file("out.txt"));
        }
    }
}

// The run takes the lines read many at a time, for a delimiter of one byte or several (whose
// occurrences may overlap in ":::"): the bytes are those of one line at a time, in batches of any
// size, with every kind of line end, and the count of records ended keeps pace with the steps (Stop
// comes between records).
TEST(DelimiterToComma, ARunOfManyLinesGivesTheBytesOfEachLineConverted) {
    std::mt19937 random(29);
    const std::string delimiters[] = {"|", "|", "::", "\"", ":|:", ":a"};
    for (int round = 0; round < 60; ++round) {
        const std::string delimiter = delimiters[round % 6];
        const std::size_t size = round % 10 == 9 ? 70000 : random() % 3000;
        const std::string input = testing::mixedLines(random, size, "||::\r\n\"a ");
        for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
            const DelimiterToComma convert(delimiter, dialect);
            std::string expected;
            for (const std::string& line : testing::linesOf(input)) {
                core::OutBuffer out;
                convert(line, out);
                expected.append(out.view()).append("\r\n");
            }
            testing::TempDir dir;
            core::LineReader source;
            core::AppendWriter destination;
            ASSERT_TRUE(source.open(dir.write("in.txt", input)).ok());
            ASSERT_TRUE(destination.open(dir.file("out.txt")).ok());
            const auto run = makeDelimiterToCommaRun(source, destination, delimiter, dialect);
            const std::uint64_t batch = std::uint64_t(1) + random() % 600;
            std::uint64_t steps = 0;
            for (std::uint64_t done; (done = run->steps(batch)) == batch;) {
                steps += done;
                EXPECT_EQ(destination.recordsEnded(), steps);
            }
            destination.close();
            EXPECT_EQ(testing::readFile(dir.file("out.txt")), expected)
                << "round " << round << ", batch " << batch;
        }
    }
}

TEST(DelimiterToComma, EmptyDelimiterMatchesNothing) {
    core::OutBuffer out;
    const DelimiterToComma noDelimiter{std::string()};
    noDelimiter("a b", out);
    EXPECT_EQ(out.view(), R"("a b")");
}

TEST(DelimiterToComma, OnlyTheExactWordTabIsTheTabCharacter) {
    EXPECT_EQ(delimiterFromText("Tab"), "\t");
    EXPECT_EQ(delimiterFromText("Tab "), "Tab ");
    EXPECT_EQ(delimiterFromText("tab"), "tab");
    EXPECT_EQ(delimiterFromText("|"), "|");
}

}  // namespace
}  // namespace quillex::convert
