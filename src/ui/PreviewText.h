#pragma once
// Bytes as the preview shows them: numbered lines, tabs and line ends made visible (a tab as
// →, CR LF as ↵, a lone CR as ←, a lone LF as ↓), and bytes that are not text as escapes
// (\x00).
#include <QString>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace quillex::ui {

// One source of bytes split into lines by the program's rule (CR LF, lone CR, lone LF), each
// shown after its number (from firstNumber), at most maxLines of them. A line longer than
// kShownPerLine bytes is shown up to there, then "…".
QString visibleLines(std::string_view bytes, std::size_t firstNumber = 1,
                     std::size_t maxLines = 1000);
inline constexpr std::size_t kShownPerLine = 4096;
// The text of one line with tabs, line ends and bytes that are not text made visible.
QString visibleBytes(std::string_view bytes);
// Two lines that go above numbered lines: the columns, and each field's extent marked from
// its start to its end ("[---]", a one-character field "!").
QString rulerLines(const std::vector<std::pair<std::size_t, std::size_t>>& fields);

// Room the line numbers take at the start of each shown line.
inline constexpr int kNumberWidth = 5;

}  // namespace quillex::ui
