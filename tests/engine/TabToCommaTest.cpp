#include <gtest/gtest.h>

#include "convert/delimited/TabToComma.h"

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

}  // namespace
}  // namespace quillex::convert
