// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HelpFooter.h"

namespace quillex::cli {

// The empty case returns no line break either, so help ends unchanged.
std::string faultsLine(std::string_view url) {
    if (url.empty()) return {};
    return "\nReport faults to: " + std::string(url) + "\n";
}

}  // namespace quillex::cli
