// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes as the preview shows them: numbered lines, tabs and line ends made visible (a tab as
// →, CR LF as ↵, a lone CR as ←, a lone LF as ↓), and bytes that are not text as escapes
// (\x00), or, in fixed-width records, as one character each.
#include <QString>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace quillex::ui {

// How bytes other than printable ASCII are drawn. As text: valid UTF-8 as its characters, any
// other byte as an escape. In columns, for fixed-width records: one character per byte (Latin-1
// where it has a visible character, else U+FFFD), so that every byte stays under its column.
enum class Drawn { AsText, InColumns };

// One source of bytes split into lines by the program's rule (CR LF, lone CR, lone LF), each
// shown after its number (from firstNumber), at most maxLines of them. A line longer than
// kShownPerLine bytes is shown up to there, then "…".
inline constexpr std::size_t kShownLines = 1000;
inline constexpr std::size_t kShownPerLine = 4096;
QString visibleLines(std::string_view bytes, std::size_t firstNumber = 1,
                     std::size_t maxLines = kShownLines, Drawn drawn = Drawn::AsText);
// The text of one line with tabs, line ends and bytes that are not text made visible.
QString visibleBytes(std::string_view bytes, Drawn drawn = Drawn::AsText);
// Two lines that go above numbered lines: the columns, and each field's extent marked from
// its start to its end ("[---]", a one-character field "!").
QString rulerLines(const std::vector<std::pair<std::size_t, std::size_t>>& fields);

// Room the line numbers take at the start of each shown line.
inline constexpr int kNumberWidth = 5;

}  // namespace quillex::ui
