// Ctrl+C on the command line: the records converted so far are written, exit status 130.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/TempDir.h"

namespace quillex::testing {
namespace {

TEST(InterruptCli, CtrlCWhileWaitingForInputFlushesWholeLinesAndExits130) {
    TempDir dir;
    const std::string dest = dir.file("out.txt");
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(input[0], 0);
        close(input[1]);
        execl(QUILLEX_CLI, QUILLEX_CLI, "tab2csv", "-", dest.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    const char lines[] = "a\tb\r\nc\r\nunfinished";  // the last line never ends
    ASSERT_EQ(write(input[1], lines, sizeof lines - 1), ssize_t(sizeof lines - 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // blocked reading more input
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    close(input[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(readFile(dest), "\"a\",\"b\"\r\n\"c\"\r\n");
}

}  // namespace
}  // namespace quillex::testing
