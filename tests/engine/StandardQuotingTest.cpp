// SPDX-License-Identifier: GPL-3.0-or-later
// The standard (RFC 4180) dialect of the comma rule: the splitter read through a real
// LineReader, whole lines and lines split where they lie, and the round trip with the writer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/CommaDialect.h"
#include "core/CommaSplitter.h"
#include "core/LineReader.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

struct Records {
    // Each record's fields, a quoted one shown as Q...Q.
    std::vector<std::vector<std::string>> fields;
    bool unclosed = false;  // the last field was cut short by the end of the source
    bool operator==(const Records&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Records& r) {
    for (const auto& record : r.fields) {
        out << "{";
        for (const auto& f : record) out << "[" << f << "]";
        out << "}";
    }
    return out << (r.unclosed ? " unclosed" : "");
}

// Every record of the bytes, as the comma readers take them: a line from the reader begins a
// record, the splitter takes further lines from the same reader.
Records readAll(const std::string& bytes, bool inPlace, bool oneCall = true) {
    testing::TempDir dir;
    LineReader reader;
    EXPECT_TRUE(reader.open(dir.write("in.csv", bytes)).ok());
    CommaSplitter splitter(CommaDialect::Standard);
    Records result;
    std::string_view line;
    while (reader.next(line)) {
        if (inPlace)
            splitter.beginInPlace(line);
        else
            splitter.begin(line);
        std::vector<std::string>& record = result.fields.emplace_back();
        const auto keep = [&](const CommaField& f) {
            record.push_back(f.quoted ? std::string("Q").append(f.value).append("Q")
                                      : std::string(f.value));
        };
        CommaSplitter::Result r;
        if (oneCall) {
            r = splitter.forEachField(reader, keep);
        } else {
            CommaField field;
            while ((r = splitter.next(field, reader)) == CommaSplitter::Result::Field) keep(field);
            if (r == CommaSplitter::Result::UnclosedAtEnd) keep(field);
        }
        EXPECT_TRUE(splitter.done());
        if (r == CommaSplitter::Result::UnclosedAtEnd) result.unclosed = true;
    }
    return result;
}

TEST(StandardQuoting, ReadsDoubledQuotesLineBreaksAndTheRest) {
    const std::vector<std::pair<std::string, Records>> cases = {
        {"1,\"ha \"\"ha\"\" ha\"\r\n", {{{"1", "Qha \"ha\" haQ"}}}},
        {"\"{\"\"type\"\": \"\"Point\"\", \"\"coordinates\"\": [102.0, 0.5]}\"\n",
         {{{"Q{\"type\": \"Point\", \"coordinates\": [102.0, 0.5]}Q"}}}},
        // Both dialects alike: unquoted fields, quotes inside them, empty fields.
        {"a,b\"c,,d\r\n", {{{"a", "b\"c", "", "d"}}}},
        {"\"\",x\r\n\"\"\r\n", {{{"QQ", "x"}, {"QQ"}}}},
        {"\"\"\"\",\"a,b\"\r\n", {{{"Q\"Q", "Qa,bQ"}}}},
        // Text after the closing quote is kept, quotes and all, up to the next comma.
        {"\"ab\"cd,e\r\n\"x\" ,y\r\n\"p\"q\"r\"\r\n",
         {{{"QabcdQ", "e"}, {"Qx Q", "y"}, {"Qpq\"r\"Q"}}}},
        // A comma that ends the line is followed by one more, empty, field.
        {"a,b,\r\n,\r\n\"a\",\r\n", {{{"a", "b", ""}, {"", ""}, {"QaQ", ""}}}},
        // An empty line has no field.
        {"\r\n\n", {{{}, {}}}},
        // Quoted line breaks stay as the file has them.
        {"1,\"two\nlines\",3\n4\n", {{{"1", "Qtwo\nlinesQ", "3"}, {"4"}}}},
        {"1,\"two\r\nlines\",3\r\n", {{{"1", "Qtwo\r\nlinesQ", "3"}}}},
        {"\"a\rb\r\n\nc\"\r\n", {{{"Qa\rb\r\n\ncQ"}}}},
        {"\"x\"\"\r\ny\"\"\"\r\n", {{{"Qx\"\r\ny\"Q"}}}},
        // A byte order mark before the first record is not data; anywhere else it is.
        {"\xEF\xBB\xBF\"a\",b\r\n\xEF\xBB\xBF"
         "c\r\n",
         {{{"QaQ", "b"},
           {"\xEF\xBB\xBF"
            "c"}}}},
        // Past the 64-byte scan window.
        {std::string(70, 'x').append(",\"").append(70, 'y').append("\"\"z\"\r\n"),
         {{{std::string(70, 'x'), std::string("Q").append(70, 'y').append("\"zQ")}}}},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(readAll(bytes, false), expected) << bytes;
        EXPECT_EQ(readAll(bytes, true), expected) << bytes;
        EXPECT_EQ(readAll(bytes, true, false), expected) << bytes;
    }
}

TEST(StandardQuoting, AQuotedFieldOpenAtTheEndClosesThere) {
    EXPECT_EQ(readAll("1,\"open\r\nmore\r\n", true), (Records{{{"1", "Qopen\r\nmoreQ"}}, true}));
    EXPECT_EQ(readAll("\"a\"\"", false), (Records{{{"Qa\"Q"}}, true}));
    EXPECT_EQ(readAll("\"", true), (Records{{{"QQ"}}, true}));
}

TEST(StandardQuoting, TheClassicDialectIsUnchanged) {
    // The same file read classic: doubled quotes stay, a comma at the end adds nothing, and
    // lines are joined with CR LF. The byte order mark is no data in either dialect.
    testing::TempDir dir;
    LineReader reader;
    ASSERT_TRUE(reader.open(dir.write("in.csv", "\xEF\xBB\xBF\"a\"\"b\",c,\n\"x\ny\"\n")).ok());
    CommaSplitter splitter;
    std::vector<std::string> fields;
    std::string_view line;
    while (reader.next(line)) {
        splitter.beginInPlace(line);
        (void)splitter.forEachField(reader,
                                    [&](const CommaField& f) { fields.emplace_back(f.value); });
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"a\"\"b", "c", "x\r\ny"}));
}

// Any row of values, written by the standard rule and read back, gives the values back: each
// value quoted by writeQuotedValue, or bare where it holds nothing a reader would take for
// syntax (a lone empty value is quoted: an empty line is no record).
TEST(StandardQuoting, WhatTheWriterWritesReadsBackAsTheSameValues) {
    std::mt19937 random(19);
    const char alphabet[] = {'a', 'b', ',', '"', '"', '\r', '\n', ' '};
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        std::vector<std::vector<std::string>> rows(1 + random() % 8);
        std::string file;
        for (auto& row : rows) {
            row.resize(1 + random() % 5);
            for (std::size_t k = 0; k < row.size(); ++k) {
                std::string& value = row[k];
                const std::size_t size = random() % 4 == 0 ? random() % 90 : random() % 6;
                for (std::size_t i = 0; i < size; ++i) value.push_back(alphabet[random() % 8]);
                const bool bare =
                    !holdsCommaSyntax(value) && random() % 2 && !(value.empty() && row.size() == 1);
                if (k > 0) file.push_back(',');
                if (bare) {
                    file += value;
                } else {
                    std::string room(quotedRoom(value.size()), '\0');
                    room.resize(
                        std::size_t(writeQuotedValue(room.data(), value, CommaDialect::Standard) -
                                    room.data()));
                    file += room;
                }
            }
            file += "\r\n";
        }
        Records read = readAll(file, round % 2 == 0);
        for (auto& record : read.fields)
            for (auto& f : record)
                if (f.size() >= 2 && f.front() == 'Q' && f.back() == 'Q') {
                    f.pop_back();
                    f.erase(0, 1);
                }
        ASSERT_FALSE(read.unclosed) << file;
        ASSERT_EQ(read.fields, rows) << file;
    }
}

}  // namespace
}  // namespace quillex::core
