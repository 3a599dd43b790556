// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeServices.h"

#include <QCoreApplication>

#include "ui/RememberedFolders.h"

namespace quillex::ui {

// Rebuilt from the full record at each call, so a test that wants only the later messages has to
// clear calls first.
QStringList FakeServices::messages() const {
    QStringList texts;
    for (const ServiceCall& call : calls)
        if (call.kind == ServiceCall::MessageBox) texts << call.text;
    return texts;
}

int FakeServices::count(ServiceCall::Kind kind) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const ServiceCall& call : calls) n += call.kind == kind;
    return n;
}

Answer FakeServices::messageBox(const QString& text, Icon icon, Buttons buttons,
                                const QString& title) {
    // Recorded before an answer is chosen, so a box shows up in the record even if no answer was
    // queued for it.
    calls.append({ServiceCall::MessageBox, text, icon, buttons, title, {}, {}, false, {}, {}});
    if (!answers.empty()) {
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkOkToAllStop:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

// The initial text is ignored: with nothing queued the result is empty, not the proposed value.
QString FakeServices::inputBox(const QString& prompt, const QString& title, const QString&) {
    calls.append(
        {ServiceCall::InputBox, prompt, Icon::None, Buttons::Ok, title, {}, {}, false, {}, {}});
    if (inputs.empty()) return {};
    const QString text = inputs.front();
    inputs.pop_front();
    return text;
}

std::optional<QString> FakeServices::fileDialog(FileDialogState& state, FileDialogMode mode,
                                                const QString& filter, int) {
    calls.append(
        {ServiceCall::FileDialog, filter, Icon::None, Buttons::Ok, {}, {}, mode, false, {}, {}});
    // Both are taken from the state before the choice below changes it; later they would describe
    // the next dialog instead of this one.
    calls.last().startFolder = startFolder(state);
    calls.last().proposedName = state.fileName;
    if (files.empty()) return std::nullopt;
    const std::optional<QString> chosen = files.front();
    files.pop_front();
    // A queued nullopt stands for a cancelled dialog and leaves the state as it was, so neither
    // the name nor the folder is remembered.
    if (chosen) {
        state.fileName = *chosen;
        rememberFolder(state, *chosen);
    }
    return chosen;
}

void FakeServices::setBusy(bool busy) {
    calls.append({ServiceCall::Busy, {}, Icon::None, Buttons::Ok, {}, {}, {}, busy, {}, {}});
}

void FakeServices::beep() {
    calls.append({ServiceCall::Beep, {}, {}, {}, {}, {}, {}, false, {}, {}});
}

void FakeServices::showHelp() {
    calls.append({ServiceCall::Help, {}, {}, {}, {}, {}, {}, false, {}, {}});
}

bool FakeServices::launchProgram(const QString& program, const QStringList& arguments) {
    calls.append({ServiceCall::Launch, program, {}, {}, {}, arguments, {}, false, {}, {}});
    return launchSucceeds;
}

// Handles real Qt events and is the one service here that leaves no record.
void FakeServices::processPendingEvents() {
    QCoreApplication::processEvents();
}

// Only notes the request, which ended() then reports; the test process goes on running.
void FakeServices::endProgram() {
    calls.append({ServiceCall::EndProgram, {}, {}, {}, {}, {}, {}, false, {}, {}});
}

}  // namespace quillex::ui
