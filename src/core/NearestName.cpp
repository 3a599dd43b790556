// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NearestName.h"

#include <algorithm>
#include <vector>

namespace quillex::core {

std::size_t editDistance(std::string_view a, std::string_view b) {
    // Three rows of the table suffice: a swap looks two rows back.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    // Against an empty a, the first j characters of b cost j insertions. When a is empty the loop
    // below never runs, and this row gives the answer, b.size().
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + change});
            // For "ab" and "ba" this takes before[0] + 1 = 1, where the three other edits need 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // After both swaps previous holds the row just filled, hence the return from it; row gets
        // old storage that the next pass overwrites.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous[b.size()];
}

std::string nearestName(std::string_view typed, std::span<const std::string_view> names) {
    constexpr std::size_t kMostEdits = 2;
    std::string_view best;
    std::size_t bestDistance = kMostEdits + 1;
    for (std::string_view name : names) {
        const std::size_t distance = editDistance(typed, name);
        if (distance < bestDistance && distance < typed.size()) {
            best = name;
            bestDistance = distance;
        }
    }
    return std::string(best);
}

}  // namespace quillex::core
