// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which file a conversion opens first. Opening the destination first creates it even when the
// source then cannot be opened; a method that does so states it once, beside its engine, and
// its window and its subcommand both read it, so a failure leaves the same files behind.
#include <cstdint>

namespace quillex::core {

enum class OpenOrder : std::uint8_t { SourceFirst, DestinationFirst };

}  // namespace quillex::core
