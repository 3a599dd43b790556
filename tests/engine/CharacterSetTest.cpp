// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "core/AppendWriter.h"
#include "core/CharacterSet.h"
#include "core/LineReader.h"
#include "core/OutputEncoder.h"
#include "core/SourceDecoder.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

using namespace std::string_literals;

// Decodes raw in pieces of the given size, as reads would hand it over.
std::string decodeInPieces(SourceDecoder& decoder, const std::string& raw, std::size_t piece,
                           bool* ok = nullptr) {
    std::string out;
    bool good = true;
    for (std::size_t at = 0; good && at <= raw.size(); at += piece) {
        const std::string_view part = std::string_view(raw).substr(at, piece);
        good = decoder.decode(part, at + piece > raw.size(), out);
        if (at + piece > raw.size()) break;
    }
    if (ok) *ok = good;
    return out;
}

TEST(CharacterSet, DecodesEverySetWhateverTheReadsSplit) {
    struct Case {
        const char* set;
        std::string raw;
    };
    const std::string text = "K\xC3\xB6ln \xE2\x82\xAC\r\n";  // Köln € (U+20AC)
    const std::vector<Case> cases = {
        {"UTF-8", text},
        {"windows-1252", "K\xF6ln \x80\r\n"},
        {"cp1252", "K\xF6ln \x80\r\n"},
        {"UTF-16LE", "K\0\xF6\0l\0n\0 \0\xAC\x20\r\0\n\0"s},
        {"UTF-16BE", "\0K\0\xF6\0l\0n\0 \x20\xAC\0\r\0\n"s},
        {"UTF-16", "\xFF\xFEK\0\xF6\0l\0n\0 \0\xAC\x20\r\0\n\0"s},
        {"UTF-16", "\xFE\xFF\0K\0\xF6\0l\0n\0 \x20\xAC\0\r\0\n"s},
        {"IBM037", "\xD2\xCC\x93\x95\x40\x9F\x0D\x25"},  // EBCDIC: no euro, see below
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(1000)}) {
            SourceDecoder decoder;
            ASSERT_TRUE(decoder.setCharacterSet(c.set).ok()) << c.set;
            bool ok = false;
            const std::string out = decodeInPieces(decoder, c.raw, piece, &ok);
            if (std::string(c.set) == "IBM037") {
                // No euro in IBM037: 9F is the currency sign there.
                EXPECT_EQ(out, "K\xC3\xB6ln \xC2\xA4\r\n"s) << piece;
            } else {
                EXPECT_EQ(out, text) << c.set << " in pieces of " << piece;
            }
            EXPECT_TRUE(ok) << c.set;
        }
    }
    SourceDecoder latin1;
    ASSERT_TRUE(latin1.setCharacterSet("ISO-8859-1").ok());
    std::string out;
    EXPECT_TRUE(latin1.decode("\xE9\xFF", true, out));
    EXPECT_EQ(out, "\xC3\xA9\xC3\xBF");
    EXPECT_FALSE(SourceDecoder().setCharacterSet("NO-SUCH-SET").ok());
}

TEST(CharacterSet, InvalidTextStopsAtItsLineOrIsReplaced) {
    const std::string raw = "a\r\nb\nc\r\r\n\x81x\n";  // 0x81 is not a WINDOWS-1252 character
    SourceDecoder stop;
    ASSERT_TRUE(stop.setCharacterSet("WINDOWS-1252").ok());
    bool ok = true;
    EXPECT_EQ(decodeInPieces(stop, raw, 2, &ok), "a\r\nb\nc\r\r\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(stop.error().kind, ErrorKind::InvalidText);
    EXPECT_EQ(stop.error().text, "line 5: not valid WINDOWS-1252");

    SourceDecoder replace;
    ASSERT_TRUE(replace.setCharacterSet("windows-1252", InvalidBytes::Replace).ok());
    EXPECT_EQ(decodeInPieces(replace, raw + "\x81", 4, &ok),
              "a\r\nb\nc\r\r\n\xEF\xBF\xBDx\n\xEF\xBF\xBD");
    EXPECT_TRUE(ok);
    EXPECT_EQ(replace.replaced(), 2u);

    // A character cut off by the end of the source is invalid too.
    SourceDecoder cut;
    ASSERT_TRUE(cut.setCharacterSet("UTF-8").ok());
    EXPECT_EQ(decodeInPieces(cut, "ok\n\xC3", 1, &ok), "ok\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(cut.error().text, "line 2: not valid UTF-8");
}

// Read eight bytes at a time, a line with letters outside ASCII around an invalid byte at any
// place in a word still stops just before it, or has it replaced there.
TEST(CharacterSet, InvalidTextIsFoundAtAnyPlaceInAWord) {
    const std::string line =
        "ab\xE9"
        "cdefgh\xF6ijklmnop\xFCqrstu\r\n";
    std::string decoded;
    SourceDecoder plain;
    ASSERT_TRUE(plain.setCharacterSet("WINDOWS-1252").ok());
    ASSERT_TRUE(plain.decode(line, true, decoded));
    for (std::size_t at = 0; at < line.size(); ++at) {
        const std::string raw = line.substr(0, at) + "\x81" + line.substr(at);
        SourceDecoder before;
        ASSERT_TRUE(before.setCharacterSet("WINDOWS-1252").ok());
        std::string expected;
        ASSERT_TRUE(before.decode(line.substr(0, at), true, expected));
        SourceDecoder stop;
        ASSERT_TRUE(stop.setCharacterSet("WINDOWS-1252").ok());
        bool ok = true;
        EXPECT_EQ(decodeInPieces(stop, raw, 64, &ok), expected) << at;
        EXPECT_FALSE(ok);
        SourceDecoder replace;
        ASSERT_TRUE(replace.setCharacterSet("WINDOWS-1252", InvalidBytes::Replace).ok());
        EXPECT_EQ(decodeInPieces(replace, raw, 64, &ok),
                  expected + "\xEF\xBF\xBD" + decoded.substr(expected.size()))
            << at;
    }
}

TEST(CharacterSet, RecordLengthCutsCharactersAndRefusesAShortLastRecord) {
    SourceDecoder bytes;
    bytes.setRecordLength(3);
    bool ok = false;
    EXPECT_EQ(decodeInPieces(bytes, "abcdefghi", 2, &ok), "abc\ndef\nghi");
    EXPECT_TRUE(ok);

    SourceDecoder characters;
    ASSERT_TRUE(characters.setCharacterSet("UTF-8").ok());
    characters.setRecordLength(2);
    EXPECT_EQ(decodeInPieces(characters,
                             "\xC3\xBC"
                             "a\xE2\x82\xAC"
                             "bc",
                             1, &ok),
              "\xC3\xBC"
              "a\n\xE2\x82\xAC"
              "b\nc");  // the reader drops the unfinished "c"
    EXPECT_FALSE(ok);
    EXPECT_EQ(characters.error().text, "line 3: the last record has 1 characters, not 2");
}

TEST(CharacterSet, EncodesWholeRecordsAndStopsBeforeOneItCannotHold) {
    OutputEncoder encoder;
    ASSERT_TRUE(encoder.setCharacterSet("WINDOWS-1252").ok());
    // No U+0100 in WINDOWS-1252.
    const std::string pending = "K\xC3\xB6ln\r\n\xE2\x82\xAC\r\nx\xC4\x80y\r\nz\r\n";
    std::vector<std::size_t> ends = {7, 12, 18, 21};
    std::string out;
    std::size_t records = 0;
    EXPECT_FALSE(encoder.encodeRecords(pending, ends, out, records));
    EXPECT_EQ(records, 2u);
    EXPECT_EQ(out, "K\xF6ln\r\n\x80\r\n");
    EXPECT_EQ((std::vector<std::size_t>(ends.begin(), ends.begin() + 2)),
              (std::vector<std::size_t>{6, 9}));
    // ASCII records before and after one that shrinks end where their bytes end.
    const std::string mixed = "ab\r\nK\xC3\xB6ln\r\ncd\r\nef\r\n";
    ends = {4, 11, 15, 19};
    std::string after(1, '#');  // what the buffer held before
    EXPECT_TRUE(encoder.encodeRecords(mixed, ends, after, records));
    EXPECT_EQ(records, 4u);
    EXPECT_EQ(after, "#ab\r\nK\xF6ln\r\ncd\r\nef\r\n");
    EXPECT_EQ(ends, (std::vector<std::size_t>{5, 11, 15, 19}));

    // No em dash in Latin-1: '?' in its place, counted. A character split between two calls
    // waits for its last bytes.
    OutputEncoder replacing;
    ASSERT_TRUE(replacing.setCharacterSet("latin1", InvalidBytes::Replace).ok());
    out.clear();
    EXPECT_TRUE(replacing.encode("x\xE2\x80", out));
    EXPECT_TRUE(replacing.encode("\x94\xC3", out));
    EXPECT_TRUE(replacing.encode("\xA9\xEF\xBF\xBD", out));
    EXPECT_EQ(out, "x?\xE9?");
    EXPECT_EQ(replacing.replaced(), 1u);  // U+FFFD was counted where the source was read
}

// Many records in one call end where each record encoded alone would, and a record the set
// cannot hold keeps exactly those before it: records of every length, a letter outside ASCII
// at every place in a word of eight.
TEST(CharacterSet, EncodingManyRecordsAtOnceMatchesOneAtATime) {
    const std::vector<std::string> pieces = {"a", "bcdefgh", "\xC3\xA9", "\xE2\x82\xAC", "\t"};
    std::string pending;
    std::vector<std::size_t> ends;
    std::string expected;
    std::vector<std::size_t> expectedEnds;
    OutputEncoder alone;
    ASSERT_TRUE(alone.setCharacterSet("WINDOWS-1252").ok());
    unsigned seed = 7;
    for (int r = 0; r < 300; ++r) {
        std::string record;
        for (int k = int(seed % 9); k > 0; --k) {
            seed = seed * 1103515245u + 12345u;
            record += pieces[(seed >> 16) % pieces.size()];
        }
        record += r % 3 ? "\r\n" : "\n";
        pending += record;
        ends.push_back(pending.size());
        ASSERT_TRUE(alone.encode(record, expected));
        expectedEnds.push_back(expected.size());
    }
    OutputEncoder together;
    ASSERT_TRUE(together.setCharacterSet("WINDOWS-1252").ok());
    std::string out;
    std::size_t records = 0;
    std::vector<std::size_t> rewritten = ends;
    EXPECT_TRUE(together.encodeRecords(pending, rewritten, out, records));
    EXPECT_EQ(records, ends.size());
    EXPECT_EQ(out, expected);
    EXPECT_EQ(rewritten, expectedEnds);

    // U+0100 in record 200, after its first letter.
    const std::size_t at = ends[199] + 1;
    pending.insert(at, "\xC4\x80");
    for (std::size_t r = 200; r < ends.size(); ++r) ends[r] += 2;
    OutputEncoder stopping;
    ASSERT_TRUE(stopping.setCharacterSet("WINDOWS-1252").ok());
    out.clear();
    EXPECT_FALSE(stopping.encodeRecords(pending, ends, out, records));
    EXPECT_EQ(records, 200u);
    EXPECT_EQ(out, expected.substr(0, expectedEnds[199]));
    EXPECT_EQ(std::vector<std::size_t>(ends.begin(), ends.begin() + 200),
              std::vector<std::size_t>(expectedEnds.begin(), expectedEnds.begin() + 200));
    EXPECT_FALSE(stopping.error().ok());
}

TEST(CharacterSet, RoundTripThroughWindows1252GivesTheSameBytes) {
    std::string text;
    for (int c = 0x20; c < 0x7F; ++c) text.push_back(char(c));
    text += "\xC3\xA0\xC3\xBF\xE2\x82\xAC\xE2\x80\x9C\xC5\x93\r\n";  // à ÿ € " œ
    OutputEncoder encoder;
    ASSERT_TRUE(encoder.setCharacterSet("WINDOWS-1252").ok());
    std::string encoded;
    ASSERT_TRUE(encoder.encode(text, encoded));
    EXPECT_EQ(encoded.size(), 95u + 5u + 2u);
    SourceDecoder decoder;
    ASSERT_TRUE(decoder.setCharacterSet("cp1252").ok());
    std::string back;
    ASSERT_TRUE(decoder.decode(encoded, true, back));
    EXPECT_EQ(back, text);
}

// The set's bytes of text by iconv itself, one call: what the encoder is to write.
std::string byIconv(const char* set, const std::string& text, bool& ok) {
    const iconv_t cd = ::iconv_open(set, "UTF-8");
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    ok = ::iconv(cd, &in, &inLeft, &to, &toLeft) != std::size_t(-1);
    ::iconv_close(cd);
    out.resize(out.size() - toLeft);
    return out;
}

TEST(CharacterSet, OneByteSetsEncodeAsIconvDoesInAnyPieces) {
    // Every character of the first 0x2200 (Latin, Greek, Cyrillic, punctuation, the euro) as
    // UTF-8: what a set holds comes out as iconv writes it, and a character it lacks stops the
    // encoding where iconv stops, however the text is cut into calls.
    for (const char* set : {"ISO-8859-1", "WINDOWS-1252", "ISO-8859-15", "IBM037", "KOI8-R"}) {
        std::string held, all;
        for (std::uint32_t cp = 1; cp < 0x2200; ++cp) {
            std::string one;
            if (cp < 0x80) {
                one.push_back(char(cp));
            } else if (cp < 0x800) {
                one = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
            } else {
                one = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)),
                       char(0x80 | (cp & 0x3F))};
            }
            bool ok = false;
            (void)byIconv(set, one, ok);
            if (ok) held += one;
            all += one;
        }
        bool ok = false;
        const std::string expected = byIconv(set, held, ok);
        ASSERT_TRUE(ok) << set;
        for (const std::size_t piece : {std::size_t(1), std::size_t(7), held.size()}) {
            OutputEncoder encoder;
            ASSERT_TRUE(encoder.setCharacterSet(set).ok());
            std::string out;
            for (std::size_t at = 0; at < held.size(); at += piece)
                ASSERT_TRUE(encoder.encode(std::string_view(held).substr(at, piece), out)) << set;
            EXPECT_EQ(out, expected) << set << " in pieces of " << piece;
        }
        OutputEncoder stopping;
        ASSERT_TRUE(stopping.setCharacterSet(set).ok());
        std::string out;
        std::size_t done = 0;
        EXPECT_FALSE(stopping.encode(all, out, &done)) << set;
        const std::string before = byIconv(set, all.substr(0, done), ok);
        EXPECT_TRUE(ok) << set;
        EXPECT_EQ(out, before) << set;
        EXPECT_FALSE((byIconv(set, all.substr(0, done + 4), ok), ok)) << set;
    }
}

TEST(CharacterSet, WideTextIsRecognised) {
    struct Case {
        std::string head;
        const char* message;  // null: not wide text
    };
    const std::vector<Case> cases = {
        {"\xFF\xFEn\0a\0"s, "looks like UTF-16LE (byte order mark FF FE); give --encoding=UTF-16"},
        {"\xFE\xFF\0n"s, "looks like UTF-16BE (byte order mark FE FF); give --encoding=UTF-16"},
        {"\xFF\xFE\0\0n\0\0\0"s,
         "looks like UTF-32LE (byte order mark FF FE 00 00); give --encoding=UTF-32"},
        {"\0\0\xFE\xFF"s,
         "looks like UTF-32BE (byte order mark 00 00 FE FF); give --encoding=UTF-32"},
        {"n\0a\0m\0e\0\r\0\n\0"s,
         "looks like UTF-16LE (NUL in most odd byte positions); give --encoding=UTF-16LE"},
        {"\0n\0a\0m\0e"s,
         "looks like UTF-16BE (NUL in most even byte positions); give --encoding=UTF-16BE"},
        {"plain,text\r\n", nullptr},
        {"a\0b,c,d,e,f\r\n"s, nullptr},    // a stray NUL is data
        {std::string(64, '\0'), nullptr},  // NUL everywhere is no text of either order
        {"\xEF\xBB\xBFname\r\n", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto wide = guessWideText(c.head);
        if (!c.message) {
            EXPECT_FALSE(wide) << c.head;
            continue;
        }
        ASSERT_TRUE(wide) << c.message;
        EXPECT_EQ(wideTextMessage(*wide), c.message);
    }
}

TEST(CharacterSet, TheReaderSkipsAUtf8MarkAndAMarkAloneIsEmpty) {
    testing::TempDir dir;
    LineReader reader;
    std::string_view line;
    ASSERT_TRUE(reader.open(dir.write("mark.txt", "\xEF\xBB\xBF")).ok());
    EXPECT_FALSE(reader.next(line));
    ASSERT_TRUE(reader.open(dir.write("blank.txt", "\xEF\xBB\xBF\r\na\r\n")).ok());
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "");
    EXPECT_EQ(reader.position(), 5u);  // the mark counts as read: positions stay in bytes
    // A mark later on, or the start of one, is data.
    ASSERT_TRUE(reader.open(dir.write("late.txt", "a\n\xEF\xBB\xBF\n\xEF\xBB")).ok());
    std::vector<std::string> lines;
    while (reader.next(line)) lines.emplace_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "\xEF\xBB\xBF", "\xEF\xBB"}));
}

TEST(CharacterSet, TheWriterCutsBackToWholeEncodedRecords) {
    // A full device takes nothing: the error is the write's, and a mark goes out first.
    testing::TempDir dir;
    AppendWriter writer;
    ASSERT_TRUE(writer.open(dir.file("out.txt")).ok());
    auto encoder = std::make_unique<OutputEncoder>();
    ASSERT_TRUE(encoder->setCharacterSet("ISO-8859-15").ok());
    encoder->setMark(true);
    writer.setEncoder(std::move(encoder));
    writer.write(
        "\xE2\x82\xAC"
        "1");
    writer.endRecord();
    writer.write("\xE2\x80\x94");  // no em dash in ISO-8859-15
    writer.endRecord();
    writer.write("3");
    writer.endRecord();
    writer.close();
    EXPECT_EQ(writer.error().kind, ErrorKind::InvalidText);
    EXPECT_EQ(writer.error().text, "record 2: no such character in ISO-8859-15");
    EXPECT_EQ(writer.recordsDelivered(), 1u);
    std::ifstream in(dir.file("out.txt"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written,
              "\xEF\xBB\xBF\xA4"
              "1\r\n");
}

}  // namespace
}  // namespace quillex::core
