// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress line of a command-line run on a terminal: percent of the source read and the
// time left when its size is known, records and records per second always; one line on
// standard error, redrawn in place and cleared at the end. Quiet when standard error is not a
// terminal, or when standard output writes to the same terminal (the lines would mix).
#include <chrono>
#include <cstdint>
#include <string>

namespace quillex::cli {

class Progress {
  public:
    // Auto: on when standard error is a terminal and DEST is not that terminal; Always: on
    // whenever standard error is a terminal (--progress); Never (--no-progress).
    enum class Mode { Auto, Always, Never };
    static void setMode(Mode mode);

    // Decides from standard error and the destination's descriptor whether to show anything.
    explicit Progress(int destinationFd);
    // The rule: whether a line shows, standard error being a terminal or not, and DEST being
    // that same terminal or not.
    static bool shows(Mode mode, bool errorIsTerminal, bool destinationIsThatTerminal);
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // position and size in bytes (size 0 when unknown, as for a pipe); redraws at most a few
    // times a second, and not before the run has taken a moment.
    void update(std::uint64_t records, std::uint64_t position, std::uint64_t size);
    // Removes the line, if one was shown.
    void clear();
    // The run is done: the line gives way to one summary line ("quillex-cli: 3,000,000 records
    // in 0.05 s"), also for a run that ended before its first progress line.
    void finish(std::uint64_t records);

    // The summary's text, for a given elapsed time.
    static std::string summary(std::uint64_t records, std::chrono::duration<double> elapsed);

    // The line's text, for a given elapsed time.
    static std::string text(std::uint64_t records, std::uint64_t position, std::uint64_t size,
                            std::chrono::duration<double> elapsed);

  private:
    bool enabled_ = false;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastShown_;
};

}  // namespace quillex::cli
