// SPDX-License-Identifier: GPL-3.0-or-later
// quillex: the desktop program.
#include <QApplication>
#include <optional>

#include "app/AppProgram.h"
#include "app/CommandLine.h"
#include "app/DisplayOpening.h"
#include "app/MainWindow.h"
#include "app/OpenFiles.h"
#include "app/StopSignalWatcher.h"
#include "core/StandardDescriptors.h"
#include "core/Version.h"
#include "ui/QtServices.h"

int main(int argc, char* argv[]) {
    quillex::core::ensureStandardDescriptors();
    quillex::core::ignoreFileSizeSignal();
    quillex::app::StartRequest request;
    if (const std::optional<int> answered = quillex::app::answerCommandLine(argc, argv, &request))
        return *answered;
    std::optional<quillex::app::DisplayOpening> opening(std::in_place);
    QApplication application(argc, argv);
    opening.reset();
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
    quillex::app::openFiles(request.files, request.methodWindow, &window);
    return application.exec();
}
