// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line end a run writes after each record (and each line within one).
#include <optional>
#include <string_view>

namespace quillex::core {

enum class LineEnd { CrLf, Lf };

// The line end an option names ("crlf", "lf"); none for another text.
inline std::optional<LineEnd> lineEndNamed(std::string_view name) {
    if (name == "crlf") return LineEnd::CrLf;
    if (name == "lf") return LineEnd::Lf;
    return std::nullopt;
}

}  // namespace quillex::core
