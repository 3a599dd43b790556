// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "convert/delimited/TabToComma.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "support/MixedLines.h"
#include "support/TempDir.h"

namespace quillex::convert {
namespace {

// Sixteen tabs: the last one ends the line, the fifteen before it separate sixteen empty fields.
std::string sixteenEmptyFields() {
    std::string record = "\"";
    for (int i = 0; i < 15; ++i) record += "\",\"";
    return record + "\"";
}

TEST(TabToComma, QuotesEveryFieldAndDropsTheFieldAfterATrailingTab) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\tb\tc", R"("a","b","c")"},
        {"a\t\tc", R"("a","","c")"},
        {"\ta", R"("","a")"},
        {"a\t", R"("a")"},
        {"a\t\t", R"("a","")"},
        {"\t", R"("")"},
        {"", ""},
        {"say \"hi\"\t x", R"("say "hi""," x")"},
        {"a\tb,c", R"("a","b,c")"},
        {"   ", R"("   ")"},
        {"no tab", R"("no tab")"},
        // Longer than one 16-byte block, tabs at and across block edges.
        {"0123456789abcde\tfghijklmnopqrstuv\t\t", R"("0123456789abcde","fghijklmnopqrstuv","")"},
        {std::string(16, '\t'), sixteenEmptyFields()},
        {std::string("\xff\0\t\x80", 4), std::string("\"\xff\0\",\"\x80\"", 8)},
    };
    for (const auto& [line, record] : cases) {
        core::OutBuffer out;
        out.append("kept:");
        const std::string padded = line + std::string(16, '\t');  // padding tabs are not data
        tabLineToComma(std::string_view(padded).substr(0, line.size()), out);
        EXPECT_EQ(out.view(), "kept:" + record) << line;
    }
}

// A line whose record outgrows the writer's buffer goes out in pieces: the bytes are those of
// the record built whole, pieces cut anywhere (inside a field, on a tab), in either dialect (the
// standard one doubling the quotes of a line that holds one).
TEST(TabToComma, ARunWritesALongRecordInPiecesWithTheSameBytes) {
    std::string line;
    for (int i = 0; line.size() < 700000; ++i)
        line += i % 3 ? std::string(i % 17, i % 5 ? 'x' : '"') + "\t" : "\t";
    const std::string input = "a\tb\r\n" + line + "\r\n" + std::string(300000, '\t') + "\r\nz";
    for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
        testing::TempDir dir;
        core::LineReader source;
        core::AppendWriter destination;
        ASSERT_TRUE(source.open(dir.write("in.txt", input)).ok());
        ASSERT_TRUE(destination.open(dir.file("out.txt")).ok());
        const auto run = makeTabToCommaRun(source, destination, dialect);
        while (run->step()) {
        }
        destination.close();
        std::string expected;
        for (const std::string& each :
             {std::string("a\tb"), line, std::string(300000, '\t'), std::string("z")}) {
            core::OutBuffer out;
            const std::string padded = each + std::string(16, '\0');
            const std::string_view view = std::string_view(padded).substr(0, each.size());
            if (dialect == core::CommaDialect::Standard)
                tabLineToStandardComma(view, out);
            else
                tabLineToComma(view, out);
            expected.append(out.view()).append("\r\n");
        }
        EXPECT_EQ(testing::readFile(dir.file("out.txt")), expected);
    }
}

// Many lines at a time give the bytes of one line at a time, in batches of any size (a batch
// ends after its count, as Stop needs), whatever mix of line ends, tabs at block edges, quotes
// (the standard dialect's own way) and lines longer than a pass.
TEST(TabToComma, ARunOfManyLinesGivesTheBytesOfEachLineConverted) {
    std::mt19937 random(29);
    for (int round = 0; round < 60; ++round) {
        const std::size_t size = round % 10 == 9 ? 70000 : random() % 3000;
        const std::string input = testing::mixedLines(
            random, size, round % 3 ? std::string_view("\t\t\r\n\"ab ,") : "\t\t\r\n\"");
        for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
            std::string expected;
            for (const std::string& line : testing::linesOf(input)) {
                core::OutBuffer out;
                const std::string padded = line + std::string(16, '\0');
                const std::string_view view = std::string_view(padded).substr(0, line.size());
                if (dialect == core::CommaDialect::Standard)
                    tabLineToStandardComma(view, out);
                else
                    tabLineToComma(view, out);
                expected.append(out.view()).append("\r\n");
            }
            testing::TempDir dir;
            core::LineReader source;
            core::AppendWriter destination;
            ASSERT_TRUE(source.open(dir.write("in.txt", input)).ok());
            ASSERT_TRUE(destination.open(dir.file("out.txt")).ok());
            const auto run = makeTabToCommaRun(source, destination, dialect);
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

}  // namespace
}  // namespace quillex::convert
