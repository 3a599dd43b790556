// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli sniff [--lines=N] [--write-layout=FILE] SOURCE
//
// Guesses how SOURCE is laid out from its first records and prints the guess as "key: value"
// lines, with the command that converts it; can write the layout file that command reads.
#include "sniff/Sniff.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "cli/Cli.h"
#include "core/FileDescriptor.h"
#include "sniff/LayoutWriter.h"
#include "sniff/SampleRead.h"
#include "sniff/SniffReport.h"

namespace quillex::cli {
namespace {

// Samples the start of a source, guesses its layout and reports the guess. runSniff checks the
// options, opens SOURCE or standard input, and passes the bytes from readSample to sniffBytes; the
// result feeds both the printed report and, if a file was asked for, the layout that writeLayout
// stores. Problems with the options, the source or the layout file return early with an error
// code, so the last line only tells a sure guess from an unsure one.
int runSniff(const Arguments& args);

const Subcommand kSniff{
    "sniff",
    "guess a file's character set, delimiter or fixed-width columns",
    "[--lines=N] [--write-layout=FILE] SOURCE",
    "Reads the first N records of SOURCE (1000 unless given) and prints what it found, one\n"
    "\"key: value\" a line: encoding (with \"(guessed)\" where the bytes do not prove it),\n"
    "byte-order-mark, line-ends (CRLF, LF, CR, mixed or none, then record-length), kind\n"
    "(comma-delimited, delimited, fixed-width or one field per line), delimiter (as\n"
    "misc2csv's --delimiter takes it: Tab, ;, |, ::, ...), quoting (classic, standard or\n"
    "none), header, fields, columns (fixed width: start,length and text, number or date),\n"
    "records and misfits (records that do not fit), and last \"try:\" with the command that\n"
    "converts SOURCE or \"note:\" where no method reads it right (a delimiter inside quoted\n"
    "fields).\n"
    "--write-layout writes the layout that command reads: for fixed width the extraction\n"
    "layout of fixed2csv --spec (N on number columns), for delimited data the layout of\n"
    "csv2fixed --spec (width,L; width,R for numbers). A FILE that is not empty is refused.\n"
    "Exit status: 0 when sure, 1 when guessing between near choices (\"guessing:\" lines say\n"
    "which), 2 when SOURCE cannot be read or FILE cannot be written.\n",
    {{.name = "lines",
      .shortName = 'n',
      .valueName = "N",
      .help = "the records to read (default 1000)"},
     {.name = "write-layout",
      .shortName = 'w',
      .valueName = "FILE",
      .help = "write the layout file the suggested command reads",
      .fileValue = true}},
    runSniff};

constexpr std::size_t kDefaultLines = 1000;

// Accepts plain digits only, so "+5", "1e3" and "1,000" are refused while "007" gives 7. For "0"
// it sets count to 0 and returns false, so count is to be used only after true.
bool parseCount(const std::string& text, std::size_t& count) {
    // Nine digits make at most 999999999, which fits even a 32-bit unsigned long, so std::stoul
    // below cannot throw out of range.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    count = std::stoul(text);
    return count > 0;
}

// An existing file that holds anything is not overwritten.
bool holdsData(const std::string& path) {
    // A path that stat cannot reach counts as holding nothing, which lets a new file through;
    // other errors come up when it is opened. Directories, devices and pipes count as holding data
    // whatever their size.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0);
}

// Creates or fills the layout file and returns kSuccess or kUsage. A guess that has no usable
// layout is reported before the open, so no empty file is left behind for it.
int writeLayout(const std::string& path, const sniff::LayoutText& layout) {
    if (!layout.ok()) {
        message(path + ": " + layout.problem);
        return kUsage;
    }
    // There is no O_TRUNC, so a file that gained content keeps it until the size check below
    // refuses it. O_NOFOLLOW makes the open fail when the last part of the path is a symbolic
    // link, even one to an empty file that holdsData let pass.
    core::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    struct stat st {};
    // If the open fails, fstat is skipped, so errno still belongs to the call that failed.
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        message(path + ": " + core::Error::fromErrno(errno).text);
        return kUsage;
    }
    // Checked again on the file opened: it may have been filled since.
    if (!S_ISREG(st.st_mode) || st.st_size > 0) {
        message(path + ": the file is not empty; it is not overwritten");
        return kUsage;
    }
    if (const core::Error error = core::writeAll(fd.get(), layout.bytes); error.failed()) {
        message(path + ": " + error.text);
        return kUsage;
    }
    return kSuccess;
}

int runSniff(const Arguments& args) {
    if (args.positional.size() != 1) return usageError(kSniff, "expected SOURCE");
    std::size_t lines = kDefaultLines;
    if (const auto given = args.values.find("--lines"); given != args.values.end())
        if (!parseCount(given->second, lines))
            return usageError(
                kSniff, "--lines must be a whole number above 0, not \"" + given->second + "\"");
    std::string layoutPath;
    if (const auto given = args.values.find("--write-layout"); given != args.values.end()) {
        layoutPath = given->second;
        if (layoutPath.empty()) return usageError(kSniff, "--write-layout needs a FILE");
        // Checked before SOURCE is opened, so a refused FILE costs no reading and prints no
        // report.
        if (holdsData(layoutPath)) {
            message(layoutPath + ": the file is not empty; it is not overwritten");
            return kUsage;
        }
    }

    const std::string& source = args.positional[0];
    // "-" means standard input; the second argument is true only for a descriptor opened here.
    core::UniqueFd fd(source == "-" ? STDIN_FILENO : ::open(source.c_str(), O_RDONLY | O_CLOEXEC),
                      source != "-");
    if (fd.get() < 0) {
        message(source + ": Invalid Source File. (" + core::Error::fromErrno(errno).text + ")");
        return kUsage;
    }
    const sniff::SampleBytes sample = sniff::readSample(fd.get(), lines);
    if (sample.error.failed()) {
        message(sourceName(source) + ": " + sample.error.text);
        return kUsage;
    }
    // The sniffer gets the same record limit as the reader, and is told whether the sample is the
    // whole source or only its beginning.
    const sniff::Sniffed sniffed =
        sniff::sniffBytes(sample.bytes, {.maxRecords = lines, .wholeSource = sample.whole});
    if (!sniffed.ok()) {
        message(sourceName(source) + ": " + sniffed.problem);
        return kUsage;
    }
    // The report is printed and flushed before the layout is written, so the guess is still shown
    // when writing FILE fails. That failure then decides the exit status, even for a sure guess.
    const std::string report = sniff::reportText(sniffed.result, {source, layoutPath});
    std::fwrite(report.data(), 1, report.size(), stdout);
    std::fflush(stdout);
    if (!layoutPath.empty())
        if (int code = writeLayout(layoutPath, sniff::layoutText(sniffed.result))) return code;
    return sniffed.result.sure() ? kSuccess : kDataStopped;
}

}  // namespace

QUILLEX_SUBCOMMAND(kSniff)

}  // namespace quillex::cli
