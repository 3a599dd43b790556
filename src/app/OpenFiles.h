// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files named on the command line (as a file manager passes them): a layout opens in the
// window that edits it, a data file in the method the user picks from a small chooser, or in
// the method the command line named. A window is given its file as a drop of that file would
// give it, so each window keeps one way of taking a file.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace quillex::app {

// methodWindow: the window --method named, or empty to decide by each file.
void openFiles(const QStringList& files, const QString& methodWindow, QWidget* dialogParent);

// Hands path to the window as dropping that file on it does.
void giveFile(QWidget* window, const QString& path);

// The chooser "Open FILE with": the windows listed in the given order, the first one current;
// choosing one opens it with path as its source. It deletes itself when closed.
QDialog* showOpenWith(const QString& path, const std::vector<std::string>& windows,
                      QWidget* parent);

}  // namespace quillex::app
