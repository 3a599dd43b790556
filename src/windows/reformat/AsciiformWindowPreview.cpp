// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter window's preview: the grid's rows, read as Execute reads them while the run is
// built (the preview is made at once, so the grid cannot change meanwhile), run over the first
// records of the source chosen with "Open ASCII file".
#include "reformat/ReformatPreview.h"
#include "ui/Settings.h"
#include "windows/reformat/AsciiformWindow.h"
#include "windows/reformat/SpecGridWidget.h"

namespace quillex::reformat {

ui::PreviewRecipe AsciiformWindow::previewRecipe() {
    ui::PreviewRecipe recipe;
    recipe.sourcePath = sourceDialog_.fileName;
    const core::RunSettings settings = ui::runSettings(recipe.sourcePath);
    recipe.encoding = settings.encoding;
    recipe.encoding.recordLength = 0;  // the reformatter reads lines
    if (recipe.encoding.input.empty()) recipe.encoding.input = agreedSourceSet_;
    recipe.makeRun = [this, dialect = settings.dialect, unit = recipe.encoding.columns()](
                         core::LineReader& source, core::AppendWriter& destination) {
        const GridSnapshot snapshot = grid_->snapshot();
        return makeReformatPreviewRun(snapshot.rows, snapshot.rowAt, source, destination, dialect,
                                      unit);
    };
    recipe.faultOf = reformatPreviewFault;
    recipe.noteOf = reformatPreviewNote;
    return recipe;
}

}  // namespace quillex::reformat
