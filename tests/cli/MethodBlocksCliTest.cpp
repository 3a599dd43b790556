// SPDX-License-Identifier: GPL-3.0-or-later
// The method table's runsInBlocks, which with windowKeepsOnePass decides whether a window may
// run on all processors, says what the subcommand does: exactly the subcommands that take --jobs
// have it.
#include <gtest/gtest.h>

#include "core/MethodTable.h"
#include "support/CliRunner.h"

namespace quillex::testing {
namespace {

TEST(MethodBlocksCli, TheSubcommandsThatTakeJobsAreThoseTheTableCutsIntoBlocks) {
    for (const core::Method& method : core::methods()) {
        if (!method.command) continue;
        const CliResult help = runCli({method.command, "--help"});
        ASSERT_EQ(help.exitCode, 0) << method.command;
        EXPECT_EQ(help.out.find("--jobs=N") != std::string::npos, method.runsInBlocks)
            << method.command;
    }
}

}  // namespace
}  // namespace quillex::testing
