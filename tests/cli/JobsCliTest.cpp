// SPDX-License-Identifier: GPL-3.0-or-later
// --jobs: a run cut into blocks converted on several processors writes the bytes, the messages
// and the exit status of one pass, for random sources cut in many places (small blocks); a stop
// or a full disk during such a run leaves old bytes followed by whole records of the one-pass
// output.
#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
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

// text (UTF-8) in a character set, by the system's converter.
std::string inSet(const std::string& text, const char* set) {
    const iconv_t cd = ::iconv_open(set, "UTF-8");
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const bool ok = cd != iconv_t(-1) && ::iconv(cd, &in, &inLeft, &to, &toLeft) == 0;
    if (cd != iconv_t(-1)) ::iconv_close(cd);
    EXPECT_TRUE(ok) << set;
    out.resize(out.size() - toLeft);
    return out;
}

// With a character set the blocks are cut on the decoded text: sets whose line ends are not
// the bytes CR and LF, byte order marks, invalid bytes (their line), characters the output set
// lacks (their record), the replacement note's count, records of a fixed length (a record
// length cuts at a multiple of its characters), the same as one job.
TEST(JobsCli, ManyJobsWithACharacterSetWriteTheBytesMessagesAndStatusOfOne) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> source;  // from UTF-8 text
        std::vector<std::string> options;
        bool layoutMethodsOnly = false;  // --record-length
    };
    const auto half = [](const std::string& text, const std::string& inserted) {
        return text.substr(0, text.size() / 2) + inserted + text.substr(text.size() / 2);
    };
    const std::vector<Case> cases = {
        {"latin1",
         [](const std::string& t) { return inSet(t, "ISO-8859-1"); },
         {"--encoding=latin1"}},
        {"cp1252 invalid",
         [&](const std::string& t) { return half(inSet(t, "WINDOWS-1252"), "\x81"); },
         {"--encoding=cp1252"}},
        {"cp1252 replaced",
         [&](const std::string& t) { return half(inSet(t, "WINDOWS-1252"), "\x81\x8d"); },
         {"--encoding=cp1252", "--invalid=replace"}},
        {"utf-8 mark invalid",
         [&](const std::string& t) { return "\xef\xbb\xbf" + half(t, "\xff"); },
         {"--encoding=UTF-8", "--output-encoding=UTF-16"}},
        {"not in cp1252",
         [&](const std::string& t) { return half(t, "\xc4\x80"); },
         {"--output-encoding=WINDOWS-1252"}},
        {"not in cp1252 replaced",
         [&](const std::string& t) { return half(t, "\xc4\x80"); },
         {"--output-encoding=WINDOWS-1252", "--invalid=replace", "--bom"}},
        {"mark only", [](const std::string& t) { return t; }, {"--bom"}},
        {"utf-16 marked",
         [](const std::string& t) { return inSet(t, "UTF-16"); },
         {"--encoding=UTF-16"}},
        {"utf-16le",
         [](const std::string& t) { return inSet(t, "UTF-16LE"); },
         {"--encoding=UTF-16LE", "--output-encoding=WINDOWS-1252"}},
        {"utf-16be marked",
         [](const std::string& t) { return "\xfe\xff" + inSet(t, "UTF-16BE"); },
         {"--encoding=UTF-16BE"}},
        {"ibm037",
         [](const std::string& t) { return inSet(t, "IBM037"); },
         {"--encoding=IBM037", "--output-encoding=IBM037"}},
        {"record length",
         [](const std::string& t) { return inSet(t.substr(0, t.size() / 7 * 7), "ISO-8859-1"); },
         {"--encoding=latin1", "--record-length=7"},
         true},
        {"short last record",
         [](const std::string& t) { return inSet(t, "ISO-8859-1") + "ab"; },
         {"--encoding=latin1", "--record-length=6000"},
         true},
    };
    for (unsigned seed = 1; seed <= 2; ++seed) {
        const std::string text = randomSource(seed);
        // The comma readers' records too, but for the marks inside lines: not every set has one.
        const std::string raw = randomCommaSource(seed);
        std::string records;
        for (std::size_t i = 0; i < raw.size();) {
            const bool mark = raw.compare(i, 3, "\xef\xbb\xbf") == 0;
            records += mark ? 'b' : raw[i];
            i += mark ? 3 : 1;
        }
        const Method csv2html{{"csv2html"}, nullptr, true};
        for (const Case& c : cases) {
            const std::string source = c.source(text);
            for (const Method& method : kMethods) {
                if (c.layoutMethodsOnly && !method.layout) continue;
                const Outcome one = run(method, source, c.options, "1");
                std::vector<std::string> options = c.options;
                options.push_back("--jobs=4");
                for (const char* blockSize : {"1", "37", "500"}) {
                    SCOPED_TRACE(std::string(c.name) + " " + method.options[0] + " seed " +
                                 std::to_string(seed) + " block " + blockSize);
                    const Outcome many = run(method, source, options, blockSize);
                    EXPECT_EQ(many.result.exitCode, one.result.exitCode);
                    EXPECT_EQ(many.result.err, one.result.err);
                    EXPECT_EQ(many.written, one.written);
                }
            }
            if (c.layoutMethodsOnly) continue;
            const std::string rows = c.source(records);
            for (const char* dialect : {"--quoting=classic", "--quoting=standard"}) {
                std::vector<std::string> options = c.options;
                options.push_back(dialect);
                const Outcome one = run(csv2html, rows, options, "1");
                options.push_back("--jobs=4");
                for (const char* blockSize : {"1", "23", "300"}) {
                    SCOPED_TRACE(std::string(c.name) + " csv2html " + dialect + " seed " +
                                 std::to_string(seed) + " block " + blockSize);
                    const Outcome many = run(csv2html, rows, options, blockSize);
                    EXPECT_EQ(many.result.exitCode, one.result.exitCode);
                    EXPECT_EQ(many.result.err, one.result.err);
                    EXPECT_EQ(many.written, one.written);
                }
            }
        }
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
    // combine-records: the group the failure cuts short is not written either.
    std::vector<Case> cases = {{kMethods[0], randomSource(5), {}}};
    for (unsigned seed = 5; seed <= 8; ++seed)
        cases.push_back({kMethods[4], randomSource(seed), {}});
    for (unsigned seed = 1; seed <= 3; ++seed)
        for (const char* dialect : {"--quoting=classic", "--quoting=standard"})
            cases.push_back({csv2html, randomCommaSource(seed), {dialect}});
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

}  // namespace
}  // namespace quillex::testing
