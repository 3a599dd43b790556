// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// Latin-1 to UTF-8 by the system's converter: what a byte run's output reads as.
std::string latin1ToUtf8(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(char(0xC0 | (b >> 6)));
            out.push_back(char(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

struct FixedMethod {
    std::vector<std::string> args;  // "@" is the layout file's path
    std::string layout;
    std::string source;    // in UTF-8; each run gets it in its own set
    std::string expected;  // UTF-8
};

// "Jürgen" is 6 characters and 7 bytes in UTF-8: counted in characters, every method cuts the
// UTF-8 source where it cuts the Latin-1 one.
const std::vector<FixedMethod>& jurgenMethods() {
    static const std::vector<FixedMethod> methods = {
        {{"fixed2csv"}, "1,6\n7,4\n", "J\xC3\xBCrgenBonn\n", "\"J\xC3\xBCrgen\",\"Bonn\"\r\n"},
        {{"restructure"}, "8,R|1,6\n5,L|7,4\n", "J\xC3\xBCrgenBonn\n", "  J\xC3\xBCrgenBonn \r\n"},
        {{"csv2fixed"}, "7,L\n4,R\n", "J\xC3\xBCrgen,Bonn-Beuel\n", "J\xC3\xBCrgen Bonn\r\n"},
        {{"reformat"},
         "\t\tMASK=[6][2]-[1]\r\n\t\tTruncate=3\r\n\t\t!@@@@@@@@\r\n",
         "J\xC3\xBCrgen,S\xC3\xBC\xC3\x9F\xC3\xA9r,\xC3\x84x\n",
         "\"n\xC3\xBC-J\",\"S\xC3\xBC\xC3\x9F\",\"\xC3\x84x      \"\r\n"},
    };
    return methods;
}

CliResult runMethod(TempDir& dir, const FixedMethod& m, const std::string& source,
                    std::vector<std::string> options) {
    static int n = 0;
    const std::string name = std::to_string(++n) + ".txt";
    std::vector<std::string> args = {m.args[0], "--spec", dir.write("layout" + name, m.layout)};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir.write("source" + name, source));
    args.push_back("-");
    return runCli(args);
}

TEST(CharacterColumnsCli, JurgenLandsOnTheSameCharactersInEverySet) {
    TempDir dir;
    for (const FixedMethod& m : jurgenMethods()) {
        std::string latin1;  // the source's characters are all in Latin-1
        for (std::size_t i = 0; i < m.source.size(); ++i) {
            const auto b = static_cast<unsigned char>(m.source[i]);
            if (b < 0x80) {
                latin1.push_back(char(b));
            } else {
                latin1.push_back(char(((b & 0x1F) << 6) | (m.source[i + 1] & 0x3F)));
                ++i;
            }
        }
        const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
            {m.source, {"--encoding=UTF-8"}},
            {m.source, {"--columns=characters"}},
            {latin1, {"--encoding=ISO-8859-1"}},
            {latin1, {"--encoding=windows-1252"}},
        };
        for (const auto& [source, options] : runs) {
            const CliResult result = runMethod(dir, m, source, options);
            EXPECT_EQ(result.exitCode, 0) << m.args[0] << " " << options[0] << ": " << result.err;
            EXPECT_EQ(result.out, m.expected) << m.args[0] << " " << options[0];
        }
        // Without a set or --columns the positions are bytes, as they always were.
        const CliResult bytes = runMethod(dir, m, m.source, {"--columns=bytes"});
        EXPECT_EQ(bytes.exitCode, 0) << bytes.err;
        EXPECT_NE(bytes.out, m.expected) << m.args[0];
    }
}

TEST(CharacterColumnsCli, ALatin1RunIsTheByteRunConverted) {
    TempDir dir;
    // Every byte above 0x7F in every position of the fields, short and long lines.
    std::string source;
    for (int b = 0xA0; b < 0x100; b += 3) {
        source.append(std::size_t(b % 7), ' ');
        source.push_back(char(b));
        source.push_back('x');
        source.push_back(char(b ^ 0x20));
        source.append(std::size_t(b % 23), char(b));
        source.push_back('\n');
    }
    for (const FixedMethod& m : jurgenMethods()) {
        const std::string input = m.args[0] == "csv2fixed" || m.args[0] == "reformat"
                                      ? "\xE9t\xE9,\xFC\xFC\xFC\xFC\xFC\xFC\xFC\xFC\xFC\xFC\n"
                                      : source;
        const CliResult bytes = runMethod(dir, m, input, {});
        const CliResult latin1 = runMethod(dir, m, input, {"--encoding=latin1"});
        EXPECT_EQ(latin1.exitCode, 0) << latin1.err;
        EXPECT_EQ(latin1.out, latin1ToUtf8(bytes.out)) << m.args[0];
    }
}

TEST(CharacterColumnsCli, ColumnsTakesBytesOrCharacters) {
    TempDir dir;
    const CliResult wrong = runMethod(dir, jurgenMethods()[0], "a\n", {"--columns=words"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("--columns must be bytes or characters, not \"words\""),
              std::string::npos)
        << wrong.err;
}

}  // namespace
}  // namespace quillex::testing
