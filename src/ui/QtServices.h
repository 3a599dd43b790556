// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The services on Qt's widgets: modal boxes, file dialogs, the override cursor, QProcess.
#include <functional>

#include "ui/Services.h"

namespace quillex::ui {

class QtServices final : public Services {
  public:
    // The program supplies what help and ending mean for it.
    QtServices(std::function<void()> showHelp, std::function<void()> endProgram);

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

  private:
    std::function<void()> showHelp_;
    std::function<void()> endProgram_;
    int busyDepth_ = 0;
};

// "Text(*.txt)|*.txt|All(*.*)|*.*" as Qt name filters.
QStringList qtNameFilters(const QString& filter);

}  // namespace quillex::ui
