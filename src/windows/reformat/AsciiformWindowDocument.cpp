// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/reformat/AsciiformWindowDocument.h"

#include <QAction>
#include <filesystem>

#include "core/SafeSave.h"
#include "core/TextSetup.h"
#include "reformat/AscLayoutFile.h"
#include "reformat/SpecState.h"
#include "ui/FrameParts.h"
#include "ui/Settings.h"
#include "ui/TextBridge.h"
#include "windows/reformat/SpecGridWidget.h"

namespace quillex::reformat {

using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::services;

namespace {

const QString kLayoutFilter = QStringLiteral("ASCII Spec Files(*.asc)|*.asc");
const QString kSaveQuestion = QStringLiteral(
    "The document has changed and you have not saved it.  Do you want to save it now?");

}  // namespace

LayoutDocument::LayoutDocument(SpecGridWidget* grid, QAction* saveItem)
    : grid_(grid), saveItem_(saveItem) {}

bool LayoutDocument::changed() const {
    return specState().specChanged == 1;
}

void LayoutDocument::setChanged(bool changed) {
    specState().specChanged = changed ? 1 : 0;
}

bool LayoutDocument::settleUnsaved(Buttons buttons, const QString& title) {
    if (!changed()) return true;
    switch (services().messageBox(kSaveQuestion, Icon::Question, buttons, title)) {
        case Answer::Yes:
            return save();  // a save that did not happen stops the command
        case Answer::No:
            return true;
        default:
            return false;
    }
}

Answer LayoutDocument::closeQuestion() const {
    return services().messageBox(kSaveQuestion, Icon::Question, Buttons::YesNo);
}

void LayoutDocument::newDocument() {
    if (!settleUnsaved(Buttons::YesNoCancel, QStringLiteral("New"))) return;
    dialogcontrol_.fileName.clear();
    setChanged(false);
    grid_->clearLayout();
    grid_->setCurrent(grid_->dataRows(), SpecGridWidget::Format);
    saveItem_->setEnabled(false);
}

void LayoutDocument::open(const QString& dropped) {
    if (!settleUnsaved(Buttons::YesNoCancel, {})) return;
    setChanged(false);
    if (!dropped.isEmpty()) dialogcontrol_.fileName = dropped;
    const auto chosen =
        !dropped.isEmpty()
            ? std::optional<QString>(dropped)
            : services().fileDialog(dialogcontrol_, ui::FileDialogMode::Open, kLayoutFilter);
    if (!chosen) return;
    // Only the lines the grid can hold are read. Row k takes line k (as applyLayout has it,
    // row by row rather than through a copy of the grid); rows after the last line keep theirs.
    const std::size_t gridRows = std::size_t(grid_->dataRows());
    std::vector<LayoutRow> lines;
    bool linesLeft = false;
    // Written in the source's set where that set allows, as the run reads its text.
    if (readLayoutFile(ui::toPath(*chosen), lines, gridRows, &linesLeft,
                       ui::runSettings({}).encoding)
            .failed())
        return;  // unreadable: nothing changes
    const std::size_t loaded = std::min(gridRows, lines.size());
    const bool left = lines.size() > loaded || linesLeft;
    for (std::size_t k = 0; k < loaded; ++k) {
        const int r = int(k) + 1;
        grid_->setCellBytes(r, SpecGridWidget::Lineup, lines[k].lineup);
        grid_->setCellBytes(r, SpecGridWidget::Text, lines[k].text);
        grid_->setCellBytes(r, SpecGridWidget::Format, lines[k].format);
    }
    grid_->fitColumnsToContent();
    if (loaded > 0) grid_->setCurrent(int(loaded), SpecGridWidget::Format);
    // A file longer than the grid leaves the Save item as it was.
    if (!left) saveItem_->setEnabled(true);
}

bool LayoutDocument::save() {
    if (dialogcontrol_.fileName.isEmpty()) return saveAs();
    if (!write(dialogcontrol_.fileName)) return false;
    setChanged(false);
    return true;
}

bool LayoutDocument::saveAs() {
    const auto chosen =
        services().fileDialog(dialogcontrol_, ui::FileDialogMode::Save, kLayoutFilter);
    if (!chosen) return false;
    const QString name = ui::fromPath(withLayoutExtension(ui::toPath(*chosen)));
    dialogcontrol_.fileName = name;
    // Any existing file, also one this user may not read, is replaced only after the question.
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(ui::toPath(name), ignored))) {
        if (services().messageBox(
                QStringLiteral("File already exists.  OK to over-write existing file?"),
                Icon::Exclamation, Buttons::OkCancel,
                QStringLiteral("Please Note")) != Answer::Ok) {
            dialogcontrol_.fileName.clear();
            return false;
        }
    }
    if (!write(name)) return false;
    setChanged(false);
    saveItem_->setEnabled(true);
    return true;
}

bool LayoutDocument::write(const QString& path) {
    // The file's bytes are made a stretch of rows at a time: the grid may hold a great many.
    constexpr std::size_t kStretch = 4096;
    std::string bytes;
    const std::size_t rows = std::size_t(grid_->dataRows());
    for (std::size_t first = 1; first <= rows; first += kStretch)
        bytes += layoutBytes(grid_->layoutRows(first, std::min(kStretch, rows - first + 1)));
    grid_->setCurrent(grid_->dataRows(), SpecGridWidget::Format);
    // Saved in the set it is opened in.
    if (const core::Error error = core::encodeLayoutText(bytes, ui::runSettings({}).encoding);
        error.failed()) {
        ui::showError(error);
        return false;
    }
    // Through a temporary file beside the target: a failed save keeps the old file whole.
    if (const core::Error error = core::safeSave(ui::toPath(path), bytes); error.failed()) {
        ui::showError(error);
        return false;
    }
    return true;
}

}  // namespace quillex::reformat
