// SPDX-License-Identifier: GPL-3.0-or-later
// The writers in the standard dialect: a quote inside quotes is doubled, and a value a method
// writes bare is quoted when it holds a comma, a quote, CR or LF. Lines without a quote give the
// classic bytes.
#include <gtest/gtest.h>

#include <string>

#include "convert/delimited/DelimiterToComma.h"
#include "convert/delimited/TabToComma.h"
#include "convert/fixed/FixedToComma.h"
#include "reformat/FieldFormat.h"

namespace quillex::convert {
namespace {

using core::CommaDialect;

// The line is followed by padding of tabs and quotes, which are not data.
template <class Convert>
std::string written(Convert convert, const std::string& line) {
    core::OutBuffer out;
    out.append("kept:");
    const std::string padded = line + std::string(32, '"') + std::string(32, '\t');
    convert(std::string_view(padded).substr(0, line.size()), out);
    return std::string(out.view().substr(5));
}

TEST(StandardWriters, TabToCommaDoublesQuotes) {
    const std::pair<std::string, std::string> cases[] = {
        {"say \"hi\"\t x", R"("say ""hi"""," x")"},
        {"\"\t\"\"\t", R"("""","""""")"},
        {"a\"\t", R"("a""")"},  // the field after a trailing tab is still not written
        {"a\tb", R"("a","b")"},
        {"", ""},
        {std::string(20, 'x') + "\"", "\"" + std::string(20, 'x') + "\"\"\""},
    };
    for (const auto& [line, record] : cases) {
        EXPECT_EQ(written(tabLineToStandardComma, line), record) << line;
        if (line.find('"') == std::string::npos) {
            EXPECT_EQ(written(tabLineToComma, line), record) << line;
        }
    }
}

TEST(StandardWriters, DelimiterToCommaDoublesTheQuotesOfTheLine) {
    const struct {
        std::string delimiter, line, record;
    } cases[] = {
        {"|", "say \"hi\"|1,2", R"("say ""hi""","1,2")"},
        {"|", "\"|", R"("""","")"},
        {"|", "", R"("")"},
        // A quote that is part of a delimiter is the delimiter's.
        {"\"", "a\"b", R"("a","b")"},
        {"|\"", "a|\"b\"c", R"("a","b""c")"},
        {"::", "1::\"2:3", R"("1","""2:3")"},
    };
    for (const auto& c : cases) {
        const DelimiterToComma convert(c.delimiter, CommaDialect::Standard);
        EXPECT_EQ(written(convert, c.line), c.record) << c.delimiter << " / " << c.line;
    }
}

TEST(StandardWriters, FixedToCommaQuotesWhatANumericFieldCannotHoldBare) {
    Layout layout;
    layout.rows = {{1, 4, true}, {5, 4, false}};
    const FixedToComma standard(layout, CommaDialect::Standard);
    const FixedToComma classic(layout);
    const std::pair<std::string, std::string> cases[] = {
        {"12  ab  ", R"(12,"ab")"},
        {"1,2 a\"b", R"("1,2","a""b")"},
        {"\"1\"  x\"", R"("""1""","x""")"},
        {"", R"(,"")"},
    };
    for (const auto& [line, record] : cases) EXPECT_EQ(written(standard, line), record) << line;
    EXPECT_EQ(written(classic, "1,2 a\"b"), "1,2,\"a\"b\"");
}

TEST(StandardWriters, TheOutputFormDoublesQuotesAndQuotesCommaSyntax) {
    using reformat::FormatKind;
    const struct {
        std::string value;
        FormatKind kind;
        bool unquoted;
        std::string standard, classic;
    } cases[] = {
        {"say \"hi\"", FormatKind::None, false, R"("say ""hi""",)", R"("say "hi"",)"},
        {"\"", FormatKind::Alpha, true, R"("""",)", R"(""",)"},
        {"1,234.50", FormatKind::Numeric, false, R"("1,234.50",)", R"("1,234.50",)"},
        {"42", FormatKind::None, true, "42,", "42,"},
        {"a\r\nb", FormatKind::None, true, "\"a\r\nb\",", "\"a\r\nb\","},
    };
    for (const auto& c : cases) {
        std::string standard, classic;
        ASSERT_TRUE(reformat::appendOutputField(standard, c.value, c.kind, c.unquoted,
                                                CommaDialect::Standard));
        ASSERT_TRUE(reformat::appendOutputField(classic, c.value, c.kind, c.unquoted));
        EXPECT_EQ(standard, c.standard) << c.value;
        EXPECT_EQ(classic, c.classic) << c.value;
    }
}

}  // namespace
}  // namespace quillex::convert
