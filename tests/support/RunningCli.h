// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quillex-cli started with its standard input the write end of a pipe the test holds, so that
// the test can stop it at a known point: after every byte sent has been read. Its standard
// output and error go where the test says, and it may run under a file-size limit of its own.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "support/ProcessState.h"

namespace quillex::testing {

struct ChildStreams {
    int out = -1;                     // -1: the test's own standard output
    int err = -1;                     // -1: the test's own standard error
    std::uint64_t fileSizeLimit = 0;  // with SIGXFSZ as a program is normally started; 0: none
};

struct FedCli {
    pid_t pid = -1;
    int input = -1;  // the test's end of the child's standard input

    explicit FedCli(std::vector<std::string> args, ChildStreams streams = {}) {
        int ends[2];
        if (pipe(ends) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(ends[0], 0);
            if (streams.out >= 0) dup2(streams.out, 1);
            if (streams.err >= 0) dup2(streams.err, 2);
            close(ends[1]);
            if (streams.fileSizeLimit > 0) {
                const rlimit limit{rlim_t(streams.fileSizeLimit), rlim_t(streams.fileSizeLimit)};
                setrlimit(RLIMIT_FSIZE, &limit);
                signal(SIGXFSZ, SIG_DFL);
            }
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
    FedCli(const FedCli&) = delete;
    FedCli& operator=(const FedCli&) = delete;
    ~FedCli() {
        closeInput();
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
    // True once everything sent has been read.
    bool hasReadAll() const {
        return waitUntil([this] { return unreadBytes(input) == 0; });
    }
    void closeInput() {
        if (input >= 0) close(input);
        input = -1;
    }
    // The exit status (128 + the signal for a kill), or -2 when still running after limit.
    int waitFor(std::chrono::milliseconds limit) {
        int status = 0;
        if (!waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit)) return -2;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The exit status, however long it takes.
    int wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

}  // namespace quillex::testing
