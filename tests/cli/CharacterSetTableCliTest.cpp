// SPDX-License-Identifier: GPL-3.0-or-later
// Every method with a subcommand, given one UTF-8 text made into every character set it can be
// read in: converted to UTF-8, each gives the bytes the UTF-8 text gives read as it is. So the
// table needs no expected bytes of its own beyond one anchor per method.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/TempDir.h"
#include "support/Transcode.h"

namespace quillex::testing {
namespace {

using namespace std::string_literals;

struct Method {
    std::string name;               // the test's name for the row
    std::vector<std::string> args;  // before SOURCE and DEST; "@layout" is the layout's path
    std::string layout;
    // The text, line by line, in UTF-8. Line 3 starts with "ä", which the cases replace.
    std::vector<std::string> lines;
    std::string anchor;            // what the text gives, CR LF between the lines
    std::size_t recordLength = 0;  // every line this many characters: records without ends
    bool countsColumns = false;    // takes --columns
};

const std::string kCsvLines[] = {"name,city", "\"J\u00FCrgen\",K\u00F6ln",
                                 "\u00E4 Ren\u00E9e,\"Stra\u00DFe, 5\"", "x\0y,\u00C9t\u00E9"s};

const std::vector<Method>& methods() {
    const std::vector<std::string> csv(std::begin(kCsvLines), std::end(kCsvLines));
    const std::vector<std::string> fixed = {"J\u00FCrgenK\u00F6ln 042", "Ren\u00E9e Ulm  007",
                                            "\u00E4\0b   \u00C9t\u00E9  100"s};
    const std::vector<std::string> reformatLines = {"J\u00FCrgen,S\u00FC\u00DF\u00E9r,\u00C4x",
                                                    "Ren\u00E9e,Stra\u00DFe,z",
                                                    "\u00E4\0yzab,\u00C9t\u00E9,\u00FC"s};
    const std::string mask = "\t\tMASK=[6][2]-[1]\r\n\t\tTruncate=3\r\n\t\t!@@@@@@@@\r\n";
    static const std::vector<Method> table = {
        {"tab2csv",
         {"tab2csv"},
         "",
         {"name\tcity", "J\u00FCrgen\tK\u00F6ln", "\u00E4 Ren\u00E9e\tStra\u00DFe 5",
          "x\0y\t\u00C9t\u00E9"s},
         "\"name\",\"city\"\r\n\"J\u00FCrgen\",\"K\u00F6ln\"\r\n\"\u00E4 Ren\u00E9e\",\"Stra"
         "\u00DFe 5\"\r\n\"x\0y\",\"\u00C9t\u00E9\"\r\n"s},
        // The delimiter is typed in UTF-8 and found in the decoded text.
        {"misc2csv",
         {"misc2csv", "--delimiter=\u00A7"},
         "",
         {"name\u00A7city", "J\u00FCrgen\u00A7K\u00F6ln", "\u00E4 Ren\u00E9e\u00A7Stra\u00DFe",
          "x\0y\u00A7\u00C9t\u00E9"s},
         "\"name\",\"city\"\r\n\"J\u00FCrgen\",\"K\u00F6ln\"\r\n\"\u00E4 Ren\u00E9e\",\"Stra"
         "\u00DFe\"\r\n\"x\0y\",\"\u00C9t\u00E9\"\r\n"s},
        {"csv2html",
         {"csv2html"},
         "",
         csv,
         "<TR>\r\n\t<TD>name</TD><TD>city</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>J\u00FCrgen</TD><TD>K"
         "\u00F6ln</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>\u00E4 Ren\u00E9e</TD><TD>Stra\u00DFe, "
         "5</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>x\0y</TD><TD>\u00C9t\u00E9</TD>\r\n</TR>\r\n"s},
        {"csv2html_standard",
         {"csv2html", "--quoting=standard"},
         "",
         {"name,city", "\"J\u00FCrgen \"\"K\"\"\",K\u00F6ln", "\u00E4,\"Stra\u00DFe\r\n5\"",
          "x\0y,\u00C9t\u00E9"s},
         "<TR>\r\n\t<TD>name</TD><TD>city</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>J\u00FCrgen "
         "\"K\"</TD><TD>K\u00F6ln</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>\u00E4</TD><TD>Stra\u00DFe\r\n"
         "5</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>x\0y</TD><TD>\u00C9t\u00E9</TD>\r\n</TR>\r\n"s},
        {"csv2list",
         {"csv2list"},
         "",
         csv,
         "name\r\ncity\r\n\r\nJ\u00FCrgen\r\nK\u00F6ln\r\n\r\n\u00E4 Ren\u00E9e\r\nStra"
         "\u00DFe, 5\r\n\r\nx\0y\r\n\u00C9t\u00E9\r\n\r\n"s},
        // Line 3 begins the second record; the last is shorter.
        {"combine_records",
         {"combine-records", "--count=2"},
         "",
         {"name,city", "\"J\u00FCrgen\",K\u00F6ln", "\u00E4 Ren\u00E9e", "Stra\u00DFe", "x\0y"s},
         "name,city,\"J\u00FCrgen\",K\u00F6ln\r\n\u00E4 Ren\u00E9e,Stra\u00DFe\r\nx\0y\r\n"s},
        // Widths count characters: "Jürgen" fills 7 as "Renée" does.
        {"csv2fixed",
         {"csv2fixed", "--spec", "@layout"},
         "7,L\n9,R\n",
         csv,
         "name        city\r\nJ\u00FCrgen      K\u00F6ln\r\n\u00E4 Ren\u00E9eStra\u00DFe, "
         "5\r\nx\0y          \u00C9t\u00E9\r\n"s,
         0,
         true},
        {"fixed2csv",
         {"fixed2csv", "--spec", "@layout"},
         "1,6\n7,5\n12,3N\n",
         fixed,
         "\"J\u00FCrgen\",\"K\u00F6ln\",042\r\n\"Ren\u00E9e\",\"Ulm\",007\r\n\"\u00E4\0b\",\""
         "\u00C9t\u00E9\",100\r\n"s,
         14,
         true},
        {"restructure",
         {"restructure", "--spec", "@layout"},
         "8,R|1,6\n5,L|7,5\n3,Z|12,3\n",
         fixed,
         "  J\u00FCrgenK\u00F6ln 042\r\n   Ren\u00E9eUlm  007\r\n     \u00E4\0b\u00C9t\u00E9  "
         "100\r\n"s,
         14,
         true},
        {"reformat",
         {"reformat", "--spec", "@layout"},
         mask,
         reformatLines,
         "\"n\u00FC-J\",\"S\u00FC\u00DF\",\"\u00C4x      \"\r\n\"e-R\",\"Str\",\"z      "
         " \"\r\n\"b\0-\u00E4\",\"\u00C9t\u00E9\",\"\u00FC       \"\r\n"s,
         0,
         true},
        {"reformat_standard",
         {"reformat", "--quoting=standard", "--spec", "@layout"},
         mask,
         {"J\u00FCrgen,\"S\u00FC\"\"\u00DF\u00E9r\",\u00C4x", "Ren\u00E9e,Stra\u00DFe,z",
          "\u00E4\0yzab,\u00C9t\u00E9,\u00FC"s},
         "\"n\u00FC-J\",\"S\u00FC\"\"\",\"\u00C4x      \"\r\n\"e-R\",\"Str\",\"z       "
         "\"\r\n\"b\0-\u00E4\",\"\u00C9t\u00E9\",\"\u00FC       \"\r\n"s,
         0,
         true},
    };
    return table;
}

std::string joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// Runs the method's subcommand on source (bytes) with options; its output on stdout.
CliResult runMethod(const Method& m, const std::string& source,
                    const std::vector<std::string>& options) {
    TempDir dir;
    std::vector<std::string> args;
    for (const std::string& arg : m.args)
        args.push_back(arg == "@layout" ? dir.write("layout.txt", m.layout) : arg);
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir.write("source.txt", source));
    args.push_back("-");
    return runCli(args);
}

// What the UTF-8 text gives read as it is (counting characters where the method counts).
CliResult reference(const Method& m, const std::string& utf8) {
    return runMethod(m, utf8,
                     m.countsColumns ? std::vector<std::string>{"--columns=characters"}
                                     : std::vector<std::string>{});
}

struct Set {
    std::string name;
    std::string option;  // --encoding's value; empty: none given
    std::string iconvName;
    std::string mark;
    bool records = false;  // the lines without ends, cut by --record-length
};

const std::vector<Set>& sets() {
    static const std::vector<Set> table = {
        {"utf8", "UTF-8", "UTF-8", ""},
        {"utf8_mark", "UTF-8", "UTF-8", "\xEF\xBB\xBF"},
        {"utf8_mark_as_it_is", "", "UTF-8", "\xEF\xBB\xBF"},
        {"latin1", "ISO-8859-1", "ISO-8859-1", ""},
        {"windows1252", "windows-1252", "WINDOWS-1252", ""},
        {"utf16le", "UTF-16LE", "UTF-16LE", ""},
        {"utf16be", "UTF-16BE", "UTF-16BE", ""},
        {"utf16le_mark", "UTF-16", "UTF-16LE", "\xFF\xFE"},
        {"utf16be_mark", "UTF-16", "UTF-16BE", "\xFE\xFF"},
        {"ibm037", "IBM037", "IBM037", ""},
        {"ibm037_records", "IBM037", "IBM037", "", true},
        {"utf16le_mark_records", "UTF-16", "UTF-16LE", "\xFF\xFE", true},
        {"utf8_mark_records", "UTF-8", "UTF-8", "\xEF\xBB\xBF", true},
        {"utf8_mark_records_as_they_are", "", "UTF-8", "\xEF\xBB\xBF", true},
    };
    return table;
}

bool multiByte(const Set& set) {
    return set.iconvName.starts_with("UTF");
}

// A character of source's encoding begins before the decoder's first read block ends and ends
// after it.
bool splitByFirstBlock(const std::string& source, const Set& set) {
    constexpr std::size_t block = 64 * 1024;
    if (source.size() <= block) return false;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(source[i]); };
    if (set.iconvName == "UTF-8") return (at(block) & 0xC0) == 0x80;
    const std::size_t high = set.iconvName == "UTF-16LE" ? block + 1 : block;
    return at(high) >= 0xDC && at(high) <= 0xDF;  // a pair's second half
}

struct Case {
    Method method;
    Set set;
};

// Every method with every set it can read.
std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Method& m : methods())
        for (const Set& s : sets())
            if (!s.records || m.recordLength) all.push_back({m, s});
    return all;
}

std::vector<Case> casesOfSetsWithLongCharacters() {
    std::vector<Case> all;
    for (const Case& c : cases())
        if (multiByte(c.set) && !c.set.records) all.push_back(c);
    return all;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.method.name + "_" + info.param.set.name;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.method.name << " " << c.set.name;
}
void PrintTo(const Method& m, std::ostream* out) {
    *out << m.name;
}

class EverySet : public ::testing::TestWithParam<Case> {
  protected:
    std::vector<std::string> options() const {
        const Case& c = GetParam();
        std::vector<std::string> options;
        if (!c.set.option.empty()) options.push_back("--encoding=" + c.set.option);
        if (c.set.option.empty() && c.method.countsColumns)
            options.push_back("--columns=characters");
        if (c.set.records)
            options.push_back("--record-length=" + std::to_string(c.method.recordLength));
        return options;
    }
    std::string source(const std::string& utf8) const {
        return GetParam().set.mark + transcoded(utf8, GetParam().set.iconvName);
    }
};

TEST_P(EverySet, GivesTheBytesOfTheUtf8Text) {
    const Case& c = GetParam();
    const std::string utf8 = joined(c.method.lines);
    const CliResult expected = reference(c.method, utf8);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    const std::string text = c.set.records ? joined(c.method.lines, "") : utf8;
    const CliResult result = runMethod(c.method, source(text), options());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected.out);
}

INSTANTIATE_TEST_SUITE_P(CharacterSetTableCli, EverySet, ::testing::ValuesIn(cases()), caseName);

class SplitByReadBlocks : public EverySet {};

// Many records, with a character cut by the end of the decoder's first read block: in UTF-16
// the second half of a surrogate pair, which "ä" becomes.
TEST_P(SplitByReadBlocks, ACharacterSplitAcrossReadBlocksComesOutWhole) {
    const Case& c = GetParam();
    std::string repeated;
    for (std::string line : c.method.lines) {
        if (line.starts_with("\u00E4")) line.replace(0, 2, "\U0001F600");
        repeated += line + "\r\n";
    }
    const std::string unit = repeated;
    while (repeated.size() < 3 * 64 * 1024) repeated += unit;
    // Spaces before the first line move the block's end through every place of the text.
    std::string utf8 = repeated;
    for (std::size_t spaces = 0; !splitByFirstBlock(source(utf8), c.set); ++spaces) {
        ASSERT_LT(spaces, unit.size()) << "no place splits a character";
        utf8 = std::string(spaces, ' ') + repeated;
    }
    const CliResult expected = reference(c.method, utf8);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    const CliResult result = runMethod(c.method, source(utf8), options());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected.out);
}

INSTANTIATE_TEST_SUITE_P(CharacterSetTableCli, SplitByReadBlocks,
                         ::testing::ValuesIn(casesOfSetsWithLongCharacters()), caseName);

class EveryMethod : public ::testing::TestWithParam<Method> {};

// The one place the table states bytes: what the UTF-8 text itself gives.
TEST_P(EveryMethod, TheUtf8TextGivesItsAnchor) {
    const CliResult result = reference(GetParam(), joined(GetParam().lines));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().anchor);
}

// A source that is only a byte order mark is an empty source.
TEST_P(EveryMethod, AMarkAloneIsAnEmptySource) {
    const Method& m = GetParam();
    const CliResult empty = runMethod(m, "", {});
    struct Mark {
        std::string bytes;
        std::vector<std::string> options;
    };
    const std::vector<Mark> marks = {
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF", {"--encoding=UTF-8"}},
        {"\xFF\xFE", {"--encoding=UTF-16"}},
        {"\xFE\xFF", {"--encoding=UTF-16"}},
    };
    for (const Mark& mark : marks) {
        const CliResult result = runMethod(m, mark.bytes, mark.options);
        EXPECT_EQ(result.exitCode, empty.exitCode) << result.err;
        EXPECT_EQ(result.out, empty.out) << mark.options.size();
    }
}

// Bytes that are no text in the set, in place of line 3's "ä": the run stops there with the
// lines before it written, or writes U+FFFD in its place. Records without line ends too: the
// one before the bytes is whole.
TEST_P(EveryMethod, InvalidBytesStopAtTheirLineOrAreReplaced) {
    const Method& m = GetParam();
    struct Invalid {
        std::string set;
        std::string bytes;  // for "ä"
    };
    const std::vector<Invalid> invalid = {
        {"UTF-8", "\xFF"}, {"WINDOWS-1252", "\x81"}, {"UTF-16LE", "\x00\xDC"s}};
    std::vector<std::string> lines = m.lines;
    std::string& third = lines[2];
    ASSERT_TRUE(third.starts_with("\u00E4"));
    const CliResult before =
        reference(m, joined(std::vector<std::string>(lines.begin(), lines.begin() + 2)));
    third.replace(0, 2, "\uFFFD");
    const CliResult replaced = reference(m, joined(lines));
    third.replace(0, 3, "\u00E4");
    std::vector<std::vector<std::string>> ways = {{}};
    if (m.recordLength) ways.push_back({"--record-length=" + std::to_string(m.recordLength)});
    for (const Invalid& i : invalid) {
        for (std::vector<std::string> options : ways) {
            SCOPED_TRACE(i.set + (options.empty() ? "" : " " + options[0]));
            std::string source = transcoded(joined(lines, options.empty() ? "\r\n" : ""), i.set);
            const std::string a = transcoded("\u00E4", i.set);
            source.replace(source.find(a), a.size(), i.bytes);
            options.push_back("--encoding=" + i.set);
            const CliResult stopped = runMethod(m, source, options);
            EXPECT_EQ(stopped.exitCode, 1);
            EXPECT_NE(stopped.err.find("line 3: not valid " + i.set), std::string::npos)
                << stopped.err;
            EXPECT_EQ(stopped.out, before.out);
            options.push_back("--invalid=replace");
            const CliResult kept = runMethod(m, source, options);
            EXPECT_EQ(kept.exitCode, 0) << kept.err;
            EXPECT_EQ(kept.out, replaced.out);
            EXPECT_NE(kept.err.find("1 character"), std::string::npos) << kept.err;
        }
    }
}

// "Ā" in place of line 3's "ä" has no byte in Latin-1: the run stops before the record it is
// in, or writes "?" in its place.
TEST_P(EveryMethod, ACharacterTheOutputSetHasNotStopsOrIsReplaced) {
    const Method& m = GetParam();
    std::vector<std::string> lines = m.lines;
    const std::string before =
        reference(m, joined(std::vector<std::string>(lines.begin(), lines.begin() + 2))).out;
    lines[2].replace(0, 2, "?");
    const std::string replaced = reference(m, joined(lines)).out;
    lines[2].replace(0, 1, "\u0100");
    const std::string source = joined(lines);
    const CliResult stopped = runMethod(m, source, {"--output-encoding=ISO-8859-1"});
    EXPECT_EQ(stopped.exitCode, 1) << stopped.err;
    EXPECT_NE(stopped.err.find("no such character in ISO-8859-1"), std::string::npos)
        << stopped.err;
    EXPECT_EQ(stopped.out, transcoded(before, "ISO-8859-1"));
    const CliResult kept =
        runMethod(m, source, {"--output-encoding=ISO-8859-1", "--invalid=replace"});
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(kept.out, transcoded(replaced, "ISO-8859-1"));
}

// Written in another set, the output is the UTF-8 output in that set; in WINDOWS-1252 and back
// it is the same bytes again.
TEST_P(EveryMethod, WritesTheOutputInTheSetNamed) {
    const Method& m = GetParam();
    const std::string utf8 = joined(m.lines);
    const std::string expected = reference(m, utf8).out;
    for (const char* set : {"WINDOWS-1252", "UTF-16LE", "IBM037"}) {
        const CliResult result = runMethod(m, utf8, {"--output-encoding="s + set});
        EXPECT_EQ(result.exitCode, 0) << set << ": " << result.err;
        EXPECT_EQ(result.out, transcoded(expected, set)) << set;
        EXPECT_EQ(transcoded(result.out, "UTF-8", set), expected) << set;
    }
}

// A mark only where the destination starts: appended to, a destination gets none, whether the
// mark is asked for (UTF-8) or the set's own (UTF-16).
TEST_P(EveryMethod, AppendingWritesNoSecondMark) {
    const Method& m = GetParam();
    const std::string expected = reference(m, joined(m.lines)).out;
    TempDir dir;
    const std::string source = dir.write("source.txt", joined(m.lines));
    const std::string layout = dir.write("layout.txt", m.layout);
    struct Marked {
        std::string option;
        std::string twice;
    };
    const std::vector<Marked> marks = {
        {"--bom", "\xEF\xBB\xBF" + expected + expected},
        {"--output-encoding=UTF-16", transcoded(expected + expected, "UTF-16")},
    };
    for (const Marked& mark : marks) {
        const std::string out = dir.write("out.txt", "");
        for (int run = 0; run < 2; ++run) {
            std::vector<std::string> args;
            for (const std::string& arg : m.args) args.push_back(arg == "@layout" ? layout : arg);
            args.insert(args.end(), {"--encoding=UTF-8", mark.option, "--append", source, out});
            const CliResult result = runCli(args);
            EXPECT_EQ(result.exitCode, 0) << mark.option << ": " << result.err;
        }
        EXPECT_EQ(readFile(out), mark.twice) << mark.option;
    }
}

INSTANTIATE_TEST_SUITE_P(CharacterSetTableCli, EveryMethod, ::testing::ValuesIn(methods()),
                         [](const ::testing::TestParamInfo<Method>& info) {
                             return info.param.name;
                         });

// The mark --bom writes is UTF-8's: asked for before text in another set, it is refused.
TEST(CharacterSetTableCli, AUtf8MarkGoesOnlyBeforeUtf8) {
    TempDir dir;
    const std::string source = dir.write("s.txt", "a\tb\r\n");
    const std::string out = dir.file("out.csv");
    for (const char* set : {"UTF-16LE", "windows-1252", "IBM037"}) {
        const CliResult refused =
            runCli({"tab2csv", "--bom", "--output-encoding="s + set, source, out});
        EXPECT_EQ(refused.exitCode, 2) << set;
        EXPECT_NE(refused.err.find("--bom starts DEST with a UTF-8 byte order mark: not with "
                                   "--output-encoding="),
                  std::string::npos)
            << refused.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << set;
    }
    EXPECT_EQ(runCli({"tab2csv", "--bom", "--output-encoding=utf8", source, "-"}).out,
              "\xEF\xBB\xBF\"a\",\"b\"\r\n");
}

}  // namespace
}  // namespace quillex::testing
