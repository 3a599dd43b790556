// SPDX-License-Identifier: GPL-3.0-or-later
// The combine-files window, off the converter frame: its placement and instructions, Proceed
// with its question, Done message and errors, Delete Workfile.txt, and Close closing only it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "app/AppValues.h"
#include "support/WindowFixture.h"
#include "ui/FrameParts.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;

// Runs the Combine window against fake services: a test queues the file the dialog will return and
// the answers to questions, clicks, then compares the recorded calls and the bytes on disk. The
// files to append are written under the fixture's dir(), while WORKFILE.TXT lies in the program
// folder, which initTestCase() sets up once for the whole run. That folder outlives the single
// tests, so init() opens a new window and removes the work file before each one. Answers have to
// be queued before the click, because the results are read as soon as it returns.
class CombineTest : public WindowFixture<QWidget> {
    Q_OBJECT

    TempDir home_;  // the program folder, through QUILLEX_HOME
    // Joins without a separator because programDir ends in a slash, which initTestCase() checks.
    static std::string workFile() {
        return app::appValues().programDir.toStdString() + "WORKFILE.TXT";
    }

    // std::nullopt stands for a cancelled file dialog. Any answer to the append question must
    // already be in fake().answers, since the question comes up within this click.
    void proceedWith(const std::optional<QString>& file) {
        fake().files = {file};
        click(w(), "OKbutton");
    }

  private slots:
    void initTestCase() {
        // The folder name is in small letters, so a path turned into capitals would fail the
        // comparisons of the label and the messages.
        qputenv("QUILLEX_HOME", QByteArray::fromStdString(home_.path().string() + "/mixed"));
        // The tests open WORKFILE.TXT with std::ofstream, which creates a file but not its folder.
        std::filesystem::create_directory(home_.path() / "mixed");
        QCOMPARE(app::appValues().programDir, q(home_.path().string() + "/mixed/"));
    }
    void init() {
        openFixture("Combine");
        QVERIFY(w());
        // Does nothing when there is no such file. A link or pipe left by the refusal rows is
        // removed itself; a link's target is not touched.
        std::filesystem::remove(workFile());
    }
    void cleanup() { closeFixture(); }

    void loadsWithItsOwnControls() {
        QCOMPARE(w()->windowTitle(), QString("Combine Files"));
        QCOMPARE(ui::placementTop(w()), 1440);
        // The folder as it is on disk (the program folder here is .../mixed/).
        const QString dir = app::appValues().programDir;
        QCOMPARE(control<QLabel>(w(), "Label1")->text(),
                 "Press the 'Proceed' button and select the file that you wish to append.  "
                 "The file will be appended to the " +
                     dir +
                     "WORKFILE.TXT file. Repeat the process for each file that you want to "
                     "append.");
        QCOMPARE(control<QPushButton>(w(), "OKbutton")->text(), QString("&Proceed"));
        QCOMPARE(control<QPushButton>(w(), "Closebutton")->text(), QString("&Close"));
        QCOMPARE(control<QMenu>(w(), "mnuFile")->title(), QString("&File"));
        QCOMPARE(w()->findChild<QAction*>("mnuWorkfile")->text(), QString("&Delete Workfile.txt"));
        QVERIFY(w()->findChild<QAction*>("mnuOnlineHelp"));
        // None of the converter frame's controls.
        for (const char* name : {"Sourcebox", "Destbox", "Statusbox", "OKButton_0", "Stopbutton"})
            QVERIFY(!control<QWidget>(w(), name));
    }

    void twoProceedsAppendBothFilesAskingBeforeTheSecond() {
        const std::string work = workFile();
        const std::string a = dir().write("a.txt", "A1\r\nA2\r\n");
        const std::string b = dir().write("Mixed b.txt", "B1\r\n");
        // No answer is queued: the work file does not exist yet, so the only message is Done.
        proceedWith(q(a));
        QCOMPARE(fake().calls.first().text, QString("Text(*.txt)|*.txt"));
        QCOMPARE(int(fake().calls.first().mode), int(ui::FileDialogMode::Open));
        const QString workPath = q(work);  // as it is on disk, not in capitals
        QCOMPARE(fake().messages(),
                 QStringList{"Done.  " + q(a) + " has been appended  to " + workPath});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(fake().calls.last().title.isEmpty());

        // Clearing makes the indexes below count from the second Proceed: call 0 is the file
        // dialog, call 1 the append question.
        fake().calls.clear();
        fake().answers = {Answer::Ok};
        proceedWith(q(b));
        QCOMPARE(fake().messages(),
                 (QStringList{"WORKFILE.TXT is not empty.  OK to APPEND?",
                              "Done.  " + q(b) + " has been appended  to " + workPath}));
        const ui::ServiceCall question = fake().calls[1];
        QCOMPARE(question.title, QString("APPEND"));
        QCOMPARE(int(question.icon), int(Icon::Question));
        QCOMPARE(int(question.buttons), int(ui::Buttons::OkCancel));
        // A line end follows each appended file even if it already ends in one: A1, A2 and an
        // empty line, then B1 and an empty line.
        QCOMPARE(readFile(work), std::string("A1\r\nA2\r\n\r\nB1\r\n\r\n"));
    }

    void cancellingWritesNothingAndSaysNothing() {
        const std::string work = workFile();
        // Cancelling the file dialog must not even create the work file.
        proceedWith(std::nullopt);
        QVERIFY(fake().messages().isEmpty());
        QVERIFY(!std::filesystem::exists(work));

        std::ofstream(work, std::ios::binary) << "old\r\n";
        // Here a file is chosen and the question is cancelled, so the old content has to stay byte
        // for byte.
        fake().answers = {Answer::Cancel};
        proceedWith(q(dir().write("a.txt", "A\r\n")));
        QCOMPARE(fake().messages(), QStringList{"WORKFILE.TXT is not empty.  OK to APPEND?"});
        QCOMPARE(readFile(work), std::string("old\r\n"));
    }

    void anEmptyFileAppendsOnlyALineEnd() {
        const std::string work = workFile();
        // No bytes from the file plus the line end added after it leave a work file of two bytes.
        proceedWith(q(dir().write("empty.txt", "")));
        QCOMPARE(readFile(work), std::string("\r\n"));
    }

    void aFailureShowsItsStandardTextAndNoDone() {
        const std::string work = workFile();
        std::ofstream(work, std::ios::binary) << "old\r\n";
        fake().answers = {Answer::Ok};
        // file() only gives a path here; nothing is written there. The question still comes first,
        // so the missing source shows only after OK.
        proceedWith(q(dir().file("missing.txt")));
        QCOMPARE(fake().messages(), (QStringList{"WORKFILE.TXT is not empty.  OK to APPEND?",
                                                 "No such file or directory"}));
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        // The line end that follows an appended file must not be written either when the source
        // fails.
        QCOMPARE(readFile(work), std::string("old\r\n"));
    }

    // WORKFILE.TXT only ever takes files as a plain file of its own: a link, a pipe planted in
    // its place or a file another run is appending to is refused with its text, and untouched.
    void aWorkFileThatIsNotPlainlyItsOwnIsRefused_data() {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("message");
        QTest::newRow("a link") << "link"
                                << "Too many levels of symbolic links";
        QTest::newRow("a pipe with a reader") << "pipe"
                                              << "Not a regular file";
        QTest::newRow("another run's") << "locked"
                                       << "Another run is appending to this file";
    }
    void aWorkFileThatIsNotPlainlyItsOwnIsRefused() {
        QFETCH(QString, planted);
        QFETCH(QString, message);
        const std::string work = workFile();
        // The target, like the locked file below, is empty, so no append question can come before
        // the refusal. Text written through the link would show up here.
        const std::string target = dir().write("target.txt", "");
        int held = -1;  // the pipe's reader, or the other run's lock
        if (planted == "link") {
            QCOMPARE(::symlink(target.c_str(), work.c_str()), 0);
        } else if (planted == "pipe") {
            QCOMPARE(::mkfifo(work.c_str(), 0600), 0);
            // With a reader present, opening the pipe for writing can succeed, so the refusal has
            // to come from the file's type. O_NONBLOCK keeps this open from waiting for a writer.
            held = ::open(work.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } else {
            held = ::open(work.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            // flock() locks belong to the open file description, so a second open conflicts with
            // this one even inside the same process. That lets the test play the other run.
            QCOMPARE(::flock(held, LOCK_EX), 0);
        }
        proceedWith(q(dir().write("in.txt", "x")));
        QCOMPARE(fake().messages(), QStringList{message});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(readFile(target), std::string());
        char byte;
        // For the pipe, a result of 1 would mean a byte got through; end of file or no data gives
        // 0 or -1. The locked descriptor is write-only, so its read fails anyway and the next line
        // checks that row by content.
        if (held >= 0) QVERIFY(::read(held, &byte, 1) <= 0);
        if (planted == "locked") QCOMPARE(readFile(work), std::string());
        if (held >= 0) ::close(held);
    }

    void deleteWorkfileIsSilentUnlessTheDeleteFails() {
        const std::string work = workFile();
        QAction* remove = w()->findChild<QAction*>("mnuWorkfile");
        std::ofstream(work, std::ios::binary) << "x";
        remove->trigger();
        QVERIFY(!std::filesystem::exists(work));
        remove->trigger();  // none there
        QVERIFY(fake().messages().isEmpty());

        // A directory of that name makes the delete fail with an error other than a missing file,
        // which the second trigger showed to be silent.
        std::filesystem::create_directory(work);  // exists, cannot be deleted as a file
        remove->trigger();
        // Removed before the comparisons, because a failing QCOMPARE returns from the test at
        // once.
        std::filesystem::remove(work);
        QCOMPARE(fake().messages(), QStringList{"Is a directory"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
    }

    void closeClosesOnlyThisWindow() {
        QMdiArea area;
        QWidget* window = ui::createMethodWindow("Combine");
        // The QPointer turns null when the subwindow is deleted, which WA_DeleteOnClose brings
        // about after the close. Deletion can wait for the event loop, hence QTRY_VERIFY below.
        QPointer<QMdiSubWindow> sub = area.addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        sub->show();
        click(window, "Closebutton");
        QTRY_VERIFY(sub.isNull());
        QVERIFY(!fake().ended());

        // The fixture's window has no subwindow to close, so Close has to hide the window itself,
        // again without ending the program.
        click(w(), "Closebutton");  // without a frame around it
        QVERIFY(!w()->isVisible());
        QVERIFY(!fake().ended());
    }

    void helpOpensHelp() {
        w()->findChild<QAction*>("mnuOnlineHelp")->trigger();
        QCOMPARE(fake().count(ui::ServiceCall::Help), 1);
    }
};

QTEST_MAIN(CombineTest)
#include "CombineTest.moc"
