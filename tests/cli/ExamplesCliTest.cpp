// SPDX-License-Identifier: GPL-3.0-or-later
// The examples that ship in examples/ (and that the README and the help show) give, today, the
// output committed beside them: each command runs in a copy of its folder, the work folder there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "core/MethodTable.h"
#include "support/CliRunner.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = QUILLEX_EXAMPLES_DIR;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> all;
    for (std::string word; in >> word;) all.push_back(word);
    return all;
}

// The example's command, run with the child's working folder in a copy of the example.
CliResult runExample(const fs::path& example, const TempDir& work) {
    for (const auto& entry : fs::directory_iterator(example))
        if (entry.path().filename() != "expected")
            fs::copy(entry.path(), work.path() / entry.path().filename(),
                     fs::copy_options::recursive);
    const ScopedEnvironment home({{"QUILLEX_HOME", work.path().string()}});
    const fs::path before = fs::current_path();
    fs::current_path(work.path());
    CliResult result = runCli(words(readFile((example / "command").string())));
    fs::current_path(before);
    return result;
}

TEST(ExamplesCli, EveryCommandHasAnExampleThatGivesItsExpectedOutput) {
    std::vector<std::string> commands{"sniff"};
    for (const core::Method& method : core::methods())
        if (method.command) commands.emplace_back(method.command);
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const fs::path example = kExamples / command;
        ASSERT_TRUE(fs::exists(example / "command"));
        ASSERT_EQ(words(readFile((example / "command").string())).front(), command);
        TempDir work;
        const CliResult result = runExample(example, work);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::size_t compared = 0;
        for (const auto& entry : fs::directory_iterator(example / "expected")) {
            const std::string name = entry.path().filename().string();
            const std::string written =
                name == "stdout" ? result.out : readFile((work.path() / name).string());
            EXPECT_EQ(written, readFile(entry.path().string())) << name;
            ++compared;
        }
        EXPECT_GT(compared, 0u);
    }
}

}  // namespace
}  // namespace quillex::testing
