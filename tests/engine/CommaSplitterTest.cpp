// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "core/CommaSplitter.h"
#include "support/LineList.h"

namespace quillex::core {
namespace {

using Lines = testing::LineList;

// Both the splitter and the reference produce this shape. The defaulted comparison includes
// linesLeft, so taking one continuation line too many or too few fails a test even when the fields
// agree.
struct Split {
    std::vector<std::string> fields;  // quoted fields are shown as Q...Q
    bool unclosed = false;
    std::size_t linesLeft = 0;
    bool operator==(const Split&) const = default;
};

// Every field of the record begun in splitter, taken by next() one at a time or by
// forEachField in one call; linesLeft is left for the caller, who knows the source.
template <class Source>
Split takeAll(CommaSplitter& splitter, Source& source, bool oneCall) {
    Split result;
    // The value is copied into a string at once, because a source such as InPlace overwrites its
    // line when a continuation is requested. The Q marks keep an empty quoted field, QQ, distinct
    // from an empty unquoted one.
    const auto keep = [&](const CommaField& field) {
        result.fields.push_back(field.quoted ? std::string("Q").append(field.value).append("Q")
                                             : std::string(field.value));
    };
    CommaSplitter::Result r = CommaSplitter::Result::EndOfRecord;
    if (oneCall) {
        r = splitter.forEachField(source, keep);
    } else {
        CommaField field;
        // UnclosedAtEnd also delivers a field, so the field is kept before the loop is left. For
        // "1,"open" with no more lines, 1 comes with Field and open with UnclosedAtEnd.
        while ((r = splitter.next(field, source)) != CommaSplitter::Result::EndOfRecord) {
            keep(field);
            if (r == CommaSplitter::Result::UnclosedAtEnd) break;
        }
    }
    result.unclosed = r == CommaSplitter::Result::UnclosedAtEnd;
    return result;
}

Split split(std::string first, std::deque<std::string> more = {}, bool oneCall = false) {
    Lines source{std::move(more), {}};
    CommaSplitter splitter;
    splitter.begin(first);
    Split result = takeAll(splitter, source, oneCall);
    // Counted only after the fields are taken, since continuation lines leave the source while a
    // quoted field is being read.
    result.linesLeft = source.lines.size();
    return result;
}

std::ostream& operator<<(std::ostream& out, const Split& s) {
    for (const auto& f : s.fields) out << "[" << f << "]";
    return out << (s.unclosed ? " unclosed" : "") << " left " << s.linesLeft;
}

TEST(CommaSplitter, SplitsByTheSharedRule) {
    // A comma at the start gives an empty field but one at the end does not: ",a" has two fields,
    // "a,b," also two, and an empty line none. A quote opens a field only as its first character,
    // and doubled quotes stay doubled in the value.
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
    // The quote before ",next" closes the field on the second line, so the third stays in the
    // source and linesLeft is 1.
    EXPECT_EQ(split("\"line one", {"line two\",next", "unread"}),
              (Split{{"Qline one\r\nline twoQ", "next"}, false, 1}));
    EXPECT_EQ(split("\"", {"a", "b\""}), (Split{{"Q\r\na\r\nbQ"}, false, 0}));
    // A quote followed by a space neither precedes a comma nor ends the line, so it is text and
    // the field runs on into the next line.
    EXPECT_EQ(split("a,\"b\" ", {"c\""}), (Split{{"a", "Qb\" \r\ncQ"}, false, 0}));
    EXPECT_EQ(split("\"x\"y,z", {"w\",v"}), (Split{{"Qx\"y,z\r\nwQ", "v"}, false, 0}));
}

TEST(CommaSplitter, ReportsAQuotedFieldOpenAtTheEndOfTheSource) {
    // The text gathered up to the end of the source is still given as a field, with its line
    // joins, and the lines it took are gone.
    EXPECT_EQ(split("1,\"open", {"more"}), (Split{{"1", "Qopen\r\nmoreQ"}, true, 0}));
    EXPECT_EQ(split("\""), (Split{{"QQ"}, true, 0}));
}

// The rule taken word for word, on whole strings: the reference for the block-wise scan.
Split referenceSplit(std::string rest, std::deque<std::string> more) {
    Split result;
    // Stopping on an empty rest is what drops the field after a trailing comma: once b is taken
    // from "a,b,", nothing is left to read.
    while (!rest.empty()) {
        if (rest.front() != '"') {
            const std::size_t comma = rest.find(',');
            result.fields.push_back(rest.substr(0, comma));
            // Without a comma the rest must be cleared explicitly: npos + 1 wraps to 0, so substr
            // would return the same text and the loop would never end.
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
            continue;
        }
        std::string open = rest.substr(1);
        for (;;) {
            // The first quote directly before a comma closes the field, and this is tested ahead
            // of a quote at the line's end. With a",b" left after the opening quote, the field is
            // a and the rest is b".
            const std::size_t pair = open.find("\",");
            if (pair != std::string::npos) {
                result.fields.push_back(std::string("Q").append(open.substr(0, pair)).append("Q"));
                rest = open.substr(pair + 2);
                break;
            }
            // The empty test guards back(), as a line holding a single quote leaves nothing after
            // the opening one.
            if (!open.empty() && open.back() == '"') {
                result.fields.push_back(
                    std::string("Q").append(open.substr(0, open.size() - 1)).append("Q"));
                rest.clear();
                break;
            }
            if (more.empty()) {
                result.fields.push_back(std::string("Q").append(open).append("Q"));
                result.unclosed = true;
                rest.clear();
                break;
            }
            // The CR LF between the lines keeps a quote from pairing with a comma that starts the
            // next line.
            open.append("\r\n").append(more.front());
            more.pop_front();
        }
        if (result.unclosed) break;
    }
    result.linesLeft = more.size();
    return result;
}

// Calls check(first line, continuation lines) for random records, until an assertion fails:
// few letters, many commas and quotes, lines short and past the 64-byte scan window.
template <class Check>
void forRandomRecords(unsigned seed, Check check) {
    // A fixed seed yields the same records in each run, so a failure can be repeated.
    std::mt19937 random(seed);
    const char alphabet[] = {'a', 'b', ',', ',', '"', '"', ' ', '\r'};
    const auto line = [&] {
        const std::size_t size = random() % 4 == 0 ? random() % 200 : random() % 20;
        std::string text;
        for (std::size_t i = 0; i < size; ++i) text.push_back(alphabet[random() % 8]);
        return text;
    };
    // An ASSERT inside check returns only from check itself, so the loop has to look for the
    // failure to stop.
    for (int i = 0; i < 20000 && !::testing::Test::HasFatalFailure(); ++i) {
        const std::string first = line();
        std::deque<std::string> more;
        // With at most two continuation lines, open quotes often outlast the source, which
        // exercises the unclosed result too.
        for (std::size_t n = random() % 3; n > 0; --n) more.push_back(line());
        check(first, more);
    }
}

TEST(CommaSplitter, AgreesWithTheRuleOnRandomRecords) {
    forRandomRecords(7, [](const std::string& first, const std::deque<std::string>& more) {
        const Split expected = referenceSplit(first, more);
        ASSERT_EQ(split(first, more), expected) << first;
        ASSERT_EQ(split(first, more, true), expected) << first;
    });
}

TEST(CommaSplitter, TakesFieldsWhileTheCallerWantsThem) {
    struct Case {
        std::string first;
        std::deque<std::string> more;
        std::size_t wanted;  // fields accepted before the callback says no
        std::vector<std::string> given;
        CommaSplitter::Result result;
        bool done;
    };
    using R = CommaSplitter::Result;
    // The field that makes the callback refuse has already been given, so wanted 1 yields a and b.
    // A refusal on the unclosed last field still reports UnclosedAtEnd, and an empty record never
    // calls back.
    const std::vector<Case> cases = {
        {"a,b,c", {}, 9, {"a", "b", "c"}, R::EndOfRecord, true},
        {"a,b,c", {}, 1, {"a", "b"}, R::Field, false},
        {"a,b,c", {}, 0, {"a"}, R::Field, false},
        {"a,\"open", {"more"}, 9, {"a", "open\r\nmore"}, R::UnclosedAtEnd, true},
        {"a,\"open", {}, 1, {"a", "open"}, R::UnclosedAtEnd, true},
        {"", {}, 0, {}, R::EndOfRecord, true},
    };
    for (const Case& c : cases) {
        Lines source{c.more, {}};
        CommaSplitter splitter;
        splitter.begin(c.first);
        std::vector<std::string> given;
        const R result = splitter.forEachFieldWhile(source, [&](const CommaField& field) {
            given.emplace_back(field.value);
            // The size is taken after the field is added, so false is first returned at field
            // number wanted + 1.
            return given.size() <= c.wanted;
        });
        EXPECT_EQ(given, c.given) << c.first << " " << c.wanted;
        EXPECT_EQ(result, c.result) << c.first << " " << c.wanted;
        EXPECT_EQ(splitter.done(), c.done) << c.first << " " << c.wanted;
    }
}

// A first line split where it lies, followed by kReadablePast bytes of commas and quotes that
// are not its own; asking for a continuation line overwrites it, as a reader refilling its
// block may.
struct InPlace {
    std::vector<char> block;
    Lines more;
    bool next(std::string_view& line) {
        // The block is overwritten even when no line follows, so a value still pointing into it
        // would turn into quotes.
        std::fill(block.begin(), block.end(), '"');
        return more.next(line);
    }
    std::string_view lineEnd() const { return more.lineEnd(); }
};

Split splitInPlace(const std::string& first, std::deque<std::string> more, bool oneCall) {
    InPlace source{std::vector<char>(first.size() + CommaSplitter::kReadablePast), {more, {}}};
    // Past the line, commas and quotes alternate, so a scan that took a byte beyond the end as its
    // own would find a false separator or closing quote.
    for (std::size_t i = 0; i < source.block.size(); ++i)
        source.block[i] = i < first.size() ? first[i] : (i % 2 ? ',' : '"');
    CommaSplitter splitter;
    splitter.beginInPlace(std::string_view(source.block.data(), first.size()));
    Split result = takeAll(splitter, source, oneCall);
    result.linesLeft = source.more.lines.size();
    return result;
}

TEST(CommaSplitter, SplitsInPlaceByTheSameRule) {
    forRandomRecords(11, [](const std::string& first, const std::deque<std::string>& more) {
        const Split expected = referenceSplit(first, more);
        ASSERT_EQ(splitInPlace(first, more, false), expected) << first;
        ASSERT_EQ(splitInPlace(first, more, true), expected) << first;
    });
    // A fatal failure in the lambda does not leave this test body, so it is checked here.
    if (HasFatalFailure()) return;
    // A record that reuses the splitter after a joined one starts afresh.
    InPlace source{std::vector<char>(4 + CommaSplitter::kReadablePast, ','), {{{"b\""}}, {}}};
    // The quote opens a field whose comma is text. Reaching the end of these 4 bytes makes the
    // splitter request b", which overwrites the block before the joined value is compared.
    std::memcpy(source.block.data(), "\"a,x", 4);
    CommaSplitter splitter;
    CommaField field;
    splitter.beginInPlace(std::string_view(source.block.data(), 4));
    ASSERT_EQ(splitter.next(field, source), CommaSplitter::Result::Field);
    EXPECT_EQ(field.value, "a,x\r\nb");
    // The bytes after d are still the quotes written by the refill, so getting d alone shows that
    // the new length of 3 is respected.
    std::memcpy(source.block.data(), "c,d", 3);
    splitter.beginInPlace(std::string_view(source.block.data(), 3));
    ASSERT_EQ(splitter.next(field, source), CommaSplitter::Result::Field);
    EXPECT_EQ(field.value, "c");
    ASSERT_EQ(splitter.next(field, source), CommaSplitter::Result::Field);
    EXPECT_EQ(field.value, "d");
    EXPECT_EQ(splitter.next(field, source), CommaSplitter::Result::EndOfRecord);
}

}  // namespace
}  // namespace quillex::core
