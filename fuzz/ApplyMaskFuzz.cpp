// SPDX-License-Identifier: GPL-3.0-or-later
// Masks against the rule read step by step: "[n]" stands for the n-th character of the value,
// an invalid position empties the result with "Error in " and the value, and a "[" without a
// "]" ends the mask as text. The one-off mask, the compiled format and the format entry point
// agree, whatever the letter case of the prefix.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "reformat/FieldFormat.h"

namespace {

struct Reference {
    std::string value;
    std::string message;
};

Reference referenceMask(std::string_view value, std::string mask) {
    Reference r;
    for (;;) {
        const std::size_t open = mask.find('[');
        if (open == std::string::npos) {
            r.value.append(mask);
            return r;
        }
        if (open > 0) {
            r.value.append(mask, 0, open);
            mask.erase(0, open);
            continue;
        }
        const std::size_t close = mask.find(']');
        if (close == std::string::npos) {  // nothing closes the reference: the rest is text
            r.value.append(mask);
            return r;
        }
        // The digits after the "[", and a fraction after a point: nothing else is a position.
        std::string number;
        std::size_t at = 1;
        while (at < mask.size() && mask[at] >= '0' && mask[at] <= '9') number += mask[at++];
        if (!number.empty() && at < mask.size() && mask[at] == '.') {
            number += mask[at++];
            while (at < mask.size() && mask[at] >= '0' && mask[at] <= '9') number += mask[at++];
        }
        const double position =
            number.empty() ? 0 : std::nearbyint(std::strtod(number.c_str(), nullptr));
        if (!(position >= 1 && position <= 32767))
            return {"", std::string("Error in ").append(value)};
        if (position <= double(value.size())) r.value.push_back(value[std::size_t(position) - 1]);
        mask.erase(0, close + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillex::reformat;
    const auto [mask, value] = quillex::fuzz::splitParts(quillex::fuzz::bytesOf(data, size));
    if (mask.size() > 4096 || value.size() > 4096) return 0;

    const Reference expected = referenceMask(value, std::string(mask));
    for (const std::string_view prefix : {"MASK=", "mask=", "Mask="}) {
        const std::string text = std::string(prefix).append(mask);
        const MaskResult result = ApplyMask(value, text);
        QUILLEX_FUZZ_CHECK(result.value == expected.value);
        QUILLEX_FUZZ_CHECK(result.message == expected.message);

        const CompiledFormat format(text);
        QUILLEX_FUZZ_CHECK(format.kind() == FormatKind::Mask);
        QUILLEX_FUZZ_CHECK(format.fails() == !expected.message.empty());
        std::string scratch = "stale";
        for (int pass = 0; pass < 2; ++pass) {  // the scratch of one value must not reach the next
            const FormatOutcome outcome = format.apply(value, scratch);
            QUILLEX_FUZZ_CHECK(outcome.value == expected.value);
            QUILLEX_FUZZ_CHECK(outcome.message == expected.message);
            QUILLEX_FUZZ_CHECK(outcome.error.ok());
            if (!format.fails())
                QUILLEX_FUZZ_CHECK(format.format(value, scratch) == expected.value);
        }
        const FormatResult one = FormatFieldValue(value, text);
        QUILLEX_FUZZ_CHECK(one.value == expected.value && one.message == expected.message);
        QUILLEX_FUZZ_CHECK(one.error.ok());
    }
    // The prefix is not looked at again: any five characters stand for it.
    QUILLEX_FUZZ_CHECK(ApplyMask(value, std::string("?????").append(mask)).value == expected.value);
    return 0;
}
