// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files dropped from a file manager: a widget that takes them gets the one local file's path;
// drops of anything else, of several files, or while refused() says so are turned away.
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace quillex::ui {

// The one local file the data names, or empty.
QString droppedFile(const QMimeData* data);

// From now on target takes drops of one file: dropped(path) runs for each, unless refused().
// A drop on a child that takes drops itself goes to the child.
void acceptFileDrops(QWidget* target, std::function<bool()> refused,
                     std::function<void(const QString&)> dropped);

}  // namespace quillex::ui
