// SPDX-License-Identifier: GPL-3.0-or-later
// Guess... of the fixed-width windows: Fixedwform and FW_restr read fixed-width sources, so
// they get the extraction layout (FW_restr: the same columns as a restructuring layout that
// rewrites each record as it is); Conv2fix reads comma-delimited ones and gets csv2fixed's.
#include "sniff/LayoutWriter.h"
#include "windows/SourceGuess.h"
#include "windows/fixed/LayoutFileWindow.h"

namespace quillex::convert {

void LayoutFileWindow::guessLayout() {
    const QString source = sourceText();
    const ui::SourceGuess guess = ui::guessSource(source);
    QString problem = guess.problem;
    if (problem.isEmpty())
        problem = syntax_ == LayoutSyntax::Layout
                      ? ui::kindProblem(guess, source, {sniff::Kind::CommaDelimited})
                      : ui::kindProblem(guess, source, {sniff::Kind::FixedWidth});
    const sniff::LayoutText layout = syntax_ == LayoutSyntax::Restructuring
                                         ? sniff::restructuringLayoutText(guess.result)
                                         : sniff::layoutText(guess.result);
    if (problem.isEmpty() && !layout.ok())
        problem = QStringLiteral("No layout for %1: %2").arg(source, ui::fromBytes(layout.problem));
    if (!problem.isEmpty()) {
        ui::services().messageBox(problem, ui::Icon::Exclamation);
        return;
    }
    const QString saved = ui::saveGuessedLayout(guessDialog_, source, layout.bytes);
    if (saved.isEmpty()) return;
    specbox_->setText(saved);  // the preview follows the field
    ui::tellAboutGuess(guess.result);
}

}  // namespace quillex::convert
