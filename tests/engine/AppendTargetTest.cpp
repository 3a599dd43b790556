// SPDX-License-Identifier: GPL-3.0-or-later
// Opening what a run appends to: the lock taken on a regular file, the offset put at the end only
// once it is held, and the refusals that never wait (a pipe at a work file, a dangling link).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/AppendTarget.h"
#include "core/FileDescriptor.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

TEST(AppendTarget, AnotherRunsLockIsRefusedOrWaitedForAndTheEndTakenAfterIt) {
    testing::TempDir dir;
    const std::string path = dir.write("work.txt", "old\r\n");
    const int other = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    int fd = -1;
    EXPECT_EQ(openAppendTarget(path, {}, fd).text, kLockedText);
    EXPECT_EQ(fd, -1);

    // The other run writes and lets go while this one waits; the copy's offset (no O_APPEND)
    // is then after the other run's bytes.
    int waits = 0;
    AppendOpening how;
    how.appendFlag = false;
    how.waitingForLock = [&] {
        ++waits;
        ASSERT_EQ(::write(other, "other\r\n", 7), 7);
        ::close(other);
    };
    ASSERT_TRUE(openAppendTarget(path, how, fd).ok());
    UniqueFd opened(fd);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 12);
    // Held until closed: a third opening is refused.
    int third = -1;
    EXPECT_EQ(openAppendTarget(path, {}, third).text, kLockedText);
}

TEST(AppendTarget, WhatIsRefusedWithoutWaitingOrWritingAnything) {
    testing::TempDir dir;
    const std::string target = dir.file("created.txt");
    const std::string dangling = dir.file("dangling");
    ASSERT_EQ(::symlink(target.c_str(), dangling.c_str()), 0);
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string kept = dir.write("kept.txt", "kept");
    const std::string link = dir.file("link");
    ASSERT_EQ(::symlink(kept.c_str(), link.c_str()), 0);

    struct Case {
        std::string path;
        AppendOpening how;
        std::string text;
    };
    const AppendOpening destination;
    const Case cases[] = {
        {dangling, destination, kDanglingLinkText},
        {dangling, workFileOpening(), "Too many levels of symbolic links"},
        {link, workFileOpening(), "Too many levels of symbolic links"},
        // No reader: a blocking open would wait for one.
        {fifo, workFileOpening(), kNotRegularText},
        {dir.path().string(), workFileOpening(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int fd = -1;
        EXPECT_EQ(openAppendTarget(c.path, c.how, fd).text, c.text);
        EXPECT_EQ(fd, -1);
    }
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(testing::readFile(kept), "kept");

    // With a reader the pipe opens, and is still no work file.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    int fd = -1;
    EXPECT_EQ(openAppendTarget(fifo, workFileOpening(), fd).text, kNotRegularText);
    ::close(reader);

    // A missing work file is created, and its descriptor blocks as any other.
    const std::string fresh = dir.file("TEMP.TXT");
    ASSERT_TRUE(openAppendTarget(fresh, workFileOpening(), fd).ok());
    UniqueFd opened(fd);
    EXPECT_TRUE(std::filesystem::is_regular_file(fresh));
    EXPECT_EQ(::fcntl(fd, F_GETFL) & (O_NONBLOCK | O_APPEND), O_APPEND);
}

}  // namespace
}  // namespace quillex::core
