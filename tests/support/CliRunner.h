// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the real quillex-cli binary: arguments as a list (no shell), standard input from a text,
// standard output and error captured.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace quillex::testing {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts quillex-cli with args, its standard streams set up by actions; the child's id, or -1.
inline pid_t spawnCli(std::vector<std::string> args, const posix_spawn_file_actions_t& actions) {
    args.insert(args.begin(), QUILLEX_CLI);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, QUILLEX_CLI, &actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

inline CliResult runCli(const std::vector<std::string>& args, const std::string& input = {}) {
    TempDir io;
    const std::string in = io.write("stdin", input), out = io.file("stdout"),
                      err = io.file("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CliResult result;
    if (const pid_t pid = spawnCli(args, actions); pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readFile(out);
    result.err = readFile(err);
    return result;
}

// As runCli with no standard input, the child's address space limited to bytes (set between fork
// and exec, so this process keeps its own limit).
inline CliResult runCliWithMemoryLimit(std::vector<std::string> args, rlim_t bytes) {
    TempDir io;
    const std::string out = io.file("stdout"), err = io.file("stderr");
    args.insert(args.begin(), QUILLEX_CLI);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    CliResult result;
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const rlimit limit{bytes, bytes};
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
            setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(127);
        execve(QUILLEX_CLI, argv.data(), environ);
        _exit(127);
    }
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = readFile(out);
    result.err = readFile(err);
    return result;
}

}  // namespace quillex::testing
