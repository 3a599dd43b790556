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
#include <functional>
#include <initializer_list>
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
#include "support/Transcode.h"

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

// Four jobs over blocks of each size give the bytes, the messages and the exit status that one
// job gives with the same options.
void expectFourJobsAsOne(const Method& method, const std::string& source,
                         std::vector<std::string> options,
                         std::initializer_list<const char*> blockSizes, const std::string& trace) {
    const Outcome one = run(method, source, options, "1");
    options.push_back("--jobs=4");
    for (const char* blockSize : blockSizes) {
        SCOPED_TRACE(trace + " block " + blockSize);
        const Outcome many = run(method, source, options, blockSize);
        EXPECT_EQ(many.result.exitCode, one.result.exitCode);
        EXPECT_EQ(many.result.err, one.result.err);
        EXPECT_EQ(many.written, one.written);
    }
}

TEST(JobsCli, ManyJobsWriteTheBytesMessagesAndStatusOfOne) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const std::string source = randomSource(seed);
        for (const Method& method : kMethods) {
            for (const char* dialect : {"classic", "standard"}) {
                if (!method.quoting && std::string(dialect) == "standard") continue;
                std::vector<std::string> options;
                if (method.quoting) options.push_back(std::string("--quoting=") + dialect);
                expectFourJobsAsOne(
                    method, source, options, {"1", "37", "500"},
                    method.options[0] + " " + dialect + " seed " + std::to_string(seed));
            }
        }
    }
}

// Records of the comma readers: quoted fields that run over line ends of every kind (so that
// blocks begin and end inside them), doubled quotes, quotes left open to the source's end, a
// byte order mark at a line's start, spaces around a line, records far longer than a block.
std::string randomCommaSource(unsigned seed) {
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {
        "a",  ",",  "\"",   "\"\"",   "\",\"", "x y",          "\r\n",       "  ",
        "\n", "\r", "\r\r", "\"\r\n", "<&>",   "\xef\xbb\xbf", "caf\xc3\xa9"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\"\r\n", "\",\n", " \r\n"};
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

// Each reader on random comma sources in both dialects: four jobs over blocks of a few bytes
// give the bytes, the messages and the exit status of one.
void expectManyJobsGiveWhatOneGives(const std::vector<Method>& readers) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const std::string source = randomCommaSource(seed);
        for (const Method& method : readers) {
            for (const char* dialect : {"classic", "standard"}) {
                std::vector<std::string> options{std::string("--quoting=") + dialect};
                if (method.options.size() > 1) options.push_back(method.options[1]);
                const Method named{{method.options[0]}, method.layout, true};
                expectFourJobsAsOne(
                    named, source, options, {"1", "23", "300"},
                    method.options.back() + " " + dialect + " seed " + std::to_string(seed));
            }
        }
    }
}

TEST(JobsCli, Csv2HtmlOnManyJobsWritesTheBytesMessagesAndStatusOfOne) {
    expectManyJobsGiveWhatOneGives(
        {{{"csv2html"}, nullptr, true}, {{"csv2html", "--escape-html"}, nullptr, true}});
}

TEST(JobsCli, Csv2ListOnManyJobsWritesTheBytesMessagesAndStatusOfOne) {
    expectManyJobsGiveWhatOneGives(
        {{{"csv2list"}, nullptr, true}, {{"csv2list", "--no-compress"}, nullptr, true}});
}

// Layouts whose field count most records fit, one that stops the run early, one too wide for the
// many-records pass, and widths in characters: faults are named by the line one job names.
TEST(JobsCli, Csv2FixedOnManyJobsWritesTheBytesMessagesAndStatusOfOne) {
    std::string many, wide;
    for (int i = 0; i < 20; ++i) many += "3,L\r\n5,R\r\n2,Z\r\n";
    for (int i = 0; i < 40; ++i) wide += "20,L\r\n";
    expectManyJobsGiveWhatOneGives({{{"csv2fixed"}, many.c_str(), true},
                                    {{"csv2fixed"}, "4,L\r\n1,R\r\n6,Z\r\n", true},
                                    {{"csv2fixed"}, wide.c_str(), true},
                                    {{"csv2fixed", "--columns=characters"}, many.c_str(), true}});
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
                expectFourJobsAsOne(method, source, {std::string("--quoting=") + dialect},
                                    {"1", "23", "300"},
                                    "layout " + std::to_string(layout) + " " + dialect + " seed " +
                                        std::to_string(seed));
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

// text (UTF-8) in a character set, by the system's converter.
std::string inSet(const std::string& text, const char* set) {
    const std::string bytes = transcoded(text, set);
    EXPECT_TRUE(bytes != "(no such set)" && bytes != "(not representable)") << set;
    return bytes;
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
        std::string fixedRows;  // more than any record's fields
        for (int i = 0; i < 40; ++i) fixedRows += "3,L\r\n";
        const std::vector<Method> readers = {{{"csv2html"}, nullptr, true},
                                             {{"csv2list"}, nullptr, true},
                                             {{"csv2fixed"}, fixedRows.c_str(), true},
                                             kReformatLayouts[1]};
        for (const Case& c : cases) {
            const std::string source = c.source(text);
            for (const Method& method : kMethods) {
                if (c.layoutMethodsOnly && !method.layout) continue;
                expectFourJobsAsOne(method, source, c.options, {"1", "37", "500"},
                                    std::string(c.name) + " " + method.options[0] + " seed " +
                                        std::to_string(seed));
            }
            if (c.layoutMethodsOnly) continue;
            const std::string rows = c.source(records);
            for (const Method& reader : readers)
                for (const char* dialect : {"--quoting=classic", "--quoting=standard"}) {
                    std::vector<std::string> options = c.options;
                    options.push_back(dialect);
                    expectFourJobsAsOne(reader, rows, options, {"1", "23", "300"},
                                        std::string(c.name) + " " + reader.options[0] + " " +
                                            dialect + " seed " + std::to_string(seed));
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
    for (const char* reader : {"csv2html", "csv2list"}) {
        for (const char* dialect : {"--quoting=classic", "--quoting=standard"}) {
            SCOPED_TRACE(std::string(reader) + " " + dialect);
            const std::string records = randomCommaSource(4);
            const CliResult rows = runCli({reader, dialect, "-", "-"}, records);
            const CliResult manyRows = runCli({reader, dialect, "-j", "3", "-", "-"}, records);
            EXPECT_EQ(manyRows.exitCode, 0);
            EXPECT_EQ(manyRows.out, rows.out);
            EXPECT_EQ(manyRows.err, rows.err);
        }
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
    std::string rows;  // more than any record's fields
    for (int i = 0; i < 200; ++i) rows += "1,L\r\n";
    const std::vector<Method> readers = {{{"csv2html"}, nullptr, true},
                                         {{"csv2list"}, nullptr, true},
                                         {{"csv2fixed"}, rows.c_str(), true}};
    // combine-records: the group the failure cuts short is not written either.
    std::vector<Case> cases = {{kMethods[0], randomSource(5), {}}};
    for (unsigned seed = 5; seed <= 8; ++seed)
        cases.push_back({kMethods[4], randomSource(seed), {}});
    for (unsigned seed = 1; seed <= 3; ++seed)
        for (const Method& reader : readers)
            for (const char* dialect : {"--quoting=classic", "--quoting=standard"})
                cases.push_back({reader, randomCommaSource(seed), {dialect}});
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

// The comma readers on n records k,"k CR LF k" (a quoted field over a line end): their
// arguments before the files, and the one-pass output of each record.
struct CommaRecords {
    std::string source;
    std::vector<std::string> outputs;
    explicit CommaRecords(int n, std::string (*output)(const std::string& k)) {
        for (int i = 0; i < n; ++i) {
            const std::string k = std::to_string(1000000 + i);
            source += k + ",\"" + k + "\r\n" + k + "\"\r\n";
            outputs.push_back(output(k));
        }
    }
    std::string all() const {
        std::string text;
        for (const std::string& output : outputs) text += output;
        return text;
    }
};

struct CommaReader {
    std::vector<std::string> options;  // with a layout file's name appended to "--spec"
    std::string (*output)(const std::string& k);
};

const std::vector<CommaReader> kCommaReaders = {
    {{"csv2html"},
     [](const std::string& k) {
         return "<TR>\r\n\t<TD>" + k + "</TD><TD>" + k + "\r\n" + k + "</TD>\r\n</TR>\r\n";
     }},
    {{"csv2list"}, [](const std::string& k) { return k + "\r\n" + k + "\r\n" + k + "\r\n\r\n"; }},
    {{"csv2fixed", "--spec"}, [](const std::string& k) { return k + k + "\r\n" + k + "    \r\n"; }},
};

std::vector<std::string> commaArguments(const CommaReader& reader, TempDir& dir,
                                        const std::vector<std::string>& rest) {
    std::vector<std::string> args = reader.options;
    if (args.back() == "--spec") args.push_back(dir.write("layout.txt", "7,L\r\n20,L\r\n"));
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

// A stop while a quoted field is open over the lines sent: what the records before it give is
// written, and the record it is in is not, with one job or many, for each comma reader.
TEST(JobsCli, AStopInsideAQuotedFieldLeavesTheOutputOfTheRecordsBeforeIt) {
    for (const CommaReader& reader : kCommaReaders) {
        const CommaRecords records(2000, reader.output);
        const std::string sent = records.source + "open,\"field\r\nover\r\nlines\r\n";
        const std::string expected = records.all();
        for (const auto& [signal, code] :
             {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
            for (const char* jobs : {"1", "4"}) {
                SCOPED_TRACE(reader.options[0] + " signal " + std::to_string(signal) + " jobs " +
                             jobs);
                TempDir dir;
                const std::string old = "old bytes\r\n";
                const std::string dest = dir.write("out.txt", old);
                const ScopedEnvironment small(smallBlocks("1000"));
                FedCli cli(commaArguments(reader, dir, {"--append", "--jobs", jobs, "-", dest}));
                ASSERT_TRUE(cli.send(sent));
                ASSERT_TRUE(cli.waitsForInput());
                kill(cli.pid, signal);
                EXPECT_EQ(cli.wait(), code);
                const std::string got = readFile(dest);
                // The output is long: its end shows the fault.
                EXPECT_TRUE(got == old + expected)
                    << "ends in: "
                    << got.substr(got.size() - std::min<std::size_t>(got.size(), 80));
            }
        }
    }
}

// A disk that fills part-way: the destination is its old bytes and then whole records of the
// one-pass output, and the failure is reported as in one pass.
TEST(JobsCli, AFullDiskDuringAFourJobRunLeavesOldBytesThenWholeRecords) {
    struct Case {
        std::string name;
        std::string source;
        std::vector<std::string> outputs;  // of each record, in one pass
        std::function<std::vector<std::string>(TempDir&, const std::string& source,
                                               const std::string& dest)>
            arguments;
    };
    std::vector<Case> cases;
    {
        const Records records(60000);
        std::vector<std::string> outputs(60000, std::string());
        for (std::size_t i = 0; i < outputs.size(); ++i)
            outputs[i] =
                records.converted.substr(i * Records::kConvertedSize, Records::kConvertedSize);
        cases.push_back(
            {"tab2csv", records.tabs, outputs,
             [](TempDir&, const std::string& source, const std::string& dest) {
                 return std::vector<std::string>{"tab2csv", "--append", "--jobs=4", source, dest};
             }});
    }
    for (const CommaReader& reader : kCommaReaders) {
        const CommaRecords records(30000, reader.output);
        cases.push_back(
            {reader.options[0], records.source, records.outputs,
             [&reader](TempDir& dir, const std::string& source, const std::string& dest) {
                 return commaArguments(reader, dir, {"--append", "--jobs=4", source, dest});
             }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string old(4096, 'o');
        const std::string dest = dir.write("out.txt", old);
        const std::string source = dir.write("in.txt", c.source);
        const std::vector<std::string> args = c.arguments(dir, source, dest);
        CliResult r;
        {
            const ScopedEnvironment small(smallBlocks("30000"));
            const ScopedFileSizeLimit diskFull(old.size() + 500000);
            r = runCli(args);
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "quillex-cli: " + dest + ": File too large\n");
        const std::string got = readFile(dest);
        ASSERT_GT(got.size(), old.size());
        EXPECT_EQ(got.substr(0, old.size()), old);
        // A prefix of the one-pass output that ends where a record does.
        const std::string added = got.substr(old.size());
        std::string whole;
        for (const std::string& output : c.outputs) {
            if (whole.size() >= added.size()) break;
            whole += output;
        }
        EXPECT_TRUE(added == whole)
            << added.size() << " bytes written, the records around them " << whole.size();
    }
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
