// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of a sampled first record kept in one buffer, as the reformatter window's grid and
// lineup list show them: a million short values cost little more than their bytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillex::reformat {

class SampledTexts {
  public:
    // Takes the values over, releasing each as it is copied.
    explicit SampledTexts(std::vector<std::string>&& values);
    std::size_t size() const { return ends_.size(); }
    std::string_view value(std::size_t field) const;  // field from 1
    // The value up to its first TAB: what the grid's Source cell shows of it.
    std::string_view sourceCell(std::size_t field) const;

  private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
};

}  // namespace quillex::reformat
