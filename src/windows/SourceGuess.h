// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows' Guess controls: the source's layout guessed from its first records exactly as
// quillex-cli sniff guesses it, what the user is told about the guess, and the guessed layout
// file written only where the user chose to save it.
#include <QString>
#include <initializer_list>
#include <string>

#include "sniff/SniffResult.h"
#include "ui/Services.h"

namespace quillex::ui {

struct SourceGuess {
    sniff::Result result;
    QString problem;  // why nothing was guessed, for a message box; empty when result holds one
    bool ok() const { return problem.isEmpty(); }
};

// path as typed in the window's source field. Only a regular file is read: a pipe or a device
// would give its records to the guess instead of to the run.
SourceGuess guessSource(const QString& path);

// The problem when the source is not of one of the kinds a window converts.
QString kindProblem(const SourceGuess& guess, const QString& path,
                    std::initializer_list<sniff::Kind> wanted);

// After a guess was used: where the engine chose between near choices, and what the window
// cannot read as the guess saw it (a character set or records without line ends), in an
// information box; nothing when there is nothing to say.
void tellAboutGuess(const sniff::Result& result);

// Asks for the layout file's name with a Save dialog (proposing SOURCE-layout.txt beside the
// source) and writes bytes there, asking first before it replaces a file. The path written,
// or empty when the user cancelled or the file could not be written (that error shown).
QString saveGuessedLayout(FileDialogState& dialog, const QString& sourcePath,
                          const std::string& bytes);

}  // namespace quillex::ui
