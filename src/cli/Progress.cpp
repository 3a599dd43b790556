/*
 * Draws one status line on standard error that overwrites itself while a run goes on. The
 * constructor decides once whether to draw at all; update takes the running totals, limits itself
 * by the clock and prints what text builds, and clear wipes the line if one is showing.
 */
#include "cli/Progress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace quillex::cli {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFirstAfter = std::chrono::milliseconds(500);
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

bool sameTerminal(int a, int b) {
    struct stat sa {
    }, sb{};
    // A failed fstat counts as two different terminals.
    if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
    return sa.st_rdev == sb.st_rdev && sa.st_ino == sb.st_ino;
}

std::string clockText(double seconds) {
    // Rounding comes before the split into units, so 3599.6 seconds gives 1:00:00 and not 59:60.
    const auto whole = static_cast<unsigned long long>(seconds + 0.5);
    char buffer[32];
    if (whole >= 3600)
        std::snprintf(buffer, sizeof buffer, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%llu:%02llu", whole / 60, whole % 60);
    return buffer;
}

}  // namespace

Progress::Progress() : start_(Clock::now()), lastShown_(start_) {
    // Standard output on the same terminal turns drawing off, as its text would mix with the
    // status line.
    enabled_ = ::isatty(STDERR_FILENO) == 1 &&
               !(::isatty(STDOUT_FILENO) == 1 && sameTerminal(STDOUT_FILENO, STDERR_FILENO));
}

std::string Progress::text(std::uint64_t records, std::uint64_t position, std::uint64_t size,
                           std::chrono::duration<double> elapsed) {
    const double seconds = elapsed.count();
    std::string line = "quillex-cli: ";
    if (size > 0) {
        // At 250 of 1000 after 10 seconds done is 0.25: 25%, and 10 * 0.75 / 0.25 gives 0:30 left.
        // At 0 there is nothing to divide by, and a position past size counts as 100%.
        const double done = double(std::min(position, size)) / double(size);
        line += std::to_string(static_cast<int>(done * 100)) + "%, ";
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
    // A run shorter than half a second shows nothing; later calls return early until 200 ms have
    // passed since the last drawing.
    if (now - start_ < kFirstAfter || now - lastShown_ < kRedrawEvery) return;
    lastShown_ = now;
    // Carriage return, the text, then erase the rest of the previous, longer line.
    std::string line = "\r";
    line.append(text(records, position, size, now - start_)).append("\033[K");
    std::fwrite(line.data(), 1, line.size(), stderr);
    shown_ = true;
}

void Progress::clear() {
    // Without a drawn line nothing is written, so repeated calls add no escape codes.
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    shown_ = false;
}

}  // namespace quillex::cli
