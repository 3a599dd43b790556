// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shell completion of methods, options and file names, made from the subcommand table.
#include <string>
#include <vector>

#include "cli/Options.h"

namespace quillex::cli {

// The completion script for "bash" or "zsh"; empty for another shell. toolOptions are those
// before a method (--help, --version, ...).
std::string completionScript(const std::string& shell, const std::vector<Option>& toolOptions);

}  // namespace quillex::cli
