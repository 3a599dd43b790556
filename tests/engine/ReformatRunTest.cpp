// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "core/RecordRun.h"
#include "reformat/FieldFormat.h"
#include "reformat/ReformatRun.h"
#include "support/TempDir.h"

namespace quillex::reformat {
namespace {

using Outcome = ReformatRun::Outcome;

// Answers the stop question from a script and records what the run shows.
struct ScriptedCallbacks : RunCallbacks {
    std::deque<bool> answers;
    int questions = 0;
    std::vector<std::string> messages;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    bool confirmAbort() override {
        ++questions;
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return yes;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showProgress(std::uint64_t position, std::uint64_t size) override {
        progress.emplace_back(position, size);
    }
};

struct Result {
    std::string written;
    Outcome outcome = Outcome::Running;
    std::string error;
    std::vector<std::string> messages;
};

LayoutRow lineup(std::string text) {
    return {std::move(text), "", ""};
}
LayoutRow fixed(std::string text) {
    return {"", std::move(text), ""};
}
LayoutRow formatted(std::string lineupText, std::string format) {
    return {std::move(lineupText), "", std::move(format)};
}

// The snapshot of the grid a one-field source makes: its row passes that field on.
GridSnapshot oneFieldSnapshot() {
    return takeSnapshot(1 + kSpareRows,
                        [](std::size_t i) { return i == 0 ? lineup("1") : LayoutRow{}; });
}

// Runs the snapshot of a grid over source to its end, as a window would after sampling a source
// of `sampled` fields (the grid then has sampled + kSpareRows data rows; those past the given
// ones are empty).
Result runOn(const std::string& source, const std::vector<LayoutRow>& grid, std::size_t sampled,
             ScriptedCallbacks* scripted = nullptr,
             core::CommaDialect dialect = core::CommaDialect::Classic,
             std::size_t compactFrom = FieldTable::kWideFrom) {
    testing::TempDir dir;
    core::LineReader reader;
    core::AppendWriter writer;
    EXPECT_TRUE(
        openRunFiles(dir.write("in.csv", source), dir.file("TEMP.TXT"), reader, writer).ok());
    ScriptedCallbacks own;
    ScriptedCallbacks& callbacks = scripted ? *scripted : own;
    ReformatRun run(takeSnapshot(sampled + kSpareRows, rowsOf(grid)), reader, writer, callbacks,
                    dialect);
    run.compactFieldsFrom(compactFrom);
    while (core::runSlice(run, std::chrono::milliseconds(10)).finished == false) {
    }
    writer.close();
    return {testing::readFile(dir.file("TEMP.TXT")), run.outcome(), run.error().text,
            callbacks.messages};
}

// Standard quoting read and written on every path of the run: fields copied as they lie, a
// lineup, a case change, a merge (each doubling the quotes it writes); values rebuilt from
// doubled quotes, a line break kept as the file has it, and a byte order mark that is not data.
TEST(ReformatRun, StandardQuotingReadsAndWritesDoubledQuotes) {
    const std::string source =
        "\xEF\xBB\xBF"
        "1,\"say \"\"hi\"\"\",x\"y\r\n"
        "2,\"a\nb\",\"c\"\"d\"\r\n";
    const auto standard = core::CommaDialect::Standard;
    const Result identity =
        runOn(source, {lineup("1"), lineup("2"), lineup("3")}, 3, nullptr, standard);
    EXPECT_EQ(identity.outcome, Outcome::Finished) << identity.error;
    EXPECT_EQ(identity.written,
              "1,\"say \"\"hi\"\"\",\"x\"\"y\"\r\n"
              "2,\"a\nb\",\"c\"\"d\"\r\n");
    const Result moved = runOn(source, {lineup("2"), formatted("3", "Upper Case"), fixed("<[3]>")},
                               3, nullptr, standard);
    EXPECT_EQ(moved.outcome, Outcome::Finished) << moved.error;
    EXPECT_EQ(moved.written,
              "\"say \"\"hi\"\"\",\"X\"\"Y\",\"<x\"\"y>\"\r\n"
              "\"a\nb\",\"C\"\"D\",\"<c\"\"d>\"\r\n");
}

// The run wrote before, then value formatted with format in the output form (unquoted: the
// row's own field was), or it stopped at a non-numeric value when that form refuses it.
void expectOutputForm(const Result& r, std::string before, const std::string& value,
                      const std::string& format, bool unquoted, const std::string& where) {
    const FormatResult f = FormatFieldValue(value, format);
    if (!appendOutputField(before, f.value, CompiledFormat(format).kind(), unquoted)) {
        EXPECT_EQ(r.outcome, Outcome::NonNumeric) << where;
        return;
    }
    before.back() = '\r';
    before += '\n';
    EXPECT_EQ(r.written, before) << where;
}

// A record held in a compact field table goes out with the bytes of a narrow one, on every
// path that reads the table: the fields passed through (over the edges of the 64-field blocks),
// a lineup, merges, case changes and a format; records over line ends, rebuilt standard values,
// long values and a record shorter than the table.
TEST(ReformatRun, ACompactFieldTableWritesTheSameBytes) {
    const std::size_t sampled = 150;
    std::vector<LayoutRow> grid;
    for (std::size_t k = 1; k <= sampled; ++k) grid.push_back(lineup(std::to_string(k)));
    grid[70] = lineup("130");
    grid[71] = fixed("[63]/[64]/[65]/[128]");
    grid[72] = formatted("64", "Upper Case");
    grid[73] = formatted("2", "Lower Case");
    grid[74] = formatted("66", "#,##0.00");
    grid[75] = formatted("67", "");
    std::string wide;
    for (std::size_t k = 1; k <= sampled; ++k) {
        if (k == 63 || k == 64 || k == 129)
            wide.append("\"").append(300, 'v').append("\"");
        else if (k % 5 == 0)
            wide.append("\"Q").append(std::to_string(k)).append("\"");
        else if (k % 7 == 0)
            wide.append("t").append(std::to_string(k));
        else
            wide.append(std::to_string(k * 3)).append(".5");
        wide += k < sampled ? "," : "\r\n";
    }
    const std::string source =
        wide + "a,\"b\r\nc\"," + wide + "1,\"x\"\"y\",\"z\"w," + wide + "short,2\r\n" + wide;
    for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
        // Room for the few fields more that some records have.
        const Result narrow =
            runOn(source, grid, sampled + 10, nullptr, dialect, CommaRecord::kNoLimit);
        const Result compact = runOn(source, grid, sampled + 10, nullptr, dialect, 0);
        EXPECT_EQ(narrow.outcome, Outcome::Finished) << narrow.error;
        EXPECT_EQ(compact.written, narrow.written);
        EXPECT_EQ(compact.outcome, narrow.outcome);
    }
}

TEST(ReformatRun, RowsInUse) {
    const LayoutRow formatOnly{"", "", "Upper Case"};
    struct Case {
        std::vector<LayoutRow> grid;
        std::size_t rowCount;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {{{}}, 2, 0},                           // the grid before any source
        {{lineup("1"), {}, formatOnly}, 4, 1},  // format-only rows below do not count
        {{{}, {}, fixed("x"), {}}, 5, 3},
        {std::vector<LayoutRow>(26, LayoutRow{}), 27, 7},  // 7 sampled fields, all cleared
        {[] {
             std::vector<LayoutRow> g(26);
             g[9] = fixed("t");
             return g;
         }(),
         27, 10},
        {[] {
             std::vector<LayoutRow> g(26);
             g[1] = lineup("2");
             return g;
         }(),
         27, 7},
    };
    // rowCount is the grid's row count with its heading row.
    for (const Case& c : cases)
        EXPECT_EQ(rowsInUse(c.rowCount - 1, rowsOf(c.grid)), c.expected) << c.rowCount;
    const std::vector<LayoutRow> grid{lineup("1"), {}, formatOnly};
    const std::vector<LayoutRow> snapshot = takeSnapshot(grid.size(), rowsOf(grid)).toRows();
    EXPECT_EQ(snapshot, (std::vector<LayoutRow>{lineup("1")}));
}

TEST(ReformatRun, BuildsEachRecordFromTheRows) {
    struct Case {
        const char* name;
        std::string source;
        std::vector<LayoutRow> grid;
        std::size_t sampled;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // Field 3 first: its form follows the mark of field 1, the row's own position.
        {"reordered",
         "\"1\",2,3\r\n",
         {lineup("3  3"), lineup("2  2"), lineup("1  \"1\"")},
         3,
         "\"3\",2,1\r\n"},
        {"identity",
         "\"1,234.50\",,x\r\n7,\"q\",8\n",
         {lineup("1"), lineup("2"), lineup("3")},
         3,
         "\"1,234.50\",,\"x\"\r\n7,\"q\",8\r\n"},
        {"blank lines skipped", "\r\n   \r\na\r\n\r\n", {lineup("1  a")}, 1, "\"a\"\r\n"},
        {"empty rows give no field",
         "a,b\r\n",
         {lineup("2"), {}, lineup("1")},
         2,
         "\"b\",\"a\"\r\n"},
        {"rows without lineup take their own field",
         "ab,cd\r\n",
         {{"", "", "Upper Case"}, lineup("2")},
         2,
         "\"AB\",\"cd\"\r\n"},
        {"a lineup with no space is the field number",
         "a,b,c\r\n",
         {lineup("3"), lineup("2  b"), lineup("3")},
         3,
         "\"c\",\"b\",\"c\"\r\n"},
        {"a lineup with a fraction is rounded, halves to even",
         "a,b,c\r\n",
         {lineup("2.6  x"), lineup("2.5")},
         3,
         "\"c\",\"b\"\r\n"},
        {"a field the record lacks is empty",
         "1\r\n",
         {lineup("1"), lineup("3"), {}},
         2,
         "1,\"\"\r\n"},
        {"a record of L + 1 fields", "1,2,3\r\n", {lineup("1"), lineup("2")}, 2, "1,2\r\n"},
        {"fixed text merged",
         "Smith,John,42\r\n",
         {{"", "Dear [2] [1],", ""}, {"", "   ", ""}},
         2,
         "\"Dear John Smith,\",\"John\"\r\n"},
        {"a space ends a reference's number",
         "a,b\r\n",
         {fixed("[1 2]"), lineup("2")},
         2,
         "\"a\",\"b\"\r\n"},
        {"a space ends a mask position",
         "\"abc\"\r\n",
         {formatted("1", "MASK=[1 2]")},
         1,
         "\"a\"\r\n"},
        {"merged then formatted",
         "a,b\r\n",
         {{"", "[2]-[1]", "Upper Case"}, lineup("2")},
         2,
         "\"B-A\",\"b\"\r\n"},
        {"continuation lines",
         "\"two\r\nlines\",1\r\n2,3\r\n",
         {lineup("2"), lineup("1")},
         2,
         "\"1\",\"two\r\nlines\"\r\n3,2\r\n"},
        {"fields as they stand, around ones that change form",
         "1,\"a\",,x,2,\"b\",\"c\"\r\n\"3\",\"x\r\ny\",4,5,6,7,8\r\n",
         {lineup("1"), lineup("2"), lineup("3"), lineup("4"), lineup("5"), lineup("6"), lineup("7"),
          lineup("5"), lineup("2"), lineup("9")},
         7,
         "1,\"a\",,\"x\",2,\"b\",\"c\",\"2\",\"a\",\"\"\r\n"
         "\"3\",\"x\r\ny\",4,5,6,7,8,\"6\",\"x\r\ny\",\"\"\r\n"},
        {"a comma keeps a lined-up value quoted",
         "5,\"1,234\",\"7\"\r\n",
         {lineup("2"), lineup("1"), formatted("3", "Numeric")},
         3,
         "\"1,234\",\"5\",7\r\n"},
        {"Alpha quotes a number", "5\r\n", {formatted("1", "Alpha")}, 1, "\"5\"\r\n"},
        {"thousands separators stay quoted",
         "1234.5\r\n",
         {formatted("1", "#,##0.00")},
         1,
         "\"1,234.50\"\r\n"},
    };
    for (const Case& c : cases) {
        const Result r = runOn(c.source, c.grid, c.sampled);
        EXPECT_EQ(r.written, c.expected) << c.name;
        EXPECT_EQ(r.outcome, Outcome::Finished) << c.name << ": " << r.error;
    }
}

// The run writes the rows that copy a field without the formatting calls: it must write what
// the output form itself writes, for every kind of value, mark and designation.
TEST(ReformatRun, WritesTheOutputFormOfTheFormats) {
    const std::vector<std::string> values = {"",   "12",   "-3.5",  " 7 ", "1,234",
                                             "x",  "a\"b", "1.2.3", "1e5", "03/13/1969",
                                             "7.", ".5",   "12 ",   "$5",  "1,23"};
    const std::vector<std::string> formats = {"", "Alpha", "Numeric", "Upper Case", "#,##0.00"};
    for (const std::string& value : values) {
        for (const std::string& format : formats) {
            for (const bool ownQuoted : {false, true}) {
                for (const bool linedQuoted : {false, true}) {
                    if (!linedQuoted && value.find(',') != std::string::npos) continue;
                    // Row 1 takes field 2 (the value); its own field 1 gives the mark.
                    const std::string own = ownQuoted ? "\"o\"" : "9";
                    const std::string lined = linedQuoted ? "\"" + value + "\"" : value;
                    const Result r =
                        runOn(own + "," + lined + "\r\n", {formatted("2", format), {}}, 2);
                    const std::string where = "'" + value + "' '" + format + "' " +
                                              (ownQuoted ? "Q" : "N") + (linedQuoted ? "Q" : "N");
                    expectOutputForm(r, "", value, format, !ownQuoted, where);
                }
            }
        }
    }
}

// Rows that pass their own field through, merge a text or change the case are written without
// the working string: each must write what formatting the value and the output form write.
TEST(ReformatRun, RowsWrittenInPlaceGiveTheOutputForm) {
    const std::vector<std::string> values = {"",           "12",   "-3.5",       " 7 ", "1,234",
                                             "x",          "a\"b", "1.2.3",      "1e5", "7.",
                                             "03/13/1969", ".5",   "Ab\xc3\xa9Z"};
    const std::vector<std::string> formats = {"",           "Alpha",      "Numeric",
                                              "Upper Case", "Lower Case", "#,##0.00"};
    // Row 2 takes field 2 (the value, which also gives the mark) in each shape; v is the value.
    struct Shape {
        const char* name;
        LayoutRow (*row)(const std::string& format);
        std::string (*text)(const std::string& v);
    };
    const Shape shapes[] = {
        {"own field", [](const std::string& f) { return formatted("2", f); },
         [](const std::string& v) { return v; }},
        {"merge",
         [](const std::string& f) {
             return LayoutRow{"", "<[2]>", f};
         },
         [](const std::string& v) { return std::string("<").append(v).append(">"); }},
        {"bare merge",
         [](const std::string& f) {
             return LayoutRow{"", "[2]", f};
         },
         [](const std::string& v) { return v; }},
    };
    for (const Shape& shape : shapes) {
        for (const std::string& value : values) {
            for (const std::string& format : formats) {
                for (const bool quoted : {false, true}) {
                    if (!quoted && value.find(',') != std::string::npos) continue;
                    const std::string lined =
                        quoted ? std::string("\"").append(value).append("\"") : value;
                    // Row 1 passes field 1 through; field 3 is left out.
                    const Result r = runOn(std::string("9,").append(lined).append(",e\r\n"),
                                           {lineup("1"), shape.row(format)}, 3);
                    const std::string where = std::string(shape.name)
                                                  .append(" '")
                                                  .append(value)
                                                  .append("' '")
                                                  .append(format)
                                                  .append(quoted ? "' Q" : "' N");
                    expectOutputForm(r, "9,", shape.text(value), format, !quoted, where);
                }
            }
        }
    }
}

TEST(ReformatRun, ErrorsEndTheRunKeepingTheRecordsBefore) {
    struct Case {
        const char* name;
        std::vector<LayoutRow> grid;
        std::string secondRecord;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"lineup not a number", {lineup("x  Smith")}, "b", "Type mismatch"},
        {"lineup begins with a space", {lineup(" 1")}, "b", "Type mismatch"},
        {"lineup 0", {lineup("1"), lineup("0")}, "b", "Subscript out of range"},
        {"lineup above L + 1", {lineup("1"), lineup("4")}, "b", "Subscript out of range"},
        {"more than L + 1 fields", {lineup("1"), lineup("2")}, "1,2,3,4", "Subscript out of range"},
        {"reference outside the table", {lineup("1"), fixed("[4]")}, "b", "Subscript out of range"},
        {"literal bracket text", {lineup("1"), fixed("[USD]")}, "b", "Subscript out of range"},
        {"quoted field never closed", {lineup("1")}, "\"open", "Input past end of file"},
        {"no row gives a field", {{}, {}}, "b", "Invalid procedure call or argument"},
        {"Truncate without a number", {formatted("1", "Truncate=x")}, "b", "Type mismatch"},
        {"Truncate negative",
         {formatted("1", "Truncate=-1")},
         "b",
         "Invalid procedure call or argument"},
    };
    for (const Case& c : cases) {
        // Row errors come from the second record only when the first has no such rows: give
        // the first record its own run to show the records before are kept.
        const Result r = runOn("\r\n" + c.secondRecord + "\r\nafter\r\n", c.grid, 2);
        EXPECT_EQ(r.outcome, Outcome::Failed) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.written, "") << c.name;
    }
    // Records before the failing one stay.
    const Result r = runOn("1,2\r\n3,4\r\n5,6,7,8\r\n9,9\r\n", {lineup("1")}, 2);
    EXPECT_EQ(r.written, "1\r\n3\r\n");
    EXPECT_EQ(r.error, "Subscript out of range");
    const Result open = runOn("1\r\n\"x\r\ny\r\n", {lineup("1")}, 1);
    EXPECT_EQ(open.written, "1\r\n");
    EXPECT_EQ(open.error, "Input past end of file");
}

// A source whose reading fails after its first bytes: the run's own memory read through
// /proc/self/mem, one page of lines followed by an unmapped page.
class FailingSource {
  public:
    explicit FailingSource(const std::string& text) {
        page_ = std::size_t(::sysconf(_SC_PAGESIZE));
        if (text.size() + 2 > page_) return;
        void* map =
            ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) return;
        map_ = static_cast<char*>(map);
        ::munmap(map_ + page_, page_);
        // The rest of the page is one blank line.
        std::memset(map_, ' ', page_);
        std::memcpy(map_, text.data(), text.size());
        map_[page_ - 2] = '\r';
        map_[page_ - 1] = '\n';
        fd_ = ::open("/proc/self/mem", O_RDONLY);
        if (fd_ >= 0 && ::lseek(fd_, off_t(reinterpret_cast<std::uintptr_t>(map_)), SEEK_SET) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FailingSource() {
        if (fd_ >= 0) ::close(fd_);
        if (map_) ::munmap(map_, page_);
    }
    int fd() const { return fd_; }

  private:
    std::size_t page_ = 0;
    char* map_ = nullptr;
    int fd_ = -1;
};

TEST(ReformatRun, AReadFailureBetweenRecordsKeepsTheRecordsBefore) {
    FailingSource failing("a\r\nb\r\n");
    if (failing.fd() < 0) GTEST_SKIP() << "no readable /proc/self/mem";
    testing::TempDir dir;
    core::LineReader reader;
    reader.attach(failing.fd());
    core::AppendWriter writer;
    ASSERT_TRUE(writer.open(dir.file("out")).ok());
    ScriptedCallbacks callbacks;
    ReformatRun run(oneFieldSnapshot(), reader, writer, callbacks);
    while (run.step()) {
    }
    ASSERT_EQ(run.outcome(), Outcome::Failed);
    EXPECT_FALSE(run.error().text.empty());
    EXPECT_EQ(run.recordsWritten(), 2u);
    writer.close();
    EXPECT_EQ(testing::readFile(dir.file("out")), "\"a\"\r\n\"b\"\r\n");
}

// Answered "Stop", a format error ends the run as a confirmed stop does: the records before are
// kept, the one being built (partly in the buffer already) is not written.
TEST(ReformatRun, AFormatErrorAnsweredStopEndsTheRunWithoutItsRecord) {
    struct StopAtTheSecond : ScriptedCallbacks {
        bool formatError(const std::string& text) override {
            messages.push_back(text);
            return messages.size() < 2;
        }
    } callbacks;
    const Result r = runOn("abc,1\r\ndef,2\r\nghi,3\r\n", {lineup("2"), formatted("1", "MASK=[0]")},
                           2, &callbacks);
    EXPECT_EQ(r.outcome, Outcome::Stopped);
    EXPECT_EQ(r.written, "1,\r\n");
    EXPECT_EQ(r.messages, (std::vector<std::string>{"Error in abc", "Error in def"}));
    EXPECT_EQ(r.error, "");
}

TEST(ReformatRun, MessagesGoThroughTheCallbacks) {
    // An invalid mask position empties the value and the run goes on.
    Result r = runOn("abc,1\r\ndef,2\r\n", {formatted("1", "MASK=[0]"), lineup("2")}, 2);
    EXPECT_EQ(r.outcome, Outcome::Finished);
    EXPECT_EQ(r.written, ",1\r\n,2\r\n");
    EXPECT_EQ(r.messages, (std::vector<std::string>{"Error in abc", "Error in def"}));

    // A non-numeric value in a "Numeric" row whose own field was quoted ends the run.
    r = runOn("\"12\"\r\n\"x y\"\r\n\"3\"\r\n", {formatted("1", "Numeric")}, 1);
    EXPECT_EQ(r.outcome, Outcome::NonNumeric);
    EXPECT_EQ(r.written, "12\r\n");
    EXPECT_EQ(r.messages,
              (std::vector<std::string>{"Non-numeric field in numeric designated field (x y)"}));
    EXPECT_EQ(r.error, "");
}

TEST(ReformatRun, StopIsConfirmedAtTheStartOfTheNextRecord) {
    testing::TempDir dir;
    std::string source;
    for (int i = 1; i <= 12; ++i) source += std::to_string(i) + "\r\n";
    core::LineReader reader;
    core::AppendWriter writer;
    ASSERT_TRUE(openRunFiles(dir.write("in.csv", source), dir.file("out"), reader, writer).ok());
    ScriptedCallbacks callbacks;
    callbacks.answers = {false, true};
    ReformatRun run(oneFieldSnapshot(), reader, writer, callbacks);

    ASSERT_TRUE(run.step());
    run.requestStop();  // between slices
    EXPECT_EQ(callbacks.questions, 0);
    ASSERT_TRUE(run.step());  // No: the record is converted all the same
    EXPECT_EQ(callbacks.questions, 1);
    ASSERT_TRUE(run.step());  // asked once per request
    EXPECT_EQ(callbacks.questions, 1);
    run.requestStop();
    EXPECT_FALSE(run.step());  // Yes: nothing more is read
    EXPECT_EQ(run.outcome(), Outcome::Stopped);
    EXPECT_EQ(run.recordsWritten(), 3u);
    writer.close();
    EXPECT_EQ(testing::readFile(dir.file("out")), "1\r\n2\r\n3\r\n");
}

TEST(ReformatRun, AStopAtTheEndAndADeclinedStopChangeNothingElse) {
    ScriptedCallbacks callbacks;
    testing::TempDir dir;
    core::LineReader reader;
    core::AppendWriter writer;
    ASSERT_TRUE(
        openRunFiles(dir.write("in.csv", "1\r\n2,3,4\r\n"), dir.file("out"), reader, writer).ok());
    ReformatRun run(oneFieldSnapshot(), reader, writer, callbacks);
    run.requestStop();
    ASSERT_TRUE(run.step());   // declined
    EXPECT_FALSE(run.step());  // the surplus field still ends the run with its error
    EXPECT_EQ(run.outcome(), Outcome::Failed);
    EXPECT_EQ(run.error().text, "Subscript out of range");

    // A stop asked after the last record is not asked about: the source has ended.
    ScriptedCallbacks late;
    core::LineReader reader2;
    core::AppendWriter writer2;
    ASSERT_TRUE(
        openRunFiles(dir.write("in2.csv", "1\r\n"), dir.file("out2"), reader2, writer2).ok());
    ReformatRun run2(oneFieldSnapshot(), reader2, writer2, late);
    ASSERT_TRUE(run2.step());
    run2.requestStop();
    EXPECT_FALSE(run2.step());
    EXPECT_EQ(run2.outcome(), Outcome::Finished);
    EXPECT_EQ(late.questions, 0);
}

TEST(ReformatRun, ProgressEveryFiveRecordsAndReplayedLines) {
    testing::TempDir dir;
    std::string source = "\"a\r\nb\",1\r\n";  // taken by sampling, replayed
    const std::string rest = "x,1\r\n\r\nx,2\r\nx,3\r\nx,4\r\nx,5\r\nx,6\r\nx,7\r\nx,8\r\nx,9\r\n";
    core::LineReader reader;
    core::AppendWriter writer;
    ASSERT_TRUE(
        openRunFiles(dir.write("in.csv", source + rest), dir.file("out"), reader, writer).ok());
    SampledRecord sample;
    ASSERT_TRUE(sampleFirstRecord(reader, sample).ok());
    ScriptedCallbacks callbacks;
    const std::vector<LayoutRow> grid = sampledLayoutRows(sample.values);
    ReformatRun run(takeSnapshot(grid.size(), rowsOf(grid)), reader, writer, callbacks);
    run.replayFirst(sample.lines);
    while (run.step()) {
    }
    EXPECT_EQ(run.outcome(), Outcome::Finished);
    EXPECT_EQ(run.recordsWritten(), 10u);
    writer.close();
    EXPECT_EQ(testing::readFile(dir.file("out")).substr(0, 22),
              "\"a\r\nb\",1\r\n\"x\",1\r\n\"x\",2");
    // After records 5 and 10: the position of the next byte, from 1, and the source's size.
    const std::uint64_t size = (source + rest).size();
    const std::uint64_t afterFifth =
        source.size() + std::string("x,1\r\n\r\nx,2\r\nx,3\r\nx,4\r\n").size();
    EXPECT_EQ(callbacks.progress, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                                      {afterFifth + 1, size}, {size + 1, size}}));
}

}  // namespace
}  // namespace quillex::reformat

namespace quillex::reformat {
namespace {

// A record that outgrows the writer's buffer goes out in pieces, with the bytes of the record
// built whole; one that then fails (a non-numeric value in its last field) leaves no piece of
// itself behind, only the records before it. (Compared with ==: too long to show.)
TEST(ReformatRun, ALongRecordGoesOutInPiecesAndAFailedOneLeavesNoPiece) {
    constexpr int kFields = 60000;
    std::string wide, expected, emptyRest;
    std::vector<LayoutRow> grid;
    for (int k = 1; k <= kFields; ++k) {
        const std::string number = std::to_string(k);
        if (k > 1) {
            wide.push_back(',');
            expected.push_back(',');
            emptyRest.append(",\"\"");  // a field the short records lack
        }
        wide.append("x").append(number);
        expected.append("\"x").append(number).append("\"");
        grid.push_back(lineup(number));
    }
    grid.push_back(lineup("1"));  // a step after the leading rows
    Result r = runOn("a\r\n" + wide + "\r\nb\r\n", grid, kFields);
    EXPECT_EQ(r.outcome, Outcome::Finished) << r.error;
    EXPECT_TRUE(r.written == "\"a\"" + emptyRest + ",\"a\"\r\n" + expected + ",\"x1\"\r\n\"b\"" +
                                 emptyRest + ",\"b\"\r\n");

    grid.back() = formatted("1", "Numeric");  // "x1" is no number: the wide record fails
    r = runOn("1\r\n" + wide + "\r\nb\r\n", grid, kFields);
    EXPECT_EQ(r.outcome, Outcome::NonNumeric);
    EXPECT_TRUE(r.written == "1" + emptyRest + ",1\r\n");
    EXPECT_EQ(r.written.size(), 1 + emptyRest.size() + 4);
}

// Classic quoting counts the values written that hold a quote, for the note at the end of the
// run. Random records of short values with quotes at every place, and quotes in the fields
// right after them: each value is counted once, by its own bytes, whether it is copied from
// the line, rewritten in quotes, or written by a later row.
TEST(ReformatRun, CountsTheValuesHoldingAQuote) {
    std::mt19937 random(7);
    const auto token = [&random](bool quoted) {
        static const char kBytes[] = {'a', '1', '"', '.', ' '};
        std::string t(random() % 21, 'a');
        for (char& c : t) c = kBytes[random() % sizeof kBytes];
        // A classic quoted field ends at a quote before a comma: its value never ends in one.
        if (quoted && !t.empty() && t.back() == '"') t.back() = 'a';
        if (!quoted && !t.empty() && t.front() == '"') t.front() = '1';
        return t;
    };
    constexpr std::size_t kFields = 5;
    for (int round = 0; round < 20; ++round) {
        std::string source;
        std::uint64_t holding = 0;  // of the values the layouts below write
        for (int r = 0; r < 40; ++r) {
            for (std::size_t k = 0; k < kFields; ++k) {
                const bool quoted = random() % 2 == 0;
                const std::string value = token(quoted);
                if (value.find('"') != std::string::npos) ++holding;
                source += (k ? "," : "") + (quoted ? "\"" + value + "\"" : value);
            }
            source += "\r\n";
        }
        // Every row passes its field on (the leading rows), and the same after a first row
        // that does not (the later rows' path).
        std::vector<LayoutRow> identity, moved{lineup("1")};
        for (std::size_t k = 1; k <= kFields; ++k) identity.push_back(lineup(std::to_string(k)));
        for (std::size_t k = 2; k <= kFields; ++k) moved.push_back(lineup(std::to_string(k)));
        for (const auto& grid : {identity, moved}) {
            testing::TempDir dir;
            core::LineReader reader;
            core::AppendWriter writer;
            ASSERT_TRUE(
                openRunFiles(dir.write("in.csv", source), dir.file("TEMP.TXT"), reader, writer)
                    .ok());
            ScriptedCallbacks callbacks;
            const bool leading = &grid == &identity;
            ReformatRun run(takeSnapshot(kFields + kSpareRows, rowsOf(grid)), reader, writer,
                            callbacks);
            while (!core::runSlice(run, std::chrono::milliseconds(10)).finished) {
            }
            writer.close();
            EXPECT_EQ(run.outcome(), Outcome::Finished) << run.error().text;
            EXPECT_EQ(writer.quotedValues(), holding)
                << "round " << round << (leading ? " leading" : " later") << "\n"
                << source;
        }
    }
}

// A mask is written straight into the record: on random values, in both dialects and both
// units, it must give what the format and the output form give.
TEST(ReformatRun, MasksWrittenInPlaceGiveTheOutputForm) {
    const std::vector<std::string> masks = {"MASK=[7][8][9][10]-[1][2]-[4][5]",
                                            "MASK=[1][2]",
                                            "MASK=[3]",
                                            "MASK=\"[1]\"x",
                                            "MASK=,[2]",
                                            "MASK=[1][12]."};
    std::mt19937 random(11);
    const auto randomValue = [&random](bool withQuote) {
        static const char kBytes[] = {'1', '2', '-', '.', ',', ' ', 'a', '\xc3', '\xa9', '"'};
        std::string v(random() % 12, '1');
        for (char& c : v) c = kBytes[random() % (sizeof kBytes - (withQuote ? 0 : 1))];
        return v;
    };
    for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
        const bool standard = dialect == core::CommaDialect::Standard;
        for (const auto unit : {core::ColumnUnit::Bytes, core::ColumnUnit::Characters}) {
            for (const std::string& mask : masks) {
                for (int round = 0; round < 60; ++round) {
                    const bool ownQuoted = random() % 2 == 0;
                    const std::string value = randomValue(standard);
                    // An empty unquoted last field leaves its row no unquoted mark: kept quoted.
                    const bool linedQuoted = random() % 2 == 0 || value.empty() ||
                                             value.find_first_of(",\"") != std::string::npos;
                    std::string lined = value;
                    if (standard)
                        for (std::size_t at = 0; (at = lined.find('"', at)) != std::string::npos;
                             at += 2)
                            lined.insert(at, 1, '"');
                    if (linedQuoted) lined = "\"" + lined + "\"";
                    const std::string source =
                        std::string(ownQuoted ? "\"o\"" : "9") + "," + lined + "\r\n";

                    const CompiledFormat format(mask, unit);
                    std::string scratch;
                    std::string expected;
                    ASSERT_TRUE(appendOutputField(expected, format.format(value, scratch),
                                                  format.kind(), !ownQuoted, dialect));
                    // Row 2 takes the form its own field, the lined-up one, gives.
                    ASSERT_TRUE(appendOutputField(expected, ownQuoted ? "o" : "9", FormatKind::None,
                                                  !linedQuoted, dialect));
                    expected.back() = '\r';
                    expected += '\n';

                    testing::TempDir dir;
                    core::LineReader reader;
                    core::AppendWriter writer;
                    ASSERT_TRUE(openRunFiles(dir.write("in.csv", source), dir.file("TEMP.TXT"),
                                             reader, writer)
                                    .ok());
                    ScriptedCallbacks callbacks;
                    // Row 2 passes field 1 on: the record is never empty.
                    const std::vector<LayoutRow> grid = {formatted("2", mask), lineup("1")};
                    ReformatRun run(takeSnapshot(2 + kSpareRows, rowsOf(grid)), reader, writer,
                                    callbacks, dialect, unit);
                    while (!core::runSlice(run, std::chrono::milliseconds(10)).finished) {
                    }
                    writer.close();
                    EXPECT_EQ(testing::readFile(dir.file("TEMP.TXT")), expected)
                        << mask << " " << source << (standard ? " standard" : " classic");
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillex::reformat

namespace quillex::reformat {
namespace {

struct PassedOn {
    std::string written;
    Outcome outcome = Outcome::Running;
    std::uint64_t records = 0;
    std::uint64_t quotedValues = 0;
    std::size_t progressShown = 0;
};

// A layout whose rows all pass their own field on, run one step at a time or in slices (whose
// steps take many lines at once).
PassedOn passOn(const std::string& source, core::CommaDialect dialect, bool inSlices) {
    testing::TempDir dir;
    core::LineReader reader;
    core::AppendWriter writer;
    EXPECT_TRUE(openRunFiles(dir.write("in.csv", source), dir.file("out"), reader, writer).ok());
    ScriptedCallbacks callbacks;
    const std::vector<LayoutRow> grid = {lineup("1"), lineup("2"), lineup("3")};
    ReformatRun run(takeSnapshot(3 + kSpareRows, rowsOf(grid)), reader, writer, callbacks, dialect);
    if (inSlices) {
        while (!core::runSlice(run, std::chrono::seconds(10)).finished) {
        }
    } else {
        while (run.step()) {
        }
    }
    writer.close();
    return {testing::readFile(dir.file("out")), run.outcome(), run.recordsWritten(),
            writer.quotedValues(), callbacks.progress.size()};
}

// Lines taken many at a time give the bytes, counts and outcome of lines taken one by one: short
// and long records, blank lines, quotes inside values, a record over a line end, each line end,
// and a record with more fields than the table holds.
TEST(ReformatRun, LinesTakenTogetherGiveTheBytesOfOneByOne) {
    std::string body;
    for (int i = 0; i < 700; ++i) {
        body += std::to_string(i) + ",\"name " + std::to_string(i) + "\",x y\r\n";
        if (i % 97 == 0) body += "   \r\n\r\n";
        if (i % 53 == 0) body += "only\n";
        if (i % 61 == 0) body += "1,2,3,4\r";
        if (i % 71 == 0) body += ",,\r\n";
        if (i % 83 == 0) body += "a\"b,\"c\"\"d\",\"e\"f\r\n";
        if (i % 79 == 0) body += "x\"y,2\r\n";
        if (i % 89 == 0) body += "\"over\r\ntwo\",2\r\n";
    }
    const std::string wide = std::string(3 + kSpareRows + 2, ',') + "\r\n";
    for (const auto dialect : {core::CommaDialect::Classic, core::CommaDialect::Standard}) {
        for (const std::string& source : {"\xEF\xBB\xBF" + body, body + wide + body}) {
            const PassedOn one = passOn(source, dialect, false);
            const PassedOn many = passOn(source, dialect, true);
            EXPECT_EQ(many.written, one.written);
            EXPECT_EQ(many.outcome, one.outcome);
            EXPECT_EQ(many.records, one.records);
            EXPECT_EQ(many.quotedValues, one.quotedValues);
            EXPECT_EQ(many.progressShown, one.progressShown);
        }
    }
}

}  // namespace
}  // namespace quillex::reformat
