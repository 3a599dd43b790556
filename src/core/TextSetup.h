// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts a run's character-set choice to work on its opened files, the same for the command line
// and the windows: the source gets its decoder (or, with no set named, a source that looks like
// UTF-16 or UTF-32 is refused), the destination its encoder.
#include <cstdint>
#include <optional>

#include "core/AppendWriter.h"
#include "core/CharacterSet.h"
#include "core/Error.h"
#include "core/LineReader.h"
#include "core/TextEncoding.h"

namespace quillex::core {

// Before the first line is read. A failure's text is the message to show after the source's
// name; for a source refused as wide text, wide (when given) tells what it looks like.
Error prepareSourceText(LineReader& source, const TextEncoding& encoding,
                        std::optional<WideText>* wide = nullptr);
// A layout file (or mask) is written in the source's set when that set keeps ASCII as it is and
// takes one byte a character, else in UTF-8: read through the set's decoder in the first case,
// so that its text matches the decoded source. Before the first line is read.
void prepareLayoutText(LineReader& layout, const TextEncoding& encoding);
// The bytes of a layout file saved from its UTF-8 text, in the set it is read in; the error is
// a character that set cannot hold.
Error encodeLayoutText(std::string& text, const TextEncoding& encoding);
// The destination gets its encoder when the text is converted or a mark is asked for.
void prepareDestinationText(AppendWriter& destination, const TextEncoding& encoding);
// Characters written as a replacement on either side (InvalidBytes::Replace).
std::uint64_t replacedCharacters(const LineReader& source, const AppendWriter& destination);
// "3 characters not valid in its set replaced"
std::string replacedText(std::uint64_t replaced);

}  // namespace quillex::core
