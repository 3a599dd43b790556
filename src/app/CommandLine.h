// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop program's own options and the files it is to open: --help and --version answer before
// any window (or display) is needed, and an option neither it nor Qt knows is refused as
// quillex-cli refuses one.
#include <QString>
#include <QStringList>
#include <optional>

namespace quillex::app {

// What the program is to open once it has started.
struct StartRequest {
    QStringList files;     // absolute paths, in the order given
    QString methodWindow;  // the window --method named; empty: decided by each file
};

// The exit status when the command line has been answered (or refused); nullopt: start, with
// request (when given) filled in.
std::optional<int> answerCommandLine(int argc, char* argv[], StartRequest* request = nullptr);
// The same for arguments already read (the program's name first), in an application running.
std::optional<int> answerArguments(const QStringList& arguments, StartRequest* request);

}  // namespace quillex::app
