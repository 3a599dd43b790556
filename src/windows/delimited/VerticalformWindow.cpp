// SPDX-License-Identifier: GPL-3.0-or-later
// Verticalform: comma-delimited records to a vertical listing. Built on the frame with its own
// ways: file fields that only the pickers set, one combined field check, its own append
// question asked once the destination is open, the destination opened first, no counter, Stop
// seen between fields, and the window closes itself after a run over the whole source.
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "convert/delimited/CommaToList.h"
#include "ui/ConverterWindow.h"
#include "ui/FrameParts.h"
#include "ui/Settings.h"
#include "ui/TextBridge.h"
#include "ui/WindowRegistry.h"

namespace quillex::convert {
namespace {

class VerticalformWindow final : public ui::ConverterWindow {
  public:
    VerticalformWindow() : ConverterWindow("Verticalform", verticalOptions()) {
        ui::setPlacement(this, kTopTwips, ui::Centring::MainWindowWidth);
        auto* instructions = ui::makeLabel(
            "Instructions", QStringLiteral("Click on the Source File box and the Destination File "
                                           "box and specify the field names."));
        instructions->setWordWrap(true);
        static_cast<QBoxLayout*>(layout())->insertWidget(0, instructions);
        compressbox_ = new QCheckBox(QStringLiteral("&Compress"));
        compressbox_->setObjectName("Compressbox");
        compressbox_->setChecked(true);
        grid_->addWidget(compressbox_, grid_->rowCount(), 1);
        addToFieldOrder(compressbox_);
    }

  protected:
    static constexpr int kTopTwips = 1440;

    bool checkFields() override {
        if (!sourceText().isEmpty() && !destinationText().isEmpty()) return true;
        ui::services().messageBox(QStringLiteral("Please specify Source and Destination files."),
                                  ui::Icon::Exclamation);
        return false;
    }

    // Asked once the destination is open.
    bool confirmAppend() override { return true; }

    bool destinationOpened() override {
        const QString destination = destinationText();
        return core::fileSize(ui::toPath(destination)) <= 0 ||
               ui::services().messageBox(
                   destination + QStringLiteral(" is not empty.  OK to append? "),
                   ui::Icon::Exclamation, ui::Buttons::YesNoCancel, destination) == ui::Answer::Yes;
    }

    core::RunMaker runMaker(const core::RunSettings& settings) override {
        return listing(ListStep::Field, settings);
    }

    // The same listing a record per step, so that the preview counts records.
    ui::PreviewRecipe previewRecipe() override {
        ui::PreviewRecipe recipe = ConverterWindow::previewRecipe();
        recipe.makeRun = listing(ListStep::Record, ui::runSettings(recipe.sourcePath));
        return recipe;
    }

    core::RunMaker listing(ListStep step, const core::RunSettings& settings) const {
        return [compress = compressbox_->isChecked(), step, dialect = settings.dialect](
                   core::LineReader& source, core::AppendWriter& destination) {
            return makeCommaToListRun(source, destination, compress, step, dialect);
        };
    }

    // A run over the whole source closes the window, unless a read or write failed on the way:
    // then the failure is shown and the window stays, as it does after Stop.
    void runEnded(core::RecordRun*, bool completed) override {
        if (runError().failed()) return reportRunError();
        if (completed) closeAfterRun();
    }

  private:
    static Options verticalOptions() {
        return {.caption = QStringLiteral("Vertical List"),
                .sourceLabel = QStringLiteral("Source File"),
                .destinationLabel = QStringLiteral("Destination File"),
                .editableFileFields = false,
                .hasCounter = false,
                .standardChecks = false,
                .openOrder = kCommaToListOpenOrder,
                .beepOnStop = false,
                .runUnit = QStringLiteral("fields"),
                .countsSteps = true};
    }

    QCheckBox* compressbox_ = nullptr;
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(Verticalform, quillex::convert::VerticalformWindow)
