#include "convert/delimited/TabToComma.h"

#include <gtest/gtest.h>

namespace quillex::convert {
namespace {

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
    };
    for (const auto& [line, record] : cases) {
        std::string out = "kept:";
        tabLineToComma(line, out);
        EXPECT_EQ(out, "kept:" + record) << line;
    }
}

}  // namespace
}  // namespace quillex::convert
