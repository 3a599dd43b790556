// SPDX-License-Identifier: GPL-3.0-or-later
// --eol: every writing method ends its lines in CR LF by default and in LF alone with
// --eol=lf, the same bytes otherwise; a value it does not take is a usage error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// Runs each listed subcommand three times on the same input: with no --eol, with --eol=crlf and
// with --eol=lf. The default output is the reference. The crlf run must match it byte for byte,
// and the lf run must match it once this helper has removed the carriage returns. The helper
// removes every one, not just those before a line feed, so a carriage return carried over from
// inside a field also fails the lf comparison.
std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

TEST(LineEndCli, EveryWritingMethodWritesLfOnlyWhenAsked) {
    const std::string fixed = QUILLEX_FIXTURES "/fixed/";
    const std::string reformat = QUILLEX_FIXTURES "/reformat/";
    // The second field holds a quoted line break, so line ends inside a field are covered as well
    // as those between records.
    const std::string csv = "a,\"b\r\nc\"\r\n1,2\r\n";
    const struct {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"tab2csv"}, "a\tb\r\nc\n"},
        {{"misc2csv", "-d", ";"}, "a;b\r\nc\n"},
        {{"csv2html"}, csv},
        {{"csv2list"}, csv},
        {{"combine-records", "--count", "2"}, "a\r\nb\r\nc\r\n"},
        {{"csv2fixed", "--spec", fixed + "csv2fixed/layout.txt"},
         readFile(fixed + "csv2fixed/source.txt")},
        {{"fixed2csv", "--spec", fixed + "fixed2csv/layout.txt"},
         readFile(fixed + "fixed2csv/source.txt")},
        {{"restructure", "--spec", fixed + "restructure/layout.txt"},
         readFile(fixed + "restructure/source.txt")},
        {{"reformat", "--spec", reformat + "reorder.asc"}, readFile(reformat + "people.csv")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-", "-"});
        const CliResult crlf = runCli(args, c.input);
        ASSERT_EQ(crlf.exitCode, 0) << crlf.err;
        // Without this check, a method that wrote bare LF by default and ignored --eol would pass
        // both comparisons below.
        EXPECT_NE(crlf.out.find("\r\n"), std::string::npos);
        EXPECT_EQ(runCli(
                      [&] {
                          auto a = args;
                          // Options go in at index 1, after the subcommand name. The lambda
                          // changes a copy, so args has no --eol yet when the lf option is added
                          // to it below.
                          a.insert(a.begin() + 1, "--eol=crlf");
                          return a;
                      }(),
                      c.input)
                      .out,
                  crlf.out);
        args.insert(args.begin() + 1, "--eol=lf");
        const CliResult lf = runCli(args, c.input);
        ASSERT_EQ(lf.exitCode, 0) << lf.err;
        EXPECT_EQ(lf.out, withoutCarriageReturns(crlf.out));
    }
}

TEST(LineEndCli, AnotherValueIsAUsageError) {
    const CliResult r = runCli({"tab2csv", "--eol=cr", "-", "-"}, "a\r\n");
    EXPECT_EQ(r.exitCode, 2);
    // The value is refused before any of the input is converted.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--eol must be crlf or lf, not \"cr\""), std::string::npos);
}

}  // namespace
}  // namespace quillex::testing
