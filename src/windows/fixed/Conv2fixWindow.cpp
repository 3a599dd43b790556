// SPDX-License-Identifier: GPL-3.0-or-later
// Conv2fix: comma-delimited to fixed-width by a layout. Departs from the frame: no field
// checks, the destination is opened (and so created) before the source, both open messages
// lack their full stop, and the first fault ends the run.
#include "convert/fixed/CommaToFixed.h"
#include "ui/WindowRegistry.h"
#include "windows/fixed/LayoutFileWindow.h"

namespace quillex::convert {
namespace {

class Conv2fixWindow final : public LayoutFileWindow {
  public:
    Conv2fixWindow()
        : LayoutFileWindow("Conv2fix",
                           {.caption = "Comma-Delimited to Fixed-Width",
                            .standardChecks = false,
                            .openOrder = kCommaToFixedOpenOrder,
                            .invalidSourceText = "Invalid Source File",
                            .invalidDestinationText = "Invalid Destination File"},
                           LayoutSyntax::Layout) {}

  protected:
    core::RunMaker runMakerFor(Layout layout, const core::RunSettings& settings) override {
        return [layout = std::move(layout), dialect = settings.dialect,
                unit = settings.encoding.columns()](core::LineReader& source,
                                                    core::AppendWriter& destination) {
            return std::make_unique<CommaToFixedRun>(source, destination, layout, dialect, unit);
        };
    }

    ui::PreviewRecipe previewRecipe() override {
        ui::PreviewRecipe recipe = LayoutFileWindow::previewRecipe();
        recipe.faultOf = [](const core::RecordRun& run) {
            return static_cast<const CommaToFixedRun&>(run).faultText();
        };
        return recipe;
    }

    // The run is the one runMaker made.
    QString runFault(const core::RecordRun& run) const override {
        return QString::fromStdString(static_cast<const CommaToFixedRun&>(run).faultText());
    }

    void runEnded(core::RecordRun* run, bool) override {
        const QString fault = endingFault(run);
        if (fault.isEmpty()) return reportRunError();
        ui::services().messageBox(fault, ui::Icon::Exclamation);
    }
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(Conv2fix, quillex::convert::Conv2fixWindow)
