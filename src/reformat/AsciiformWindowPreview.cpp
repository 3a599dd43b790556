// The reformatter window's preview: a snapshot of the grid, taken as Execute takes it, run over
// the first records of the source chosen with "Open ASCII file".
#include "reformat/AsciiformWindow.h"
#include "reformat/ReformatPreview.h"
#include "reformat/SpecGridWidget.h"

namespace quillex::reformat {

ui::PreviewRecipe AsciiformWindow::previewRecipe() {
    ui::PreviewRecipe recipe;
    recipe.sourcePath = dialogcontrol2_.fileName;
    std::vector<LayoutRow> snapshot = grid_->layoutRows(1, grid_->rowsInUse());
    recipe.makeRun = [snapshot = std::move(snapshot)](core::LineReader& source,
                                                      core::AppendWriter& destination) {
        return makeReformatPreviewRun(snapshot, source, destination);
    };
    recipe.faultOf = reformatPreviewFault;
    recipe.noteOf = reformatPreviewNote;
    return recipe;
}

}  // namespace quillex::reformat
