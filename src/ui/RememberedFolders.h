// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a file dialog starts: at the name its control remembers, as always; without one, in the
// folder last confirmed for its kind of field, kept in the settings from one start to the next.
#include <QString>

#include "ui/Services.h"

namespace quillex::ui {

// The kinds of file field.
inline const QString kSourceFiles = QStringLiteral("source");
inline const QString kDestinationFiles = QStringLiteral("destination");
inline const QString kLayoutFiles = QStringLiteral("layout");
inline const QString kBuilderTexts = QStringLiteral("builder");
inline const QString kCombinedFiles = QStringLiteral("combine");

// The folder to start in when the dialog has no name to propose; empty for the platform's.
QString startFolder(const FileDialogState& state);
// After the dialog was confirmed with path.
void rememberFolder(const FileDialogState& state, const QString& path);

// The Qt name filters of a dialog: the given ones, then "All files (*)" unless one of them
// already offers every file.
QStringList withAllFiles(QStringList filters);

}  // namespace quillex::ui
