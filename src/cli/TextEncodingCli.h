// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character-set options every subcommand that reads or writes text takes: --encoding,
// --output-encoding, --bom and --invalid (and --record-length for the fixed-width readers),
// gathered into a core::TextEncoding and put to work on the run's source and destination.
#include <string>
#include <vector>

#include "cli/Options.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/TextEncoding.h"

namespace quillex::cli {

inline constexpr Option kRecordLengthOption{
    .name = "record-length",
    .valueName = "N",
    .help = "SOURCE has no line ends: records of N characters each"};

inline constexpr Option kColumnsOption{
    .name = "columns",
    .valueName = "bytes|characters",
    .help = "what positions and widths count (characters whenever --encoding is given)"};

// The subcommand's own options followed by the character-set ones.
std::vector<Option> withTextOptions(std::vector<Option> own);
// The same with --record-length too.
std::vector<Option> withRecordTextOptions(std::vector<Option> own);

// The options given (none: bytes as they are); false for a value that is not understood, with
// the usage error's text in error.
bool textEncoding(const Arguments& args, core::TextEncoding& encoding, std::string& error);

// Before the first line is read: the source gets its decoder, or, when no set was named, a
// source that looks like UTF-16 or UTF-32 is refused (its first block is read for that). 0 to
// go on, else the exit code (the message is on standard error).
int prepareSource(const std::string& path, core::LineReader& source,
                  const core::TextEncoding& encoding);
// The destination gets its encoder when the text is converted or a mark is asked for.
void prepareDestination(core::AppendWriter& destination, const core::TextEncoding& encoding);
// After the run: how many characters were replaced, once, when any were.
void noteReplacements(const std::string& sourceName, const core::LineReader& source,
                      const core::AppendWriter& destination);

}  // namespace quillex::cli
