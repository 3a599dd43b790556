// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as shell users expect it: getopt-style options ("=" and space forms, short
// forms, "--"), unknown options and missing values reported, --version, bare invocation.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/HelpFooter.h"
#include "core/MethodTable.h"
#include "core/Version.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

TEST(CommandLineCli, ParsesOptionsTheGetoptWay) {
    TempDir dir;
    const std::string in = dir.write("in.txt", "a\r\nb\r\nc\r\nd\r\n");
    const std::string layout = dir.write("layout.txt", "1,1\r\n");
    const std::string nonEmpty = dir.write("full.txt", "x\r\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string out;  // standard output contains this
        std::string err;  // standard error contains this ("" : is empty)
    } cases[] = {
        // The value after "=" or as the next argument, short forms with or without a space.
        {{"combine-records", "--count=2", in, "-"}, 0, "a,b\r\nc,d\r\n", ""},
        {{"combine-records", "--count", "2", in, "-"}, 0, "a,b\r\nc,d\r\n", ""},
        {{"combine-records", "-n3", in, "-"}, 0, "a,b,c\r\nd\r\n", ""},
        {{"combine-records", "-n", "3", in, "-"}, 0, "a,b,c\r\nd\r\n", ""},
        {{"misc2csv", "-d", ";", "-", "-"}, 0, "\"x\",\"y\"\r\n", ""},
        {{"fixed2csv", "-s", layout, in, "-"}, 0, "\"a\"\r\n", ""},
        {{"fixed2csv", in, "-", "--spec=" + layout}, 0, "\"a\"\r\n", ""},  // options after operands
        {{"tab2csv", "-a", in, nonEmpty}, 0, "", ""},
        {{"combine-files", "-w", "-", in}, 0, "a\r\nb\r\nc\r\nd\r\n\r\n", ""},
        // "--" ends the options: what follows is a file, even "--help".
        {{"tab2csv", "--", "--help", "x"}, 2, "", "--help: Invalid Source File."},
        {{"tab2csv", "--", "-", "-"}, 0, "\"x;y\"\r\n", ""},
        // Unknown options are reported as such, never taken as files.
        {{"tab2csv", "-x", in, "-"}, 2, "", "tab2csv: unknown option '-x'"},
        {{"tab2csv", "--bogus", in, "-"}, 2, "", "tab2csv: unknown option '--bogus'"},
        {{"tab2csv", "--bogus=1", in, "-"}, 2, "", "unknown option '--bogus'"},
        {{"csv2html", "--no-compress", in, "-"}, 2, "", "unknown option '--no-compress'"},
        {{"tab2csv", "--append=yes", in, "-"}, 2, "", "option --append takes no value"},
        {{"-x"}, 2, "", "unknown option '-x'"},
        // Missing values and operands.
        {{"combine-records", in, "-", "--count"}, 2, "", "option --count needs a value"},
        {{"combine-records", "-n"}, 2, "", "option --count needs a value"},
        {{"fixed2csv", in, "-"}, 2, "", "--spec FILE is required"},
        {{"tab2csv", in}, 2, "", "expected SOURCE and DEST"},
        // Help and version, for the tool and for each method.
        {{"--help"}, 0, "Methods:", ""},
        {{"-h"}, 0, "Exit status:", ""},
        {{"combine-records", "-h"}, 0, "  -n, --count=N", ""},
        {{"--version"}, 0, "quillex-cli (Quillex) ", ""},
        {{"-V"}, 0, "Work folder", ""},
        {{"tab2csv", "--version"}, 0, "quillex-cli (Quillex) ", ""},
        // Bare: a short hint on standard error, as GNU tools give.
        {{}, 2, "", "Usage: quillex-cli METHOD [OPTIONS] SOURCE DEST\nTry 'quillex-cli --help'"},
        {{"no-such-method"}, 2, "", "unknown method 'no-such-method'"},
        // A slip of a character or two, or two swapped, gets the method it was likely meant as.
        {{"tab2cs", in, "-"},
         2,
         "",
         "quillex-cli: 'tab2cs' is not a method; did you mean 'tab2csv'?\n"},
        {{"csv2htlm"}, 2, "", "did you mean 'csv2html'?"},
        {{"snif"}, 2, "", "did you mean 'sniff'?"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += arg + " ";
        SCOPED_TRACE(shown);
        const CliResult r = runCli(c.args, "x;y\r\n");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(readFile(nonEmpty), "x\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n");
}

TEST(CommandLineCli, VersionEndsWithTheCopyrightAndLicence) {
    const std::string legal =
        "\nCopyright (C) 2027 The Quillex developers\n"
        "License GPL-3.0-or-later: GNU GPL version 3 or later "
        "<https://gnu.org/licenses/gpl.html>.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--version"}, {"reformat", "-V"}}) {
        const std::string out = runCli(args).out;
        SCOPED_TRACE(out);
        ASSERT_GT(out.size(), legal.size());
        EXPECT_EQ(out.substr(out.size() - legal.size()), legal);
        EXPECT_EQ(out.rfind("quillex-cli (Quillex) ", 0), 0u);
    }
}

// The help ends with where to report faults only when the build names a place
// (project(HOMEPAGE_URL)); this build's place, if any, comes from the same generated header.
TEST(CommandLineCli, HelpEndsWithWhereToReportFaultsWhenTheBuildNamesIt) {
    EXPECT_EQ(cli::faultsLine("https://example.org/quillex/issues"),
              "\nReport faults to: https://example.org/quillex/issues\n");
    EXPECT_EQ(cli::faultsLine(""), "");
    const std::string out = runCli({"--help"}).out;
    const std::string url = core::kFaultsUrl;
    if (url.empty()) {
        EXPECT_EQ(out.find("Report faults"), std::string::npos) << out;
    } else {
        const std::string last = cli::faultsLine(url);
        ASSERT_GT(out.size(), last.size());
        EXPECT_EQ(out.substr(out.size() - last.size()), last);
    }
}

TEST(CommandLineCli, EveryMethodListsItsOptionsFromTheParsersTable) {
    const CliResult tool = runCli({"--help"});
    for (const char* method :
         {"tab2csv", "misc2csv", "csv2html", "csv2list", "combine-records", "combine-files",
          "fixed2csv", "csv2fixed", "restructure", "reformat"}) {
        SCOPED_TRACE(method);
        EXPECT_NE(tool.out.find(std::string("\n  ") + method + " "), std::string::npos);
        const CliResult help = runCli({method, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find("\nOptions:\n"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("  -h, --help "), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("  -V, --version "), std::string::npos) << help.out;
    }
}

// The methods in the desktop program's menu order, the method table's, whatever order the
// subcommands' files are linked in; a subcommand that is no method (sniff) after them.
TEST(CommandLineCli, ListsTheMethodsInTheMenusOrder) {
    const std::string tool = runCli({"--help"}).out;
    const std::size_t block = tool.find("\nMethods:\n");
    ASSERT_NE(block, std::string::npos);
    std::vector<std::string> listed;
    std::istringstream lines(tool.substr(block + 10));
    for (std::string line; std::getline(lines, line) && !line.empty();)
        listed.push_back(line.substr(2, line.find(' ', 2) - 2));
    std::vector<std::string> menu;
    for (const core::Method& method : core::methods())
        if (method.command) menu.push_back(method.command);
    ASSERT_GE(listed.size(), menu.size());
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + menu.size()), menu);
    EXPECT_EQ(listed.front(), "reformat");
    EXPECT_EQ(listed.back(), "sniff");
}

}  // namespace
}  // namespace quillex::testing
