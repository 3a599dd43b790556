// SPDX-License-Identifier: GPL-3.0-or-later
// The replacing save: new and existing files, permissions kept, and failures that leave the old
// file and no temporary behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "core/SafeSave.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

namespace fs = std::filesystem;

// Checks the replacing save by what is on disk afterwards: each test saves into its own temporary
// directory, then looks at the returned error, the content, the permissions or the number of
// directory entries. This helper counts the direct children of a folder without entering
// subfolders, so a temporary file left beside the target raises the count by one.
std::size_t entries(const fs::path& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(SafeSave, CreatesOrReplacesTheWholeContent) {
    testing::TempDir dir;
    const std::string path = dir.file("a.txt");
    ASSERT_TRUE(safeSave(path, "first\r\n").ok());
    EXPECT_EQ(testing::readFile(path), "first\r\n");
    ASSERT_TRUE(safeSave(path, "x").ok());  // shorter: nothing of the old content is left
    EXPECT_EQ(testing::readFile(path), "x");
    ASSERT_TRUE(safeSave(path, "").ok());
    EXPECT_EQ(testing::readFile(path), "");
    EXPECT_EQ(entries(dir.path()), 1u);  // no temporary file left
}

TEST(SafeSave, KeepsTheTargetsPermissionsAndFollowsLinks) {
    testing::TempDir dir;
    const std::string path = dir.write("a.txt", "old");
    // 0640 differs from what a new file commonly gets, so the check at the end tells kept
    // permissions from default ones.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    fs::create_symlink(path, dir.file("link.txt"));
    ASSERT_TRUE(safeSave(dir.file("link.txt"), "new").ok());
    // is_symlink looks at the link itself, so a save that put a regular file in the link's place
    // would fail here.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(testing::readFile(path), "new");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(SafeSave, AFailureLeavesTheOldFileAndNoTemporary) {
    testing::TempDir dir;
    fs::create_directory(dir.file("folder"));
    dir.write("folder/inside.txt", "kept");

    const Error onFolder = safeSave(dir.file("folder"), "new");
    EXPECT_EQ(onFolder.kind, ErrorKind::System);
    EXPECT_EQ(onFolder.text, "Is a directory");
    EXPECT_EQ(testing::readFile(dir.file("folder/inside.txt")), "kept");

    const Error noFolder = safeSave(dir.file("missing/a.txt"), "new");
    EXPECT_EQ(noFolder.text, "No such file or directory");
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(SafeSave, AWriteThatFailsPartWayLeavesTheOldFile) {
    testing::TempDir dir;
    const std::string path = dir.write("a.txt", "old\r\n");
    // A child process whose files may not grow past 4 bytes: the write fails after a few bytes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Growing a file past the limit raises SIGXFSZ, which by default ends the process;
        // ignored, it lets the write fail with EFBIG, whose text is checked below.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // A failed expectation in the child would not reach the parent's results, so the exit
        // status carries the answer. _exit also skips destructors, so the child's copy of dir is
        // not destroyed.
        const Error error = safeSave(path, "a much longer new content\r\n");
        ::_exit(error.text == "File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testing::readFile(path), "old\r\n");
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(SafeSave, AReadOnlyFolderRefusesAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    testing::TempDir dir;
    fs::create_directory(dir.file("ro"));
    const std::string path = dir.write("ro/a.txt", "old");
    // Without write permission on the folder no new file can be made in it, though a.txt can still
    // be reached.
    fs::permissions(dir.file("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(safeSave(path, "new").text, "Permission denied");
    fs::permissions(dir.file("ro"), fs::perms::owner_all);
    EXPECT_EQ(testing::readFile(path), "old");
}

}  // namespace
}  // namespace quillex::core
