// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RememberedFolders.h"

#include <QDir>
#include <QFileInfo>

#include "ui/Settings.h"

namespace quillex::ui {

// Chooses a dialog's starting folder and its filter list. A confirmed path's folder is stored in
// the settings under the state's kind and offered again while it exists; a state without a kind
// takes no part.
QString startFolder(const FileDialogState& state) {
    if (!state.fileName.isEmpty() || state.kind.isEmpty()) return {};
    const QString folder = Settings::lastFolder(state.kind);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void rememberFolder(const FileDialogState& state, const QString& path) {
    if (state.kind.isEmpty() || path.isEmpty()) return;
    Settings::setLastFolder(state.kind, QFileInfo(path).absolutePath());
}

QStringList withAllFiles(QStringList filters) {
    // Only the start of the description is looked at, in either case, not the pattern.
    for (const QString& filter : filters)
        if (filter.startsWith(QStringLiteral("All"), Qt::CaseInsensitive)) return filters;
    filters << QStringLiteral("All files (*)");
    return filters;
}

}  // namespace quillex::ui
