// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RunText.h"

#include "core/SourceSample.h"
#include "core/TextSetup.h"
#include "ui/Services.h"
#include "ui/TextBridge.h"

namespace quillex::ui {

// Settles how a source's text is read, in two steps around the opening of the files.
// settleWideSource samples the source by its path and may write the advised set into the settings'
// encoding, so it has to run before that encoding is passed on. prepareRunText then works on the
// opened reader and writer. The two message builders word the same core::WideText as a question
// for the first step and as a pointer to the menu for the second.
QString wideSourceQuestion(const core::WideText& wide) {
    return QStringLiteral("The source file looks like %1 (%2).\n\nRead it as %3?")
        .arg(fromBytes(wide.set), fromBytes(wide.evidence), fromBytes(wide.advice));
}

QString wideSourceText(const core::WideText& wide) {
    return QStringLiteral(
               "The source file looks like %1 (%2): choose its character set under "
               "Options > Character Set.")
        .arg(fromBytes(wide.set), fromBytes(wide.evidence));
}

bool settleWideSource(core::RunSettings& settings) {
    core::TextEncoding& encoding = settings.encoding;
    if (!encoding.input.empty() || encoding.recordLength > 0) return true;
    // Only a regular file is looked at here: a pipe is read once, by the run.
    core::SourceSample sample;
    // A source that gives no sample is not refused here: true lets the run go on.
    if (sample.take(settings.source, core::kWideTextSample) != core::SourceSample::Status::Copied)
        return true;
    const auto wide = core::guessWideText(sample.bytes());
    if (!wide) return true;
    if (services().messageBox(wideSourceQuestion(*wide), Icon::Question, Buttons::YesNo) !=
        Answer::Yes)
        return false;
    encoding.input = wide->advice;
    return true;
}

bool prepareRunText(core::LineReader& source, core::AppendWriter* destination,
                    const core::TextEncoding& encoding) {
    std::optional<core::WideText> wide;
    if (const core::Error error = core::prepareSourceText(source, encoding, &wide);
        error.failed()) {
        // When wide is set, its advice on where to choose the set replaces the error's own text.
        services().messageBox(wide ? wideSourceText(*wide) : fromBytes(error.text),
                              Icon::Exclamation);
        return false;
    }
    if (destination) core::prepareDestinationText(*destination, encoding);
    return true;
}

}  // namespace quillex::ui
