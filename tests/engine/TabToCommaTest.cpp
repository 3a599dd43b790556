#include <gtest/gtest.h>

#include "convert/delimited/TabToComma.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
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

}  // namespace
}  // namespace quillex::convert
