// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a test knows that another process (or thread) has reached a state before it acts: the
// state is read where the kernel shows it (/proc, the pipe's own count), never guessed from a
// time. waitUntil polls the condition; its limit only keeps a broken program from hanging the
// suite, and reaching it fails the test.
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace quillex::testing {

inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a poll's pace, not a wait
    }
    return true;
}

// Bytes written to a pipe (either end) that its reader has not taken yet.
inline int unreadBytes(int pipeEnd) {
    int count = -1;
    return ::ioctl(pipeEnd, FIONREAD, &count) == 0 ? count : -1;
}

// Whether thread tid of process pid (a process: its main thread) sleeps in the system call
// `number` (SYS_read, SYS_write, ...), on descriptor fd unless fd is -1.
inline bool inSystemCall(pid_t pid, long number, int fd = -1, pid_t tid = 0) {
    const std::string path = "/proc/" + std::to_string(pid) +
                             (tid ? "/task/" + std::to_string(tid) : std::string()) + "/syscall";
    std::ifstream in(path);
    long call = -1;
    std::string first;
    if (!(in >> call >> first)) return false;
    return call == number && (fd < 0 || std::stol(first, nullptr, 16) == fd);
}

// The child has taken every byte of its input pipe and waits in read for more.
inline bool blockedReading(pid_t pid, int inputPipe, int fd = 0) {
    return unreadBytes(inputPipe) == 0 && inSystemCall(pid, SYS_read, fd);
}

}  // namespace quillex::testing
