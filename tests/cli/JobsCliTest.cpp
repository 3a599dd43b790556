// SPDX-License-Identifier: GPL-3.0-or-later
// --jobs: a run cut into blocks converted on several processors writes the bytes, the messages
// and the exit status of one pass, for random sources cut in many places (small blocks); a stop
// or a full disk during such a run leaves old bytes followed by whole records of the one-pass
// output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/CliRunner.h"
#include "support/FileSizeLimit.h"
#include "support/ProcessState.h"
#include "support/RunningCli.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

using namespace std::chrono_literals;

// Lines of what the line methods meet, cut by every kind of line end: CR LF, LF, lone CRs (runs
// of them too), empty lines, delimiters and quotes at either end, bytes above 127, lines far
// longer than a block; the last line with or without an end.
std::string randomSource(unsigned seed) {
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {"a",   "\t",    ";",           "\"",   " ",
                                             "42",  "x;y",   "caf\xc3\xa9", "\t\t", "  7",
                                             "N,1", "\"q\"", "end"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\r\r", "\n\n", "\r\n\r\n"};
    std::string text;
    const int lines = 200 + int(random() % 200);
    for (int i = 0; i < lines; ++i) {
        const int count = random() % 17 == 0 ? 400 + int(random() % 600) : int(random() % 12);
        for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
        text += ends[random() % ends.size()];
    }
    if (random() % 2) text += "last line without an end";
    return text;
}

std::vector<std::pair<std::string, std::string>> smallBlocks(const std::string& bytes) {
    return {{"QUILLEX_JOB_BLOCK", bytes}};
}

struct Method {
    std::vector<std::string> options;  // the name and its options
    const char* layout;                // --spec's content; nullptr for none
    bool quoting;                      // takes --quoting
};

const std::vector<Method> kMethods = {
    {{"tab2csv"}, nullptr, true},
    {{"misc2csv", "--delimiter", ";"}, nullptr, true},
    {{"misc2csv", "--delimiter", "Tab"}, nullptr, true},
    {{"combine-records", "--count", "1"}, nullptr, false},
    {{"combine-records", "--count", "3"}, nullptr, false},
    {{"fixed2csv"}, "1,3\r\n4,5N\r\n9,30\r\n", true},
    {{"restructure"}, "5,R|1,3\r\n3,Z|4,5\r\n40,L|9,40\r\n", false},
};

// The method's arguments with the files and any extra options, the layout written beside them.
std::vector<std::string> argumentsFor(const Method& method, TempDir& dir, const std::string& source,
                                      const std::string& dest,
                                      const std::vector<std::string>& extra) {
    std::vector<std::string> args = method.options;
    if (method.layout) {
        args.push_back("--spec");
        args.push_back(dir.write("layout.txt", method.layout));
    }
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(source);
    args.push_back(dest);
    return args;
}

struct Outcome {
    CliResult result;
    std::string written;
};

Outcome run(const Method& method, const std::string& sourceText,
            const std::vector<std::string>& extra, const std::string& blockSize) {
    TempDir dir;
    const std::string source = dir.write("in.txt", sourceText), dest = dir.file("out.txt");
    const ScopedEnvironment small(smallBlocks(blockSize));
    Outcome outcome;
    outcome.result = runCli(argumentsFor(method, dir, source, dest, extra));
    outcome.written = readFile(dest);
    // The messages name the files of this run's own folder; the same words are compared.
    for (const std::string& name : {source, dest}) {
        for (std::size_t at; (at = outcome.result.err.find(name)) != std::string::npos;)
            outcome.result.err.replace(at, name.size(), "FILE");
    }
    return outcome;
}

TEST(JobsCli, ManyJobsWriteTheBytesMessagesAndStatusOfOne) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const std::string source = randomSource(seed);
        for (const Method& method : kMethods) {
            for (const char* dialect : {"classic", "standard"}) {
                if (!method.quoting && std::string(dialect) == "standard") continue;
                std::vector<std::string> options;
                if (method.quoting) options.push_back(std::string("--quoting=") + dialect);
                const Outcome one = run(method, source, options, "1");
                options.push_back("--jobs=4");
                for (const char* blockSize : {"1", "37", "500"}) {
                    SCOPED_TRACE(method.options[0] + " " + dialect + " seed " +
                                 std::to_string(seed) + " block " + blockSize);
                    const Outcome many = run(method, source, options, blockSize);
                    EXPECT_EQ(many.result.exitCode, one.result.exitCode);
                    EXPECT_EQ(many.result.err, one.result.err);
                    EXPECT_EQ(many.written, one.written);
                }
            }
        }
    }
}

// Records of the comma readers: quoted fields that run over line ends of every kind (so that
// blocks begin and end inside them), doubled quotes, quotes left open to the source's end, a
// byte order mark at a line's start, records far longer than a block.
std::string randomCommaSource(unsigned seed) {
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {
        "a",  ",",  "\"",   "\"\"",   "\",\"", "x y",          "\r\n",
        "\n", "\r", "\r\r", "\"\r\n", "<&>",   "\xef\xbb\xbf", "caf\xc3\xa9"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\"\r\n", "\",\n"};
    std::string text;
    const int records = 100 + int(random() % 100);
    for (int i = 0; i < records; ++i) {
        const int count = random() % 23 == 0 ? 300 + int(random() % 300) : int(random() % 10);
        for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
        text += ends[random() % ends.size()];
    }
    if (random() % 2) text += "\"left open\r\nto the end";
    return text;
}

TEST(JobsCli, CommaReadersOnManyJobsWriteTheBytesMessagesAndStatusOfOne) {
    const std::vector<Method> readers = {{{"csv2html"}, nullptr, true},
                                         {{"csv2html", "--escape-html"}, nullptr, true}};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const std::string source = randomCommaSource(seed);
        for (const Method& method : readers) {
            for (const char* dialect : {"classic", "standard"}) {
                std::vector<std::string> options{std::string("--quoting=") + dialect};
                const Outcome one = run(method, source, options, "1");
                options.push_back("--jobs=4");
                for (const char* blockSize : {"1", "23", "300"}) {
                    SCOPED_TRACE(method.options.back() + " " + dialect + " seed " +
                                 std::to_string(seed) + " block " + blockSize);
                    const Outcome many = run(method, source, options, blockSize);
                    EXPECT_EQ(many.result.exitCode, one.result.exitCode);
                    EXPECT_EQ(many.result.err, one.result.err);
                    EXPECT_EQ(many.written, one.written);
                }
            }
        }
    }
}

// Records for reformat: a first record (short, with a quoted line break, or after blank lines
// with a byte order mark) that gives the grid,
// then numbers, dates, text and quoted fields over every kind of line end, blank lines, values
// a mask refuses, and records far longer than a block (with too many fields for a short grid,
// or few). Some end inside a quoted field left open to the source's end.
std::string randomReformatSource(unsigned seed) {
    std::mt19937 random(seed);
    const std::vector<std::string> firsts = {"1,2\r\n", "\"a\r\nb\",2,3,4,5,6\r\n",
                                             "\r\n  \n\xef\xbb\xbf"
                                             "7,\"x\",010203,4.5,-6\n"};
    const std::vector<std::string> pieces = {
        "a",           ",",      "\"",      "\"\"",        "\",\"", "x y",
        "\r\n",        "\n",     "\r",      "\"\r\n",      "12",    "-3.5",
        "1234567.891", "010203", "  pad  ", "caf\xc3\xa9", "99,1",  "\xef\xbb\xbf"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\"\r\n", "\",\n", "   \r\n"};
    std::string text = firsts[seed % firsts.size()];
    const int records = 150 + int(random() % 100);
    for (int i = 0; i < records; ++i) {
        if (random() % 29 == 0) {
            const bool fields = random() % 2;
            for (int k = 300 + int(random() % 300); k > 0; --k)
                text += fields ? pieces[random() % pieces.size()] : "wide ";
        } else {
            for (int k = int(random() % 8); k > 0; --k) text += pieces[random() % pieces.size()];
        }
        text += ends[random() % ends.size()];
    }
    if (random() % 3 == 0) text += "1,\"left open\r\nto the end";
    return text;
}

// The layouts reformat's features take: its own fields, formats of every kind, masks that
// refuse values ("Error in" and the run goes on), merged text, a numeric field that ends the run.
const std::vector<Method> kReformatLayouts = {
    {{"reformat"}, "", true},
    {{"reformat"},
     "1\t\tUpper Case\r\n2\t\t#,##0.00\r\n3\t\tmm/dd/yy\r\n4\t\tProper Case\r\n"
     "5\t\tTruncate=2\r\n6\t\tAll Trim\r\n7\t\tyymmdd\r\n",
     true},
    {{"reformat"}, "1\t\tMASK=[0][1]\r\n2\t\tMASK=[2]-[1]\r\n", true},
    {{"reformat"}, "2\t[1] and [3]\t\r\n1\t<[2]>\tLower Case\r\n\t\t\r\n3\t\t\r\n", true},
    {{"reformat"}, "1\t\t\r\n\t\tNumeric\r\n", true},
};

TEST(JobsCli, ReformatOnManyJobsWritesTheBytesMessagesAndStatusOfOne) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const std::string source = randomReformatSource(seed);
        for (std::size_t layout = 0; layout < kReformatLayouts.size(); ++layout) {
            const Method& method = kReformatLayouts[layout];
            for (const char* dialect : {"classic", "standard"}) {
                std::vector<std::string> options{std::string("--quoting=") + dialect};
                const Outcome one = run(method, source, options, "1");
                options.push_back("--jobs=4");
                for (const char* blockSize : {"1", "23", "300"}) {
                    SCOPED_TRACE("layout " + std::to_string(layout) + " " + dialect + " seed " +
                                 std::to_string(seed) + " block " + blockSize);
                    const Outcome many = run(method, source, options, blockSize);
                    EXPECT_EQ(many.result.exitCode, one.result.exitCode);
                    EXPECT_EQ(many.result.err, one.result.err);
                    EXPECT_EQ(many.written, one.written);
                }
            }
        }
    }
}

TEST(JobsCli, ReformatBetweenStandardInputAndOutputGivesTheBytesOfOneJob) {
    TempDir dir;
    const std::string layout = dir.write("layout.asc", kReformatLayouts[1].layout);
    const ScopedEnvironment small(smallBlocks("29"));
    for (const char* dialect : {"--quoting=classic", "--quoting=standard"}) {
        const std::string records = randomReformatSource(4);
        const CliResult one = runCli({"reformat", dialect, "--spec", layout, "-", "-"}, records);
        const CliResult many =
            runCli({"reformat", dialect, "-j", "3", "--spec", layout, "-", "-"}, records);
        EXPECT_EQ(many.exitCode, one.exitCode) << dialect;
        EXPECT_EQ(many.out, one.out) << dialect;
        EXPECT_EQ(many.err, one.err) << dialect;
    }
}

// Standard input and output are blocks read and written in order.
TEST(JobsCli, StandardInputAndOutputGiveTheBytesOfOneJob) {
    const std::string source = randomSource(9);
    const ScopedEnvironment small(smallBlocks("29"));
    const CliResult one = runCli({"tab2csv", "-", "-"}, source);
    const CliResult many = runCli({"tab2csv", "-j", "3", "-", "-"}, source);
    EXPECT_EQ(many.exitCode, 0);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);  // the classic note, counted the same
    for (const char* dialect : {"--quoting=classic", "--quoting=standard"}) {
        const std::string records = randomCommaSource(4);
        const CliResult rows = runCli({"csv2html", dialect, "-", "-"}, records);
        const CliResult manyRows = runCli({"csv2html", dialect, "-j", "3", "-", "-"}, records);
        EXPECT_EQ(manyRows.exitCode, 0) << dialect;
        EXPECT_EQ(manyRows.out, rows.out) << dialect;
        EXPECT_EQ(manyRows.err, rows.err) << dialect;
    }
}

// A read failure part-way: the lines before it are converted and the failure reported, as in one
// pass; a comma record the failure cuts short (its quoted field open) is not written.
TEST(JobsCli, AReadFailureEndsTheRunAsInOnePass) {
    struct Case {
        Method method;
        std::string source;
        std::vector<std::string> options;
    };
    const Method csv2html{{"csv2html"}, nullptr, true};
    std::vector<Case> cases = {{kMethods[0], randomSource(5), {}}};
    for (unsigned seed = 1; seed <= 3; ++seed)
        for (const char* dialect : {"--quoting=classic", "--quoting=standard"})
            cases.push_back({csv2html, randomCommaSource(seed), {dialect}});
    // reformat: records whose middle field runs over a line end, through formats.
    std::string records;
    for (int i = 0; i < 3000; ++i) records += std::to_string(i) + ",\"k\r\n" + "k\",7\r\n";
    for (const char* dialect : {"--quoting=classic", "--quoting=standard"})
        cases.push_back({kReformatLayouts[1], records, {dialect}});
    const char* asan = std::getenv("ASAN_OPTIONS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.options[0] + " " + (c.options.empty() ? "" : c.options[0]));
        const ScopedEnvironment fault(
            {{"LD_PRELOAD", QUILLEX_READ_FAULT_LIBRARY},
             {"QUILLEX_READ_FAULT_AFTER", std::to_string(c.source.size() / 2)},
             {"ASAN_OPTIONS", std::string(asan ? asan : "").append(":verify_asan_link_order=0")}});
        TempDir dir;
        const std::string path = dir.write("in.txt", c.source);
        std::vector<Outcome> outcomes;
        for (const char* jobs : {"1", "4"}) {
            const ScopedEnvironment at(
                {{"QUILLEX_READ_FAULT_PATH", path}, {"QUILLEX_JOB_BLOCK", "40"}});
            const std::string dest = dir.file("out" + std::string(jobs) + ".txt");
            std::vector<std::string> extra = c.options;
            extra.push_back(std::string("--jobs=") + jobs);
            Outcome outcome;
            outcome.result = runCli(argumentsFor(c.method, dir, path, dest, extra));
            outcome.written = readFile(dest);
            outcomes.push_back(outcome);
        }
        EXPECT_EQ(outcomes[0].result.exitCode, 1);
        EXPECT_EQ(outcomes[0].result.err, "quillex-cli: " + path + ": Input/output error\n");
        EXPECT_EQ(outcomes[1].result.exitCode, 1);
        EXPECT_EQ(outcomes[1].result.err, outcomes[0].result.err);
        EXPECT_EQ(outcomes[1].written, outcomes[0].written);
    }
}

TEST(JobsCli, AJobCountThatIsNotOneOrMoreIsAUsageError) {
    for (const char* value : {"0", "-2", "x", "", "257"}) {
        const CliResult r = runCli({"tab2csv", std::string("--jobs=") + value, "a", "b"});
        EXPECT_EQ(r.exitCode, 2) << value;
        EXPECT_NE(r.err.find("--jobs must be auto or a whole number from 1 to 256, not \"" +
                             std::string(value) + "\""),
                  std::string::npos)
            << r.err;
    }
    TempDir dir;
    const std::string source = dir.write("in.txt", "a\tb\n");
    EXPECT_EQ(runCli({"tab2csv", "--jobs=auto", source, dir.file("out.txt")}).exitCode, 0);
}

// n tab-separated records and their one-pass conversion, every record the same length.
struct Records {
    std::string tabs, converted;
    static constexpr std::size_t kConvertedSize = 21;
    explicit Records(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string k = std::to_string(1000000 + i);
            tabs += k + "\t" + k + "\r\n";
            converted += "\"" + k + "\",\"" + k + "\"\r\n";
        }
    }
};

// A stop while the reading thread waits for input: every whole line sent is converted and
// written after the old bytes, in order, and the unfinished one is not.
TEST(JobsCli, AStopDuringAFourJobRunLeavesOldBytesThenTheOnePassRecords) {
    struct Case {
        int signal;
        int exitCode;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
        TempDir dir;
        const std::string old = "old bytes\r\n";
        const std::string dest = dir.write("out.txt", old);
        const Records records(3000);
        const ScopedEnvironment small(smallBlocks("1000"));
        FedCli cli({"tab2csv", "--append", "--jobs", "4", "-", dest});
        const std::string sent = records.tabs + "1234\tunfinished";
        ASSERT_TRUE(cli.send(sent));
        ASSERT_TRUE(cli.waitsForInput());
        kill(cli.pid, c.signal);
        EXPECT_EQ(cli.wait(), c.exitCode);
        EXPECT_EQ(readFile(dest), old + records.converted);
    }
}

// A stop while a quoted field is open over the lines sent: the rows of the records before it are
// written, and the record it is in is not, with one job or many.
TEST(JobsCli, AStopInsideAQuotedFieldLeavesTheRowsBeforeItsRecord) {
    std::string sent, rows;
    for (int i = 0; i < 2000; ++i) {
        const std::string k = std::to_string(1000000 + i);
        sent += k + ",\"" + k + "\r\n" + k + "\"\r\n";
        rows += "<TR>\r\n\t<TD>" + k + "</TD><TD>" + k + "\r\n" + k + "</TD>\r\n</TR>\r\n";
    }
    sent += "open,\"field\r\nover\r\nlines\r\n";
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        TempDir dir;
        const std::string old = "old bytes\r\n";
        const std::string dest = dir.write("out.txt", old);
        const ScopedEnvironment small(smallBlocks("1000"));
        FedCli cli({"csv2html", "--append", "--jobs", jobs, "-", dest});
        ASSERT_TRUE(cli.send(sent));
        ASSERT_TRUE(cli.waitsForInput());
        kill(cli.pid, SIGINT);
        EXPECT_EQ(cli.wait(), 130);
        EXPECT_EQ(readFile(dest), old + rows);
    }
}

// A disk that fills part-way: the destination is its old bytes and then whole records of the
// one-pass output, and the failure is reported as in one pass.
TEST(JobsCli, AFullDiskDuringAFourJobRunLeavesOldBytesThenWholeRecords) {
    TempDir dir;
    const std::string old(4096, 'o');
    const std::string dest = dir.write("out.txt", old);
    const Records records(60000);
    const std::string source = dir.write("in.txt", records.tabs);
    CliResult r;
    {
        const ScopedEnvironment small(smallBlocks("30000"));
        const ScopedFileSizeLimit diskFull(old.size() + 500000);
        r = runCli({"tab2csv", "--append", "--jobs=4", source, dest});
    }
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "quillex-cli: " + dest + ": File too large\n");
    const std::string got = readFile(dest);
    ASSERT_GT(got.size(), old.size());
    EXPECT_EQ(got.substr(0, old.size()), old);
    const std::string added = got.substr(old.size());
    EXPECT_EQ(added.size() % Records::kConvertedSize, 0u);
    EXPECT_EQ(added, records.converted.substr(0, added.size()));
}

// reformat with formats, records of one size whose middle field runs over a line end: a stop
// while a quoted field is open over the lines sent, or a disk that fills part-way, leaves the
// old bytes and then whole records of the one-job output.
TEST(JobsCli, AStopOrAFullDiskDuringAFourJobReformatLeavesWholeRecordsOfOneJob) {
    TempDir dir;
    const std::string layout =
        dir.write("layout.asc", "1\t\t#,##0.00\r\n2\t\tUpper Case\r\n3\t[1]-[3]\t\r\n");
    const int count = 20000;
    std::string records;
    for (int i = 0; i < count; ++i) {
        const std::string k = std::to_string(1000000 + i);
        records += k + ",\"k" + k + "\r\nk\"," + k + "\r\n";
    }
    const std::string source = dir.write("in.csv", records);
    const std::string onePass = dir.file("one.csv");
    ASSERT_EQ(runCli({"reformat", "--spec", layout, source, onePass}).exitCode, 0);
    const std::string converted = readFile(onePass);
    ASSERT_EQ(converted.size() % count, 0u);
    const std::size_t recordSize = converted.size() / count;
    const std::string old = "old bytes\r\n";
    const ScopedEnvironment small(smallBlocks("1000"));
    {
        const std::string dest = dir.write("stopped.csv", old);
        FedCli cli({"reformat", "--append", "--jobs", "4", "--spec", layout, "-", dest});
        ASSERT_TRUE(cli.send(records + "1,\"open field\r\nover lines\r\n"));
        ASSERT_TRUE(cli.waitsForInput());
        kill(cli.pid, SIGTERM);
        EXPECT_EQ(cli.wait(), 143);
        EXPECT_EQ(readFile(dest), old + converted);
    }
    const std::string dest = dir.write("full.csv", old);
    CliResult r;
    {
        const ScopedFileSizeLimit diskFull(old.size() + converted.size() / 3);
        r = runCli({"reformat", "--append", "--jobs=4", "--spec", layout, source, dest});
    }
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "quillex-cli: " + dest + ": File too large\n");
    const std::string got = readFile(dest);
    ASSERT_GT(got.size(), old.size());
    EXPECT_EQ(got.substr(0, old.size()), old);
    const std::string added = got.substr(old.size());
    EXPECT_EQ(added.size() % recordSize, 0u);
    EXPECT_EQ(added, converted.substr(0, added.size()));
}

}  // namespace
}  // namespace quillex::testing
