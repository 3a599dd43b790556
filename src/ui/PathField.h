// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A field that holds a file's path (a text box, or a label that only its picker sets): the
// whole path as its tooltip, and the end of a long path in view.
#include <QString>

class QWidget;

namespace quillex::ui {

void showPath(QWidget* field, const QString& path);
// Scrolls a text box to the end of its path (the file's name), as when the field was filled.
void showPathEnd(QWidget* field);
// Brings the tooltip up to date with what the field holds now (typed text included).
void updatePathTooltip(QWidget* field);

}  // namespace quillex::ui
