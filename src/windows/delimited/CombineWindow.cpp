// SPDX-License-Identifier: GPL-3.0-or-later
// Combine: appends whole files, one per Proceed, to WORKFILE.TXT in the program folder. Not on
// the converter frame: only the file picker's filter and the Help menu are shared with it.
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "convert/delimited/FileAppend.h"
#include "core/AppendWriter.h"
#include "core/WorkFile.h"
#include "ui/FileDrop.h"
#include "ui/FrameParts.h"
#include "ui/PreviewSupplier.h"
#include "ui/Program.h"
#include "ui/RememberedFolders.h"
#include "ui/Services.h"
#include "ui/TextBridge.h"
#include "ui/WindowRegistry.h"

namespace quillex::convert {
namespace {

class CombineWindow final : public QWidget, public ui::PreviewSupplier {
  public:
    CombineWindow() {
        setObjectName("Combine");
        setWindowTitle(QStringLiteral("Combine Files"));
        setAttribute(Qt::WA_DeleteOnClose);
        ui::setPlacement(this, 1440);

        auto* bar = new QMenuBar(this);
        QMenu* file = bar->addMenu(QStringLiteral("&File"));
        file->setObjectName("mnuFile");
        connect(ui::addMenuItem(file, "mnuWorkfile", QStringLiteral("&Delete Workfile.txt")),
                &QAction::triggered, this, &CombineWindow::deleteWorkfile);
        ui::addHelpMenu(bar);

        const QString programDir = ui::program().workFolder();
        workFile_ = core::workFilePath(ui::program().workFolderPath(), kWorkFileName);
        auto* label1 = ui::makeLabel(
            "Label1", QStringLiteral("Press the 'Proceed' button and select the file that you ") +
                          QStringLiteral("wish to append.  The file will ") +
                          QStringLiteral("be appended to the ") + programDir +
                          QStringLiteral("WORKFILE.TXT file. Repeat the process ") +
                          QStringLiteral("for each file that you want to append."));
        label1->setWordWrap(true);
        label1->setMinimumWidth(360);

        auto* proceed = ui::makeButton("OKbutton", QStringLiteral("&Proceed"));
        auto* close = ui::makeButton("Closebutton", QStringLiteral("&Close"));
        connect(proceed, &QPushButton::clicked, this, &CombineWindow::proceed);
        connect(close, &QPushButton::clicked, this, [this] { ui::closeWindow(this); });

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(proceed);
        buttons->addWidget(close);
        auto* outer = new QVBoxLayout(this);
        outer->setMenuBar(bar);
        outer->addWidget(label1);
        outer->addLayout(buttons);
        outer->setSizeConstraint(QLayout::SetFixedSize);  // like the other converter windows
        ui::acceptFileDrops(this, {}, [this](const QString& path) { append(path); });
    }

  private:
    void proceed() {
        const auto chosen = ui::services().fileDialog(filesDialog_, ui::FileDialogMode::Open,
                                                      QStringLiteral("Text(*.txt)|*.txt"));
        if (chosen) append(*chosen);  // cancelled: nothing written, nothing to say
    }

    // The rest of Proceed, once a file is chosen; a dropped file is appended the same way.
    void append(const QString& chosen) {
        const std::string& workFile = workFile_;
        if (core::fileSize(workFile) > 0 &&
            ui::services().messageBox(QStringLiteral("WORKFILE.TXT is not empty.  OK to APPEND?"),
                                      ui::Icon::Question, ui::Buttons::OkCancel,
                                      QStringLiteral("APPEND")) != ui::Answer::Ok)
            return;
        ui::services().setBusy(true);
        const AppendOutcome outcome =
            appendFileTo(workFile, ui::toPath(chosen), {}, core::workFileOpening());
        ui::services().setBusy(false);
        if (outcome.error.failed()) {
            QString text = QString::fromStdString(outcome.error.text);
            // The part of the file appended before the failure is taken out again: say so.
            if (outcome.cutBack)
                text += QStringLiteral("\n\n") + ui::fromPath(workFile_) +
                        QStringLiteral(" was cut back to the %1 bytes it had before ")
                            .arg(outcome.keptBytes) +
                        chosen + QStringLiteral(".");
            ui::services().messageBox(text, ui::Icon::Exclamation);
            return;
        }
        // The paths as they are on disk: in capitals they could name files that do not exist.
        ui::services().messageBox(QStringLiteral("Done.  ") + chosen +
                                      QStringLiteral(" has been appended  to ") +
                                      ui::fromPath(workFile_),
                                  ui::Icon::Exclamation);
        filesDialog_.fileName.clear();  // the next Proceed starts without a preselected file
    }

    // Each file chosen is appended whole to the work file: the preview shows where it goes.
    ui::PreviewRecipe previewRecipe() override {
        ui::PreviewRecipe recipe;
        recipe.tailPath = ui::fromPath(workFile_);
        recipe.tailHeading = QStringLiteral("Files are appended to ") + ui::fromPath(workFile_);
        return recipe;
    }

    void deleteWorkfile() {
        if (const core::Error error = core::deleteWorkFile(workFile_); error.failed())
            ui::services().messageBox(QString::fromStdString(error.text), ui::Icon::Exclamation);
    }

    // Closes this window only; the rest of the program goes on.
    std::string workFile_;                                     // as the file system spells it
    ui::FileDialogState filesDialog_{{}, ui::kCombinedFiles};  // Dialogcontrol1
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(Combine, quillex::convert::CombineWindow)
