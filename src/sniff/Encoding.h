// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character set of a sample, and the sample as the converters will see it: 8-bit text
// without a byte order mark. UTF-16 is turned into UTF-8, as iconv gives it to them.
#include <string>
#include <string_view>

#include "sniff/SniffResult.h"

namespace quillex::sniff {

// whole: the sample is the whole source (else its last bytes may be a cut character).
Encoding detectEncoding(std::string_view bytes, bool whole);

// The text to look at: the byte order mark dropped, UTF-16 as UTF-8 (a cut last unit dropped).
std::string workingText(std::string_view bytes, const Encoding& encoding);

// True when the bytes hold a zero byte that no UTF-16 explains: not text.
bool looksBinary(std::string_view text);

}  // namespace quillex::sniff
