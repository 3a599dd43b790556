// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CharacterSet.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>

namespace quillex::core {

bool characterSetKnown(const std::string& name) {
    // An empty name is refused before iconv sees it, since glibc's iconv_open takes one for the
    // locale's own set.
    if (name.empty()) return false;
    const iconv_t from = ::iconv_open("UTF-8", name.c_str());
    if (from == iconv_t(-1)) return false;
    ::iconv_close(from);
    // Opened the other way too: a set iconv can read but not write is not known here.
    const iconv_t to = ::iconv_open(name.c_str(), "UTF-8");
    if (to == iconv_t(-1)) return false;
    ::iconv_close(to);
    return true;
}

std::string characterSetLabel(const std::string& name) {
    std::string label = name;
    // The unsigned char parameter matters: toupper is undefined for a negative char other than
    // EOF.
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return label;
}

std::size_t characterSetUnit(const std::string& name) {
    const std::string label = characterSetLabel(name);
    // rfind from position 0 can match only at the front, so "utf-16le" gives 2 through its
    // "UTF-16" prefix.
    const auto starts = [&](std::string_view prefix) { return label.rfind(prefix, 0) == 0; };
    if (starts("UTF-16") || starts("UTF16") || starts("UCS-2") || starts("UCS2")) return 2;
    if (starts("UTF-32") || starts("UTF32") || starts("UCS-4") || starts("UCS4")) return 4;
    return 1;
}

std::optional<WideText> guessWideText(std::string_view head) {
    const auto startsWith = [&](std::string_view mark) {
        return head.substr(0, mark.size()) == mark;
    };
    using namespace std::string_view_literals;
    // Tested before the two-byte marks because FF FE also begins this one; the sv suffix keeps the
    // NULs in the literal's length.
    if (startsWith("\xFF\xFE\0\0"sv))
        return WideText{"UTF-32LE", "byte order mark FF FE 00 00", "UTF-32"};
    if (startsWith("\0\0\xFE\xFF"sv))
        return WideText{"UTF-32BE", "byte order mark 00 00 FE FF", "UTF-32"};
    if (startsWith("\xFF\xFE"sv)) return WideText{"UTF-16LE", "byte order mark FF FE", "UTF-16"};
    if (startsWith("\xFE\xFF"sv)) return WideText{"UTF-16BE", "byte order mark FE FF", "UTF-16"};
    head = head.substr(0, kWideTextSample);
    const std::size_t pairs = head.size() / 2;
    if (pairs == 0) return std::nullopt;
    std::size_t evenNuls = 0, oddNuls = 0;
    // Offsets count from the head's start, and an odd last byte is left out.
    for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
        evenNuls += head[i] == '\0';
        oddNuls += head[i + 1] == '\0';
    }
    // More than half is needed: "A\0B\0" has 2 pairs and 2 odd NULs, and 4 > 2 makes it UTF-16LE;
    // 1 NUL in 2 pairs is not enough.
    const bool evenMost = evenNuls * 2 > pairs, oddMost = oddNuls * 2 > pairs;
    // NUL everywhere is no text at all (/dev/zero): left to the method as before.
    if (oddMost && !evenMost)
        return WideText{"UTF-16LE", "NUL in most odd byte positions", "UTF-16LE"};
    if (evenMost && !oddMost)
        return WideText{"UTF-16BE", "NUL in most even byte positions", "UTF-16BE"};
    return std::nullopt;
}

std::string wideTextMessage(const WideText& wide) {
    return "looks like " + wide.set + " (" + wide.evidence + "); give --encoding=" + wide.advice;
}

}  // namespace quillex::core
