// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Character sets by the names the system's converter (iconv) knows, and the look of a source
// that is UTF-16 or UTF-32 when no set was named for it.
#include <optional>
#include <string>
#include <string_view>

namespace quillex::core {

// Whether iconv converts between the named set and UTF-8 (names are case-insensitive).
bool characterSetKnown(const std::string& name);

// The sets people most often hold, for the lists that offer names (the window's Character Set
// choice, shell completion); any name iconv knows is taken besides these. Ends with nullptr.
inline constexpr const char* kCommonCharacterSets[] = {
    "UTF-8",        "ISO-8859-1",   "ISO-8859-15", "WINDOWS-1252", "UTF-16", "UTF-16LE",
    "UTF-16BE",     "UTF-32",       "IBM037",      "IBM1047",      "IBM500", "ISO-8859-2",
    "WINDOWS-1250", "WINDOWS-1251", "KOI8-R",      "CP437",        "CP850",  "MACINTOSH",
    "SHIFT_JIS",    "EUC-JP",       "GB18030",     "BIG5",         nullptr};
// The name as messages show it: "windows-1252" is "WINDOWS-1252".
std::string characterSetLabel(const std::string& name);
// The bytes one character of the set takes at least: 2 for UTF-16 and UCS-2, 4 for UTF-32 and
// UCS-4, else 1 (what an invalid sequence is skipped by when it is replaced).
std::size_t characterSetUnit(const std::string& name);

// A source that looks like wide text: the set it looks like, why, and the --encoding to give.
struct WideText {
    std::string set;       // "UTF-16LE"
    std::string evidence;  // "byte order mark FF FE"
    std::string advice;    // "UTF-16"
};
// Looks at the first bytes of a source (64 KiB are enough): a UTF-16 or UTF-32 byte order mark,
// or NUL bytes in most even or most odd positions but not in both.
std::optional<WideText> guessWideText(std::string_view head);
inline constexpr std::size_t kWideTextSample = 64 * 1024;
// "looks like UTF-16LE (byte order mark FF FE); give --encoding=UTF-16"
std::string wideTextMessage(const WideText& wide);

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace quillex::core
