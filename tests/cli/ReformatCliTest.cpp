// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/CliRunner.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

std::string fixture(const std::string& name) {
    return std::string(QUILLEX_FIXTURES).append("/reformat/").append(name);
}

TEST(ReformatCli, ReorderedLayoutWithFormats) {
    TempDir dir;
    const std::string dest = dir.file("out.csv");
    const CliResult r =
        runCli({"reformat", "--spec", fixture("reorder.asc"), fixture("people.csv"), dest});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The blank line is skipped; 1,234.00 holds a comma and so stays quoted.
    const std::string expected =
        "\"SMITH\",\"1\",42.50,\"Smi\"\r\n"
        "\"DOE\",\"2\",\"1,234.00\",\"Doe\"\r\n"
        "\"ROE\",\"3\",7.00,\"Roe\"\r\n";
    EXPECT_EQ(readFile(dest), expected);

    // The same through standard input and output; a non-empty DEST needs --append.
    EXPECT_EQ(runCli({"reformat", "--spec", fixture("reorder.asc"), "-", "-"},
                     readFile(fixture("people.csv")))
                  .out,
              readFile(dest));
    EXPECT_EQ(runCli({"reformat", "--spec", fixture("reorder.asc"), fixture("people.csv"), dest})
                  .exitCode,
              2);
    EXPECT_EQ(runCli({"reformat", "--spec", fixture("reorder.asc"), "--append",
                      fixture("people.csv"), dest})
                  .exitCode,
              0);
    EXPECT_EQ(readFile(dest), expected + expected);
}

TEST(ReformatCli, MergeTextAndTheRowsTheLayoutLeaves) {
    // Two layout lines over a source of four fields: rows 3 and 4 keep their own fields.
    const CliResult r =
        runCli({"reformat", "--spec", fixture("merge.asc"), fixture("people.csv"), "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "\"Dear Smith, John!\",\"smith\",42.5\r\n"
              "\"Dear Doe, Jane!\",\"doe\",1234\r\n"
              "\"Dear Roe, Rick!\",\"roe\",7\r\n");
}

// Standard input cannot be read twice: the first record's lines are replayed as sampling kept
// them, each line end as the source had it (standard quoting keeps them inside a value).
TEST(ReformatCli, TheFirstRecordFromStandardInputKeepsItsLineEnds) {
    TempDir dir;
    const std::string input = "\"a\nb\r\rc\r\nd\",1\r\n\"e\nf\",2\n\"g\"\"h\",3";
    const std::string spec = dir.write("id.asc", "1\t\t\r\n2\t\t\r\n");
    for (const char* quoting : {"--quoting=classic", "--quoting=standard"}) {
        const CliResult fromFile =
            runCli({"reformat", quoting, "--spec", spec, dir.write("in.csv", input), "-"});
        const CliResult fromStdin = runCli({"reformat", quoting, "--spec", spec, "-", "-"}, input);
        EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.err;
        EXPECT_EQ(fromStdin.out, fromFile.out) << quoting;
    }
    EXPECT_EQ(runCli({"reformat", "--quoting=standard", "--spec", spec, "-", "-"}, input).out,
              "\"a\nb\r\rc\r\nd\",1\r\n\"e\nf\",2\r\n\"g\"\"h\",3\r\n");
}

TEST(ReformatCli, LayoutLinesBeyondTheGridAreIgnored) {
    TempDir dir;
    // A source of 1 field gives a grid of 20 data rows: line 21 is not loaded.
    std::string layout;
    for (int i = 0; i < 20; ++i) layout += "\t\t\r\n";
    layout = "1\t\tUpper Case\r\n" + layout;
    const CliResult r =
        runCli({"reformat", "--spec", dir.write("long.asc", layout), "-", "-"}, "ab\r\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "\"AB\"\r\n");
    EXPECT_NE(r.err.find("lines from 21 on ignored"), std::string::npos) << r.err;
}

TEST(ReformatCli, AppendsToTheWorkFileByDefault) {
    TempDir home;
    CliResult first, refused, appended;
    {
        ScopedEnvironment programFolder({{"QUILLEX_HOME", home.path().string()}});
        first = runCli({"reformat", "--spec", fixture("merge.asc"), fixture("people.csv")});
        // The work file is a destination like any other: once it holds data, --append.
        refused = runCli({"reformat", "--spec", fixture("merge.asc"), fixture("people.csv")});
        appended =
            runCli({"reformat", "--append", "--spec", fixture("merge.asc"), fixture("people.csv")});
    }
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("TEMP.TXT: Destination file is not empty;"), std::string::npos)
        << refused.err;
    EXPECT_EQ(appended.exitCode, 0) << appended.err;
    EXPECT_EQ(appended.err, "");
    const std::string once =
        "\"Dear Smith, John!\",\"smith\",42.5\r\n"
        "\"Dear Doe, Jane!\",\"doe\",1234\r\n"
        "\"Dear Roe, Rick!\",\"roe\",7\r\n";
    EXPECT_EQ(readFile(home.file("TEMP.TXT")), once + once);

    // A work file that cannot be opened: the system's text, nothing written.
    TempDir folder;
    std::filesystem::create_directory(folder.path() / "TEMP.TXT");
    const CliResult unopenable = [&] {
        ScopedEnvironment programFolder({{"QUILLEX_HOME", folder.path().string()}});
        return runCli(
            {"reformat", "--append", "--spec", fixture("merge.asc"), fixture("people.csv")});
    }();
    EXPECT_EQ(unopenable.exitCode, 2);
    EXPECT_NE(unopenable.err.find("TEMP.TXT: Is a directory"), std::string::npos) << unopenable.err;
}

TEST(ReformatCli, RunErrorsExitOneKeepingTheRecordsBefore) {
    TempDir dir;
    const std::string dest = dir.file("out.csv");
    CliResult r =
        runCli({"reformat", "--spec", fixture("swap.asc"), fixture("too-wide.csv"), dest});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(readFile(dest), "2,1\r\n4,3\r\n");
    EXPECT_NE(
        r.err.find("quillex-cli: " + fixture("too-wide.csv") + ": line 3: Subscript out of range"),
        std::string::npos)
        << r.err;

    r = runCli({"reformat", "--spec", dir.write("num.asc", "1\t\tNumeric\r\n"), "-", "-"},
               "\"1\"\r\n\"one\"\r\n\"2\"\r\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "1\r\n");
    EXPECT_NE(
        r.err.find("standard input: line 2: Non-numeric field in numeric designated field (one)"),
        std::string::npos)
        << r.err;

    // "Error in" is shown and the run goes on; a mask position is digits, so hexadecimal is
    // no position either. The message names the source and the record's line.
    for (const std::string mask : {"MASK=[0]", "MASK=[&H2]"}) {
        r = runCli({"reformat", "--spec", dir.write("mask.asc", "1\t\t" + mask + "\r\n"), "-", "-"},
                   "ab,1\r\ncd,2\r\n");
        EXPECT_EQ(r.exitCode, 0) << mask;
        EXPECT_EQ(r.out, ",1\r\n,2\r\n") << mask;
        EXPECT_NE(r.err.find("quillex-cli: standard input: line 1: Error in ab\n"),
                  std::string::npos)
            << mask;
        EXPECT_NE(r.err.find("quillex-cli: standard input: line 2: Error in cd\n"),
                  std::string::npos)
            << mask;
    }
}

TEST(ReformatCli, InputThatStopsItBeforeAnything) {
    TempDir dir;
    const std::string spec = fixture("swap.asc");
    CliResult r = runCli({"reformat", "--spec", spec, "-", "-"}, "\"never closed\r\nmore\r\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Input past end of file"), std::string::npos);
    EXPECT_EQ(runCli({"reformat", "--spec", dir.file("none.asc"), "-", "-"}).exitCode, 2);
    EXPECT_EQ(runCli({"reformat", fixture("people.csv"), "-"}).exitCode, 2);  // no --spec
    // A source that cannot be opened is told with the system's text alone, as the window does.
    r = runCli({"reformat", "--spec", spec, dir.file("none.csv"), "-"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("none.csv: No such file or directory"), std::string::npos) << r.err;
    r = runCli({"reformat", "--spec", spec, "-", "-"}, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(runCli({"reformat", "--help"}).exitCode, 0);
}

}  // namespace
}  // namespace quillex::testing
