// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks a converter window makes on its file fields, made by the command line before it
// opens anything: a name that is blank after trimming spaces, and a destination that is the
// source itself (the same file under any spelling, as cat refuses to write its input).
#include <string>

namespace quillex::cli {

// The window's texts for an empty field.
struct BlankNameTexts {
    const char* source;
    const char* destination;
};
inline constexpr BlankNameTexts kFrameTexts{"Please specify the source file.",
                                            "Please specify the destination file."};
// The vertical listing asks for both at once.
inline constexpr BlankNameTexts kBothFilesText{"Please specify Source and Destination files.",
                                               "Please specify Source and Destination files."};

// 0 when SOURCE and DEST ("-": standard input and output) may be opened; else the message is on
// standard error and the exit code is returned.
int checkSourceAndDestination(const std::string& source, const std::string& destination,
                              const BlankNameTexts& texts = kFrameTexts);

// True when both name ("-": the standard stream of its side) one regular file: same device and
// inode. A missing file is the same as nothing.
bool sameFile(const std::string& source, const std::string& destination);

// A destination that is not empty needs --append; 0, or the exit code after the message.
int checkAppend(const std::string& destination, bool append);

}  // namespace quillex::cli
