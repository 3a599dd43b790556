// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reformatter window's layout document: the grid's Lineup, Text and Format columns as a
// layout file, with New, Open, Save and Save As, the changed flag and the save questions.
#include <QString>

#include "ui/RememberedFolders.h"
#include "ui/Services.h"

class QAction;

namespace quillex::reformat {

class SpecGridWidget;

class LayoutDocument {
  public:
    // saveItem is the Save menu item, enabled once the document has a file to save into.
    LayoutDocument(SpecGridWidget* grid, QAction* saveItem);

    // The changed flag (program-wide: it survives the window).
    bool changed() const;
    void setChanged(bool changed);
    // Asks the save question when there are unsaved changes; false when the command must stop
    // (Cancel, or a Yes whose save did not happen).
    bool settleUnsaved(ui::Buttons buttons, const QString& title);
    // The question on closing (Yes or No), asked only when there are unsaved changes.
    ui::Answer closeQuestion() const;

    void newDocument();
    // dropped: a file dropped on the window, opened in place of the one the dialog would ask for.
    void open(const QString& dropped = {});
    bool save();  // Save, or Save As without a name; true when written
    bool saveAs();

  private:
    bool write(const QString& path);

    SpecGridWidget* grid_;
    QAction* saveItem_;
    ui::FileDialogState dialogcontrol_{{}, ui::kLayoutFiles};  // layout files
};

}  // namespace quillex::reformat
