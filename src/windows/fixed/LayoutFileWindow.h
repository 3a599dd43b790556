// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the three fixed-width converter windows share: the Specbox field with its own picker,
// and the layout file read at every run, after the append question and before any file is
// opened, so that a faulty layout leaves the destination as it was.
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "convert/fixed/FixedLayoutFile.h"
#include "ui/ConverterWindow.h"
#include "ui/FrameParts.h"
#include "ui/Settings.h"
#include "ui/TextBridge.h"
#include "windows/fixed/LayoutFileWindowPreview.h"

namespace quillex::convert {

class LayoutFileWindow : public ui::ConverterWindow {
  protected:
    LayoutFileWindow(const QString& name, Options options, LayoutSyntax syntax)
        : ConverterWindow(name, std::move(options)), syntax_(syntax) {
        specbox_ = new QLineEdit;
        specbox_->setObjectName("Specbox");
        specbox_->setMinimumWidth(320);
        addThirdField(QStringLiteral("Specification File"), specbox_);
        attachFilePicker(specbox_, layoutDialog_);
        auto* guess = ui::makeButton("Guessbutton", QStringLiteral("&Guess..."));
        guess->setAccessibleName(QStringLiteral("Guess..."));
        grid_->addWidget(guess, grid_->rowCount() - 1, 2);
        addToFieldOrder(guess);
        connect(guess, &QPushButton::clicked, this, [this] { guessLayout(); });
    }

    bool prepareRun() override {
        LayoutReading reading =
            readLayoutFile(ui::toPath(specbox_->text()), syntax_, ui::runSettings({}).encoding);
        if (!reading.ok()) {
            ui::services().messageBox(QString::fromStdString(reading.message),
                                      ui::Icon::Exclamation);
            return false;
        }
        layout_ = std::move(reading.layout);
        return true;
    }

    // The window's conversion with the table read for this run, or the preview's own.
    core::RunMaker runMaker(const core::RunSettings& settings) final {
        return runMakerFor(layout_, settings);
    }
    virtual core::RunMaker runMakerFor(Layout layout, const core::RunSettings& settings) = 0;

    // The layout is read again for every preview, without a box; its message stops the run.
    ui::PreviewRecipe previewRecipe() override {
        ui::PreviewRecipe recipe = ConverterWindow::previewRecipe();
        recipe.watchedFiles = {specbox_->text()};
        core::RunSettings settings = ui::runSettings(recipe.sourcePath);
        LayoutReading reading =
            readLayoutForPreview(ui::toPath(specbox_->text()), syntax_, settings.encoding);
        if (!reading.ok()) {
            recipe.stopMessage = recipe.layoutMessage = ui::fromBytes(reading.message);
            return recipe;
        }
        describeLayout(reading.layout, syntax_, recipe);
        recipe.makeRun = runMakerFor(std::move(reading.layout), settings);
        return recipe;
    }

  private:
    // Guess...: the layout of this window's syntax guessed from the source, saved where the
    // user chooses and put in the field (LayoutFileWindowGuess.cpp).
    void guessLayout();

    const LayoutSyntax syntax_;
    QLineEdit* specbox_ = nullptr;
    Layout layout_;
    ui::FileDialogState guessDialog_{{}, ui::kLayoutFiles};
};

}  // namespace quillex::convert
