// SPDX-License-Identifier: GPL-3.0-or-later
// Field references in fixed texts against the rule read step by step: the text rebuilt around
// each reference, the search going on after the value brought in. The one-off merge, the row's
// value and the in-place writer (padded and not) give the same text; referencesWithin says
// exactly when merging fails.
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/LeadingNumber.h"
#include "reformat/MergeFields.h"

namespace {

using quillex::fuzz::PaddedText;

struct Reference {
    std::string value;
    bool outOfRange = false;
};

Reference referenceMerge(std::string text, const std::vector<std::string>& fields,
                         std::size_t tableSize) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t open = text.find('[', start);
        if (open == std::string::npos) return {text, false};
        const std::string before = text.substr(0, open);
        const std::string after = text.substr(open + 1);
        // Leading spaces skipped; the number is read where it stands: the layout reader over
        // the text up to the next space, tab or line feed gives the same.
        const std::size_t from = std::min(after.find_first_not_of(' '), after.size());
        const std::size_t to = std::min(after.find_first_of(" \t\n", from), after.size());
        const double n =
            std::nearbyint(quillex::core::leadingNumberValue(after.substr(from, to - from)));
        if (!(n >= 1 && n <= double(tableSize))) return {"", true};
        const std::size_t k = std::size_t(n) - 1;
        const std::string value = k < fields.size() ? fields[k] : std::string();
        const std::size_t close = after.find(']');
        const std::string tail = close == std::string::npos ? after : after.substr(close + 1);
        text = before + value + tail;
        start = open + value.size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillex::reformat;
    const auto [text, rest] = quillex::fuzz::splitParts(quillex::fuzz::bytesOf(data, size));
    // The reference rebuilds the text per reference: quadratic.
    if (text.size() > 2048 || rest.size() > 2048) return 0;

    // The fields part: a table size, then the record's fields separated by commas.
    const std::size_t tableSize = rest.empty() ? 0 : static_cast<unsigned char>(rest[0]) % 16;
    std::vector<std::string> fields;
    if (rest.size() > 1)
        for (std::size_t at = 1; at <= rest.size();) {
            const std::size_t end = std::min(rest.find(',', at), rest.size());
            fields.emplace_back(rest.substr(at, end - at));
            at = end + 1;
        }

    const Reference expected = referenceMerge(std::string(text), fields, tableSize);
    const MergeResult merged = MergeFields(text, fields, tableSize);
    QUILLEX_FUZZ_CHECK(merged.value == expected.value);
    QUILLEX_FUZZ_CHECK(merged.error.failed() == expected.outOfRange);
    if (merged.error.failed())
        QUILLEX_FUZZ_CHECK(merged.error.kind == quillex::core::ErrorKind::SubscriptOutOfRange);

    const MergeText parsed(text);
    QUILLEX_FUZZ_CHECK(parsed.text() == text);
    QUILLEX_FUZZ_CHECK(parsed.used() == (text.find_first_not_of(' ') != std::string_view::npos));
    QUILLEX_FUZZ_CHECK(parsed.merges() == (text.find('[') != std::string_view::npos));
    if (parsed.merges()) {
        QUILLEX_FUZZ_CHECK(parsed.referencesWithin(tableSize) == !expected.outOfRange);
        // A wider table cannot put a reference out of it.
        if (!expected.outOfRange) QUILLEX_FUZZ_CHECK(parsed.referencesWithin(tableSize + 1));
    }

    // The row's value, as the run takes it: fields past the record read as empty text.
    std::vector<PaddedText> padded;
    padded.reserve(fields.size());
    for (const std::string& f : fields) padded.emplace_back(f, MergeText::kPadding, '\xee');
    const auto field = [&](std::size_t k) {
        return k < padded.size() ? padded[k].view() : std::string_view();
    };
    const std::string linedUp = "lined up";
    std::string out = "stale";
    std::string_view value;
    const quillex::core::Error error = parsed.value(linedUp, field, tableSize, out, value);
    if (!parsed.used()) {
        QUILLEX_FUZZ_CHECK(error.ok() && value == linedUp);
        return 0;
    }
    if (!parsed.merges()) {
        QUILLEX_FUZZ_CHECK(error.ok() && value == text);
        return 0;
    }
    QUILLEX_FUZZ_CHECK(error.failed() == expected.outOfRange);
    if (error.failed()) return 0;
    QUILLEX_FUZZ_CHECK(value == expected.value);

    // The in-place writer: exact room unpadded, room and padding for whole blocks.
    const std::size_t length = parsed.mergedSize(field);
    QUILLEX_FUZZ_CHECK(length == expected.value.size());
    {
        const std::unique_ptr<char[]> room(new char[length ? length : 1]);
        const char* end = parsed.writeMerged(room.get(), field, false);
        QUILLEX_FUZZ_CHECK(std::string_view(room.get(), std::size_t(end - room.get())) ==
                           expected.value);
    }
    {
        const std::unique_ptr<char[]> room(new char[length + MergeText::kPadding]);
        const char* end = parsed.writeMerged(room.get(), field, true);
        QUILLEX_FUZZ_CHECK(std::string_view(room.get(), std::size_t(end - room.get())) ==
                           expected.value);
    }
    return 0;
}
