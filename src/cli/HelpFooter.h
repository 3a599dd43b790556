// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last line of quillex-cli --help: where to report faults, when the build names a place.
#include <string>
#include <string_view>

namespace quillex::cli {

// "\nReport faults to: URL\n", or nothing for an empty url.
std::string faultsLine(std::string_view url);

}  // namespace quillex::cli
