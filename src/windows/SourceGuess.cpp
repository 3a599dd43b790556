// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/SourceGuess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <filesystem>

#include "core/FileDescriptor.h"
#include "core/SafeSave.h"
#include "sniff/DelimiterGuess.h"
#include "sniff/SampleRead.h"
#include "sniff/Sniff.h"
#include "ui/FrameParts.h"
#include "ui/TextBridge.h"

namespace quillex::ui {
namespace {

// As many records as quillex-cli sniff reads unless told: the same sample, the same guess.
constexpr std::size_t kSampleRecords = 1000;

QString cannotGuess(const QString& path, const QString& reason) {
    // Both values go in with one arg call, so a path that itself contains %2 is not filled in.
    return QStringLiteral("Cannot guess from %1: %2").arg(path, reason);
}

QString kindText(const sniff::Result& result) {
    if (result.kind == sniff::Kind::Delimited)
        return QStringLiteral("delimited by '%1'")
            .arg(fromBytes(sniff::delimiterText(result.delimiter)));
    return QString::fromLatin1(sniff::kindName(result.kind));
}

}  // namespace

// The checks run in order, and each one that fails returns at once with its reason in problem and
// result not filled in. On success problem stays untouched, so callers tell the two apart by it.
SourceGuess guessSource(const QString& path) {
    SourceGuess guess;
    if (path.isEmpty()) {
        guess.problem = QStringLiteral("Please choose the source file first.");
        return guess;
    }
    const std::string name = toPath(path);
    // Non-blocking, so that a pipe with no writer cannot hang the window before the check.
    core::UniqueFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    // The || keeps fstat from running after a failed open, so errno still tells why the open
    // failed.
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        guess.problem = cannotGuess(path, QStringLiteral("Invalid Source File. (%1)")
                                              .arg(fromBytes(core::Error::fromErrno(errno).text)));
        return guess;
    }
    // Tested on the open descriptor, not on the path, so the file checked is the very file read
    // below. A directory can also be opened read-only, and is turned away here along with pipes
    // and devices.
    if (!S_ISREG(st.st_mode)) {
        guess.problem =
            cannotGuess(path, QStringLiteral("only a regular file can be guessed from"));
        return guess;
    }
    const sniff::SampleBytes sample = sniff::readSample(fd.get(), kSampleRecords);
    if (sample.error.failed()) {
        guess.problem = cannotGuess(path, fromBytes(sample.error.text));
        return guess;
    }
    sniff::Sniffed sniffed = sniff::sniffBytes(
        sample.bytes, {.maxRecords = kSampleRecords, .wholeSource = sample.whole});
    if (!sniffed.ok()) {
        guess.problem = cannotGuess(path, fromBytes(sniffed.problem));
        return guess;
    }
    guess.result = std::move(sniffed.result);
    return guess;
}

// Empty text means the guessed kind is one of those wanted. Call it only with a guess that has no
// problem, since it goes by the result alone.
QString kindProblem(const SourceGuess& guess, const QString& path,
                    std::initializer_list<sniff::Kind> wanted) {
    for (sniff::Kind kind : wanted)
        if (guess.result.kind == kind) return {};
    QStringList names;
    for (sniff::Kind kind : wanted) names << QString::fromLatin1(sniff::kindName(kind));
    return QStringLiteral("%1 looks %2, not %3: nothing was guessed.")
        .arg(path, kindText(guess.result), names.join(QStringLiteral(" or ")));
}

// Each doubt adds a sentence and they all go into one box. A sure guess with no misfits, no UTF-16
// source and no record length shows nothing.
void tellAboutGuess(const sniff::Result& result) {
    QStringList said;
    if (!result.sure()) {
        QStringList choices;
        for (const std::string& choice : result.nearChoices) choices << fromBytes(choice);
        said << QStringLiteral("This is a guess between near choices: %1. Check the preview.")
                    .arg(choices.join(QStringLiteral("; ")));
    }
    if (result.misfits > 0)
        said << QStringLiteral("%1 of the %2 records looked at do not fit the guess.")
                    .arg(result.misfits)
                    .arg(result.records);
    if (result.encoding.charset == sniff::Charset::Utf16LE ||
        result.encoding.charset == sniff::Charset::Utf16BE)
        said << QStringLiteral(
                    "The source is %1: convert it to UTF-8 first; the guess is for "
                    "the converted text.")
                    .arg(QString::fromLatin1(sniff::charsetName(result.encoding.charset)));
    if (result.recordLength > 0)
        said << QStringLiteral(
                    "The source has no line ends; its records look %1 bytes long. "
                    "Break it into lines first.")
                    .arg(result.recordLength);
    if (!said.isEmpty()) services().messageBox(said.join('\n'), Icon::Information);
}

// Returns the path written, or an empty one when the dialog is cancelled, the existing file is
// kept or the save fails; only the failed save shows an error.
QString saveGuessedLayout(FileDialogState& dialog, const QString& sourcePath,
                          const std::string& bytes) {
    const QFileInfo source(sourcePath);
    // Proposes a name beside the source. completeBaseName drops just the last suffix, so
    // /data/a.b.csv gives /data/a.b-layout.txt.
    dialog.fileName = source.absoluteDir().filePath(source.completeBaseName() + "-layout.txt");
    const std::optional<QString> chosen =
        services().fileDialog(dialog, FileDialogMode::Save, QStringLiteral("Text(*.txt)|*.txt"));
    if (!chosen) return {};
    // Any existing file, also one this user may not read, is replaced only after the question.
    std::error_code ignored;
    // symlink_status looks at the name itself and not at what it points to, so a link whose target
    // is gone also brings up the question. Passing ignored keeps a failed look-up from throwing.
    // An answer other than OK leaves the file as it is.
    if (std::filesystem::exists(std::filesystem::symlink_status(toPath(*chosen), ignored)) &&
        services().messageBox(
            QStringLiteral("File already exists.  OK to over-write existing file?"),
            Icon::Exclamation, Buttons::OkCancel, QStringLiteral("Please Note")) != Answer::Ok)
        return {};
    // Reached only when nothing was found under the name or the user agreed to replace it, so this
    // call must stay below the question.
    if (const core::Error error = core::safeSave(toPath(*chosen), bytes); error.failed()) {
        showError(error);
        return {};
    }
    return *chosen;
}

}  // namespace quillex::ui
