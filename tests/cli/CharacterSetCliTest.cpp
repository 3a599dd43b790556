// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

using namespace std::string_literals;

// Every line method reads "Köln<TAB>€" and its header in each set, and writes the UTF-8 a
// human reads in the source.
struct Method {
    std::vector<std::string> args;  // before SOURCE and DEST; "@spec" is the layout's path
    std::string expected;           // from the two lines "name<TAB>x" and "Köln<TAB>€"
};

std::string utf16le(const std::string& ascii, bool mark) {
    std::string out;
    if (mark) out.append("\xFF\xFE");
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

TEST(CharacterSetCli, EverySetThroughEveryLineMethod) {
    TempDir dir;
    const std::string asc = dir.write("l.asc", "1\n");
    // € is spelled differently in every set. (The fixed-width methods are in
    // CharacterColumnsCliTest.)
    struct Source {
        const char* set;
        std::string bytes;
    };
    const std::string utf8 = "name\tx\r\nK\xC3\xB6ln\t\xE2\x82\xAC\r\n";
    const std::vector<Source> sources = {
        {"UTF-8", utf8},
        {"UTF-8", "\xEF\xBB\xBF" + utf8},
        {"WINDOWS-1252", "name\tx\r\nK\xF6ln\t\x80\r\n"},
        {"ISO-8859-15", "name\tx\r\nK\xF6ln\t\xA4\r\n"},
        {"UTF-16LE", "n\0a\0m\0e\0\t\0x\0\r\0\n\0K\0\xF6\0l\0n\0\t\0\xAC\x20\r\0\n\0"s},
        {"UTF-16", "\xFF\xFEn\0a\0m\0e\0\t\0x\0\r\0\n\0K\0\xF6\0l\0n\0\t\0\xAC\x20\r\0\n\0"s},
        {"UTF-16BE", "\0n\0a\0m\0e\0\t\0x\0\r\0\n\0K\0\xF6\0l\0n\0\t\x20\xAC\0\r\0\n"s},
        {"UTF-16", "\xFE\xFF\0n\0a\0m\0e\0\t\0x\0\r\0\n\0K\0\xF6\0l\0n\0\t\x20\xAC\0\r\0\n"s},
    };
    const std::string euro = "\xE2\x82\xAC";
    const std::vector<Method> methods = {
        {{"tab2csv"}, "\"name\",\"x\"\r\n\"K\xC3\xB6ln\",\"" + euro + "\"\r\n"},
        {{"misc2csv", "--delimiter=Tab"}, "\"name\",\"x\"\r\n\"K\xC3\xB6ln\",\"" + euro + "\"\r\n"},
        {{"csv2list"}, "name\tx\r\n\r\nK\xC3\xB6ln\t" + euro + "\r\n\r\n"},
        {{"combine-records", "--count=2"}, "name\tx,K\xC3\xB6ln\t" + euro + "\r\n"},
        {{"reformat", "--spec", asc}, "\"name\tx\"\r\n\"K\xC3\xB6ln\t" + euro + "\"\r\n"},
    };
    int n = 0;
    for (const Source& s : sources) {
        const std::string source = dir.write("in" + std::to_string(n) + ".txt", s.bytes);
        for (const Method& m : methods) {
            const std::string dest = dir.file("out" + std::to_string(n++) + ".txt");
            std::vector<std::string> args = m.args;
            args.push_back("--encoding="s + s.set);
            args.push_back(source);
            args.push_back(dest);
            const CliResult result = runCli(args);
            EXPECT_EQ(result.exitCode, 0) << m.args[0] << " " << s.set << ": " << result.err;
            EXPECT_EQ(readFile(dest), m.expected) << m.args[0] << " " << s.set;
        }
    }
}

TEST(CharacterSetCli, MarksAndWideTextWithoutASet) {
    TempDir dir;
    const std::string out = dir.file("out.txt");
    // A UTF-8 mark is no data in either dialect; alone it is an empty source.
    const std::string marked = dir.write("m.csv", "\xEF\xBB\xBF\"a\",b\r\n");
    for (const char* quoting : {"--quoting=classic", "--quoting=standard"})
        EXPECT_EQ(runCli({"csv2html", quoting, marked, "-"}).out,
                  "<TR>\r\n\t<TD>a</TD><TD>b</TD>\r\n</TR>\r\n")
            << quoting;
    EXPECT_EQ(runCli({"tab2csv", dir.write("t.txt", "\xEF\xBB\xBFname\r\n"), "-"}).out,
              "\"name\"\r\n");
    const CliResult alone = runCli({"tab2csv", dir.write("only.txt", "\xEF\xBB\xBF"), out});
    EXPECT_EQ(alone.exitCode, 0);
    EXPECT_EQ(readFile(out), "");
    // A blank line after the mark is no record, as a blank first line is not.
    const std::string asc = dir.write("two.asc", "1\n2\n");
    EXPECT_EQ(runCli({"reformat", "--quoting=standard", "--spec", asc,
                      dir.write("blank.csv", "\xEF\xBB\xBF\r\na,b\r\n"), "-"})
                  .out,
              "\"a\",\"b\"\r\n");

    struct Wide {
        std::string bytes;
        std::string message;
    };
    const std::vector<Wide> wide = {
        {utf16le("name,age\r\n", true),
         "people.csv: looks like UTF-16LE (byte order mark FF FE); give --encoding=UTF-16"},
        {utf16le("name,age\r\n", false),
         "people.csv: looks like UTF-16LE (NUL in most odd byte positions); give "
         "--encoding=UTF-16LE"},
        {"\xFE\xFF\0n"s, "people.csv: looks like UTF-16BE (byte order mark FE FF)"},
        {"\xFF\xFE\0\0n\0\0\0"s, "people.csv: looks like UTF-32LE"},
    };
    const std::string people = dir.file("people.csv");
    for (const Wide& w : wide) {
        dir.write("people.csv", w.bytes);
        for (const char* method : {"tab2csv", "csv2html"}) {
            std::filesystem::remove(out);
            const CliResult refused = runCli({method, people, out});
            EXPECT_EQ(refused.exitCode, 2) << method;
            EXPECT_NE(refused.err.find(w.message), std::string::npos) << refused.err;
            EXPECT_FALSE(std::filesystem::exists(out)) << method << ": no destination is made";
        }
    }
    // A NUL here and there is data, as before.
    EXPECT_EQ(runCli({"tab2csv", dir.write("nul.txt", "a\0b\tc\r\n"s), "-"}).out,
              "\"a\0b\",\"c\"\r\n"s);
}

TEST(CharacterSetCli, InvalidTextStopsAtItsLineOrIsReplaced) {
    TempDir dir;
    const std::string people = dir.write("people.csv", "a\r\nb\r\n\x81x\r\nc\r\n");
    const std::string out = dir.file("out.csv");
    const CliResult stopped = runCli({"tab2csv", "--encoding=WINDOWS-1252", people, out});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_NE(stopped.err.find("people.csv: line 3: not valid WINDOWS-1252"), std::string::npos)
        << stopped.err;
    EXPECT_EQ(readFile(out), "\"a\"\r\n\"b\"\r\n");
    // On the first record nothing is written: exit 2.
    const CliResult first =
        runCli({"tab2csv", "--encoding=UTF-8", dir.write("bad.txt", "\xC3(\r\n"), "-"});
    EXPECT_EQ(first.exitCode, 2);
    EXPECT_NE(first.err.find("line 1: not valid UTF-8"), std::string::npos) << first.err;

    const CliResult replaced =
        runCli({"tab2csv", "--encoding=windows-1252", "--invalid=replace", people, "-"});
    EXPECT_EQ(replaced.exitCode, 0);
    EXPECT_EQ(replaced.out, "\"a\"\r\n\"b\"\r\n\"\xEF\xBF\xBDx\"\r\n\"c\"\r\n");
    EXPECT_NE(replaced.err.find("1 character"), std::string::npos) << replaced.err;

    // A character the output set has not: stop before its record, or '?' in its place.
    const std::string dash = dir.write("dash.txt", "x\r\n\xC4\x80\r\n");
    const CliResult unheld = runCli({"tab2csv", "--output-encoding=latin1", dash, out + "2"});
    EXPECT_EQ(unheld.exitCode, 1);
    EXPECT_NE(unheld.err.find("record 2: no such character in LATIN1"), std::string::npos)
        << unheld.err;
    EXPECT_EQ(readFile(out + "2"), "\"x\"\r\n");
    EXPECT_EQ(runCli({"tab2csv", "--output-encoding=latin1", "--invalid=replace", dash, "-"}).out,
              "\"x\"\r\n\"?\"\r\n");

    EXPECT_EQ(runCli({"tab2csv", "--encoding=NO-SUCH", people, "-"}).exitCode, 2);
    EXPECT_EQ(runCli({"tab2csv", "--invalid=skip", people, "-"}).exitCode, 2);
}

TEST(CharacterSetCli, InvalidTextFarIntoTheSourceIsNamedByItsLine) {
    // Lines taken many at a time, one by one, and as a UTF-8 multi-byte source, in every form
    // of line end: the line named is the one the bad byte is on.
    TempDir dir;
    const std::vector<std::vector<std::string>> methods = {{"tab2csv"},
                                                           {"misc2csv", "--delimiter=Tab"},
                                                           {"csv2list"},
                                                           {"combine-records", "--count=1"}};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        std::string source;
        for (int line = 1; line <= 30000; ++line)
            source += (line == 25000 ? "a\t\x81"
                                       "b"
                                     : "abc\tdef") +
                      std::string(end);
        const std::string path = dir.write("far.txt", source);
        for (const char* set : {"--encoding=WINDOWS-1252", "--encoding=UTF-8"}) {
            for (std::vector<std::string> args : methods) {
                args.insert(args.end(), {set, path, "-"});
                const CliResult result = runCli(args);
                EXPECT_EQ(result.exitCode, 1) << args[0];
                EXPECT_NE(result.err.find("far.txt: line 25000: not valid"), std::string::npos)
                    << args[0] << " " << set << ": " << result.err;
            }
        }
    }
}

TEST(CharacterSetCli, OutputSetsMarksAndARoundTrip) {
    TempDir dir;
    const std::string text = dir.write("u.txt", "K\xC3\xB6ln\t\xE2\x82\xAC\r\n");
    EXPECT_EQ(runCli({"tab2csv", "--bom", text, "-"}).out,
              "\xEF\xBB\xBF\"K\xC3\xB6ln\",\"\xE2\x82\xAC\"\r\n");
    EXPECT_EQ(runCli({"tab2csv", "--encoding=UTF-8", "--output-encoding=UTF-16LE", text, "-"}).out,
              "\"\0K\0\xF6\0l\0n\0\"\0,\0\"\0\xAC\x20\"\0\r\0\n\0"s);
    // A mark only at the start of an empty destination.
    const std::string out = dir.file("out.txt");
    ASSERT_EQ(runCli({"tab2csv", "--bom", text, out}).exitCode, 0);
    ASSERT_EQ(runCli({"tab2csv", "--bom", "--append", text, out}).exitCode, 0);
    EXPECT_EQ(readFile(out),
              "\xEF\xBB\xBF\"K\xC3\xB6ln\",\"\xE2\x82\xAC\"\r\n"
              "\"K\xC3\xB6ln\",\"\xE2\x82\xAC\"\r\n");

    // UTF-8 to WINDOWS-1252 and back (a copy of the lines each way): the same bytes.
    const std::string u8 = dir.write(
        "u8.txt",
        "Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC\xC5\x93\r\n\xC3\xBF\r\n");
    const std::string cp = dir.file("cp.txt"), back = dir.file("back.txt");
    ASSERT_EQ(
        runCli({"combine-records", "--count=1", "--output-encoding=WINDOWS-1252", u8, cp}).exitCode,
        0);
    EXPECT_EQ(readFile(cp), "Caf\xE9 \x93quoted\x94 \x80\x9C\r\n\xFF\r\n");
    ASSERT_EQ(
        runCli({"combine-records", "--count=1", "--encoding=WINDOWS-1252", cp, back}).exitCode, 0);
    EXPECT_EQ(readFile(back), readFile(u8));
}

TEST(CharacterSetCli, FixedLengthRecordsWithoutLineEnds) {
    TempDir dir;
    const std::string spec = dir.write("spec.txt", "1,2\n3,2N\n");
    // EBCDIC: "AB12" "CD34" in IBM037, and the same cut in bytes without a set.
    const std::string ebcdic = dir.write("e.dat", "\xC1\xC2\xF1\xF2\xC3\xC4\xF3\xF4");
    EXPECT_EQ(
        runCli({"fixed2csv", "--spec", spec, "--encoding=IBM037", "--record-length=4", ebcdic, "-"})
            .out,
        "\"AB\",12\r\n\"CD\",34\r\n");
    EXPECT_EQ(runCli({"restructure", "--spec", dir.write("r.txt", "2,L|3,2\n"), "--record-length=3",
                      dir.write("b.dat", "abcdefghi"), "-"})
                  .out,
              "c \r\nf \r\ni \r\n");
    const std::string out = dir.file("out.csv");
    const CliResult shortLast = runCli(
        {"fixed2csv", "--spec", spec, "--record-length=4", dir.write("s.dat", "AB12CD34EF"), out});
    EXPECT_EQ(shortLast.exitCode, 1);
    EXPECT_NE(shortLast.err.find("line 3: the last record has 2 characters, not 4"),
              std::string::npos)
        << shortLast.err;
    EXPECT_EQ(readFile(out), "\"AB\",12\r\n\"CD\",34\r\n");
    EXPECT_EQ(runCli({"fixed2csv", "--spec", spec, "--record-length=0", ebcdic, "-"}).exitCode, 2);
}

TEST(CharacterSetCli, ACharacterSplitAcrossReadBlocks) {
    // The reader reads 64 KiB at a time: a character that starts in one block and ends in the
    // next comes out whole, in UTF-8 and in UTF-16.
    TempDir dir;
    const std::size_t block = 64 * 1024;
    std::string utf8(block - 1, 'a');
    utf8 += "\xE2\x82\xAC\r\nb\r\n";
    const CliResult u8 = runCli({"tab2csv", "--encoding=UTF-8", dir.write("u8.txt", utf8), "-"});
    EXPECT_EQ(u8.exitCode, 0) << u8.err;
    EXPECT_EQ(u8.out, "\"" + std::string(block - 1, 'a') + "\xE2\x82\xAC\"\r\n\"b\"\r\n");

    std::string utf16 = "\xFF\xFE";
    for (std::size_t i = 0; i < block / 2 - 2; ++i) utf16 += "a\0"s;
    utf16 += "a";  // the last byte of the block is the first of a character
    utf16 += "\0"s;
    utf16 +=
        "\x3D\xD8\x00\xDE"
        "\r\0\n\0"s;  // U+1F600 as a surrogate pair, over the border
    const CliResult u16 =
        runCli({"tab2csv", "--encoding=UTF-16", dir.write("u16.txt", utf16), "-"});
    EXPECT_EQ(u16.exitCode, 0) << u16.err;
    EXPECT_EQ(u16.out, "\"" + std::string(block / 2 - 1, 'a') + "\xF0\x9F\x98\x80\"\r\n");
}

TEST(CharacterSetCli, LayoutTextIsReadInTheSourcesSetWhenItKeepsAscii) {
    // A layout is written in the source's set when that set keeps ASCII, else in UTF-8: its
    // text matches the decoded source and comes out in the output's set.
    TempDir dir;
    struct Case {
        const char* set;
        std::string layout;
        std::string source;
    };
    const std::string latin1Layout =
        "\tStra\xDF"
        "e [1]\t\r\n1\t\tMASK=[2]\xDF\r\n";
    const std::string utf8Layout =
        "\tStra\xC3\x9F"
        "e [1]\t\r\n1\t\tMASK=[2]\xC3\x9F\r\n";
    const std::vector<Case> cases = {
        {"--encoding=latin1", latin1Layout, "K\xF6ln\r\n"},
        {"--encoding=WINDOWS-1252", latin1Layout, "K\xF6ln\r\n"},
        {"--encoding=UTF-8", utf8Layout, "K\xC3\xB6ln\r\n"},
        {"--encoding=UTF-16LE", utf8Layout, "K\0\xF6\0l\0n\0\r\0\n\0"s},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli({"reformat", "--spec", dir.write("l.asc", c.layout), c.set,
                                         dir.write("in.txt", c.source), "-"});
        EXPECT_EQ(result.exitCode, 0) << c.set << result.err;
        EXPECT_EQ(result.out,
                  "\"Stra\xC3\x9F"
                  "e K\xC3\xB6ln\",\"\xC3\xB6\xC3\x9F\"\r\n")
            << c.set;
    }
}

}  // namespace
}  // namespace quillex::testing
