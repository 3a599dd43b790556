// SPDX-License-Identifier: GPL-3.0-or-later
// The note at the end of a classic run that wrote values holding a double quote, left as they
// are: counted per value, said once, and not said in the standard dialect or without a quote.
#include <gtest/gtest.h>

#include <string>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

std::string note(const std::string& count) {
    return "quillex-cli: note: " + count +
           " a double quote; classic quoting leaves them as they are, which most CSV readers "
           "misread; --quoting=standard doubles them\n";
}

TEST(ClassicNoteCli, CountsTheValuesThatHoldAQuote) {
    TempDir dir;
    const std::string fields = dir.write("fields.txt", "1,3\r\n4,3\r\n");
    const std::string first = dir.write("first.txt", "1,2\r\n");
    const std::string two = dir.write("two.asc", "1\t\t\r\n2\t\t\r\n");
    const std::string upper = dir.write("upper.asc", "2\t\tUpper Case\r\n1\t\t\r\n");
    const std::string merge = dir.write("merge.asc", "\tsaid \"[1]\"\t\r\n");
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string err;
    } cases[] = {
        {{"tab2csv"}, "5\" x 7\tglossy\r\na\"b\t\"c\"\t\r\nplain\r\n", note("3 values hold")},
        {{"tab2csv"}, "no quote\there\r\n", ""},
        {{"tab2csv", "--quoting=standard"}, "5\" x 7\tglossy\r\n", ""},
        {{"misc2csv", "-d", "::"}, "5\" x 7::glossy::x\"\r\n", note("2 values hold")},
        {{"misc2csv", "-d", "Tab"}, "5\" x 7\tglossy\r\n", note("1 value holds")},
        {{"misc2csv", "--quoting=standard", "-d", ";"}, "5\" x 7;glossy\r\n", ""},
        // A quote outside every field of the layout is not written.
        {{"fixed2csv", "--spec", fields}, "5\"x\"ab\r\nplain\r\n", note("2 values hold")},
        {{"fixed2csv", "--spec", first}, "ab\"\r\n", ""},
        {{"fixed2csv", "--spec", fields, "--quoting=standard"}, "5\"x\"ab\r\n", ""},
        {{"reformat", "--spec", two}, "\"5\" x 7\",\"a\"b\"\r\n1,\"c\"\r\n", note("2 values hold")},
        {{"reformat", "--spec", upper}, "\"5\" x\",\"a\"\r\n", note("1 value holds")},
        {{"reformat", "--spec", merge}, "\"x\",y\r\n", note("1 value holds")},
        {{"reformat", "--spec", two, "--quoting=standard"}, "\"5\"\" x\",\"a\"\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-", "-"});
        const CliResult r = runCli(args, c.input);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace quillex::testing
