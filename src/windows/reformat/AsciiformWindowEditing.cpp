// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter window's editing: the pick lists beside the grid, the Text entry, and the
// row commands (Insert Item, Remove Item, Clear Screen).
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <string_view>

#include "reformat/FormatCatalogue.h"
#include "ui/Program.h"
#include "ui/TextBridge.h"
#include "windows/reformat/AsciiformWindow.h"
#include "windows/reformat/AsciiformWindowDocument.h"
#include "windows/reformat/AsciiformWindowLineupList.h"
#include "windows/reformat/SpecGridWidget.h"

namespace quillex::reformat {

using ui::Icon;
using ui::services;

void AsciiformWindow::fillFormatList() {
    formatList_->clear();
    for (const std::string& text : formatList(ui::program().workFolderPath())) {
        auto* item = new QListWidgetItem(ui::fromBytes(text), formatList_);
        item->setData(kEntryBytesRole, QByteArray(text.data(), qsizetype(text.size())));
    }
}

void AsciiformWindow::showLists(bool format, bool lineup) {
    formatList_->setVisible(format);
    lineupList_->setVisible(lineup);
}

void AsciiformWindow::showListOf(int column) {
    showLists(column == SpecGridWidget::Format, column == SpecGridWidget::Lineup);
    // The list marks the current cell's entry, or none: never what another cell holds.
    for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(formatList_),
                                    static_cast<QAbstractItemView*>(lineupList_)}) {
        const QModelIndex entry = list->isVisible() ? entryOfCurrentCell(list) : QModelIndex();
        if (entry.isValid()) {
            list->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
            list->scrollTo(entry);
        } else {
            list->selectionModel()->clear();
        }
    }
}

QModelIndex AsciiformWindow::entryOfCurrentCell(QAbstractItemView* list) const {
    const std::string bytes = grid_->cellBytes(grid_->currentDataRow(), grid_->currentColumn());
    if (bytes.empty()) return {};
    QAbstractItemModel* entries = list->model();
    if (list == lineupList_) {
        // The field the lineup names, when its entry is what the cell holds or the start of it.
        const int k = std::atoi(bytes.c_str());
        const QModelIndex entry = entries->index(k, 0);
        if (k < 1 || !entry.isValid()) return {};
        const QByteArray listed = entry.data(kEntryBytesRole).toByteArray();
        return std::string_view(bytes).starts_with(std::string_view(listed)) ? entry
                                                                             : QModelIndex();
    }
    for (int i = 1; i < entries->rowCount(); ++i) {
        const QModelIndex entry = entries->index(i, 0);
        if (entry.data(kEntryBytesRole).toByteArray().toStdString() == bytes) return entry;
    }
    return {};
}

// The cells from the keyboard: Enter, Space or F2 on a Text cell opens its entry as a click
// does; on a Lineup or Format cell it goes to the list on show, where the arrows move, Enter
// chooses (as a click does) and Escape goes back choosing nothing.
bool AsciiformWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == grid_) {
        const bool plain = (press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!plain || !(enter || key == Qt::Key_Space || key == Qt::Key_F2)) return false;
        if (grid_->currentColumn() == SpecGridWidget::Text) {
            onCellClicked(grid_->currentDataRow(), SpecGridWidget::Text);
            return true;
        }
        QAbstractItemView* list = formatList_->isVisible()   ? formatList_
                                  : lineupList_->isVisible() ? lineupList_
                                                             : nullptr;
        if (!list) return false;
        QModelIndex entry = list->currentIndex();
        if (!entry.isValid()) entry = list->model()->index(0, 0);
        list->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
        list->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched != formatList_ && watched != lineupList_) return false;
    auto* list = static_cast<QAbstractItemView*>(watched);
    if (enter && list->currentIndex().isValid()) {
        onListChosen(list, list->currentIndex());
        return true;
    }
    if (key == Qt::Key_Escape) {
        list->clearSelection();
        returnFocusToGrid();
        return true;
    }
    return false;
}

// Execute sits in the toolbar, made before the grid: left to the focus chain, Tab from a list
// would go round the window (whose focus is the grid's) back to the grid, and Execute could
// not be reached from the keyboard. Tab goes list -> Execute, Shift+Tab Execute -> list.
bool AsciiformWindow::focusNextPrevChild(bool next) {
    const QWidget* focus = QApplication::focusWidget();
    const bool inList = focus == formatList_ || focus == lineupList_;
    if (next && inList && executeButton_->isVisible() && executeButton_->isEnabled()) {
        executeButton_->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!next && focus == executeButton_) {
        QWidget* list = formatList_->isVisible()   ? formatList_
                        : lineupList_->isVisible() ? static_cast<QWidget*>(lineupList_)
                                                   : grid_;
        list->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void AsciiformWindow::onCellClicked(int row, int column) {
    if (column != grid_->currentColumn()) return;  // a fixed cell: the current one stays
    showListOf(column);
    if (column != SpecGridWidget::Text) return;
    enterFixedText(row);
    showLists(false, false);
    returnFocusToGrid();
}

void AsciiformWindow::enterFixedText(int row) {
    const QString old = grid_->cell(row, SpecGridWidget::Text);
    const QString entry = services().inputBox(
        QStringLiteral("Enter the fixed (constant) text.  Field references for merge must be "
                       "enclosed in brackets [ ]"),
        QStringLiteral("Text"), old);
    if (entry.isEmpty()) return;  // a Text cell is emptied by Remove Item, Clear Screen or New
    if (entry.count(' ') == entry.size()) {
        services().messageBox(QStringLiteral("Spaces are not allowed.  To create a blank field, "
                                             "use the 'Blank' format option."),
                              Icon::Exclamation);
        return;
    }
    if (entry == old) return;
    grid_->setCell(row, SpecGridWidget::Text, entry);
    document_->setChanged(true);
}

void AsciiformWindow::onListChosen(QAbstractItemView* list, const QModelIndex& entry) {
    chooseFromList(list, entry);
    showListOf(grid_->currentColumn());  // marking what the cell now holds
    returnFocusToGrid();
}

void AsciiformWindow::chooseFromList(QAbstractItemView* list, const QModelIndex& entry) {
    const int row = grid_->currentDataRow();
    const int column = grid_->currentColumn();
    // A format never goes into a lineup cell, nor a lineup into a format cell.
    const int listColumn = list == formatList_ ? SpecGridWidget::Format : SpecGridWidget::Lineup;
    if (row < 1 || column != listColumn || !entry.isValid()) return;
    document_->setChanged(true);
    const QString old = grid_->cell(row, column);
    const std::string oldBytes = grid_->cellBytes(row, column);
    const auto putBack = [&] { grid_->setCellBytes(row, column, oldBytes); };
    const int position = entry.row();
    const QString chosen = entry.data().toString();
    if (position == 0) {
        grid_->setCellBytes(row, column, {});
    } else {
        const QVariant raw = entry.data(kEntryBytesRole);
        if (raw.isValid()) {
            const QByteArray bytes = raw.toByteArray();
            grid_->setCellBytes(row, column, std::string_view(bytes.constData(), bytes.size()));
        } else {
            grid_->setCell(row, column, chosen);
        }
    }
    if (list != formatList_) return;
    if (chosen == QLatin1String("Customize")) {
        const QString entry = services().inputBox(QStringLiteral("Enter the format specification"),
                                                  QStringLiteral("Format"), old);
        if (const auto format = customizedFormat(ui::toBytesLike(entry, oldBytes)))
            grid_->setCellBytes(row, column, *format);
        else
            putBack();
    } else if (chosen == QLatin1String("Truncate")) {
        const QString entry =
            services().inputBox(QStringLiteral("Enter maximum number of character for the field"),
                                QStringLiteral("Truncate"));
        if (const auto format = truncateFormat(ui::toBytesLike(entry, oldBytes)))
            grid_->setCellBytes(row, column, *format);
        else
            putBack();
    }
}

void AsciiformWindow::insertItem() {
    const int r = grid_->currentDataRow();
    const int c = grid_->currentColumn();
    if (r < 1) return;
    if (grid_->insertLayoutRow(r)) document_->setChanged(true);
    grid_->setCurrent(r, c);
}

void AsciiformWindow::removeItem() {
    const int r = grid_->currentDataRow();
    const int c = grid_->currentColumn();
    if (r < 1) return;
    if (grid_->removeLayoutRow(r)) document_->setChanged(true);
    grid_->setCurrent(r, c);
}

void AsciiformWindow::clearScreen() {
    const bool changed = grid_->clearLayout();
    showLists(false, false);
    grid_->setCurrent(1, SpecGridWidget::Source);
    if (changed) document_->setChanged(true);
}

}  // namespace quillex::reformat
