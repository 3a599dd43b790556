#include "core/CommaSplitter.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace quillex::core {
namespace {

// Continuation lines from a list, as LineReader hands them out.
struct Lines {
    std::deque<std::string> lines;
    std::string current;
    bool next(std::string_view& line) {
        if (lines.empty()) return false;
        current = lines.front();
        lines.pop_front();
        line = current;
        return true;
    }
};

struct Split {
    std::vector<std::string> fields;  // quoted fields are shown as Q...Q
    bool unclosed = false;
    std::size_t linesLeft = 0;
    bool operator==(const Split&) const = default;
};

Split split(std::string first, std::deque<std::string> more = {}) {
    Lines source{std::move(more), {}};
    CommaSplitter splitter;
    splitter.begin(first);
    Split result;
    CommaField field;
    for (;;) {
        const CommaSplitter::Result r = splitter.next(field, source);
        if (r == CommaSplitter::Result::EndOfRecord) break;
        std::string shown(field.value);
        if (field.quoted) shown = std::string("Q").append(field.value).append("Q");
        result.fields.push_back(shown);
        if (r == CommaSplitter::Result::UnclosedAtEnd) {
            result.unclosed = true;
            break;
        }
    }
    result.linesLeft = source.lines.size();
    return result;
}

std::ostream& operator<<(std::ostream& out, const Split& s) {
    for (const auto& f : s.fields) out << "[" << f << "]";
    return out << (s.unclosed ? " unclosed" : "") << " left " << s.linesLeft;
}

TEST(CommaSplitter, SplitsByTheSharedRule) {
    const std::vector<std::pair<std::string, Split>> cases = {
        {"a,b,c", {{"a", "b", "c"}}},
        {"\"Smith, John\",42", {{"QSmith, JohnQ", "42"}}},
        {"a,,b", {{"a", "", "b"}}},
        {",a", {{"", "a"}}},
        {"a,b,", {{"a", "b"}}},
        {"", {{}}},
        {"   ", {{"   "}}},
        {"\"\",x", {{"QQ", "x"}}},
        {"\"a\"\"b\",c", {{"Qa\"\"bQ", "c"}}},
        {" \"a\",b", {{" \"a\"", "b"}}},
        {"ab\"c,d", {{"ab\"c", "d"}}},
        {"\"x,y\",z", {{"Qx,yQ", "z"}}},
        {"\"a\"", {{"QaQ"}}},
        {"\",\"", {{"Q,Q"}}},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(split(line), expected) << line;
}

TEST(CommaSplitter, JoinsContinuationLinesWithCrLf) {
    EXPECT_EQ(split("\"line one", {"line two\",next", "unread"}),
              (Split{{"Qline one\r\nline twoQ", "next"}, false, 1}));
    EXPECT_EQ(split("\"", {"a", "b\""}), (Split{{"Q\r\na\r\nbQ"}, false, 0}));
    EXPECT_EQ(split("a,\"b\" ", {"c\""}), (Split{{"a", "Qb\" \r\ncQ"}, false, 0}));
    EXPECT_EQ(split("\"x\"y,z", {"w\",v"}), (Split{{"Qx\"y,z\r\nwQ", "v"}, false, 0}));
}

TEST(CommaSplitter, ReportsAQuotedFieldOpenAtTheEndOfTheSource) {
    EXPECT_EQ(split("1,\"open", {"more"}), (Split{{"1", "Qopen\r\nmoreQ"}, true, 0}));
    EXPECT_EQ(split("\""), (Split{{"QQ"}, true, 0}));
}

}  // namespace
}  // namespace quillex::core
