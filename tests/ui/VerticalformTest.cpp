// SPDX-License-Identifier: GPL-3.0-or-later
// The vertical listing window: its departures from the frame (labels for file fields, one
// combined check, its own append question after opening the destination first, no counter,
// Stop between fields, closing itself after a whole run, its placement), and its error reports.
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/MainWindow.h"
#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;
using ui::ServiceCall;

// Most tests work on a single window opened by init and closed by cleanup around every slot and
// data row; the placement test closes that one and uses a real main window instead. A run's
// outcome is read from the recorded calls, from the destination's bytes, and from whether the
// window is still visible, since it closes itself only after a run that reached its end.
class VerticalformTest : public WindowFixture<> {
    Q_OBJECT

  private slots:
    void init() {
        openFixture("Verticalform");
        QVERIFY(w());
    }
    void cleanup() { closeFixture(); }

    void loadsWithItsOwnControls() {
        QCOMPARE(w()->windowTitle(), QString("Vertical List"));
        QCOMPARE(textOf(w(), "Instructions"),
                 QString("Click on the Source File box and the Destination File box and specify "
                         "the field names."));
        QCOMPARE(textOf(w(), "Label1"), QString("Source File"));
        QCOMPARE(textOf(w(), "Label2"), QString("Destination File"));
        // The object names are those of the edit fields in the tab window, but the widgets are
        // labels, so the lookup as QLineEdit must find nothing. The visible frame and the empty
        // text are what mark them as fields to fill.
        for (const char* name : {"Sourcebox", "Destbox"}) {
            QVERIFY(!control<QLineEdit>(w(), name));  // not editable
            auto* label = control<QLabel>(w(), name);
            QVERIFY(label);
            QVERIFY(label->frameShape() != QFrame::NoFrame);
            QVERIFY(label->text().isEmpty());
        }
        QVERIFY(!w()->findChild<QWidget*>("Statusbox"));
        QVERIFY(!w()->findChild<QWidget*>("Label3"));
        auto* compress = control<QCheckBox>(w(), "Compressbox");
        QVERIFY(compress);
        QCOMPARE(compress->text(), QString("&Compress"));
        QVERIFY(compress->isChecked());
        QCOMPARE(control<QPushButton>(w(), "OKButton_1")->text(), QString("&Close"));
        QVERIFY(w()->findChild<QAction*>("mnuOnlineHelp"));
    }

    void pickersSetTheLabels() {
        // The third entry is a cancelled dialog, used by the second click on Destbox, which must
        // keep the path chosen by the first.
        fake().files = {QString("/data/in.txt"), QString("/data/out.txt"), std::nullopt};
        QTest::mouseClick(control<QLabel>(w(), "Sourcebox"), Qt::LeftButton);
        QTest::mouseClick(control<QLabel>(w(), "Destbox"), Qt::LeftButton);
        QTest::mouseClick(control<QLabel>(w(), "Destbox"), Qt::LeftButton);
        QCOMPARE(textOf(w(), "Sourcebox"), QString("/data/in.txt"));
        QCOMPARE(textOf(w(), "Destbox"), QString("/data/out.txt"));
        QCOMPARE(fake().count(ServiceCall::FileDialog), 3);
        QCOMPARE(fake().calls.first().text, QString("Text(*.txt)|*.txt"));
        QCOMPARE(int(fake().calls.first().mode), int(ui::FileDialogMode::Open));
    }

    void aLongPathKeepsTheWindowsSize() {
        // Pending layout work is done first; otherwise the sizes taken next might not be the final
        // ones, and the later comparison would fail for the wrong reason.
        QCoreApplication::processEvents();
        const QSize designed = w()->size();
        auto* sourcebox = control<QLabel>(w(), "Sourcebox");
        const QRect field = sourcebox->geometry();
        // Over 300 characters, far wider than the field, so a label that grew with its text would
        // push the layout or the window.
        fake().files = {"/data/" + QString(300, 'x') + ".txt"};
        QTest::mouseClick(sourcebox, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(w()->size(), designed);
        QCOMPARE(sourcebox->geometry(), field);  // the text is clipped inside the field
        // Unchanged geometry alone would also hold for a field that was badly placed from the
        // start, so its width and its right edge are checked as well.
        QVERIFY(field.width() >= 320 && field.right() < designed.width());
    }

    void oneCombinedCheck_data() {
        QTest::addColumn<bool>("source");
        QTest::addColumn<bool>("destination");
        QTest::newRow("no source") << false << true;
        QTest::newRow("no destination") << true << false;
        QTest::newRow("neither") << false << false;
    }
    void oneCombinedCheck() {
        QFETCH(bool, source);
        QFETCH(bool, destination);
        const std::string dest = dir().file("out.txt");
        // A missing side is passed as an empty string. When only the source is missing, the
        // destination is a usable path, and its absence afterwards shows that the check comes
        // before any file is opened.
        setFiles(source ? dir().write("in.txt", "a\n") : "", destination ? dest : "");
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Please specify Source and Destination files."});
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Exclamation));
        QVERIFY(fake().calls.first().title.isEmpty());
        QVERIFY(!std::filesystem::exists(dest));
        QVERIFY(w()->isVisible());
    }

    void listsTheWholeSourceAndClosesItself_data() {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<QByteArray>("listing");
        // With Compress ticked, empty fields and records without content leave nothing behind:
        // a,,b lists as a and b, while the blank line and the ,, line vanish. Every listed record
        // is followed by one empty line.
        QTest::newRow("ticked") << true << QByteArray("a\r\nb\r\n\r\nx, y\r\n\r\nq\r\nr\r\n\r\n");
        // Unticked, the empty field of a,,b becomes an empty line between a and b. After x, y come
        // five line ends: its own, the separator, and three from the blank line and the ,, line
        // together.
        QTest::newRow("not ticked")
            << false << QByteArray("a\r\n\r\nb\r\n\r\nx, y\r\n\r\n\r\n\r\n\r\nq\r\nr\r\n\r\n");
    }
    void listsTheWholeSourceAndClosesItself() {
        QFETCH(bool, compress);
        QFETCH(QByteArray, listing);
        const std::string dest = dir().file("out.txt");
        // The quoted field checks that blanks around the quotes are dropped while the comma inside
        // them does not split it. The last record has no line end and must still be listed.
        setFiles(dir().write("in.txt", "a,,b\r\n  \"x, y\"  \r\n\r\n,,\r\nq,r"), dest);
        control<QCheckBox>(w(), "Compressbox")->setChecked(compress);
        executeAndWait(w());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(fake().count(ServiceCall::Beep), 0);
        QCOMPARE(readFile(dest), listing.toStdString());
        // Reaching the end of the source without an error is what makes the window close itself.
        QVERIFY(!w()->isVisible());
    }

    void asksItsOwnQuestionAfterOpeningTheDestination_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("appended");
        QTest::newRow("yes") << int(Answer::Yes) << true;
        QTest::newRow("no") << int(Answer::No) << false;
        QTest::newRow("cancel") << int(Answer::Cancel) << false;
    }
    void asksItsOwnQuestionAfterOpeningTheDestination() {
        QFETCH(int, answer);
        QFETCH(bool, appended);
        const std::string dest = dir().write("out.txt", "old\r\n");
        setFiles(dir().write("in.txt", "a,b\r\n"), dest);
        // The row carries the answer as an int, so it is turned back into the enum before it is
        // queued.
        fake().answers = {Answer(answer)};
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{q(dest) + " is not empty.  OK to append? "});
        const ui::ServiceCall& question = fake().calls.first();
        // The path of the destination serves both as the title and as the start of the text,
        // unlike in the tab window, which passes an empty title.
        QCOMPARE(question.title, q(dest));
        QCOMPARE(int(question.icon), int(Icon::Exclamation));
        QCOMPARE(int(question.buttons), int(ui::Buttons::YesNoCancel));
        QCOMPARE(readFile(dest), std::string(appended ? "old\r\na\r\nb\r\n\r\n" : "old\r\n"));
        // Only Yes leads to a run. After No or Cancel nothing was completed, so the window has to
        // stay open.
        QCOMPARE(w()->isVisible(), !appended);
    }

    void opensTheDestinationFirst() {
        // Both unusable: only the destination is reported.
        setFiles(dir().file("missing.txt"), dir().file("no/such/dir.txt"));
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Destination File."});

        // A missing source is found once the destination exists (created empty).
        fake().calls.clear();
        const std::string dest = dir().file("out.txt");
        setFiles(dir().file("missing.txt"), dest);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File."});
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Exclamation));
        QVERIFY(std::filesystem::exists(dest));
        QCOMPARE(readFile(dest), std::string());
        QVERIFY(!w()->isRunning());
        QVERIFY(w()->isVisible());

        // The question comes between opening the destination and opening the source.
        fake().calls.clear();
        const std::string old = dir().write("old.txt", "old\r\n");
        setFiles(dir().file("missing.txt"), old);
        // Without a queued Yes the fake would answer Cancel for these buttons, and the source
        // would never be tried.
        fake().answers = {Answer::Yes};
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(),
                 (QStringList{q(old) + " is not empty.  OK to append? ", "Invalid Source File."}));
        // The append was agreed to, yet nothing may be written when the source then fails to open.
        QCOMPARE(readFile(old), std::string("old\r\n"));
    }

    void sameFileForBothEndsAfterTheSourcesEnd() {
        // No name check: the run reads only what the file held when it was opened.
        const std::string file = dir().write("both.txt", "a,b\r\n");
        setFiles(file, file);
        // The file is its own destination and not empty, so the append question is certain to
        // come.
        fake().answers = {Answer::Yes};
        executeAndWait(w());
        // The 5 original bytes stay in place, and a, b and the separating empty line follow once.
        QCOMPARE(readFile(file), std::string("a,b\r\na\r\nb\r\n\r\n"));
    }

    void stopDropsTheRecordBeingBuilt() {
        std::string longRecord;
        // A field a step: more fields than the one batch of the first slice.
        for (int i = 0; i < 1000; ++i) longRecord += "x,";
        const std::string dest = dir().file("out.txt");
        setFiles(dir().write("in.txt", "a,b\r\n" + longRecord + "\r\nc\r\n"), dest);
        w()->setSliceBudget(ui::SlicePump::kOneBatch);
        click(w(), "OKButton_0");
        QVERIFY(w()->isRunning());
        click(w(), "Stopbutton");  // seen after the first slice, inside the long record
        QTRY_VERIFY(!w()->isRunning());
        // Only a,b was complete when the stop took effect. The fields of the long record already
        // read are not written, not even in part, and the record c is never reached.
        QCOMPARE(readFile(dest), std::string("a\r\nb\r\n\r\n"));
        QVERIFY(fake().messages().isEmpty());
        // Stopping is silent here, whereas the tab window beeps once.
        QCOMPARE(fake().count(ServiceCall::Beep), 0);
        QVERIFY(w()->isVisible());
        QVERIFY(control<QPushButton>(w(), "OKButton_0")->isEnabled());
    }

    void aWriteErrorIsReportedAndTheWindowStays() {
        // This device can be opened but refuses every write, so the run starts and fails later.
        setFiles(dir().write("in.txt", "a,b\r\nc\r\n"), "/dev/full");
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        // A failed run does not count as a whole one, so the window stays.
        QVERIFY(w()->isVisible());
    }

    void placedOnTheMainWindowAndOpenedAfreshAfterClosing() {
        // The window from init is not inside a main window, so it is closed and the test opens its
        // own through the menu's route.
        closeWindow();
        app::MainWindow main;
        main.resize(1200, 800);
        main.show();
        auto* window = qobject_cast<ui::ConverterWindow*>(main.showMethodWindow("Verticalform"));
        QVERIFY(window);
        // A QPointer turns null when its object is deleted, which lets the test later tell a
        // deleted frame from one that is merely hidden.
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        QVERIFY(frame);
        // Centred across the main window and 1440 / 15 = 96 pixels from the top. A frame 400 wide
        // in a main window of 1200 would start at x = 400.
        QCOMPARE(frame->pos(), QPoint((main.width() - frame->width()) / 2, 1440 / 15));

        const std::string dest = dir().file("out.txt");
        setText(window, "Sourcebox", q(dir().write("in.txt", "a\r\n")));
        setText(window, "Destbox", q(dest));
        // Set against its default, so the last check can tell a new window from the old one shown
        // again.
        control<QCheckBox>(window, "Compressbox")->setChecked(false);
        click(window, "OKButton_0");
        const QPointer<QWidget> closed = window;
        // The run, the closing and the deletion all need the event loop, so this waits for them.
        QTRY_VERIFY(frame.isNull());  // closed and gone with its window
        QVERIFY(closed.isNull());
        QCOMPARE(readFile(dest), std::string("a\r\n\r\n"));

        QWidget* again = main.showMethodWindow("Verticalform");
        QVERIFY(again);
        QVERIFY(textOf(again, "Sourcebox").isEmpty());
        // An empty source label and a ticked box mean that nothing of the first window was carried
        // over.
        QVERIFY(control<QCheckBox>(again, "Compressbox")->isChecked());
    }
};

QTEST_MAIN(VerticalformTest)
#include "VerticalformTest.moc"
