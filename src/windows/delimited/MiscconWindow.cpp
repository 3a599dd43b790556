// SPDX-License-Identifier: GPL-3.0-or-later
// Misccon: a chosen delimiter to comma-delimited, on the standard frame, with the delimiter box
// as its third row and its checks after the append question.
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

#include "convert/delimited/DelimiterToComma.h"
#include "core/Text.h"
#include "sniff/DelimiterGuess.h"
#include "ui/ConverterWindow.h"
#include "ui/FrameParts.h"
#include "ui/TextBridge.h"
#include "ui/WindowRegistry.h"
#include "windows/SourceGuess.h"

namespace quillex::convert {
namespace {

// Shared by prepareRun and previewRecipe, so that Execute and the preview word the empty-delimiter
// message alike.
const QString kAskDelimiter = QStringLiteral("Please specify the delimiter character(s).");

class MiscconWindow final : public ui::ConverterWindow {
  public:
    MiscconWindow() : ConverterWindow("Misccon", {.caption = "Misc to Comma-Delimited"}) {
        delimiterlist_ = ui::makeDropDownList("Delimiterlist");
        // Has to come before setCompleter: Qt gives the box its line edit, and a default completer
        // with it, only once it is editable.
        delimiterlist_->setEditable(true);
        // Typed text is the delimiter as it stands: never complete it to an item or add it.
        delimiterlist_->setInsertPolicy(QComboBox::NoInsert);
        // Qt's default completer completes in place and ignores case, so a typed t would turn into
        // Tab.
        delimiterlist_->setCompleter(nullptr);
        delimiterlist_->addItems(
            {QStringLiteral("Tab"), QStringLiteral("\\"), QStringLiteral("|")});
        delimiterlist_->setCurrentIndex(0);
        addThirdField(QStringLiteral("Delimiter"), delimiterlist_);
        auto* guess = ui::makeButton("Guessbutton", QStringLiteral("&Guess"));
        guess->setAccessibleName(QStringLiteral("Guess"));
        // rowCount() - 1 is the grid's last row, so this has to follow addThirdField for the
        // button to stand beside the box.
        grid_->addWidget(guess, grid_->rowCount() - 1, 2);
        addToFieldOrder(guess);
        connect(guess, &QPushButton::clicked, this, [this] { guessDelimiter(); });
    }

  protected:
    // Checks the text as typed, before delimiterFromText turns it into a delimiter in runMaker. An
    // empty box is refused outright, while spaces are let through if the user answers Yes.
    bool prepareRun() override {
        const std::string text = ui::toBytes(delimiterlist_->currentText());
        const QString& ask = kAskDelimiter;
        if (text.empty()) {
            ui::services().messageBox(ask, ui::Icon::Exclamation);
            return false;
        }
        // A view, not a copy: text must outlive it.
        const std::string_view trimmed = core::trimSpaces(text);
        if (trimmed.empty() &&
            ui::services().messageBox(ask, ui::Icon::Exclamation, ui::Buttons::YesNoCancel) !=
                ui::Answer::Yes)
            return false;
        // The sizes differ when there were spaces at an end: "| " has two bytes against one
        // trimmed. A box of spaces alone gets here too, after a Yes to the question above.
        if (trimmed.size() != text.size() &&
            ui::services().messageBox(
                QStringLiteral("The delimiter includes spaces.  OK to proceed."),
                ui::Icon::Exclamation, ui::Buttons::YesNoCancel) != ui::Answer::Yes)
            return false;
        return true;
    }

    core::RunMaker runMaker(const core::RunSettings& settings) override {
        // The delimiter is worked out here and captured by value, so later edits to the box do not
        // reach a run already made.
        return [delimiter = delimiterFromText(ui::toBytes(delimiterlist_->currentText())),
                dialect = settings.dialect](core::LineReader& source,
                                            core::AppendWriter& destination) {
            return makeDelimiterToCommaRun(source, destination, delimiter, dialect);
        };
    }

    // The questions about spaces are Execute's; an empty delimiter stops the run.
    ui::PreviewRecipe previewRecipe() override {
        ui::PreviewRecipe recipe = ConverterWindow::previewRecipe();
        // Only a wholly empty box stops the preview; one holding just spaces is still previewed.
        if (delimiterlist_->currentText().isEmpty()) recipe.stopMessage = kAskDelimiter;
        return recipe;
    }

  private:
    // Guess: the delimiter of the source's first records, in the box's own syntax.
    void guessDelimiter() {
        const QString source = sourceText();
        const ui::SourceGuess guess = ui::guessSource(source);
        QString problem = guess.problem;
        // The result holds a guess only when guessSource reported no problem, so the kind is
        // looked at only then.
        if (problem.isEmpty())
            problem = ui::kindProblem(guess, source,
                                      {sniff::Kind::Delimited, sniff::Kind::CommaDelimited});
        // Returning here leaves the box with the delimiter it had.
        if (!problem.isEmpty()) {
            ui::services().messageBox(problem, ui::Icon::Exclamation);
            return;
        }
        const QString delimiter = ui::fromBytes(sniff::delimiterText(guess.result.delimiter));
        delimiterlist_->setCurrentText(delimiter);  // the preview follows the box
        // Shown after the box is filled: the guess stays in place and the user is only warned.
        if (guess.result.quotedDelimiter)
            ui::services().messageBox(
                QStringLiteral("Quoted fields hold the delimiter '%1', which this method "
                               "splits: their records will not convert right.")
                    .arg(delimiter),
                ui::Icon::Exclamation);
        ui::tellAboutGuess(guess.result);
    }

    QComboBox* delimiterlist_ = nullptr;
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(Misccon, quillex::convert::MiscconWindow)
