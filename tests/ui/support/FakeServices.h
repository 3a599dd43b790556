// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scripted services for window tests: answers are queued in advance, every call is recorded.
#include <QList>
#include <deque>
#include <optional>

#include "ui/Services.h"

namespace quillex::ui {

struct ServiceCall {
    enum Kind { MessageBox, InputBox, FileDialog, Busy, Beep, Help, Launch, EndProgram };
    Kind kind;
    QString text;  // message, prompt, filter or program
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;  // as passed: empty when the caller gave none
    QStringList arguments;
    FileDialogMode mode = FileDialogMode::Open;
    bool busy = false;
    QString startFolder;   // a file dialog's, when it had no name to propose
    QString proposedName;  // the name a file dialog proposed
};

class FakeServices final : public Services {
  public:
    // Queued answers, used in order. With none left: a message box answers Ok for the button
    // sets with an OK button alone or first and Cancel (No for Yes/No) otherwise, an input box
    // answers empty, a dialog is cancelled.
    std::deque<Answer> answers;
    std::deque<QString> inputs;
    std::deque<std::optional<QString>> files;
    bool launchSucceeds = true;

    QList<ServiceCall> calls;

    // The texts of the message boxes shown, in order.
    QStringList messages() const;
    int count(ServiceCall::Kind kind) const;
    bool ended() const { return count(ServiceCall::EndProgram) > 0; }

    Answer messageBox(const QString& text, Icon icon, Buttons buttons,
                      const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& initial) override;
    std::optional<QString> fileDialog(FileDialogState& state, FileDialogMode mode,
                                      const QString& filter, int selectedFilter) override;
    void setBusy(bool busy) override;
    void beep() override;
    void showHelp() override;
    bool launchProgram(const QString& program, const QStringList& arguments) override;
    void processPendingEvents() override;
    void endProgram() override;
};

}  // namespace quillex::ui
