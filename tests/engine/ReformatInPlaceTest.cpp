// SPDX-License-Identifier: GPL-3.0-or-later
// Values the run writes straight into the record, checked against the plain rule: the record
// reader, the format, then each field's output form.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "core/RecordRun.h"
#include "reformat/FieldFormat.h"
#include "reformat/ReformatRun.h"
#include "support/TempDir.h"

namespace quillex::reformat {
namespace {

struct Written {
    std::string bytes;
    bool failed = false;
    std::uint64_t quotedValues = 0;
};

bool blank(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// The plain rule: each record read, then row k (from 0) writes field lineups[k] (from 1) through
// the format, in the output form its own field's mark gives.
Written plainRule(const std::string& path, const std::vector<std::size_t>& lineups,
                  const std::string& format, std::size_t capacity, core::CommaDialect dialect) {
    Written w;
    core::LineReader reader;
    EXPECT_TRUE(reader.open(path).ok());
    CommaRecord record(capacity, dialect);
    std::string_view line;
    while (reader.next(line)) {
        if (blank(line)) continue;
        if (ReadCommaRecord(line, reader, record).failed()) {
            w.failed = true;
            break;
        }
        std::string out;
        for (std::size_t k = 0; k < lineups.size(); ++k) {
            const std::string formatted =
                FormatFieldValue(record.value(lineups[k] - 1), format).value;
            const std::string_view value = formatted;
            if (dialect == core::CommaDialect::Classic && value.find('"') != std::string_view::npos)
                ++w.quotedValues;
            EXPECT_TRUE(appendOutputField(out, value, CompiledFormat(format).kind(),
                                          record.unquoted(k), dialect));
        }
        out.pop_back();  // the last comma
        // Standard readers take an empty line for no record: one empty value is quoted.
        if (out.empty() && dialect == core::CommaDialect::Standard) out = "\"\"";
        w.bytes += out + "\r\n";
    }
    return w;
}

struct Silent : RunCallbacks {
    bool confirmAbort() override { return false; }
    void showMessage(const std::string&) override {}
};

Written runGrid(const std::string& path, const std::string& destination,
                const std::vector<LayoutRow>& grid, std::size_t sampled, core::CommaDialect dialect,
                std::size_t block = core::LineReader::kBlockSize) {
    std::remove(destination.c_str());
    core::LineReader reader;
    reader.setBlockSize(block);
    core::AppendWriter writer;
    EXPECT_TRUE(openRunFiles(path, destination, reader, writer).ok());
    Silent callbacks;
    ReformatRun run(takeSnapshot(sampled + kSpareRows, rowsOf(grid)), reader, writer, callbacks,
                    dialect);
    while (!core::runSlice(run, std::chrono::milliseconds(10)).finished) {
    }
    writer.close();
    EXPECT_NE(run.outcome(), ReformatRun::Outcome::Running);
    return {testing::readFile(destination), run.outcome() == ReformatRun::Outcome::Failed,
            writer.quotedValues()};
}

// Records of at most `fields` fields; now and then one more, which ends the run.
std::string randomSource(std::mt19937& random, std::size_t fields) {
    static const char kBytes[] = {'a', 'b', 'Z', '\xe9', '1', '7', '.', '-', ' ', '"', ','};
    const auto text = [&random](std::size_t most) {
        std::string t(random() % (most + 1), 'a');
        for (char& c : t) c = kBytes[random() % sizeof kBytes];
        return t;
    };
    static const char* const kEnds[] = {"\r\n", "\n", "\r"};
    std::string source;
    for (int r = 0; r < 60; ++r) {
        const int shape = int(random() % 20);
        if (shape == 0) {
            source += std::string(random() % 3, ' ');  // a blank line
        } else {
            const std::size_t count = 1 + random() % fields + (random() % 150 == 0);
            // Now and then a record too long to walk, or a value of plain digits
            const std::size_t most = shape == 1 ? 5000 : (shape < 5 ? 40 : 8);
            for (std::size_t k = 0; k < count; ++k) {
                if (k) source += ',';
                switch (random() % 6) {
                    case 0:
                        source += std::to_string(random() % 100000);
                        break;
                    case 1:
                        source +=
                            std::to_string(random() % 1000) + "." + std::to_string(random() % 100);
                        break;
                    case 2:
                    case 3:
                        source += text(most);
                        break;
                    default: {
                        std::string value = text(most);
                        if (random() % 10 == 0) value += kEnds[random() % 3] + text(4);
                        source += "\"" + value + "\"";
                    }
                }
            }
        }
        source += kEnds[random() % 3];
    }
    return source;
}

// A layout whose rows all pass their own field on: each record is written from one walk of
// its line; any other layout reads the fields a walk of the line stored in the table, a case
// change 16 bytes at a time. Random records in both dialects: quotes at every place, commas and
// line breaks inside quoted fields, every line end, blank lines, records shorter and longer than
// the layout, a long record, and small read blocks so that lines end where the bytes read end.
TEST(ReformatInPlace, WalkedLinesGiveThePlainRulesBytes) {
    std::mt19937 random(11);
    testing::TempDir dir;
    for (int round = 0; round < 150; ++round) {
        const std::size_t rows = 1 + random() % 5;
        // A table holds a field more than the layout's rows: the field past them is dropped.
        const std::string source = randomSource(random, rows + 1);
        const std::string path = dir.write("in.csv", source);
        const std::size_t block = round % 2 ? 64 + random() % 200 : core::LineReader::kBlockSize;
        // Every row its own field; the fields the other way round; every row its own field in
        // upper case.
        std::vector<std::size_t> own, reversed;
        for (std::size_t k = 1; k <= rows; ++k) own.push_back(k), reversed.push_back(rows + 1 - k);
        const struct {
            const char* name;
            const std::vector<std::size_t>& lineups;
            std::string format;
        } layouts[] = {{"own", own, ""}, {"reversed", reversed, ""}, {"upper", own, "Upper Case"}};
        for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
            for (const auto& layout : layouts) {
                const Written expected =
                    plainRule(path, layout.lineups, layout.format, rows + 1, dialect);
                std::vector<LayoutRow> grid;
                for (const std::size_t k : layout.lineups)
                    grid.push_back({std::to_string(k), "", layout.format});
                const Written got = runGrid(path, dir.file("out.csv"), grid, rows, dialect, block);
                const std::string where =
                    "round " + std::to_string(round) +
                    (dialect == core::CommaDialect::Standard ? " standard " : " classic ") +
                    layout.name;
                ASSERT_EQ(got.bytes, expected.bytes) << where << "\n" << source;
                EXPECT_EQ(got.failed, expected.failed) << where;
                EXPECT_EQ(got.quotedValues, expected.quotedValues) << where;
            }
        }
    }
}

// A date, number or string pattern's text is written into the record where it goes: bare or
// quoted by the output form, a quote from the pattern's text or the value doubled or counted,
// and a value the pattern does not read (or a text too long to write in place) as it is.
TEST(ReformatInPlace, PatternsGiveTheFormatsBytes) {
    const std::string values[] = {"7695.03",    "-3.5",
                                  "0",          "",
                                  "x",          "1,234",
                                  " 12 ",       "0.005",
                                  "03/13/1969", "1969-03-13 13:05:09",
                                  "a\"b",       std::string(300, '9')};
    const std::string patterns[] = {"#,##0.00",
                                    "0",
                                    "0.0%",
                                    "0.00E+00",
                                    "0;(0);\"zero\"",
                                    "\"\"\"\"0",
                                    "0\\\"",
                                    "#,##0;-#,##0",
                                    "000000.###",
                                    "yyyy-mm-dd",
                                    "dddd d mmm yy h:nn AM/PM",
                                    "\"\"\"\"yyyy",
                                    ">@@@@@@",
                                    "!&&&-<",
                                    "@@@;\"none\"",
                                    "\"\"\"\"&&"};
    testing::TempDir dir;
    for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
        for (const std::string& pattern : patterns) {
            for (const std::string& value : values) {
                for (const bool quoted : {false, true}) {
                    if (!quoted && value.find(',') != std::string::npos) continue;
                    if (quoted && value.find('"') != std::string::npos) continue;
                    const std::string lined = quoted ? "\"" + value + "\"" : value;
                    const std::string path = dir.write("in.csv", lined + ",e\r\n");
                    const Written got =
                        runGrid(path, dir.file("out.csv"), {{"1", "", pattern}}, 2, dialect);
                    const std::string formatted = FormatFieldValue(value, pattern).value;
                    std::string expected;
                    ASSERT_TRUE(appendOutputField(expected, formatted, FormatKind::Pattern, !quoted,
                                                  dialect));
                    expected.pop_back();  // the comma
                    const bool classic = dialect == core::CommaDialect::Classic;
                    if (expected.empty() && !classic) expected = "\"\"";  // an empty record
                    const std::string where = "'" + value + "' '" + pattern + "'" +
                                              (quoted ? " Q" : " N") + (classic ? " classic" : "");
                    EXPECT_EQ(got.bytes, expected + "\r\n") << where;
                    EXPECT_EQ(got.quotedValues,
                              classic && formatted.find('"') != std::string::npos ? 1u : 0u)
                        << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillex::reformat
