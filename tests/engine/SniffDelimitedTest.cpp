// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "sniff/Sniff.h"
#include "sniff/SniffReport.h"

namespace quillex::sniff {
namespace {

// Feeds small in-memory sources to sniffBytes and checks what it reports of them: delimiter, kind,
// quoting, header, field widths, character set and line ends. Some results go on to tryCommand,
// which turns them into a command line or, where the conversion would go wrong, into a note. A
// source can be refused, so tests that use tables of sources mostly check ok() before they read
// the result.
TEST(SniffDelimited, FindsDelimitersOfOneOrMoreCharacters) {
    // A regular count per line is not enough to be the delimiter: both data lines of the second
    // case hold three commas, but its header holds none, while the semicolon splits all three
    // lines into 3 fields. A shorter run of the delimiter's character, as in 5:6 or one|two, stays
    // inside its field.
    const struct {
        std::string source, delimiter;
        Kind kind;
        std::size_t fields;
    } cases[] = {
        {"name,age\nJohn,42\nMary,37\n", ",", Kind::CommaDelimited, 2},
        {"a;b;c\r\n1,5;2,5;3,5\r\n4,5;5,5;6,5\r\n", ";", Kind::Delimited, 3},
        {"a\tb\tc\n1\t\t3\n4\t5\t6\n", "\t", Kind::Delimited, 3},
        {"a::b::c\n1::2::3\n4::5:6::7\n", "::", Kind::Delimited, 3},
        {"x~|~y~|~z\n1~|~2~|~3\n4~|~5~|~6\n", "~|~", Kind::Delimited, 3},
        {"k||v\n1||one|two\n2||three\n", "||", Kind::Delimited, 2},
        // Times in every line hold colons at the same places: not a delimiter.
        {"id|at\n1|12:30:00\n2|13:45:10\n3|09:05:59\n", "|", Kind::Delimited, 2},
    };
    for (const auto& c : cases) {
        const Sniffed s = sniffBytes(c.source);
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(s.result.delimiter, c.delimiter) << c.source;
        EXPECT_EQ(s.result.kind, c.kind) << c.source;
        EXPECT_EQ(s.result.fields, c.fields) << c.source;
    }
}

TEST(SniffDelimited, TellsTheQuotingAndWhenMisc2csvWouldSplitAQuotedField) {
    const struct {
        std::string source;
        Quoting quoting;
        // True when tryCommand must return an empty command and fill the note; otherwise the
        // command is filled and the note stays empty.
        bool note;
    } cases[] = {
        {"a;b\n1;2\n3;4\n", Quoting::None, false},
        {"a;b\n\"x\";2\n\"y\";4\n", Quoting::Classic, false},
        {"a;b\n\"say \"\"hi\"\"\";2\n\"y\";4\n", Quoting::Standard, false},
        {"a;b\n\"Paris; France\";2\n\"Oslo\";4\n", Quoting::Classic, true},
        // Quoted commas are read right by csv2fixed: no note.
        {"a,b\n\"Paris, France\",2\nOslo,4\n", Quoting::Classic, false},
    };
    for (const auto& c : cases) {
        const Sniffed s = sniffBytes(c.source);
        EXPECT_EQ(s.result.quoting, c.quoting) << c.source;
        // Declared inside the loop, so that a note from an earlier case cannot pass for this
        // one's.
        std::string note;
        const std::string command = tryCommand(s.result, {"in.txt", "l.txt"}, note);
        EXPECT_EQ(command.empty(), c.note) << c.source;
        EXPECT_EQ(note.empty(), !c.note) << c.source;
    }
}

TEST(SniffDelimited, TheTryLineConvertsWithTheDelimiterAsMisc2csvTakesIt) {
    std::string note;
    const Sniffed tab = sniffBytes("a\tb\n1\t2\n");
    EXPECT_EQ(tryCommand(tab.result, {"people.txt", ""}, note),
              "quillex-cli misc2csv --delimiter=Tab people.txt people.csv");
    const Sniffed semi = sniffBytes("a;b\n\"1\";2\n");
    // The destination never is the source.
    EXPECT_EQ(tryCommand(semi.result, {"people.csv", ""}, note),
              "quillex-cli misc2csv --delimiter=';' --quoting=classic people.csv "
              "people-converted.csv");
}

TEST(SniffDelimited, FindsAHeaderAndTheLongestValueOfEachField) {
    const Sniffed s = sniffBytes("Name;Amount\nJohn Smith;12.50\nAl;1200.00\n");
    EXPECT_TRUE(s.result.header());
    // The lines below index both fields, so a wrong count has to end the test here.
    ASSERT_EQ(s.result.fieldShapes.size(), 2u);
    EXPECT_EQ(s.result.fieldShapes[0].width, 10u);
    EXPECT_EQ(s.result.fieldShapes[1].width, 7u);
    EXPECT_EQ(s.result.fieldShapes[1].kind, ValueKind::Number);
    EXPECT_FALSE(sniffBytes("John;12\nMary;37\n").result.header());
}

TEST(SniffDelimited, SaysWhenItGuessesBetweenNearChoices) {
    // Each line holds one semicolon and one bar, so either would split the source into two even
    // fields.
    const Sniffed s = sniffBytes("a;b|c\nx;y|z\nu;v|w\n");
    EXPECT_FALSE(s.result.sure());
    EXPECT_TRUE(sniffBytes("a;b;c\n1;2;3\n").result.sure());
}

TEST(SniffEncoding, NamesTheCharacterSetAndTheMark) {
    const struct {
        // The UTF-16 sources pass their byte count because a string built from a bare literal ends
        // at the first zero byte: 2 bytes of mark and 8 characters of 2 bytes make 18. The
        // literals are split where a following digit or hex letter would be read as part of the
        // escape.
        std::string bytes;
        Charset charset;
        bool guessed, mark;
    } cases[] = {
        {"a;b\n1;2\n", Charset::Ascii, false, false},
        {"\xEF\xBB\xBFname;city\nJos\xC3\xA9;Z\xC3\xBCrich\n", Charset::Utf8, false, true},
        {"name;city\nJos\xC3\xA9;Z\xC3\xBCrich\n", Charset::Utf8, false, false},
        {"name;city\nJos\xE9;Z\xFCrich\n", Charset::Windows1252, true, false},
        {std::string("\xFF\xFE"
                     "a\0;\0b\0\n\0"
                     "1\0;\0"
                     "2\0\n\0",
                     18),
         Charset::Utf16LE, false, true},
        {std::string("a\0;\0b\0\n\0"
                     "1\0;\0"
                     "2\0\n\0",
                     16),
         Charset::Utf16LE, true, false},
        {std::string("\xFE\xFF\0a\0;\0b\0\n", 10), Charset::Utf16BE, false, true},
    };
    for (const auto& c : cases) {
        const Sniffed s = sniffBytes(c.bytes);
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(s.result.encoding.charset, c.charset) << charsetName(c.charset);
        EXPECT_EQ(s.result.encoding.guessed, c.guessed) << charsetName(c.charset);
        EXPECT_EQ(s.result.encoding.byteOrderMark, c.mark) << charsetName(c.charset);
        // The same one-character delimiter is expected from every character set, so the zero bytes
        // of UTF-16 must not show up in it.
        EXPECT_EQ(s.result.delimiter, ";") << charsetName(c.charset);
    }
    EXPECT_FALSE(sniffBytes(std::string("a\0\0\0b", 5)).ok());
    EXPECT_FALSE(sniffBytes("").ok());
}

TEST(SniffLines, NamesTheLineEnds) {
    // The pair \r\n counts as one line end; taken as a CR and an LF, this source would be Mixed.
    EXPECT_EQ(sniffBytes("a;b\r\n1;2\r\n").result.lineEnds, LineEnds::CRLF);
    EXPECT_EQ(sniffBytes("a;b\n1;2\n").result.lineEnds, LineEnds::LF);
    EXPECT_EQ(sniffBytes("a;b\r1;2\r").result.lineEnds, LineEnds::CR);
    EXPECT_EQ(sniffBytes("a;b\r\n1;2\n").result.lineEnds, LineEnds::Mixed);
}

}  // namespace
}  // namespace quillex::sniff
