// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one settings store: an INI file in the user's configuration folder,
// organisation and application "Quillex". One getter and setter per setting; the windows read
// what they need through here (they never reach into app/).
#include <QByteArray>
#include <QString>

#include "core/CommaDialect.h"
#include "core/RunSettings.h"

namespace quillex::ui {

class Settings {
  public:
    // Keeps the store in folder from now on: each test points it at a fresh temporary folder,
    // so that no test leaves a setting for the next.
    static void useFolder(const QString& folder);

    // How comma-delimited data is quoted, read and written (the Options menu's "Standard CSV
    // quoting"); classic until changed. A run reads it once, when it starts.
    static core::CommaDialect commaDialect();
    static void setCommaDialect(core::CommaDialect dialect);

    // Whether HTML rows write & < > " of their fields as character references (Options >
    // "Escape HTML Characters"); off until changed.
    static bool escapeHtml();
    static void setEscapeHtml(bool on);
    // The character sets runs read and write in (Options > Character Set...); none until
    // changed: the bytes as they are. A run reads it once, when it starts.
    static core::TextEncoding textEncoding();
    static void setTextEncoding(const core::TextEncoding& encoding);

    // Whether a run whose method can be cut into blocks converts them on every processor
    // (Options > "Use all processors"); off until changed. A run reads it once, when it starts.
    static bool useAllProcessors();
    static void setUseAllProcessors(bool on);

    // Whether the main window shows the preview pane (View > Preview); hidden until changed.
    static bool previewShown();
    static void setPreviewShown(bool shown);

    // The folder a file dialog of that kind of field was last confirmed in; empty for none.
    static QString lastFolder(const QString& kind);
    static void setLastFolder(const QString& kind, const QString& folder);

    // The main window's size and position as QWidget::saveGeometry gives them; empty for none.
    static QByteArray mainWindowGeometry();
    static void setMainWindowGeometry(const QByteArray& geometry);
};

// How a window's run reads and writes: the paths of its file fields and, from the store, how
// comma-delimited data is quoted, whether HTML is escaped, the character sets and how many
// processors a run takes. Every window's run, and its preview, is made from this.
core::RunSettings runSettings(const QString& source, const QString& destination = {});

}  // namespace quillex::ui
