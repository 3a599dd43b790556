// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "core/WorkFile.h"
#include "reformat/TempWorkFile.h"
#include "support/TempDir.h"

namespace quillex::reformat {
namespace {

// Checks the wording of the work file's path and questions, then runs the delete in a real
// temporary folder: on a file that exists, on the same path once it is gone, and on a folder in
// its place that cannot be removed.
TEST(WorkFile, PathAndQuestions) {
    EXPECT_EQ(core::workFilePath("/opt/convert/", kWorkFileName), "/opt/convert/TEMP.TXT");
    EXPECT_EQ(workFileNotEmptyQuestion("/opt/convert/"),
              "/opt/convert/TEMP.TXT is not empty.  OK to append?  To delete the file, choose "
              "Delete from the File menu.");
    EXPECT_EQ(workFileDeleteQuestion("/opt/Convert/"),
              "OK to delete the /opt/Convert/TEMP.TXT file?");
}

TEST(WorkFile, DeleteIsSilentForAMissingFileAndReportsAFailure) {
    testing::TempDir dir;
    // path() ends without a slash, so one is added to give the folder in the form the test above
    // uses.
    const std::string path = core::workFilePath(dir.path().string() + "/", kWorkFileName);
    dir.write("TEMP.TXT", "x\r\n");
    EXPECT_TRUE(core::deleteWorkFile(path).ok());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(core::deleteWorkFile(path).ok());  // already gone

    // A folder of that name that cannot be removed.
    std::filesystem::create_directory(path);
    // The entry matters: a plain remove() would also delete an empty folder.
    dir.write("TEMP.TXT/inside", "y");
    const core::Error error = core::deleteWorkFile(path);
    EXPECT_EQ(error.kind, core::ErrorKind::System);
    EXPECT_FALSE(error.text.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace quillex::reformat
