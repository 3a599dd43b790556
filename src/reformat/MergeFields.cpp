// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/MergeFields.h"

#include <cmath>

#include "core/LeadingNumber.h"

namespace quillex::reformat {

MergeText::MergeText(std::string_view text) : text_(text) {
    used_ = text.find_first_not_of(' ') != std::string_view::npos;
    merges_ = text.find('[') != std::string_view::npos;
    if (!merges_) return;
    padded_ = std::string(text).append(kPadding, '\0');
    // A value brought in is never searched, so the search always goes on in the text after the
    // reference: the pieces are the same for every record.
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = text.find('[', at);
        if (open == std::string_view::npos) {
            if (at < text.size()) pieces_.push_back({at, text.size() - at, 0, false});
            break;
        }
        if (open > at) pieces_.push_back({at, open - at, 0, false});
        const std::string_view after = text.substr(open + 1);
        // Leading spaces skipped, the number read up to what cannot continue it; a fraction
        // rounds half to even; no number is 0.
        const double number = std::nearbyint(core::numberAfterSpaces(after));
        const long field = number < -1e9 ? -1 : number > 1e9 ? 1000000000L : long(number);
        pieces_.push_back({0, 0, field, true});
        // Without a "]" the whole text after the "[", its number included, is the tail.
        const std::size_t close = after.find(']');
        at = close == std::string_view::npos ? open + 1 : open + 1 + close + 1;
    }
}

bool MergeText::referencesWithin(std::size_t tableSize) const {
    for (const Piece& piece : pieces_)
        if (piece.reference && (piece.field < 1 || std::size_t(piece.field) > tableSize))
            return false;
    return true;
}

MergeResult MergeFields(std::string_view text, const std::vector<std::string>& fields,
                        std::size_t tableSize) {
    const MergeText merge(text);
    if (!merge.merges()) return {std::string(text), {}};
    MergeResult result;
    result.error = merge.merge(
        [&](std::size_t k) {
            return k < fields.size() ? std::string_view(fields[k]) : std::string_view();
        },
        tableSize, result.value);
    if (result.error.failed()) result.value.clear();
    return result;
}

}  // namespace quillex::reformat
