// SPDX-License-Identifier: GPL-3.0-or-later
// --quoting on the comma subcommands, and what a standard CSV reader makes of what they write.
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// Runs the comma subcommands on small inputs and compares exit codes, output bytes and error text
// under the two values of --quoting. Sources and layouts are written to a TempDir local to each
// test, so the tests share no files and need no order. Results come back through a destination
// file or, where the last argument is "-", through CliResult::out. The last test passes the CSV on
// to Python's csv module by way of runPython, whose false return makes the test skip instead of
// fail.
TEST(QuotingCli, EveryCommaSubcommandTakesTheDialect) {
    TempDir dir;
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // after it: "\xBF1" would be read as one escape. The record holds doubled quotes and a bare LF
    // inside quotes; the expected texts have no mark, single quotes and the LF unchanged.
    const std::string csv = dir.write("in.csv",
                                      "\xEF\xBB\xBF"
                                      "1,\"ha \"\"ha\"\"\",\"two\nlines\"\n");
    // Width and alignment per field: "1" is padded to 4, the 7 characters of ha "ha" to 10, and
    // "two\nlines" fills its 9 exactly, the LF counting as one character.
    const std::string layout = dir.write("layout.txt", "4,L\r\n10,L\r\n9,L\r\n");
    const std::string asc = dir.write("layout.asc", "1\t\t\r\n2\t\t\r\n3\t\t\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string standard;
    } cases[] = {
        {{"csv2html"}, "<TR>\r\n\t<TD>1</TD><TD>ha \"ha\"</TD><TD>two\nlines</TD>\r\n</TR>\r\n"},
        {{"csv2list"}, "1\r\nha \"ha\"\r\ntwo\nlines\r\n\r\n"},
        {{"csv2fixed", "--spec", layout}, "1   ha \"ha\"   two\nlines\r\n"},
        {{"reformat", "--spec", asc}, "1,\"ha \"\"ha\"\"\",\"two\nlines\"\r\n"},
    };
    for (Case& c : cases) {
        const std::string dest = dir.file(c.args.front() + ".out");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--quoting=standard", csv, dest});
        const CliResult result = runCli(args);
        EXPECT_EQ(result.exitCode, 0) << c.args.front() << ": " << result.err;
        EXPECT_EQ(readFile(dest), c.standard) << c.args.front();
    }
    // The sampled first record is read again from standard input, line ends and all.
    EXPECT_EQ(
        runCli({"reformat", "--quoting", "standard", "--spec", asc, "-", "-"}, readFile(csv)).out,
        cases[3].standard);
    const CliResult bad = runCli({"csv2html", "--quoting=rfc", csv, dir.file("bad.out")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--quoting must be classic or standard"), std::string::npos);
    // The classic dialect differs on the same source in two places: the doubled quotes stay
    // doubled, and the bare LF inside the value comes out as CR LF.
    EXPECT_EQ(runCli({"csv2html", "--quoting=classic", csv, "-"}).out,
              "<TR>\r\n\t<TD>1</TD><TD>ha \"\"ha\"\"</TD><TD>two\r\nlines</TD>\r\n"
              "</TR>\r\n");
    EXPECT_EQ(runCli({"restructure", "--quoting=standard", "--spec", layout, csv, "-"}).exitCode,
              2);
}

// A quoted field still open at the end of the source ends each method as in the classic dialect.
TEST(QuotingCli, AQuotedFieldOpenAtTheEndEndsEachMethodAsClassicDoes) {
    TempDir dir;
    const std::string layout = dir.write("layout.txt", "4,L\r\n10,L\r\n");
    const std::string asc = dir.write("layout.asc", "1\t\t\r\n2\t\t\r\n");
    // The open quote is in the second record so that a complete one comes before it. In the first
    // record it would stop reformat with exit code 2 before any output, as ReformatCliTest shows.
    const std::string input = "1,2\r\n3,\"open \"\"x\r\nmore\r\n";
    for (const char* quoting : {"--quoting=classic", "--quoting=standard"}) {
        const CliResult html = runCli({"csv2html", quoting, "-", "-"}, input);
        EXPECT_EQ(html.exitCode, 0) << quoting;
        // The text searched for stops after the first quote, so it matches whether the dialect
        // keeps the doubled quote or makes it one.
        EXPECT_NE(html.out.find("<TD>3</TD><TD>open \""), std::string::npos) << quoting;
        const CliResult fixed = runCli({"csv2fixed", "--spec", layout, quoting, "-", "-"}, input);
        EXPECT_EQ(fixed.exitCode, 1) << quoting;
        // The record before the open field is already written when the run fails: "1" padded to 4
        // and "2" padded to 10.
        EXPECT_EQ(fixed.out, "1   2         \r\n") << quoting;
        EXPECT_NE(fixed.err.find("Input past end of file"), std::string::npos) << quoting;
        const CliResult reformat = runCli({"reformat", "--spec", asc, quoting, "-", "-"}, input);
        EXPECT_EQ(reformat.exitCode, 1) << quoting;
        EXPECT_EQ(reformat.out, "1,2\r\n") << quoting;
        EXPECT_NE(reformat.err.find("Input past end of file"), std::string::npos) << quoting;
    }
}

TEST(QuotingCli, TheWritersDoubleQuotes) {
    const std::string line = "say \"hi\"\ta,b\r\n";
    EXPECT_EQ(runCli({"tab2csv", "--quoting=standard", "-", "-"}, line).out,
              "\"say \"\"hi\"\"\",\"a,b\"\r\n");
    EXPECT_EQ(runCli({"misc2csv", "--delimiter=Tab", "--quoting=standard", "-", "-"}, line).out,
              "\"say \"\"hi\"\"\",\"a,b\"\r\n");
    TempDir dir;
    // Start, width and an optional N for a number. Columns 1 to 3 give 1,2, which is quoted
    // despite the N because it holds a comma; columns 4 to 7 find only the three characters a"b
    // and are not padded.
    const std::string spec = dir.write("spec.txt", "1,3,N\r\n4,4\r\n");
    EXPECT_EQ(
        runCli({"fixed2csv", "--spec", spec, "--quoting=standard", "-", "-"}, "1,2a\"b\n").out,
        "\"1,2\",\"a\"\"b\"\r\n");
}

// A blank line reads back as no record at all, so in the standard dialect a record whose only
// value is empty is written as two quotes, by every method that writes values bare; the classic
// dialect writes the blank line. An empty line is a tab2csv record of no values: it stays blank,
// as a standard writer writes a row of none.
TEST(QuotingCli, ARecordOfOneEmptyValueIsTwoQuotes) {
    TempDir dir;
    const std::string numeric = dir.write("numeric.txt", "1,3,N\r\n");
    const std::string text = dir.write("text.txt", "1,3\r\n");
    const std::string asc = dir.write("one.asc", "1\t\t\r\n");
    const std::string upper = dir.write("upper.asc", "1\t\tUpper Case\r\n");
    // A case shows a difference between the dialects only where the empty value would be written
    // bare, as with N or a reformat layout. For the source line "," the one-line layout takes just
    // the first of two empty fields, giving "" in standard and a blank line in classic. Text
    // fields of fixed2csv and misc2csv are quoted in both.
    const struct {
        std::vector<std::string> args;
        std::string source, standard, classic;
    } cases[] = {
        {{"fixed2csv", "--spec", numeric},
         "12\r\n   \r\n7\r\n",
         "12\r\n\"\"\r\n7\r\n",
         "12\r\n\r\n7\r\n"},
        {{"fixed2csv", "--spec", text}, "12\r\n\r\n", "\"12\"\r\n\"\"\r\n", "\"12\"\r\n\"\"\r\n"},
        {{"reformat", "--spec", asc}, "12\r\n,\r\n7\r\n", "12\r\n\"\"\r\n7\r\n", "12\r\n\r\n7\r\n"},
        {{"reformat", "--spec", upper}, "a\r\n,b\r\n", "\"A\"\r\n\"\"\r\n", "\"A\"\r\n\r\n"},
        {{"misc2csv", "--delimiter=Tab"}, "12\r\n\r\n", "\"12\"\r\n\"\"\r\n", "\"12\"\r\n\"\"\r\n"},
        {{"tab2csv"}, "12\r\n\r\n", "\"12\"\r\n\r\n", "\"12\"\r\n\r\n"},
    };
    for (const auto& c : cases) {
        for (const bool standard : {true, false}) {
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {standard ? "--quoting=standard" : "--quoting=classic",
                                     dir.write("in.txt", c.source), "-"});
            const CliResult r = runCli(args);
            EXPECT_EQ(r.exitCode, 0) << c.args[0] << ": " << r.err;
            EXPECT_EQ(r.out, standard ? c.standard : c.classic) << c.args.back() << standard;
        }
    }
}

// Runs python3 with args; false when there is no python3 to run.
bool runPython(const std::vector<std::string>& args, const std::string& outPath, int& exitCode) {
    std::vector<std::string> all = {"python3"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers go into the strings of all, so they are taken only once all is complete: a
    // later push_back could move the strings and leave argv dangling.
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The redirection applies to the child alone; the test's own standard output is untouched.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number instead of setting errno. On this path there is no
    // child to wait for, and exitCode keeps the caller's value.
    if (started != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A failed exec may show only as a child that exits with 127, so that also counts as no
    // python3. Death by a signal gives -1 and returns true, so the caller's check of exitCode
    // fails instead of the test being skipped.
    return exitCode != 127;
}

TEST(QuotingCli, PythonsCsvModuleReadsWhatTab2CsvWritesAsTheSameValues) {
    TempDir dir;
    // Quotes stand around, inside, at the start and at the end of values, beside an empty value
    // and one with outer blanks. The lines end in both CR LF and LF, and \xe9 is a byte that is
    // not valid UTF-8 on its own.
    const std::string source = dir.write(
        "in.txt", "say \"hi\"\ta,b\t\"\"\t x \r\n\"quoted\"\tplain\t\tlast\"\nend\"\t\"\xe9\"\n");
    const std::string csv = dir.file("out.csv");
    ASSERT_EQ(runCli({"tab2csv", "--quoting=standard", source, csv}).exitCode, 0);
    // Fields joined by \x1f, records ended by \x1e: no value holds either.
    const std::string script =
        "import csv, sys\n"
        "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
        "    for row in csv.reader(f):\n"
        "        sys.stdout.buffer.write('\\x1f'.join(row).encode('latin-1') + b'\\x1e')\n";
    int exitCode = 0;
    const std::string out = dir.file("python.out");
    if (!runPython({"-c", script, csv}, out, exitCode)) GTEST_SKIP() << "no python3";
    ASSERT_EQ(exitCode, 0);
    // The literal is split after \x1f before "a,b" and after \x1e before "end", since a and e are
    // hex digits and would be taken into the escape.
    EXPECT_EQ(readFile(out),
              "say \"hi\"\x1f"
              "a,b\x1f\"\"\x1f x \x1e"
              "\"quoted\"\x1fplain\x1f\x1flast\"\x1e"
              "end\"\x1f\"\xe9\"\x1e");
}

}  // namespace
}  // namespace quillex::testing
