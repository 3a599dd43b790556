// The reformatter window's editing: the pick lists beside the grid, the Text entry, and the
// row commands (Insert Item, Remove Item, Clear Screen).
#include <QListWidget>

#include "reformat/AsciiformWindow.h"
#include "reformat/AsciiformWindowDocument.h"
#include "reformat/FormatCatalogue.h"
#include "reformat/SpecGridWidget.h"
#include "ui/Program.h"
#include "ui/TextBridge.h"

namespace quillex::reformat {

using ui::Icon;
using ui::services;

namespace {
// A pick-list item's bytes as read from the format list, kept beside its shown text.
constexpr int kRawBytes = Qt::UserRole + 1;
}  // namespace

// Rebuilds the format list from the work folder on each call. Every item carries its original
// bytes beside the shown text, and chooseFromList writes those bytes to the cell, so a format does
// not depend on surviving a conversion to display text and back.
void AsciiformWindow::fillFormatList() {
    formatList_->clear();
    for (const std::string& text : formatList(ui::program().workFolderPath())) {
        auto* item = new QListWidgetItem(ui::fromBytes(text), formatList_);
        // QByteArray copies the bytes here, so the item does not point into the vector, which is
        // gone once the loop ends.
        item->setData(kRawBytes, QByteArray(text.data(), qsizetype(text.size())));
    }
}

void AsciiformWindow::showLists(bool format, bool lineup) {
    formatList_->setVisible(format);
    lineupList_->setVisible(lineup);
}

// Source and Text match neither test, so both lists are hidden for them.
void AsciiformWindow::showListOf(int column) {
    // A list comes up with nothing marked: the last choice may belong to another cell.
    for (QListWidget* list : {formatList_, lineupList_}) list->clearSelection();
    showLists(column == SpecGridWidget::Format, column == SpecGridWidget::Lineup);
}

void AsciiformWindow::onCellClicked(int row, int column) {
    if (column != grid_->currentColumn()) return;  // a fixed cell: the current one stays
    showListOf(column);
    // Format and Lineup stop here with their list showing; the cell is filled later, when
    // onListChosen runs.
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
    // True only for an entry made up wholly of spaces: three spaces give 3 == 3 and are refused,
    // while " a" gives 1 against 2 and is kept with its leading space. An empty entry would also
    // pass as 0 == 0, so it has to be turned away first.
    if (entry.count(' ') == entry.size()) {
        services().messageBox(QStringLiteral("Spaces are not allowed.  To create a blank field, "
                                             "use the 'Blank' format option."),
                              Icon::Exclamation);
        return;
    }
    // Confirming the same text must not mark the document changed.
    if (entry == old) return;
    grid_->setCell(row, SpecGridWidget::Text, entry);
    document_->setChanged(true);
}

void AsciiformWindow::onListChosen(QListWidget* list, QListWidgetItem* item) {
    chooseFromList(list, item);
    returnFocusToGrid();
}

// Writes the chosen item into the current grid cell. Customize and Truncate are entries that ask
// for more: their own word goes into the cell first, then is replaced by the format built from the
// answer, or by the cell's former content when no format results.
void AsciiformWindow::chooseFromList(QListWidget* list, QListWidgetItem* item) {
    const int row = grid_->currentDataRow();
    const int column = grid_->currentColumn();
    // A format never goes into a lineup cell, nor a lineup into a format cell.
    const int listColumn = list == formatList_ ? SpecGridWidget::Format : SpecGridWidget::Lineup;
    if (row < 1 || column != listColumn || !item) return;
    document_->setChanged(true);
    const QString old = grid_->cell(row, column);
    // Kept as bytes as well as text: the text is offered for editing under Customize, the bytes
    // restore the cell exactly.
    const std::string oldBytes = grid_->cellBytes(row, column);
    const auto putBack = [&] { grid_->setCellBytes(row, column, oldBytes); };
    const int position = list->row(item);
    const QString chosen = item->text();
    // The first entry of either list stands for an empty cell.
    if (position == 0) {
        grid_->setCell(row, column, {});
    } else {
        const QVariant raw = item->data(kRawBytes);
        // Items from fillFormatList have raw bytes; an item without them is written by its shown
        // text.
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
        if (const auto format = customizedFormat(ui::toBytes(entry)))
            grid_->setCellBytes(row, column, *format);
        else
            putBack();
    } else if (chosen == QLatin1String("Truncate")) {
        const QString entry =
            services().inputBox(QStringLiteral("Enter maximum number of character for the field"),
                                QStringLiteral("Truncate"));
        if (const auto format = truncateFormat(ui::toBytes(entry)))
            grid_->setCellBytes(row, column, *format);
        else
            putBack();
    }
}

void AsciiformWindow::insertItem() {
    const int r = grid_->currentDataRow();
    const int c = grid_->currentColumn();
    if (r < 1) return;
    const std::vector<QString> before = document_->columns();
    // Runs from the bottom up so that each row is copied before it is overwritten. With 4 rows and
    // r = 2, row 4 takes row 3, row 3 takes row 2, and row 2 is then cleared; what row 4 held is
    // dropped.
    for (int i = grid_->dataRows(); i > r; --i)
        for (int col = SpecGridWidget::Lineup; col <= SpecGridWidget::Format; ++col)
            grid_->setCellBytes(i, col, grid_->cellBytes(i - 1, col));
    grid_->clearLayoutRow(r);
    grid_->setCurrent(r, c);
    document_->markChangedIf(before);
}

void AsciiformWindow::removeItem() {
    const int r = grid_->currentDataRow();
    const int c = grid_->currentColumn();
    if (r < 1) return;
    const std::vector<QString> before = document_->columns();
    // Runs from the top down, the reverse of insertItem. With 4 rows and r = 2, row 2 takes row 3
    // and row 3 takes row 4. For the last row the loop does nothing and only the clearing below
    // applies.
    for (int i = r + 1; i <= grid_->dataRows(); ++i)
        for (int col = SpecGridWidget::Lineup; col <= SpecGridWidget::Format; ++col)
            grid_->setCellBytes(i - 1, col, grid_->cellBytes(i, col));
    // After the shift the last row still holds a copy of what moved up, so it is emptied.
    grid_->clearLayoutRow(grid_->dataRows());
    grid_->setCurrent(r, c);
    document_->markChangedIf(before);
}

void AsciiformWindow::clearScreen() {
    const std::vector<QString> before = document_->columns();
    for (int r = 1; r <= grid_->dataRows(); ++r) grid_->clearLayoutRow(r);
    // The current cell moves to the Source column, which has no pick list.
    showLists(false, false);
    grid_->setCurrent(1, SpecGridWidget::Source);
    document_->markChangedIf(before);
}

}  // namespace quillex::reformat
