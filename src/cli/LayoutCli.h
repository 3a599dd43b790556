// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shape the fixed-width subcommands share: "METHOD --spec FILE [--append] SOURCE DEST"; the
// two that read or write comma-delimited data also take --quoting.
// The names are checked first as the frame checks its fields (blank, the same file), then, as in
// the windows, a destination that may not be appended to is refused, then the
// layout is read, and only then are SOURCE and DEST opened: a faulty layout creates nothing.
// The files are opened in the method's order (csv2fixed: the destination first), as in its
// window.
#include "cli/Cli.h"
#include "convert/fixed/FixedLayoutFile.h"

namespace quillex::cli {

struct LayoutRunFiles {
    core::LineReader source;
    core::AppendWriter destination;
    convert::Layout layout;
    core::RunSettings settings;
};

// Parses the arguments, reads the layout and opens the files; 0 when the run may start, else
// the exit code (the message is already on standard error).
inline int prepareLayoutRun(const Subcommand& self, const Arguments& args,
                            convert::LayoutSyntax syntax, LayoutRunFiles& files,
                            OpenOrder order = OpenOrder::SourceFirst) {
    if (int code = runSettings(self, args, files.settings)) return code;
    if (args.positional.size() != 2) return usageError(self, "expected SOURCE and DEST");
    const auto spec = args.values.find("--spec");
    if (spec == args.values.end()) return usageError(self, "--spec FILE is required");
    if (int code = checkFiles(files.settings)) return code;

    convert::LayoutReading reading =
        convert::readLayoutFile(spec->second, syntax, files.settings.encoding);
    if (!reading.ok()) {
        message(std::string(spec->second).append(": ").append(reading.message));
        return kUsage;
    }
    files.layout = std::move(reading.layout);
    if (int code = openFiles(files.settings, order, files.source, files.destination)) return code;
    prepareDestination(files.destination, files.settings.encoding);
    return kSuccess;
}

}  // namespace quillex::cli
