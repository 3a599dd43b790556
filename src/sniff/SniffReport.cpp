// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/SniffReport.h"

#include "sniff/DelimiterGuess.h"

namespace quillex::sniff {
namespace {

// Turns a sniffing result into text for the user: a list of "key: value" lines and a shell command
// that converts the source. reportText writes the findings, then has tryCommand choose the method
// by the kind of the source. tryCommand takes from prefixFor the pipe that goes before the method,
// from destinationFor the output name, and passes file names and delimiters through shellWord. An
// empty command means that the reason is in note, and the report then ends with that instead.
std::string line(const std::string& key, const std::string& value) {
    return key + ": " + value + "\n";
}

// Columns 1 to 10 as text and 11 to 18 as a date come out as "1,10 text; 11,8 date".
std::string columnsText(const Result& result) {
    std::string text;
    for (const Column& c : result.columns) {
        if (!text.empty()) text += "; ";
        text +=
            std::to_string(c.start) + "," + std::to_string(c.length) + " " + valueKindName(c.kind);
    }
    return text;
}

// SOURCE without its last extension, for the names of what the commands write.
std::string stem(const std::string& source) {
    const std::size_t slash = source.rfind('/');
    const std::size_t dot = source.rfind('.');
    // A dot counts as the start of an extension only inside the last path part and not as its
    // first character: "dir.d/data" and ".profile" stay whole, while "dir/data.txt" gives
    // "dir/data".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return source;
    return source.substr(0, dot);
}

// Keeps the output from taking the name of the source: "data.txt" with ".csv" gives "data.csv",
// but "data.csv" with ".csv" gives "data-converted.csv". Standard input goes to standard output.
std::string destinationFor(const std::string& source, const char* extension) {
    if (source == "-") return "-";
    std::string name = stem(source) + extension;
    if (name == source) name = stem(source) + "-converted" + extension;
    return name;
}

// What turns the source into 8-bit lines the methods read, as a pipe before them; empty when
// they read it as it is.
std::string prefixFor(const Result& result, const std::string& source, bool& piped) {
    std::string pipe;
    const std::string from = shellWord(source);
    if (result.encoding.charset == Charset::Utf16LE ||
        result.encoding.charset == Charset::Utf16BE) {
        // Plain UTF-16 reads the mark and drops it; without one the order must be named.
        const char* name =
            result.encoding.byteOrderMark ? "UTF-16" : charsetName(result.encoding.charset);
        pipe = std::string("iconv -f ") + name + " -t UTF-8 " + from;
    } else if (result.encoding.byteOrderMark) {
        // The UTF-8 mark is three bytes long, so the text starts at byte 4.
        pipe = "tail -c +4 " + from;
    }
    // Records without line ends are cut into lines by their byte count. fold names the source
    // itself when it is the first step, as in "fold -b -w 80 data.txt | ", and otherwise reads
    // what the step before it writes.
    if (result.recordLength > 0) {
        const std::string fold = "fold -b -w " + std::to_string(result.recordLength);
        pipe = pipe.empty() ? fold + " " + from : pipe + " | " + fold;
    }
    // piped tells the caller that the source is already named in the pipe, so the method after it
    // must read "-".
    piped = !pipe.empty();
    return piped ? pipe + " | " : "";
}

}  // namespace

std::string shellWord(const std::string& text) {
    // An empty text counts as not plain, so it becomes '' and still takes its place as an
    // argument.
    bool plain = !text.empty();
    for (char c : text)
        plain =
            plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string_view("_./=:+@%,-").find(c) != std::string_view::npos);
    if (plain) return text;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so each one closes them, adds an escaped
    // quote and opens them again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string tryCommand(const Result& result, const ReportNames& names, std::string& note) {
    note.clear();
    bool piped = false;
    const std::string prefix = prefixFor(result, names.source, piped);
    const std::string from = piped ? "-" : shellWord(names.source);
    // The default name comes from the source, "data.txt" giving "data-layout.txt"; standard input
    // has no name, so "source" stands in for it.
    const std::string layout =
        names.layout.empty() ? stem(names.source == "-" ? "source" : names.source) + "-layout.txt"
                             : names.layout;
    // Without a layout written yet, the command writes it first.
    const std::string writeLayout = names.layout.empty()
                                        ? "quillex-cli sniff --write-layout=" + shellWord(layout) +
                                              " " + shellWord(names.source) + " && "
                                        : "";
    const std::string quoting = result.quoting == Quoting::None
                                    ? ""
                                    : std::string(" --quoting=") + quotingName(result.quoting);
    switch (result.kind) {
        case Kind::FixedWidth:
            // A break leads to the shared note after the switch: 201 columns still get a command,
            // 202 get the note.
            if (result.columns.size() > 201) break;
            return writeLayout + prefix + "quillex-cli fixed2csv --spec=" + shellWord(layout) +
                   " " + from + " " + shellWord(destinationFor(names.source, ".csv"));
        case Kind::CommaDelimited:
            if (result.fieldShapes.size() > 201) break;
            return writeLayout + prefix + "quillex-cli csv2fixed --spec=" + shellWord(layout) +
                   quoting + " " + from + " " + shellWord(destinationFor(names.source, ".txt"));
        case Kind::Delimited:
            if (result.quotedDelimiter) {
                note = "quoted fields hold the delimiter '" + delimiterText(result.delimiter) +
                       "', which misc2csv splits: no method reads this source right";
                return {};
            }
            // misc2csv and tab2csv are given no --spec, so writeLayout and the limit on fields
            // play no part in these two cases.
            return prefix + "quillex-cli misc2csv --delimiter=" +
                   shellWord(delimiterText(result.delimiter)) + quoting + " " + from + " " +
                   shellWord(destinationFor(names.source, ".csv"));
        case Kind::OneFieldPerLine:
            return prefix + "quillex-cli tab2csv " + from + " " +
                   shellWord(destinationFor(names.source, ".csv"));
    }
    // The two cases that need a layout file come here when they have too many fields.
    note = std::to_string(result.fields) + " fields: a layout file holds at most 201";
    return {};
}

std::string reportText(const Result& result, const ReportNames& names) {
    std::string text;
    const Encoding& e = result.encoding;
    text += line("encoding", std::string(charsetName(e.charset)) + (e.guessed ? " (guessed)" : ""));
    text += line("byte-order-mark", e.byteOrderMark ? "yes" : "no");
    text += line("line-ends", lineEndsName(result.lineEnds));
    if (result.recordLength > 0) text += line("record-length", std::to_string(result.recordLength));
    text += line("kind", kindName(result.kind));
    if (result.kind == Kind::Delimited || result.kind == Kind::CommaDelimited) {
        text += line("delimiter", delimiterText(result.delimiter));
        text += line("quoting", quotingName(result.quoting));
    }
    text += line("header", result.header() ? "yes" : "no");
    text += line("fields", std::to_string(result.fields));
    if (result.kind == Kind::FixedWidth) text += line("columns", columnsText(result));
    text += line("records", std::to_string(result.records));
    if (result.kind != Kind::OneFieldPerLine)
        text += line("misfits", std::to_string(result.misfits));
    for (const std::string& choice : result.nearChoices) text += line("guessing", choice);
    std::string note;
    // note is filled only when the command comes back empty, so the report ends with exactly one
    // of "try" and "note".
    const std::string command = tryCommand(result, names, note);
    text += command.empty() ? line("note", note) : line("try", command);
    return text;
}

}  // namespace quillex::sniff
