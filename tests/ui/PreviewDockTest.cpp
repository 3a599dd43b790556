// SPDX-License-Identifier: GPL-3.0-or-later
// The preview pane of the main window: View > Preview (F6) shows and hides it and the choice is
// kept for the next start; it follows the active method window and is remade as its inputs
// change, without Execute; it never reads a FIFO, so a run still gets every byte of one.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "AsciiformFixture.h"
#include "app/MainWindow.h"
#include "support/MainWindowFixture.h"
#include "support/WindowTest.h"
#include "ui/Preview.h"

using namespace quillex;
using namespace quillex::testing;

// The tests drive the real main window: they show the pane, open a method window, set its fields
// or change its files, and wait until the pane's own widgets hold the expected text. The preview
// is remade some time after a change, so the first check after one polls with QTRY, and the plain
// checks that follow rely on that wait. File choices are queued in the fake services before the
// click that asks for them. Every widget is looked up through main_ at each call, so the helpers
// stay right after restartMainWindow().
class PreviewDockTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QAction* previewItem() { return main_->findChild<QAction*>("mnuPreview"); }
    QDockWidget* dock() { return main_->findChild<QDockWidget*>("Previewdock"); }
    // The pane's text has each line's number right-aligned in four columns, then a blank, then the
    // line with a tab drawn as → and its end as ↵. Expected strings must keep that five-column
    // margin.
    QString pane(const char* name) {
        return main_->findChild<QPlainTextEdit*>(name)->toPlainText();
    }
    QString outcome() { return main_->findChild<QLabel*>("Previewoutcome")->text(); }
    // showMethodWindow returns the inner widget, whose parent is the QMdiSubWindow. It is made
    // active explicitly because the pane follows the active window.
    QWidget* open(const QString& name) {
        QWidget* window = main_->showMethodWindow(name);
        main_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        return window;
    }
    // The item is a toggle, so it is triggered only when unchecked; a second trigger would hide
    // the pane again.
    void showPreview() {
        if (!previewItem()->isChecked()) previewItem()->trigger();
    }

  private slots:
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void viewMenuShowsThePaneAndTheChoiceIsKept() {
        QStringList menus;
        for (QAction* action : main_->menuBar()->actions()) menus << action->text();
        // The View menu must stand directly before Help. With both missing the comparison is 0
        // against -1, so it fails then as well.
        QCOMPARE(menus.indexOf("&View") + 1, menus.indexOf("&Help"));
        QCOMPARE(previewItem()->text(), QString("&Preview"));
        QCOMPARE(previewItem()->shortcut(), QKeySequence(Qt::Key_F6));
        QVERIFY(!dock()->isVisible());  // hidden until the user shows it

        QApplication::setActiveWindow(main_.get());
        // A shortcut fires only in an active window, so the key must not be sent before the window
        // is one.
        QVERIFY(QTest::qWaitForWindowActive(main_.get()));
        QTest::keyClick(main_.get(), Qt::Key_F6);
        QVERIFY(dock()->isVisible());
        restartMainWindow();  // the next start shows it again
        QVERIFY(previewItem()->isChecked());
        QVERIFY(dock()->isVisible());
        // The restart is repeated with the pane hidden, so that a pane which always came back
        // would fail.
        previewItem()->trigger();
        QVERIFY(!dock()->isVisible());
        restartMainWindow();
        QVERIFY(!dock()->isVisible());
    }

    void followsTheWindowAndChangesWithItsOptionsWithoutExecute() {
        showPreview();
        QWidget* misccon = open("Misccon");
        const std::string destination = home_->file("out.txt");
        setText(misccon, "Sourcebox", q(home_->write("in.txt", "a|b\tc\r\nd|e\r\n")));
        setText(misccon, "Destbox", q(destination));
        // Until a delimiter is set the tab splits the fields and "|" is plain data; setting "|"
        // below turns the two round, and the tab is then shown inside the second field.
        QTRY_COMPARE(pane("Previewoutput"), QString("   1 \"a|b\",\"c\"↵\n   2 \"d|e\"↵\n"));
        QCOMPARE(outcome(), QString("2 records shown"));
        QCOMPARE(pane("Previewsource"), QString("   1 a|b→c↵\n   2 d|e↵\n"));

        setText(misccon, "Delimiterlist", "|");
        QTRY_COMPARE(
            pane("Previewoutput"),
            QString("   1 \"a\",\"b\tc\"↵\n   2 \"d\",\"e\"↵\n").replace('\t', QChar(0x2192)));
        // An empty delimiter makes the input unusable. The complaint must appear in the pane, with
        // no message box while the user is still typing.
        setText(misccon, "Delimiterlist", "");
        QTRY_COMPARE(outcome(), QString("Please specify the delimiter character(s)."));
        QVERIFY(!QFileInfo::exists(q(destination)));
        QCOMPARE(services_->fake.count(ui::ServiceCall::MessageBox), 0);

        // Another window: the pane follows it; its count changes the preview.
        QWidget* combine = open("Combrecords");
        setText(combine, "Sourcebox", q(home_->file("in.txt")));
        QTRY_COMPARE(outcome(), QString("2 records shown"));
        // in.txt has two lines, so a group of 2 joins them into one record.
        setText(combine, "Specbox", "2");
        QTRY_COMPARE(outcome(), QString("1 record shown"));
        QCOMPARE(services_->fake.count(ui::ServiceCall::MessageBox), 0);
    }

    void aPickedFileCompressAndTheSourceOnDiskRemakeIt() {
        showPreview();
        QWidget* window = open("Verticalform");
        const std::string source = home_->write("in.csv", "a,,b\r\n");
        services_->fake.files.push_back(q(source));  // its fields are set by the picker only
        QTest::mouseClick(control<QLabel>(window, "Sourcebox"), Qt::LeftButton);
        // With Compress on, the empty field of "a,,b" is dropped, leaving a, b and the empty line
        // that closes the record. Switched off below, the empty field gets a line of its own and
        // the count goes from 3 lines to 4.
        QTRY_COMPARE(pane("Previewoutput"), QString("   1 a↵\n   2 b↵\n   3 ↵\n"));
        control<QCheckBox>(window, "Compressbox")->setChecked(false);
        QTRY_COMPARE(pane("Previewoutput"), QString("   1 a↵\n   2 ↵\n   3 b↵\n   4 ↵\n"));
        // The temporary stream is closed at the end of this statement, so the new bytes are on
        // disk before the wait starts. No field is touched: only the file itself can set off the
        // new preview.
        std::ofstream(source, std::ios::binary | std::ios::app) << "c\r\n";
        QTRY_COMPARE(outcome(), QString("2 records shown"));
    }

    void aLayoutFileIsShownAndFollowedOnDisk() {
        showPreview();
        QWidget* window = open("Fixedwform");
        // "1,3" is a start and a width, so it covers columns 1 to 3, and "4,7,N" covers 4 to 10.
        // The ruler marks them as [-] and [-----]; the numeric field "  00042" comes out without
        // quotes and without its leading blanks, but with its zeros.
        const std::string layout = home_->write("layout.txt", "1,3\r\n4,7,N\r\n");
        setText(window, "Sourcebox", q(home_->write("in.txt", "ABC  00042\r\n")));
        setText(window, "Specbox", q(layout));
        QTRY_COMPARE(pane("Previewoutput"), QString("   1 \"ABC\",00042↵\n"));
        QCOMPARE(pane("Previewsource"),
                 QString("     ....+....1\n     [-][-----]\n   1 ABC  00042↵\n"));
        auto* table = main_->findChild<QTableWidget*>("Previewlayout");
        QVERIFY(table->isVisible());
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(1, 3)->text(), QString("numeric"));

        std::ofstream(layout, std::ios::binary) << "1,2\r\nbad\r\n";  // changed on disk
        QTRY_VERIFY(outcome().startsWith("Incorrect specification"));
        // The message ends with the number of the bad line, here the second. The table is hidden
        // because there is no valid layout left to show.
        QVERIFY(outcome().endsWith("2"));
        QVERIFY(!table->isVisible());
    }

    // Guess... fills the layout field: the preview shows the guessed conversion at once.
    void aGuessedLayoutIsPreviewedAtOnce() {
        showPreview();
        QWidget* window = open("Fixedwform");
        setText(
            window, "Sourcebox",
            q(home_->write("in.txt", "Ann Lee      12\r\nBo Ek       345\r\nCy Po         6\r\n")));
        // Waiting for this outcome shows that the preview had failed for want of a layout, so the
        // later success must come from the guess.
        QTRY_COMPARE(outcome(), QString("Specification File is not valid."));
        // This is the answer to the file question that the Guess button asks; it has to be queued
        // before the click.
        services_->fake.files.push_back(q(home_->file("guessed.txt")));
        click(window, "Guessbutton");
        // The blank inside "Ann Lee" is not taken for a column border, and the right-aligned
        // numbers come out unquoted.
        QTRY_COMPARE(pane("Previewoutput"),
                     QString("   1 \"Ann Lee\",12↵\n   2 \"Bo Ek\",345↵\n   3 \"Cy Po\",6↵\n"));
    }

    // A byte outside ASCII keeps the fixed-width side under its ruler; the comma-delimited side
    // shows text.
    void fixedWidthLinesKeepOneColumnPerByte() {
        showPreview();
        QWidget* fixed = open("Fixedwform");
        // The literal is split because a hex escape takes in every hex digit after it: "\xe9BC" in
        // one piece would swallow the B and the C.
        setText(fixed, "Sourcebox",
                q(home_->write("in.txt",
                               "\xe9"
                               "BC  00042\r\n")));
        setText(fixed, "Specbox", q(home_->write("layout.txt", "1,3\r\n4,7,N\r\n")));
        QTRY_COMPARE(pane("Previewsource"),
                     QString("     ....+....1\n     [-][-----]\n   1 éBC  00042↵\n"));
        // A lone 0xE9 is not valid UTF-8, so the comma-delimited side spells it as \xe9, while the
        // fixed-width side above shows it as the one character é.
        QCOMPARE(pane("Previewoutput"), QString("   1 \"\\xe9BC\",00042↵\n"));

        QWidget* toFixed = open("Conv2fix");
        setText(toFixed, "Sourcebox", q(home_->write("in.csv", "\xc3\xa9,7\r\n")));
        setText(toFixed, "Specbox", q(home_->write("widths.txt", "3,L\r\n2,Z\r\n")));
        // The two UTF-8 bytes of é take two columns here. The 3-wide left-aligned field is those
        // two and one blank, the 2-wide field is 7 filled with a zero, and the ruler is 5 long.
        // The source side below shows the same bytes as one é.
        QTRY_COMPARE(pane("Previewoutput"), QString("     ....+\n     [-][]\n   1 Ã© 07↵\n"));
        QCOMPARE(pane("Previewsource"), QString("   1 é,7↵\n"));
    }

    void aGridCellChangesTheReformatterPreview() {
        showPreview();
        auto* window = static_cast<reformat::AsciiformWindow*>(open("Asciiform"));
        services_->fake.files.push_back(q(home_->write("people.csv", "ann,bo\r\ncy,di\r\n")));
        window->findChild<QAction*>("mnuAscii")->trigger();
        QTRY_COMPARE(outcome(), QString("2 records shown"));
        const QString before = pane("Previewoutput");
        auto* grid = window->findChild<reformat::SpecGridWidget*>("Thegrid");
        grid->setCell(1, 4, "Upper Case");
        // The text is compared with the earlier preview first, so the wait ends only when a new
        // one has arrived; ANN then tells that it was the cell that changed it.
        QTRY_VERIFY(pane("Previewoutput") != before);
        QVERIFY(pane("Previewoutput").contains("ANN"));
        QVERIFY(!QFileInfo::exists(q(home_->file("TEMP.TXT"))));
    }

    void combineShowsItsWorkFileAndItsLastLines() {
        showPreview();
        open("Combine");
        QTRY_COMPARE(outcome(), QString("No work file yet"));
        QVERIFY(pane("Previewsource").contains("WORKFILE.TXT"));
        std::string lines;
        for (int i = 1; i <= 30; ++i) lines += "line " + std::to_string(i) + "\r\n";
        home_->write("WORKFILE.TXT", lines);  // seen on disk
        QTRY_COMPARE(outcome(), QString("The last lines of the work file"));
        QVERIFY(pane("Previewoutput").startsWith("   1 line 11↵\n"));
        QVERIFY(pane("Previewoutput").endsWith("  20 line 30↵\n"));
    }

    void aFirstRecordOfOneMegabyteIsNamedNotConverted() {
        showPreview();
        QWidget* window = open("Tabform");
        // The second record is short, yet nothing is shown: the preview does not skip a record it
        // cannot hold and go on with the next.
        setText(window, "Sourcebox",
                q(home_->write("long.txt", std::string(1 << 20, 'x') + "\r\nshort\r\n")));
        QTRY_COMPARE(outcome(), QString("record 1 is longer than the preview reads"));
        QCOMPARE(pane("Previewoutput"), QString());
        // The window goes on answering: a field typed into is remade at once again.
        setText(window, "Sourcebox", q(home_->write("short.txt", "a\tb\r\n")));
        QTRY_COMPARE(outcome(), QString("1 record shown"));
    }

    // The pane leaves the area shorter than the taller windows: scroll bars reach every edge of
    // each of them, and none is made smaller than it needs.
    void everyWindowCanBeReachedInFullWithThePaneShown() {
        showPreview();
        main_->resize(900, 600);
        for (const char* name : {"Fixedtxt", "Asciiform", "FW_restr", "Combine", "Tabform"})
            open(name);
        main_->showSupport();
        // Layouts and scroll bar ranges are settled by queued events, so these must run before
        // anything is measured.
        QApplication::processEvents();
        QScrollBar* down = main_->mdiArea()->verticalScrollBar();
        QVERIFY(down->maximum() > down->minimum());
        // An empty string means that no window was found out of reach; otherwise the failure
        // prints the name.
        QCOMPARE(firstUnreachableWindow(), QString());
        for (const QMdiSubWindow* sub : main_->mdiArea()->subWindowList())
            QVERIFY2(sub->height() >= sub->minimumSizeHint().height(),
                     qPrintable(sub->objectName()));
    }

    void aFifoIsNotReadSoTheRunGetsEveryByte() {
        showPreview();
        QWidget* window = open("Tabform");
        const std::string fifo = home_->file("pipe.txt");
        // Bytes read from a FIFO are gone for the next reader, so a preview that read it would
        // take them from the run.
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        const std::string destination = home_->file("out.txt");
        setText(window, "Sourcebox", q(fifo));
        setText(window, "Destbox", q(destination));
        // This wait has to come before the writer starts: it shows that the preview has already
        // looked at the FIFO and left it alone.
        QTRY_COMPARE(outcome(), ui::kNoPreviewForKind);
        // Opening a FIFO for writing blocks until a reader opens it. On this thread it would wait
        // for ever, since the run that reads it starts only afterwards.
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << "a\tb\r\nc\r\n"; });
        executeAndWait(static_cast<ui::ConverterWindow*>(window));
        writer.join();
        QCOMPARE(readFile(destination), std::string("\"a\",\"b\"\r\n\"c\"\r\n"));
    }
};

QTEST_MAIN(PreviewDockTest)
#include "PreviewDockTest.moc"
