// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few platform services every window relies on, behind one interface: the Qt
// implementation serves the program, the scripted fake serves the window tests.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/Version.h"

namespace quillex::ui {

enum class Icon { None, Information, Question, Exclamation };
// OkOkToAllStop: OK, "OK to All" and "Stop", for a message a run may repeat many times.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, OkOkToAllStop };
enum class Answer { Ok, Cancel, Yes, No, OkToAll, Stop };
enum class FileDialogMode { Open, Save };

// A window's file dialog control: it remembers the last name chosen and proposes it again.
// kind names the kind of field it serves ("source", "destination", ...): a dialog with no name
// to propose starts in the folder last used for that kind (RememberedFolders.h).
struct FileDialogState {
    QString fileName;
    QString kind;
};

// The application title every message box and input box shows when given none.
inline const QString kApplicationTitle = QString::fromLatin1(core::kAppVersionText);

class Services {
  public:
    virtual ~Services() = default;

    virtual Answer messageBox(const QString& text, Icon icon = Icon::None,
                              Buttons buttons = Buttons::Ok, const QString& title = {}) = 0;
    // The text typed, or empty text when the user cancels.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& initial = {}) = 0;
    // filter: "Text(*.txt)|*.txt" pairs joined by "|"; selectedFilter counts from 1.
    // The chosen full path, or nullopt when cancelled; a chosen path becomes state.fileName.
    virtual std::optional<QString> fileDialog(FileDialogState& state, FileDialogMode mode,
                                              const QString& filter, int selectedFilter = 1) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void beep() = 0;
    // Opens the program's help as the F1 key does.
    virtual void showHelp() = 0;
    // Starts a program with an argument list (no shell), without waiting; false if it failed.
    virtual bool launchProgram(const QString& program, const QStringList& arguments) = 0;
    virtual void processPendingEvents() = 0;
    // Ends the program at once, without the windows' closing steps.
    virtual void endProgram() = 0;
};

// The services in force; set once at start-up (or by a test).
Services& services();
void setServices(Services* services);

}  // namespace quillex::ui
