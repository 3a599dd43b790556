// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include "ui/RememberedFolders.h"

namespace quillex::ui {

// Puts the program's questions, file choices and notices on screen with Qt's modal dialogs, and
// turns what was clicked back into the program's own answers. Dialogs take the active window as
// parent. File dialogs read and update the caller's state and go through the remembered folders,
// while help and ending are passed to the two callbacks given here. The busy cursor is shared by
// all callers through a depth count, so each setBusy(true) needs its setBusy(false).
QtServices::QtServices(std::function<void()> showHelp, std::function<void()> endProgram)
    : showHelp_(std::move(showHelp)), endProgram_(std::move(endProgram)) {}

Answer QtServices::messageBox(const QString& text, Icon icon, Buttons buttons,
                              const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    box.setText(text);
    switch (icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
    }
    switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        // This case runs the box itself, because exec() has no standard code for added buttons;
        // they are told apart by pointer through clickedButton().
        case Buttons::OkOkToAllStop: {
            box.setStandardButtons(QMessageBox::Ok);
            QPushButton* all = box.addButton(QStringLiteral("OK to &All"), QMessageBox::AcceptRole);
            QPushButton* stop = box.addButton(QStringLiteral("&Stop"), QMessageBox::RejectRole);
            box.setEscapeButton(QMessageBox::Ok);  // Escape goes on, as the lone OK did
            box.exec();
            if (box.clickedButton() == all) return Answer::OkToAll;
            if (box.clickedButton() == stop) return Answer::Stop;
            // Both the OK button and Escape end here.
            return Answer::Ok;
        }
    }
    switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            // Takes in Cancel and whatever else closes the box. A Yes/No box reports No, so its
            // caller never gets a Cancel it did not offer.
            return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

QString QtServices::inputBox(const QString& prompt, const QString& title, const QString& initial) {
    bool accepted = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(),
                                               title.isEmpty() ? kApplicationTitle : title, prompt,
                                               QLineEdit::Normal, initial, &accepted);
    // Cancel gives a null string; isEmpty() does not tell it from a box accepted with no text.
    return accepted ? text : QString();
}

// The text is read in pairs of description and pattern. "Text(*.txt)|*.txt" keeps its description
// as it is, while "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)", since Qt separates patterns by
// spaces.
QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    // A last part without a partner is left out, so an empty filter yields an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString pattern = parts[i + 1];
        // Qt reads the patterns from the parentheses; add them where the description lacks them.
        filters << (description.contains('(' + pattern + ')')
                        ? description
                        : description + " (" + QString(pattern).replace(';', ' ') + ')');
    }
    return filters;
}

std::optional<QString> QtServices::fileDialog(FileDialogState& state, FileDialogMode mode,
                                              const QString& filter, int selectedFilter) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(mode == FileDialogMode::Open ? QFileDialog::AcceptOpen
                                                      : QFileDialog::AcceptSave);
    // Open dialogs also take names of files that do not exist yet (a new destination).
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks its own overwrite question where it has one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Kept apart from the list with "All files" added, so that selectedFilter is checked against
    // the caller's own filters.
    const QStringList filters = qtNameFilters(filter);
    dialog.setNameFilters(withAllFiles(filters));
    // selectedFilter counts from 1: 2 picks filters[1]. A number out of range leaves the dialog's
    // own choice.
    if (selectedFilter >= 1 && selectedFilter <= filters.size())
        dialog.selectNameFilter(filters[selectedFilter - 1]);
    if (!state.fileName.isEmpty()) dialog.selectFile(state.fileName);
    // startFolder returns nothing when the state has a file name, so this does not move the dialog
    // away from the file just selected.
    if (const QString folder = startFolder(state); !folder.isEmpty()) dialog.setDirectory(folder);
    // On cancel the state stays as it was, and no folder is remembered.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    state.fileName = dialog.selectedFiles().constFirst();
    rememberFolder(state, state.fileName);
    return state.fileName;
}

void QtServices::setBusy(bool busy) {
    // Several windows may run at once: the pointer is normal again when the last one ends.
    if (busy) {
        // Qt stacks override cursors, so only the step from 0 to 1 sets one and only the step back
        // to 0 restores it. Two runs that overlap count 1, 2, 1, 0; a surplus setBusy(false) at 0
        // does nothing.
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void QtServices::beep() {
    QApplication::beep();
}

void QtServices::showHelp() {
    // Calling an empty std::function would throw, so without a callback the request is dropped.
    if (showHelp_) showHelp_();
}

bool QtServices::launchProgram(const QString& program, const QStringList& arguments) {
    // The started program lives on after this one ends. Arguments go over as a list, so one with
    // spaces stays whole.
    return QProcess::startDetached(program, arguments);
}

void QtServices::processPendingEvents() {
    // Event handlers run inside this call, so a caller may find its windows or state changed when
    // it returns.
    QCoreApplication::processEvents();
}

void QtServices::endProgram() {
    if (endProgram_) endProgram_();
}

}  // namespace quillex::ui
