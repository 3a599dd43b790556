// SPDX-License-Identifier: GPL-3.0-or-later
// The man page in the repository lists every method and every option the parser knows, as
// the methods' --help texts give them; a page left behind a new option fails here (regenerate
// it with scripts/man-pages.sh).
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// The page's text with the roff escapes that help2man adds taken out: "\-" is "-", fonts go.
std::string plainPage(const std::string& path) {
    std::string text = readFile(path);
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '-') {
                plain.push_back('-');
                ++i;
            } else if (next == 'f' && i + 2 < text.size()) {
                i += 2;
            } else if (next == ',' || next == '/' || next == '&') {
                ++i;
            } else {
                plain.push_back(text[i]);
            }
            continue;
        }
        plain.push_back(text[i]);
    }
    return plain;
}

// Each method's section of the page, by its name.
std::map<std::string, std::string> methodSections(const std::string& page) {
    std::map<std::string, std::string> sections;
    const std::string heading = ".SS \"";
    for (std::size_t at = page.find(heading); at != std::string::npos;) {
        const std::size_t nameEnd = page.find('"', at + heading.size());
        const std::size_t next = page.find(heading, nameEnd);
        sections[page.substr(at + heading.size(), nameEnd - at - heading.size())] =
            page.substr(nameEnd, next == std::string::npos ? std::string::npos : next - nameEnd);
        at = next;
    }
    return sections;
}

// The option names of a --help text's Options: block: "-n, --count=N".
std::vector<std::string> optionNames(const std::string& help) {
    std::vector<std::string> names;
    std::istringstream lines(help.substr(help.find("\nOptions:\n") + 10));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] != '-') continue;
        names.push_back(line.substr(start, line.find("  ", start) - start));
    }
    return names;
}

TEST(ManPageCli, ListsEveryMethodAndOption) {
    const std::string page = plainPage(QUILLEX_MAN_DIR "/quillex-cli.1");
    const std::map<std::string, std::string> sections = methodSections(page);
    const std::string tool = runCli({"--help"}).out;
    std::istringstream lines(tool.substr(tool.find("\nMethods:\n") + 10));
    int methods = 0;
    for (std::string line; std::getline(lines, line) && !line.empty(); ++methods) {
        const std::string method = line.substr(2, line.find(' ', 2) - 2);
        SCOPED_TRACE(method);
        ASSERT_EQ(sections.count(method), 1u) << "no section for the method";
        for (const std::string& option : optionNames(runCli({method, "--help"}).out))
            EXPECT_NE(sections.at(method).find(option), std::string::npos) << option;
    }
    EXPECT_GE(methods, 10);
    for (const std::string& option : optionNames(tool))
        EXPECT_NE(page.find(option), std::string::npos) << option;

    const std::string desktop = plainPage(QUILLEX_MAN_DIR "/quillex.1");
    EXPECT_NE(desktop.find("-h, --help"), std::string::npos);
    EXPECT_NE(desktop.find("-V, --version"), std::string::npos);
}

}  // namespace
}  // namespace quillex::testing
