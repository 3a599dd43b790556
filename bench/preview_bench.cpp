// SPDX-License-Identifier: GPL-3.0-or-later
// Times remaking the preview pane of the main window (offscreen, scripted services) for each
// method over a source of realistic records, 20 of them shown:
//   quillex-bench-preview [REPEATS]      (default 200)
// Prints the median and the slowest remake per method, against the 20 ms a remake may take.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppProgram.h"
#include "app/MainWindow.h"
#include "app/PreviewDock.h"
#include "support/FakeServices.h"
#include "ui/Settings.h"

namespace {

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is returned.
std::string write(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const std::string path = (dir.path() + "/" + name).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Tries a line edit, then a label, then a combo box of that object name, and stops at the first
// found. A name that matches none of them changes nothing. A combo box that is not editable takes
// the text only if it is already one of its items.
void setField(QWidget* window, const char* name, const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (auto* edit = window->findChild<QLineEdit*>(name))
        edit->setText(value);
    else if (auto* label = window->findChild<QLabel*>(name))
        label->setText(value);
    else if (auto* box = window->findChild<QComboBox*>(name))
        box->setCurrentText(value);
}

// Records of a customer list: ten fields, about 120 bytes.
std::string records(char separator, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // Starting at 10000 keeps the number five digits wide for up to 90000 records, and the day
        // below runs from 10 to 29, so every record has the same length.
        const std::string n = std::to_string(10000 + i);
        const std::string fields[] = {n,
                                      "Smith",
                                      "John Q",
                                      "12 Main Street",
                                      "Spring",
                                      "IL",
                                      "62701",
                                      "555-0100",
                                      "2024-01-" + std::to_string(10 + i % 20),
                                      "1234.50"};
        for (std::size_t f = 0; f < std::size(fields); ++f) {
            if (f) out += separator;
            // Only the comma source has a quoted value, the street; tab and bar sources hold the
            // ten fields bare.
            out += separator == ',' && f == 3 ? "\"" + fields[f] + "\"" : fields[f];
        }
        out += "\r\n";
    }
    return out;
}

// Lines of 98 characters with the number in columns 1 to 5, the last name in 6 to 15 and the
// street in 26 to 45. The extraction and restructure specs in main address these columns by
// position, so a change of width here must be made there too.
std::string fixedRecords(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        std::string line = std::to_string(10000 + i) +
                           "Smith     John Q    12 Main Street      "
                           "Spring         IL62701555-0100  2024-01-15 0001234.50";
        out += line + "\r\n";
    }
    return out;
}

// Needs at least one repeat, since the median and the slowest are read from the list without a
// check for empty; main raises smaller counts to 1.
void timeRemakes(const char* name, quillex::app::PreviewDock* dock, int repeats) {
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        dock->remake();
        // The clock is read before the list grows, so storing the result is not part of the
        // measured time.
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // Read once after the loop, so it shows the outcome of the last remake and costs the timings
    // nothing.
    const QString outcome = dock->findChild<QLabel*>("Previewoutcome")->text();
    // After sorting, the middle element is the median and the last the slowest. With an even count
    // the upper middle is taken: index 100 of 200.
    std::printf("%-13s median %6.2f ms   slowest %6.2f ms   (%s)\n", name, ms[ms.size() / 2],
                ms.back(), qPrintable(outcome));
    // Shows each method's line as soon as it is ready, even when the output goes to a pipe.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Qt chooses its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    // Declared before the main window, and so destroyed after it: the window never outlives the
    // services it was given.
    quillex::ui::FakeServices services;
    quillex::ui::setServices(&services);
    QTemporaryDir home, settings;
    ::setenv("QUILLEX_HOME", qPrintable(home.path()), 1);
    // The folder is switched before the first setting is written, so that the shown preview is
    // stored in the temporary folder.
    quillex::ui::Settings::useFolder(settings.path());
    quillex::ui::Settings::setPreviewShown(true);
    quillex::ui::setProgram(&quillex::app::appProgram());

    quillex::app::MainWindow main;
    main.show();
    auto* dock = main.findChild<quillex::app::PreviewDock*>("Previewdock");

    const std::string csv = write(home, "records.csv", records(',', 200));
    const std::string tab = write(home, "records.tab", records('\t', 200));
    const std::string bar = write(home, "records.bar", records('|', 200));
    const std::string fixed = write(home, "records.fix", fixedRecords(200));
    // Start and length of each of the ten fields in a fixedRecords() line: 6,10 covers columns 6
    // to 15, "Smith" and its padding. The last, 88,11, takes in the space before the amount.
    const std::string extraction = write(home, "extract.txt",
                                         "1,5,N\r\n6,10\r\n16,10\r\n26,20\r\n46,15\r\n61,2\r\n"
                                         "63,5\r\n68,10\r\n78,10\r\n88,11,N\r\n");
    // One row for each field of records(), in order; the widths add up to 98, the length of a
    // fixedRecords() line.
    const std::string widths = write(home, "widths.txt",
                                     "5,Z\r\n10,L\r\n10,L\r\n20,L\r\n15,L\r\n2,L\r\n5,R\r\n"
                                     "10,L\r\n10,L\r\n11,R\r\n");
    // After the bar stand a start and length in the fixed source, so this picks last name, number,
    // street and amount, out of their source order.
    const std::string restructure =
        write(home, "restructure.txt", "10,L|6,10\r\n5,Z|1,5\r\n20,L|26,20\r\n11,R|88,11\r\n");
    const std::string destination = (home.path() + "/out.txt").toStdString();

    struct Method {
        const char* window;
        std::string source;
        const char* third;
        std::string thirdValue;
    };
    // A null third name means that only source and destination are filled in; otherwise the last
    // two values name a further field and its text.
    const Method methods[] = {
        {"Tabform", tab, nullptr, {}},        {"Misccon", bar, "Delimiterlist", "|"},
        {"HTMLform", csv, nullptr, {}},       {"Verticalform", csv, nullptr, {}},
        {"Combrecords", tab, "Specbox", "2"}, {"Fixedwform", fixed, "Specbox", extraction},
        {"Conv2fix", csv, "Specbox", widths}, {"FW_restr", fixed, "Specbox", restructure},
    };
    std::printf("remaking a preview of 20 records, %d times each (target: under 20 ms)\n", repeats);
    for (const Method& method : methods) {
        QWidget* window = main.showMethodWindow(method.window);
        setField(window, "Sourcebox", method.source);
        setField(window, "Destbox", destination);
        if (method.third) setField(window, method.third, method.thirdValue);
        // Comes after the fields are filled, so the timed remakes work from this method's source
        // and not from an empty window.
        dock->follow(window);
        timeRemakes(method.window, dock, repeats);
    }
    QWidget* asciiform = main.showMethodWindow("Asciiform");
    // The file name has to be in place before the menu action is triggered, because this window
    // gets its source through that action and not through Sourcebox.
    services.files = {QString::fromStdString(csv)};
    asciiform->findChild<QAction*>("mnuAscii")->trigger();
    dock->follow(asciiform);
    timeRemakes("Asciiform", dock, repeats);
    // Timed just as it opens, with no field filled in here.
    QWidget* combine = main.showMethodWindow("Combine");
    dock->follow(combine);
    timeRemakes("Combine", dock, repeats);
    return 0;
}
