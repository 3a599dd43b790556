// SPDX-License-Identifier: GPL-3.0-or-later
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

// The fields of the record as "value(N)" / "value(Q)", read in an order that crosses blocks
// back and forth (by value(k) and unquoted(k)), and again in order by fieldsFrom.
std::vector<std::string> fieldsOf(const CommaRecord& record) {
    std::vector<std::string> fields(record.size() + 1);
    const auto show = [&record](std::size_t k) {
        return std::string(record.value(k)) + (record.unquoted(k) ? "(N)" : "(Q)");
    };
    for (std::size_t k = record.size() + 1; k-- > 0;) fields[k] = show(k);  // one past the end
    for (std::size_t k = 0; k < record.size(); k += 2) fields[k] = show(k);
    for (std::size_t k = 0; k < record.size();) {
        std::size_t end = record.size();
        for (const CommaRecord::Field* f = record.fieldsFrom(k, end); k < end; ++k, ++f)
            if (std::string(f->data, f->size) + (f->unquoted ? "(N)" : "(Q)") != fields[k])
                fields[k] += " differs by fieldsFrom";
    }
    return fields;
}

// The same records read into a narrow table, one compact from the start, and one that turns
// compact while a record is read give the same values and marks: short and long values (a
// code holds a size below 255), quoted and empty ones, standard values rebuilt away from the
// line, values over line ends (kept elsewhere), the edges of the 64-field blocks, and a record
// shorter than the one before.
TEST(ReadCommaRecord, ACompactTableReadsAsTheNarrowOne) {
    const std::string Q = "\"";
    std::string wide;  // 200 fields of every kind, the long ones about the block edges
    for (int k = 0; k < 200; ++k) {
        if (k == 63 || k == 64 || k == 128 || k == 190)
            wide += std::string(254 + k % 3, 'L');
        else if (k % 7 == 3)
            wide += Q + "q" + std::to_string(k) + Q;
        else if (k % 11 == 5)
            wide += "";
        else if (k == 65 || k == 150)
            wide += std::string(300, ' ');  // far from the next
        else
            wide += std::to_string(k * 37);
        wide += ',';
    }
    const struct {
        std::string first;
        std::deque<std::string> more;
        core::CommaDialect dialect;
    } records[] = {
        {wide + "last", {}, core::CommaDialect::Classic},
        {wide + Q + "open",
         {"x" + Q + Q + "y", std::string(300, 'z') + Q + "," + wide},
         core::CommaDialect::Classic},
        {wide + Q + "a" + Q + Q + "b" + Q + "," + wide + Q + "c" + Q + "d,e",
         {},
         core::CommaDialect::Standard},
        {wide + Q + "open", {"x" + Q + Q + "y" + Q + "," + wide}, core::CommaDialect::Standard},
        {"a,,\"b\"", {}, core::CommaDialect::Classic},
        {"", {}, core::CommaDialect::Classic},
    };
    for (const auto& [first, more, dialect] : records) {
        std::vector<std::vector<std::string>> got;
        for (const std::size_t compactFrom :
             {CommaRecord::kNoLimit, std::size_t{0}, std::size_t{70}}) {
            // Each table reads a wide record first, then this one: it is a table that was used.
            CommaRecord record(CommaRecord::kNoLimit, dialect);
            record.compactFrom(compactFrom);
            Lines before{{}, {}};
            ASSERT_TRUE(ReadCommaRecord(wide, before, record).ok());
            Lines source{more, {}};
            ASSERT_TRUE(ReadCommaRecord(first, source, record).ok()) << first;
            got.push_back(fieldsOf(record));
        }
        EXPECT_EQ(got[1], got[0]) << first.substr(0, 40);
        EXPECT_EQ(got[2], got[0]) << first.substr(0, 40);
    }
}

// A record of many lines, a quoted line break every few fields (mid-block, at block edges, after
// a long value): every table holds every field, those kept before each further line and those
// taken after it, and turning compact after some lines changes nothing.
TEST(ReadCommaRecord, ARecordOfManyLinesKeepsEveryField) {
    const std::string Q = "\"";
    for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
        std::string first;
        std::deque<std::string> more;
        std::string* line = &first;
        std::vector<std::string> expected;
        for (int k = 0; k < 400; ++k) {
            if (k > 0) *line += ',';
            if (k % 5 == 2 || k == 63 || k == 128) {
                *line += Q + "open" + std::to_string(k);
                more.push_back("close" + Q);
                line = &more.back();
                expected.push_back("open" + std::to_string(k) + "\r\nclose(Q)");
            } else if (k % 9 == 4) {
                *line += std::string(300, 'L');
                expected.push_back(std::string(300, 'L') + "(N)");
            } else {
                *line += std::to_string(k);
                expected.push_back(std::to_string(k) + "(N)");
            }
        }
        expected.push_back("(Q)");  // one past the end
        for (const std::size_t compactFrom :
             {CommaRecord::kNoLimit, std::size_t{0}, std::size_t{70}, std::size_t{200}}) {
            CommaRecord record(CommaRecord::kNoLimit, dialect);
            record.compactFrom(compactFrom);
            Lines source{more, {}};
            ASSERT_TRUE(ReadCommaRecord(first, source, record).ok());
            EXPECT_EQ(fieldsOf(record), expected) << compactFrom;
            EXPECT_TRUE(source.lines.empty());
        }
    }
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

// Each kept line and its end, as "line|end".
std::vector<std::string> linesOf(const KeptLines& kept) {
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < kept.size(); ++k)
        lines.push_back(std::string(kept.line(k)) + "|" + std::string(kept.lineEnd(k)));
    return lines;
}

TEST(SampleFirstRecord, ValuesAndTheLinesTaken) {
    testing::TempDir dir;
    core::LineReader source;
    ASSERT_TRUE(source.open(dir.write("s.csv", "a,\"b\r\nc\",d\r\nnext\r\n")).ok());
    SampledRecord sample;
    ASSERT_TRUE(sampleFirstRecord(source, sample).ok());
    EXPECT_EQ(sample.values, (std::vector<std::string>{"a", "b\r\nc", "d"}));
    EXPECT_EQ(linesOf(sample.lines), (std::vector<std::string>{"a,\"b|\r\n", "c\",d|\r\n"}));
    // Every kind of line end, empty lines among them, and a last line without one.
    ASSERT_TRUE(source.open(dir.write("m.csv", "\"a\r\rb\n\r\n\nc\"")).ok());
    SampledShape shape;
    ASSERT_TRUE(sampleFirstRecordShape(source, shape).ok());
    EXPECT_EQ(shape.fieldCount, 1u);
    EXPECT_EQ(linesOf(shape.lines),
              (std::vector<std::string>{"\"a|\r", "|\r", "b|\n", "|\r\n", "|\n", "c\"|"}));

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
