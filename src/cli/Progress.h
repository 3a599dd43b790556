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
    Progress();  // decides from the standard streams whether to show anything
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // position and size in bytes (size 0 when unknown, as for a pipe); redraws at most a few
    // times a second, and not before the run has taken a moment.
    void update(std::uint64_t records, std::uint64_t position, std::uint64_t size);
    // Removes the line, if one was shown.
    void clear();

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
