// SPDX-License-Identifier: GPL-3.0-or-later
// Times one run through a real converter window (offscreen, scripted services):
//   quillex-bench-window WINDOW SOURCE DEST [THIRD-FIELD-TEXT]
// Prints the wall time in seconds, or with QUILLEX_BENCH_CLOCK=cpu the processor time the run
// used. DEST should not exist (no append question is answered).
// For Asciiform THIRD is the layout file; its work file is moved to DEST afterwards, and the
// time Open ASCII file took goes to stderr.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/AppProgram.h"
#include "app/AppValues.h"
#include "support/FakeServices.h"
#include "ui/ConverterWindow.h"
#include "ui/Settings.h"
#include "ui/WindowRegistry.h"
#include "windows/reformat/AsciiformWindow.h"

namespace {

// Clicks Execute, serves events until the run has ended, and prints the wall time; the messages
// the run showed go to stderr.
// The processor time of this process so far, in seconds.
double processSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

template <class Window>
void timeRun(Window* window, const char* executeButton, const quillex::ui::FakeServices& services) {
    const bool cpu = qEnvironmentVariable("QUILLEX_BENCH_CLOCK") == "cpu";
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = processSeconds();
    window->template findChild<QPushButton*>(executeButton)->click();
    while (window->isRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("%.4f\n", cpu ? processSeconds() - cpuStart : double(timer.nsecsElapsed()) / 1e9);
    for (const QString& text : services.messages()) std::fprintf(stderr, "%s\n", qPrintable(text));
}

// A text field, the label of a window whose fields only its pickers set, or a combo box.
void setField(QWidget* window, const char* name, const char* text) {
    if (auto* edit = window->findChild<QLineEdit*>(name))
        edit->setText(text);
    else if (auto* label = window->findChild<QLabel*>(name))
        label->setText(text);
    else if (auto* box = window->findChild<QComboBox*>(name))
        box->setCurrentText(text);
}

// The reformatter: open the source and the layout through its menus, Execute, and time the run.
int benchAsciiform(const char* source, const char* dest, const char* layout,
                   quillex::ui::FakeServices& services) {
    QTemporaryDir home;
    ::setenv("QUILLEX_HOME", qPrintable(home.path()), 1);
    quillex::app::initAppValues();
    auto* window = qobject_cast<quillex::reformat::AsciiformWindow*>(
        quillex::ui::createMethodWindow("Asciiform"));
    window->show();
    services.files = {QString(source), QString(layout ? layout : "")};
    QElapsedTimer opening;
    opening.start();
    window->findChild<QAction*>("mnuAscii")->trigger();
    // Open ASCII file must feel quick on a wide first record too.
    std::fprintf(stderr, "opened in %.4f s\n", double(opening.nsecsElapsed()) / 1e9);
    if (layout) window->findChild<QAction*>("mnuOpen")->trigger();
    timeRun(window, "OKbutton_0", services);
    delete window;
    std::error_code error;
    std::filesystem::copy_file((home.path() + "/TEMP.TXT").toStdString(), dest, error);
    return error ? 1 : 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: quillex-bench-window WINDOW SOURCE DEST [THIRD]\n");
        return 2;
    }
    quillex::ui::FakeServices services;
    quillex::ui::setServices(&services);
    // A settings store of its own, with the dialect the benchmark asks for.
    QTemporaryDir settings;
    quillex::ui::Settings::useFolder(settings.path());
    if (qEnvironmentVariable("QUILLEX_BENCH_QUOTING") == "standard")
        quillex::ui::Settings::setCommaDialect(quillex::core::CommaDialect::Standard);
    quillex::ui::setProgram(&quillex::app::appProgram());
    if (QString(argv[1]) == "Asciiform")
        return benchAsciiform(argv[2], argv[3], argc > 4 ? argv[4] : nullptr, services);
    QWidget* window = quillex::ui::createMethodWindow(argv[1]);
    auto* converter = qobject_cast<quillex::ui::ConverterWindow*>(window);
    if (!converter) {
        std::fprintf(stderr, "no converter window %s\n", argv[1]);
        return 2;
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);  // deleted below, also if it closes itself
    window->show();
    setField(window, "Sourcebox", argv[2]);
    setField(window, "Destbox", argv[3]);
    if (argc > 4)
        for (const char* name : {"Specbox", "Delimiterlist"}) setField(window, name, argv[4]);
    timeRun(converter, "OKButton_0", services);
    delete window;
    return 0;
}
