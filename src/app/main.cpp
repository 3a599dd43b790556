// quillex: the desktop program.
#include <QApplication>

#include "app/AppProgram.h"
#include "app/MainWindow.h"
#include "ui/QtServices.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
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
    quillex::app::MainWindow window;
    mainWindow = &window;
    window.show();
    return application.exec();
}
