#pragma once
// The desktop program's own options: --help and --version answer before any window (or
// display) is needed, and an option neither it nor Qt knows is refused as quillex-cli refuses one.
#include <optional>

namespace quillex::app {

// The exit status when the command line has been answered (or refused); nullopt: start.
std::optional<int> answerCommandLine(int argc, char* argv[]);

}  // namespace quillex::app
