// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Preview.h"

#include <vector>

#include "core/CharacterSet.h"
#include "core/TextSetup.h"
#include "ui/PreviewText.h"
#include "ui/RunText.h"
#include "ui/TextBridge.h"

namespace quillex::ui {
namespace {

using core::PreviewResult;
using core::SourceSample;

// Bytes shown after the records of a preview that stopped inside one.
constexpr std::size_t kShownPastEnd = 2048;
// The same number limits lastLines and the visibleLines call on its result, so the lines picked
// are the lines drawn.
constexpr std::size_t kTailLines = 20;

// The first reason that applies wins: a source of the wrong kind, then the window's own message,
// and only then the error text the sample carries.
QString sampleFailure(const PreviewRecipe& recipe, const SourceSample& sample) {
    if (sample.status() == SourceSample::Status::NotRegular) return kNoPreviewForKind;
    if (!recipe.invalidSourceText.isEmpty()) return recipe.invalidSourceText;
    return fromBytes(sample.error().text);
}

// The last lines of the bytes, at most n; a first line that began before the sample is left out.
std::string_view lastLines(std::string_view bytes, bool cut, std::size_t n) {
    // Offsets at which lines begin. A line end at the very end of the bytes opens no further line:
    // "a\nb\n" gives 0 and 2.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < bytes.size();) {
        starts.push_back(i);
        const std::size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string_view::npos) break;
        // CR LF is stepped over as one line end, or it would add an empty line: in "a\r\nb" the
        // end is at 1 and the next start at 3. A CR that is the last byte counts alone.
        i = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    // With a cut sample holding only one line, first equals the number of starts and the result is
    // empty.
    std::size_t first = cut && !starts.empty() ? 1 : 0;
    // With 25 starts and n = 20, first becomes 5. With 21 starts in a cut sample the test fails
    // and first stays 1, which already leaves 20 lines.
    if (starts.size() > first + n) first = starts.size() - n;
    return first < starts.size() ? bytes.substr(starts[first]) : std::string_view();
}

// No run is made here: the heading goes to the source side and the file's last lines to the output
// side, so the pane needs no third text.
PreviewReport tailPreview(const PreviewRecipe& recipe) {
    PreviewReport report;
    report.sourceText = recipe.tailHeading + QChar('\n');
    SourceSample sample;
    const auto status =
        sample.take(toPath(recipe.tailPath), SourceSample::kLimit, SourceSample::End::Tail);
    if (status == SourceSample::Status::Copied) {
        // The view points into the sample's bytes, so the sample has to outlive it; visibleLines
        // then builds a string of its own.
        const std::string_view tail = lastLines(sample.bytes(), sample.cut(), kTailLines);
        // Numbering starts at 1 with the first line shown, not at that line's place in the file.
        report.outputText = visibleLines(tail, 1, kTailLines);
        // Emptiness is asked of the sample, not of tail, because tail is also empty when a cut
        // sample holds just the end of one long line.
        report.outcome = sample.bytes().empty() ? QStringLiteral("The work file is empty")
                                                : QStringLiteral("The last lines of the work file");
    } else if (status == SourceSample::Status::NotRegular) {
        report.outcome = kNoPreviewForKind;
    } else {
        report.outcome = QStringLiteral("No work file yet");
    }
    return report;
}

Drawn drawnOf(bool inColumns) {
    return inColumns ? Drawn::InColumns : Drawn::AsText;
}

// For Cut the record in question comes after those counted, hence records + 1; for Stopped the
// count itself names it. Three records and then a cut one give "3 records shown; record 4 is
// longer than the preview reads"; with none before it, only the second half appears.
QString outcomeText(const PreviewResult& result) {
    switch (result.end) {
        case PreviewResult::End::Limit:
        case PreviewResult::End::SourceEnd:
            return recordsShownText(result.records);
        case PreviewResult::End::Cut: {
            QString text = QStringLiteral("record %1 is longer than the preview reads")
                               .arg(result.records + 1);
            if (result.records > 0) text = recordsShownText(result.records) + "; " + text;
            return text;
        }
        case PreviewResult::End::Stopped:
            // The message is put in last, so a "%1" inside it is not taken for a placeholder.
            return QStringLiteral("record %1: %2")
                .arg(result.records)
                .arg(fromBytes(result.message));
        case PreviewResult::End::Failed:
            return fromBytes(result.message);
    }
    return {};
}

// The sample as the run's reader gets it; false when it could not be (sampleFailure says why).
bool decoded(SourceSample& sample, const core::TextEncoding& encoding, core::Error& invalidText) {
    // An error here need not change the sample's status: text that turns invalid part way can
    // still be previewed, and makePreview reports the error after the run.
    invalidText = sample.decode(encoding);
    return sample.status() == SourceSample::Status::Copied;
}

// A source a run would refuse for its look before it reads: wide text with no set chosen.
QString refusedText(const SourceSample& sample, const core::TextEncoding& encoding) {
    // A chosen input set or a fixed record length settles how the bytes are read, so no guess is
    // made.
    if (!encoding.input.empty() || encoding.recordLength > 0) return {};
    const auto wide = core::guessWideText(sample.bytes());
    return wide ? wideSourceText(*wide) : QString();
}

}  // namespace

QString recordsShownText(std::uint64_t records) {
    return records == 1 ? QStringLiteral("1 record shown")
                        : QStringLiteral("%1 records shown").arg(records);
}

// A tail path takes over the whole preview. Otherwise the checks run in order and the first that
// applies sets the outcome: no path, a sample that failed, wide text, a stop message. The run is
// made only when none does.
PreviewReport makePreview(const PreviewRecipe& recipe) {
    if (!recipe.tailPath.isEmpty()) return tailPreview(recipe);
    PreviewReport report;
    // The layout is copied before the checks, so its table and message show even when the source
    // cannot be read.
    report.layoutHeadings = recipe.layoutHeadings;
    report.layoutRows = recipe.layoutRows;
    report.layoutMessage = recipe.layoutMessage;
    const QString ruler = recipe.rulerFields.empty() ? QString() : rulerLines(recipe.rulerFields);
    SourceSample sample;
    const core::TextEncoding& encoding = recipe.encoding;
    core::Error invalidText;  // the text of the source stops being valid in its set
    if (recipe.sourcePath.trimmed().isEmpty()) {
        report.outcome = QStringLiteral("No source file");
    } else if (sample.take(toPath(recipe.sourcePath)) != SourceSample::Status::Copied ||
               !decoded(sample, encoding, invalidText)) {
        report.outcome = sampleFailure(recipe, sample);
    } else if (const QString refused = refusedText(sample, encoding); !refused.isEmpty()) {
        report.outcome = refused;
        // A refused source is still shown, up to its first 2048 bytes; substr shortens the count
        // when the sample is smaller.
        report.sourceText = visibleLines(sample.bytes().substr(0, kShownPastEnd), 1,
                                         core::kPreviewRecords, drawnOf(recipe.sourceInColumns));
    } else if (!recipe.stopMessage.isEmpty()) {
        report.outcome = recipe.stopMessage;
        report.sourceText = visibleLines(sample.bytes().substr(0, kShownPastEnd), 1,
                                         core::kPreviewRecords, drawnOf(recipe.sourceInColumns));
    } else {
        // The output as it will be written: in its set, with its mark.
        const core::RunMaker makeRun = [&](core::LineReader& source,
                                           core::AppendWriter& destination) {
            // The writer is prepared before the window's run is built on it, so that nothing is
            // written ahead of the set and mark. The lambda holds references to locals and must
            // not be kept beyond this call.
            core::prepareDestinationText(destination, encoding);
            return recipe.makeRun(source, destination);
        };
        const PreviewResult result =
            core::runPreview(sample, makeRun, recipe.faultOf, recipe.noteOf);
        report.output = result.output;
        // This text may be replaced just below. After 5 whole records and invalid text in the
        // next, the outcome names record 6; a run that reached its limit, stopped or failed keeps
        // its own text.
        report.outcome = outcomeText(result);
        // The run stops at the record the invalid text is in, cut or after the last whole one.
        if (invalidText.failed() &&
            (result.end == PreviewResult::End::Cut || result.end == PreviewResult::End::SourceEnd))
            report.outcome = QStringLiteral("record %1: %2")
                                 .arg(result.records + 1)
                                 .arg(fromBytes(invalidText.text));
        if (!result.note.empty()) report.outcome += "; " + fromBytes(result.note);
        // Only the bytes the run consumed are shown, plus up to 2048 more when it ended inside a
        // record, so that the record at fault is in view. With 5000 consumed of a larger sample
        // that is 7048, or the sample's size if less.
        std::size_t shown = std::size_t(result.consumed);
        if (result.end == PreviewResult::End::Cut || result.end == PreviewResult::End::Stopped)
            shown = std::min(sample.bytes().size(), shown + kShownPastEnd);
        report.sourceText = visibleLines(sample.bytes().substr(0, shown), 1, kShownLines,
                                         drawnOf(recipe.sourceInColumns));
        report.outputText =
            visibleLines(result.output, 1, kShownLines, drawnOf(recipe.outputInColumns));
    }
    // The ruler goes in last because the branches above assign the texts outright and would
    // overwrite it.
    if (!recipe.rulerOverOutput && !ruler.isEmpty()) report.sourceText.prepend(ruler);
    if (recipe.rulerOverOutput && !ruler.isEmpty()) report.outputText.prepend(ruler);
    return report;
}

}  // namespace quillex::ui
