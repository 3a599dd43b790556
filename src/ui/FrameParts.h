// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small builders the windows share, so every window names its controls the same way.
#include <QPoint>
#include <QSize>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

namespace quillex::core {
struct Error;
}

namespace quillex::ui {

QLabel* makeLabel(const QString& name, const QString& text);
QPushButton* makeButton(const QString& name, const QString& caption);
// A drop-down list. Its popup keeps its last item current once it has closed, and assistive
// tools take that item for the focus wherever the focus is: the item is let go on closing.
QComboBox* makeDropDownList(const QString& name);
// A menu item named and captioned as given, added to menu.
QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption);
// The "&Help" menu (mnuHelp) with "Online &Help" (mnuOnlineHelp), which opens help as F1 does.
QMenu* addHelpMenu(QMenuBar* bar);
// A menu bar holding only that Help menu.
QMenuBar* makeHelpMenuBar(QWidget* parent);
// The error's text in a message box with the exclamation icon.
void showError(const core::Error& error);

}  // namespace quillex::ui

namespace quillex::ui {

// Twips (1440 to the inch), the unit of every position and size, as pixels at the usual 96
// dots per inch.
constexpr int twips(int value) {
    return value / 15;
}

// What a window is centred on, left to right, when it is placed.
enum class Centring { ScreenWidth, MainWindowWidth };

// Asks the main window to place this window's top edge the given twips below its client area's
// top and to centre it on the screen's (or the main window's) width. Windows without it open
// where the frame puts them.
void setPlacement(QWidget* window, int topTwips, Centring centring = Centring::ScreenWidth);
// The top asked for, or -1 for none.
int placementTop(const QWidget* window);
Centring placementCentring(const QWidget* window);

// A child window's position in an area: where it was asked to go, moved back inside the area
// where it would stick out; one larger than the area keeps its left and top edges in it.
QPoint fitInside(QPoint wanted, QSize child, QSize area);

// Closes this window only: inside the main window the frame around it is what closes.
void closeWindow(QWidget* window);
// Widens or heightens the window (inside the main window: its frame) to what its controls need
// now, as after a column of it was widened; it never shrinks here.
void growToFit(QWidget* window);

}  // namespace quillex::ui
