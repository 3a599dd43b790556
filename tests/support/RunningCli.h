// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quillex-cli started with its standard input the write end of a pipe the test holds, so that
// the test can stop it at a known point: after every byte sent has been read.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/ProcessState.h"

namespace quillex::testing {

struct FedCli {
    pid_t pid = -1;
    int input = -1;

    explicit FedCli(std::vector<std::string> args) {
        int ends[2];
        if (pipe(ends) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(ends[0], 0);
            close(ends[1]);
            args.insert(args.begin(), QUILLEX_CLI);
            std::vector<char*> argv;
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(QUILLEX_CLI, argv.data());
            _exit(127);
        }
        close(ends[0]);
        input = ends[1];
    }
    ~FedCli() {
        if (input >= 0) close(input);
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    bool send(const std::string& bytes) const {
        return write(input, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    // True once everything sent has been read and the program waits in read for more.
    bool waitsForInput() const {
        return waitUntil([this] { return blockedReading(pid, input); });
    }
    // The exit status (128 + the signal for a kill).
    int wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

}  // namespace quillex::testing
