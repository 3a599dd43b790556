// SPDX-License-Identifier: GPL-3.0-or-later
// The method table every caller reads: each row complete, no name given twice, every help file
// it names present with the row's anchor, and the look-ups by window and by subcommand.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "core/MethodTable.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

const std::string kHelpDir = QUILLEX_FIXTURES "/../../docs/help/";

bool blank(const char* text) {
    return !text || !*text;
}

TEST(MethodTable, RowsAreCompleteAndNoNameIsGivenTwice) {
    ASSERT_FALSE(methods().empty());
    std::set<std::string> windows, commands, items, captions, keys, anchors, files;
    for (const Method& m : methods()) {
        SCOPED_TRACE(blank(m.window) ? "(no window)" : m.window);
        EXPECT_FALSE(blank(m.window));
        EXPECT_FALSE(blank(m.engine));
        EXPECT_FALSE(blank(m.menuItem));
        EXPECT_FALSE(blank(m.caption));
        EXPECT_FALSE(blank(m.helpAnchor));
        EXPECT_FALSE(blank(m.helpFiles[0]));
        ASSERT_NE(m.extension, nullptr);
        const std::string extension = m.extension;
        EXPECT_TRUE(extension.empty() || (extension[0] == '.' && extension.size() > 1));
        EXPECT_TRUE(windows.insert(m.window).second);
        if (m.command) {
            EXPECT_TRUE(commands.insert(m.command).second);
        }
        EXPECT_TRUE(items.insert(m.menuItem).second);
        EXPECT_TRUE(captions.insert(m.caption).second);
        EXPECT_TRUE(anchors.insert(m.helpAnchor).second);
        // One access key per caption, none shared in the menu (Exit has x).
        const std::string caption = m.caption;
        const std::size_t amp = caption.find('&');
        ASSERT_NE(amp, std::string::npos);
        EXPECT_EQ(caption.find('&', amp + 1), std::string::npos);
        const char key = char(std::tolower((unsigned char)caption.at(amp + 1)));
        EXPECT_NE(key, 'x');
        EXPECT_TRUE(keys.insert(std::string(1, key)).second) << key;
        for (const char* file : m.helpFiles) {
            if (file) {
                EXPECT_TRUE(files.insert(file).second) << file;
            }
        }
    }
    // Only the builder has no subcommand.
    EXPECT_EQ(commands.size(), methods().size() - 1);
    EXPECT_EQ(methodOfWindow("Fixedtxt")->command, nullptr);
}

// The help build places each section where the table names its file, and F1 opens the anchor.
TEST(MethodTable, EveryHelpFileExistsAndHoldsItsRowsAnchor) {
    for (const Method& m : methods()) {
        SCOPED_TRACE(m.window);
        std::string text;
        for (const char* file : m.helpFiles) {
            if (!file) continue;
            const std::string name = file;
            EXPECT_EQ(name.rfind("methods/", 0), 0u) << name;
            EXPECT_EQ(name.substr(name.size() - 5), ".html") << name;
            text += testing::readFile(kHelpDir + name);
        }
        EXPECT_NE(text.find(std::string("<a name=\"") + m.helpAnchor + "\">"), std::string::npos);
    }
}

TEST(MethodTable, FindsARowByWindowOrSubcommandAndRanksSubcommands) {
    EXPECT_STREQ(methodOfWindow("Conv2fix")->command, "csv2fixed");
    EXPECT_STREQ(methodOfCommand("combine-files")->window, "Combine");
    EXPECT_STREQ(methodOfCommand("reformat")->engine, "reformat::ReformatRun");
    EXPECT_EQ(methodOfWindow("conv2fix"), nullptr);
    EXPECT_EQ(methodOfWindow(""), nullptr);
    EXPECT_EQ(methodOfCommand("Conv2fix"), nullptr);
    for (std::size_t row = 0; row < methods().size(); ++row) {
        if (methods()[row].command) {
            EXPECT_EQ(commandRank(methods()[row].command), row);
        }
    }
    // A subcommand the table does not name, and the builder's missing one, come after them all.
    EXPECT_EQ(commandRank("sniff"), methods().size());
    EXPECT_EQ(commandRank(""), methods().size());
}

}  // namespace
}  // namespace quillex::core
