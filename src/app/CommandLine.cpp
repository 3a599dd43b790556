// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/MethodTable.h"
#include "core/NearestName.h"
#include "core/VersionReport.h"

namespace quillex::app {
namespace {

// Turns the command line into either an exit status or a request to start. answerCommandLine only
// supplies the arguments; answerArguments parses them and settles the outcome in a fixed order:
// parse errors, version, help, then files and method. Status 0 follows an answer on stdout and 2 a
// refusal on stderr, while nullopt lets the start go on. methodWindow and asWritten serve the
// refusals, one suggesting a near method name, the other quoting an option as it was typed.
constexpr char kHelp[] =
    "Usage: quillex [OPTIONS] [FILE...]\n"
    "Converts text data files from one record layout into another: comma-delimited,\n"
    "fixed-width, tab-separated, other delimiters, a vertical listing, HTML table rows and a\n"
    "field-by-field reformatter. Each method opens in its own window from the Methods menu;\n"
    "the same conversions run in scripts with quillex-cli.\n"
    "\n"
    "Each FILE opens as it starts: a reformatter layout (.asc) in the reformatter, a\n"
    "fixed-width layout in the Fixed Width File Builder, and a data file in the method chosen\n"
    "from a small list of those that read it, the likeliest first. Every quillex FILE starts a\n"
    "program of its own, even while one runs.\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and the folders in use, and exit\n"
    "  --method=METHOD  open each FILE in the window of METHOD (a quillex-cli method name,\n"
    "                   tab2csv, csv2fixed, ...), without the list\n"
    "The standard Qt options (-platform, -style, ...) are understood as well.\n"
    "\n"
    "Files:\n"
    "  The help file quillex.hlp is looked for in QUILLEX_HOME, beside the program, then in\n"
    "  ../share/quillex from the program. Formats.txt and the work files TEMP.TXT and\n"
    "  WORKFILE.TXT live in QUILLEX_HOME when set; else beside the program when it is not an\n"
    "  installed copy; else in $XDG_DATA_HOME/quillex (by default ~/.local/share/quillex).\n"
    "\n"
    "Environment:\n"
    "  QUILLEX_HOME    the folder of the help file, Formats.txt and the work files\n"
    "  XDG_DATA_HOME   the base of the default work folder of an installed copy\n"
    "  QUILLEX_EDITOR  the editor of the reformatter's \"View TEMP.TXT file\"\n";

// The options QGuiApplication and QApplication take for themselves, so that the parser lets
// them through to QApplication.
constexpr const char* kQtOptionsWithValue[] = {"platform",
                                               "platformpluginpath",
                                               "platformtheme",
                                               "plugin",
                                               "qwindowgeometry",
                                               "geometry",
                                               "qwindowtitle",
                                               "title",
                                               "qwindowicon",
                                               "icon",
                                               "session",
                                               "display",
                                               "name",
                                               "style",
                                               "stylesheet",
                                               "qmljsdebugger",
                                               "ncols"};
// These stand alone, so they are registered without a value name: in "-sync a.csv" the parser
// still sees a.csv as a file.
constexpr const char* kQtFlags[] = {"reverse", "nograb", "dograb",     "sync",
                                    "visual",  "cmap",   "widgetcount"};

// The option as the user wrote it (-bogus, --bogus, -x), without its value.
QString asWritten(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments) {
        QString bare = argument.section('=', 0, 0);
        // Files and separate option values are skipped, so a file called bogus is not mistaken for
        // the option --bogus.
        if (!bare.startsWith('-')) continue;
        while (bare.startsWith('-')) bare.remove(0, 1);
        // "--bogus=3" is cut to "--bogus", stripped to "bogus" for the comparison, and returned
        // with its dashes but without "=3".
        if (bare == name) return argument.section('=', 0, 0);
    }
    // No argument matched as a whole, so the name is shown in its long form.
    return QStringLiteral("--") + name;
}

// The window of a quillex-cli method name; nullopt (after saying so) when there is none.
std::optional<QString> methodWindow(const QString& name) {
    const QByteArray typed = name.toUtf8();
    if (const core::Method* method = core::methodOfCommand(typed.toStdString()))
        return QString::fromLatin1(method->window);
    // The views point into the method table's own strings. Rows without a command are left out, as
    // a view cannot be built from a null pointer.
    std::vector<std::string_view> commands;
    for (const core::Method& method : core::methods())
        if (method.command) commands.emplace_back(method.command);
    // An empty result means that no command is close enough to suggest, which decides between the
    // two messages.
    const std::string near = core::nearestName(typed.toStdString(), commands);
    if (near.empty())
        std::fprintf(stderr, "quillex: unknown method '%s' (see: quillex --help)\n",
                     typed.constData());
    else
        std::fprintf(stderr, "quillex: '%s' is not a method; did you mean '%s'?\n",
                     typed.constData(), near.c_str());
    return std::nullopt;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, char* argv[], StartRequest* request) {
    // A plain core application: it needs no display, and is gone before the real one starts.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillex"));
    return answerArguments(QCoreApplication::arguments(), request);
}

std::optional<int> answerArguments(const QStringList& arguments, StartRequest* request) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"V", "version"});
    // The value name is what makes the parser expect a value, so a bare --method at the end of the
    // line is a parse error rather than a flag.
    const QCommandLineOption method(QStringList{"method"}, {}, QStringLiteral("METHOD"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(method);
    // With a value name given, the parser takes the next argument as the value: "-style fusion
    // a.csv" leaves a.csv as the only file.
    for (const char* name : kQtOptionsWithValue)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("value")));
    for (const char* name : kQtFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    // Qt's own options are written with one dash (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() reports failure to this code, where process() would print its own message and end
    // the program itself.
    if (!parser.parse(arguments)) {
        // Parsing also fails with no unknown name, as when an option lacks its value; the parser's
        // own text is shown then.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            std::fprintf(stderr, "quillex: unknown option '%s' (see: quillex --help)\n",
                         qPrintable(asWritten(arguments, unknown.first())));
        } else {
            std::fprintf(stderr, "quillex: %s (see: quillex --help)\n",
                         qPrintable(parser.errorText()));
        }
        return 2;
    }
    // Version and help come before the method is checked, so "--help --method=nonsense" still
    // prints the help and returns 0. Given both, version wins.
    if (parser.isSet(version)) {
        std::fputs(core::versionReport("quillex", true).c_str(), stdout);
        return 0;
    }
    if (parser.isSet(help)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // Filled locally and copied out at the end, so a refused command line leaves the caller's
    // request untouched.
    StartRequest start;
    // Relative names are resolved against the current folder here. Whether a file exists is not
    // checked.
    for (const QString& file : parser.positionalArguments())
        start.files << QFileInfo(file).absoluteFilePath();
    if (parser.isSet(method)) {
        // When --method is repeated, value() gives the last one.
        const std::optional<QString> window = methodWindow(parser.value(method));
        // methodWindow has already printed the reason.
        if (!window) return 2;
        // Tested after the name, so a wrong method is reported first even when no file is given.
        if (start.files.isEmpty()) {
            std::fputs("quillex: --method needs a FILE to open (see: quillex --help)\n", stderr);
            return 2;
        }
        start.methodWindow = *window;
    }
    // A null request is allowed: the caller then learns only whether to go on.
    if (request) *request = start;
    return std::nullopt;
}

}  // namespace quillex::app
