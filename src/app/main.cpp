// quillex: the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <optional>

#include "app/AppProgram.h"
#include "app/MainWindow.h"
#include "app/StopSignalWatcher.h"
#include "core/StandardDescriptors.h"
#include "core/Version.h"
#include "core/VersionReport.h"
#include "ui/QtServices.h"

namespace {

constexpr char kHelp[] =
    "Usage: quillex [OPTIONS]\n"
    "Converts text data files from one record layout into another: comma-delimited,\n"
    "fixed-width, tab-separated, other delimiters, a vertical listing, HTML table rows and a\n"
    "field-by-field reformatter. Each method opens in its own window from the Methods menu;\n"
    "the same conversions run in scripts with quillex-cli.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and the folders in use, and exit\n"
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

// --help and --version answer before any window (or display) is needed; nullopt: start.
std::optional<int> answerCommandLine(int argc, char* argv[]) {
    // A plain core application: it needs no display, and is gone before the real one starts.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillex"));
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"V", "version"});
    parser.addOption(help);
    parser.addOption(version);
    // Qt's own options (-platform, -style, ...) are left to QApplication.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(version)) {
        std::fputs(quillex::core::versionReport("quillex", true).c_str(), stdout);
        return 0;
    }
    if (parser.isSet(help)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    quillex::core::ensureStandardDescriptors();
    quillex::core::ignoreFileSizeSignal();
    if (const std::optional<int> answered = answerCommandLine(argc, argv)) return *answered;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillex"));
    QApplication::setApplicationVersion(QString::fromLatin1(quillex::core::kVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillex.Quillex"));
    quillex::app::MainWindow* mainWindow = nullptr;
    // Ending the program leaves the event loop; the windows are then destroyed without their
    // closing steps, and every destination a run holds is flushed and closed on the way.
    quillex::ui::QtServices services(
        [&] {
            if (mainWindow) mainWindow->showHelp();
        },
        [] { QApplication::exit(0); });
    quillex::ui::setServices(&services);
    quillex::ui::setProgram(&quillex::app::appProgram());
    // SIGTERM and SIGHUP end the program as Exit does.
    const quillex::app::StopSignalWatcher stopSignals([] { QApplication::exit(0); });
    quillex::app::MainWindow window;
    mainWindow = &window;
    window.show();
    return application.exec();
}
