// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's document: line ends in and out, the closing line break, positions counted with
// a line break as two bytes, Latin-1 documents kept as they were, whole-file reading.
#include <gtest/gtest.h>

#include "convert/fixed/TextDocument.h"
#include "support/TempDir.h"

namespace quillex::convert {
namespace {

TEST(TextDocument, EveryLineEndBecomesOneLineBreakInTheEditor) {
    const struct {
        std::string file, editor;
    } cases[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\nb\n"},
        {"a\nb", "a\nb"},
        {"a\r\r\nb\n\r", "a\n\nb\n\n"},  // CR, CR LF, LF, CR
        {"\r\n\r\n", "\n\n"},
        {std::string("a\tb\0\xE9", 5), std::string("a\tb\0\xE9", 5)},  // bytes pass as they are
    };
    for (const auto& c : cases) EXPECT_EQ(toEditorText(c.file), c.editor) << c.file;
}

TEST(TextDocument, SavedBytesHaveCrLfAndOneClosingLineBreak) {
    const struct {
        std::string editor, file;
    } cases[] = {
        {"abc", "abc\r\n"},
        {"abc\n", "abc\r\n"},  // already ends with a line break: nothing
                               // added
        {"a\nb", "a\r\nb\r\n"},
        {"a\n\n", "a\r\n\r\n"},
        {"\n", "\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(toFileBytes(c.editor), c.file) << c.editor;
}

TEST(TextDocument, OpeningAndSavingUnchangedKeepsACrLfFile) {
    for (const std::string file : {"", "a\r\n", "12  x\r\n\r\nlast\r\n"})
        EXPECT_EQ(toFileBytes(toEditorText(file)), file);
    const std::string once = toFileBytes(toEditorText("no end"));
    EXPECT_EQ(toFileBytes(toEditorText(once)), once);
}

TEST(TextDocument, PositionsCountALineBreakAsTwo) {
    EXPECT_EQ(positionText(""), "1");
    EXPECT_EQ(positionText("ABC"), "4");
    EXPECT_EQ(positionText("ABC\nD"), "7");
    EXPECT_EQ(positionText("\n\n"), "5");
    EXPECT_EQ(selectionText("A", "BC"), "2 - 3 (2)");
    EXPECT_EQ(selectionText("ABCD", "E"), "5 - 5 (1)");
    EXPECT_EQ(selectionText("AB", "C\nD"), "3 - 6 (4)");
    EXPECT_EQ(selectionText("ABC", ""), "4");
    EXPECT_EQ(fileLength("\xC3\xA9\n"), 4u);  // bytes, as the file holds them
}

TEST(TextDocument, Latin1DocumentsGoBackAsTheirOwnBytes) {
    EXPECT_EQ(utf8ToLatin1("a\xC3\xA9\xC2\xA0z"), "a\xE9\xA0z");
    EXPECT_EQ(utf8ToLatin1("\xE2\x82\xAC"), "\xE2\x82\xAC");  // no Latin-1 byte: kept as UTF-8
    EXPECT_EQ(utf8ToLatin1("plain"), "plain");
}

TEST(TextDocument, ReadsWholeFilesAndRefusesWhatItCannot) {
    testing::TempDir dir;
    const std::string bytes("a\r\nb\0\xFF", 6);
    ReadResult read = readWholeFile(dir.write("a.txt", bytes));
    EXPECT_TRUE(read.error.ok());
    EXPECT_EQ(read.bytes, bytes);

    EXPECT_EQ(readWholeFile(dir.file("missing.txt")).error.text, "No such file or directory");
    EXPECT_EQ(readWholeFile(dir.path().string()).error.text, "Is a directory");
    read = readWholeFile(dir.write("big.txt", "123456"), 5);
    EXPECT_EQ(read.error.text, "File too large");
    EXPECT_TRUE(read.tooLarge);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_FALSE(readWholeFile(dir.file("missing.txt")).tooLarge);
    EXPECT_TRUE(readWholeFile(dir.file("big.txt"), 6).error.ok());
}

TEST(TextDocument, SaveWritesTheFileForm) {
    testing::TempDir dir;
    const std::string path = dir.write("a.txt", "old content that is longer\r\n");
    ASSERT_TRUE(saveDocument(path, "x\ny").ok());
    EXPECT_EQ(testing::readFile(path), "x\r\ny\r\n");
}

}  // namespace
}  // namespace quillex::convert
