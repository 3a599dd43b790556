#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/LineReader.h"
#include "reformat/CommaRecordReader.h"
#include "support/LineList.h"
#include "support/TempDir.h"

namespace quillex::reformat {
namespace {

using Lines = testing::LineList;

// Fields shown as value(N) for an unquoted field and value(Q) for a quoted one.
struct Read {
    std::vector<std::string> fields;
    std::string error = {};
    std::size_t linesLeft = 0;
    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& r) {
    for (const auto& f : r.fields) out << "[" << f << "]";
    return out << " error '" << r.error << "' left " << r.linesLeft;
}

Read read(const std::string& first, std::deque<std::string> more = {},
          std::size_t capacity = CommaRecord::kNoLimit) {
    Lines source{std::move(more), {}};
    CommaRecord record(capacity);
    const core::Error error = ReadCommaRecord(first, source, record);
    Read result;
    for (std::size_t k = 0; k < record.size(); ++k)
        result.fields.push_back(std::string(record.value(k)) +
                                (record.unquoted(k) ? "(N)" : "(Q)"));
    result.error = error.text;
    result.linesLeft = source.lines.size();
    return result;
}

TEST(ReadCommaRecord, FieldsAndTheirUnquotedMarks) {
    const std::string Q = "\"";
    const std::vector<std::pair<std::string, Read>> cases = {
        {"a,b,c", {{"a(N)", "b(N)", "c(N)"}}},
        {Q + "Smith, John" + Q + ",42", {{"Smith, John(Q)", "42(N)"}}},
        {"a,,b", {{"a(N)", "(N)", "b(N)"}}},
        {",a", {{"(N)", "a(N)"}}},
        {"a,b,", {{"a(N)", "b(N)"}}},
        {"a,", {{"a(N)"}}},
        {"", {{}}},
        {"   ", {{"   (N)"}}},
        {Q + Q + ",x", {{"(Q)", "x(N)"}}},
        {Q + "a" + Q + Q + "b" + Q + ",c", {{"a\"\"b(Q)", "c(N)"}}},
        {" " + Q + "a" + Q + ",b", {{" \"a\"(N)", "b(N)"}}},
        {"ab" + Q + "c,d", {{"ab\"c(N)", "d(N)"}}},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(read(line), expected) << line;
}

TEST(ReadCommaRecord, ContinuationLines) {
    const std::string Q = "\"";
    // The closing quote on the next line; both lines are consumed, nothing else.
    EXPECT_EQ(read(Q + "line one", {"line two" + Q + ",next", "later"}),
              (Read{{"line one\r\nline two(Q)", "next(N)"}, "", 1}));
    // A quoted last field followed by a space does not end the record.
    EXPECT_EQ(read("a," + Q + "b" + Q + " ", {"c" + Q}), (Read{{"a(N)", "b\" \r\nc(Q)"}, "", 0}));
    // A quote inside a field that is not followed by a comma keeps the field open.
    EXPECT_EQ(read(Q + "x" + Q + "y,z", {"w" + Q + ",v"}),
              (Read{{"x\"y,z\r\nw(Q)", "v(N)"}, "", 0}));
    // A line that is a single quote joins the next.
    EXPECT_EQ(read(Q, {"a" + Q}), (Read{{"\r\na(Q)"}, "", 0}));
}

TEST(ReadCommaRecord, ErrorsPastTheEndAndBeyondTheTable) {
    EXPECT_EQ(read("1,\"open", {"more"}).error, "Input past end of file");
    EXPECT_EQ(read("\"").error, "Input past end of file");
    // A table of 3 entries takes a record of 3 fields, not one of 4.
    EXPECT_EQ(read("a,b,c", {}, 3), (Read{{"a(N)", "b(N)", "c(N)"}}));
    EXPECT_EQ(read("a,b,c,d", {}, 3).error, "Subscript out of range");
    // A field past the table fails the record before any further line is read for it or a
    // later field; one that took its lines first fails after them, and one cut short by the
    // end of the source is "Input past end of file".
    const std::vector<std::string> kept = {"a(N)", "b(N)", "c(N)"};
    const struct {
        std::string first;
        std::deque<std::string> more;
        Read expected;
    } beyond[] = {
        {"a,b,c,d,\"open", {"x\""}, {kept, "Subscript out of range", 1}},
        {"a,b,c,\"open", {"x\"", "next"}, {kept, "Subscript out of range", 1}},
        {"a,b,c,\"open", {}, {kept, "Input past end of file", 0}},
        {"a,\"open",
         {"x\",c,d", "next"},
         {{"a(N)", "open\r\nx(Q)", "c(N)"}, "Subscript out of range", 1}},
    };
    for (const auto& c : beyond) EXPECT_EQ(read(c.first, c.more, 3), c.expected) << c.first;
    // Entries the record lacks read as empty and quoted.
    Lines none;
    CommaRecord record(5);
    ASSERT_TRUE(ReadCommaRecord("x", none, record).ok());
    EXPECT_EQ(record.value(3), "");
    EXPECT_FALSE(record.unquoted(3));
}

// A record whose continuation line crosses the reader's block end: the reader refills its
// buffer while the first line is still being split.
TEST(ReadCommaRecord, KeepsEarlierFieldsWhenTheReaderRefills) {
    testing::TempDir dir;
    // The first read takes two blocks.
    std::string bytes(2 * core::LineReader::kBlockSize - 40, 'p');
    bytes.append("\r\n");
    const std::string first = "1,keep me,\"starts here and";
    bytes.append(first).append("\r\n");
    const std::string second(100, 's');
    bytes.append(second).append("\",last\r\n");
    bytes.append(
        std::string(2 * core::LineReader::kBlockSize, 'z'));  // the refill fills the buffer
    core::LineReader source;
    ASSERT_TRUE(source.open(dir.write("big.csv", bytes)).ok());
    std::string_view line;
    ASSERT_TRUE(source.next(line));
    ASSERT_TRUE(source.next(line));
    CommaRecord record;
    ASSERT_TRUE(ReadCommaRecord(line, source, record).ok());
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record.value(0), "1");
    EXPECT_EQ(record.value(1), "keep me");
    EXPECT_EQ(record.value(2), "starts here and\r\n" + second);
    EXPECT_EQ(record.value(3), "last");
}

TEST(SampleFirstRecord, ValuesAndTheLinesTaken) {
    testing::TempDir dir;
    core::LineReader source;
    ASSERT_TRUE(source.open(dir.write("s.csv", "a,\"b\r\nc\",d\r\nnext\r\n")).ok());
    SampledRecord sample;
    ASSERT_TRUE(sampleFirstRecord(source, sample).ok());
    EXPECT_EQ(sample.values, (std::vector<std::string>{"a", "b\r\nc", "d"}));
    EXPECT_EQ(sample.lines, (std::vector<std::string>{"a,\"b", "c\",d"}));

    ASSERT_TRUE(source.open(dir.write("e.csv", "")).ok());
    EXPECT_EQ(sampleFirstRecord(source, sample).text, "Input past end of file");
    ASSERT_TRUE(source.open(dir.write("o.csv", "\"never closed\r\n")).ok());
    EXPECT_EQ(sampleFirstRecord(source, sample).text, "Input past end of file");
    ASSERT_TRUE(source.open(dir.write("n.csv", "\r\nx\r\n")).ok());
    ASSERT_TRUE(sampleFirstRecord(source, sample).ok());
    EXPECT_TRUE(sample.values.empty());
}

}  // namespace
}  // namespace quillex::reformat
