// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Progress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace quillex::cli {
namespace {

using Clock = std::chrono::steady_clock;
// A run shorter than this draws no progress line, only the summary from finish.
constexpr auto kFirstAfter = std::chrono::milliseconds(500);
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

// Compares device and inode numbers, so two descriptors opened separately can still match. A
// failed fstat counts as different terminals.
bool sameTerminal(int a, int b) {
    struct stat sa {
    }, sb{};
    if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
    return sa.st_rdev == sb.st_rdev && sa.st_ino == sb.st_ino;
}

std::string clockText(double seconds) {
    // Rounded before it is split, so 59.6 seconds becomes "1:00" and never "0:60"; 3725 seconds
    // gives "1:02:05".
    const auto whole = static_cast<unsigned long long>(seconds + 0.5);
    char buffer[32];
    if (whole >= 3600)
        std::snprintf(buffer, sizeof buffer, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%llu:%02llu", whole / 60, whole % 60);
    return buffer;
}

// Shared by the whole process and read only in the constructor: setMode has no effect on a
// Progress that already exists.
Progress::Mode mode = Progress::Mode::Auto;

// 1234567 as "1,234,567".
std::string grouped(std::uint64_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so an inserted comma never shifts the places still to come: 1234567
    // gets one at index 4, then one at index 1.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

}  // namespace

void Progress::setMode(Mode chosen) {
    mode = chosen;
}

bool Progress::shows(Mode chosen, bool errorIsTerminal, bool destinationIsThatTerminal) {
    // In Auto the lines would land between the records of a destination that is the terminal.
    if (chosen == Mode::Never || !errorIsTerminal) return false;
    return chosen == Mode::Always || !destinationIsThatTerminal;
}

// lastShown_ copies start_, which holds only while start_ is declared first in the class. A
// negative descriptor counts as a destination that is not the terminal.
Progress::Progress(int destinationFd) : start_(Clock::now()), lastShown_(start_) {
    enabled_ = shows(mode, ::isatty(STDERR_FILENO) == 1,
                     destinationFd >= 0 && ::isatty(destinationFd) == 1 &&
                         sameTerminal(destinationFd, STDERR_FILENO));
}

std::string Progress::summary(std::uint64_t records, std::chrono::duration<double> elapsed) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", elapsed.count());
    return "quillex-cli: " + grouped(records) + (records == 1 ? " record" : " records") + " in " +
           seconds + " s";
}

void Progress::finish(std::uint64_t records) {
    if (!enabled_) return;
    std::string line = "\r";
    line.append(summary(records, Clock::now() - start_)).append("\033[K\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    // The summary ended with a line break, so the destructor's clear() must not erase the line the
    // cursor is on now.
    shown_ = false;
}

std::string Progress::text(std::uint64_t records, std::uint64_t position, std::uint64_t size,
                           std::chrono::duration<double> elapsed) {
    const double seconds = elapsed.count();
    std::string line = "quillex-cli: ";
    if (size > 0) {
        // position is capped at size, so a source that grows while it is read stays at 100%.
        const double done = double(std::min(position, size)) / double(size);
        line += std::to_string(static_cast<int>(done * 100)) + "%, ";
        // Assumes the rest goes at the pace so far: a quarter done after 10 seconds gives 10 *
        // 0.75 / 0.25, "0:30 left". At 0 this would divide by zero, and at 1 nothing is left.
        if (done > 0 && done < 1) line += clockText(seconds * (1 - done) / done) + " left, ";
    }
    line += std::to_string(records) + " records";
    if (seconds > 0)
        line += ", " + std::to_string(static_cast<unsigned long long>(double(records) / seconds)) +
                " records/s";
    return line;
}

void Progress::update(std::uint64_t records, std::uint64_t position, std::uint64_t size) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    // Both waits must be over. lastShown_ begins equal to start_, so the first line depends on the
    // longer wait alone.
    if (now - start_ < kFirstAfter || now - lastShown_ < kRedrawEvery) return;
    lastShown_ = now;
    // Carriage return, the text, then erase the rest of the previous, longer line.
    std::string line = "\r";
    line.append(text(records, position, size, now - start_)).append("\033[K");
    std::fwrite(line.data(), 1, line.size(), stderr);
    shown_ = true;
}

void Progress::clear() {
    // Makes a repeated call harmless, as when the destructor follows an explicit clear, and keeps
    // the escape codes out of output that never had a line.
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    shown_ = false;
}

}  // namespace quillex::cli
