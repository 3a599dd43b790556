// SPDX-License-Identifier: GPL-3.0-or-later
// The file builder: its controls, the position display (a line break counts as two), and the
// New, Open File, Save and Save As paths with the overwrite question.
#include <QAction>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <filesystem>
#include <fstream>

#include "app/MainWindow.h"
#include "support/WindowFixture.h"
#include "ui/FrameParts.h"
#include "ui/Settings.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;
using ui::ServiceCall;

// Drives the file builder as a user would, with keys, mouse and menu items, and checks three
// results: the position display, the bytes on disk, and the calls recorded by the fake services.
// Paths and answers are queued in the fake before the menu item that needs them is triggered, and
// a file dialog that finds no path queued counts as cancelled. The tests lean on one piece of
// state in the builder, its current file name, which decides whether Save writes straight away or
// asks. Text typed with the helpers goes through real key releases, because those refresh the
// display; setting the text directly does not stand in for them.
class FixedtxtTest : public WindowFixture<QWidget> {
    Q_OBJECT

    QPlainTextEdit* text() { return control<QPlainTextEdit>(w(), "Text1"); }
    QString position() { return textOf(w(), "Positionbox"); }
    void trigger(const QString& item) { w()->findChild<QAction*>(item)->trigger(); }
    // Types each character as a key press and release (any character, not only ASCII).
    void type(const QString& keys) {
        // QTest::keyClicks is meant for ASCII, so the character travels as the event's text and
        // the key code is left unknown. Click sends both press and release: the press inserts the
        // character, the release brings the position display up to date.
        for (const QChar c : keys)
            QTest::sendKeyEvent(QTest::Click, text(), Qt::Key_unknown, QString(c), {});
    }

    // Where the insertion point at pos is drawn, in the text area's viewport.
    QPoint pointAt(int pos) {
        // A separate cursor on the same document measures the place, so the widget's own caret and
        // selection stay as they are. The result is in viewport coordinates, which is why the
        // mouse events are sent to the viewport and not to the text widget.
        QTextCursor cursor(text()->document());
        cursor.setPosition(pos);
        return text()->cursorRect(cursor).center();
    }
    // Selects from `from` to `to` with the mouse: a click, then a shift-click.
    void selectWithMouse(int from, int to) {
        // The plain click drops any earlier selection and sets the anchor; the shift-click then
        // extends from it. Both arguments are document positions between characters, so 1 and 3 in
        // ABCDEF select BC.
        QTest::mouseClick(text()->viewport(), Qt::LeftButton, {}, pointAt(from));
        QTest::mouseClick(text()->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt(to));
    }

    // Opens path through the File menu.
    void open(const std::string& path) {
        // The path has to be queued before the trigger, since the file dialog is answered while
        // the menu action runs. It is appended, so paths left in the queue would be used first.
        fake().files.push_back(q(path));
        trigger("mnuOpen");
    }

  private slots:
    // QtTest runs this before each test function and again for each data row, so every case starts
    // with an empty text and no current file name.
    void init() {
        openFixture("Fixedtxt");
        QVERIFY(w());
    }
    // The character set is a static setting that outlives the window. Left set, it would change
    // how later tests read their files: with UTF-8 chosen, the Latin-1 samples would be refused
    // instead of opened.
    void cleanup() {
        closeFixture();
        ui::Settings::setTextEncoding({});
    }

    void loadsWithItsControlsAndMenus() {
        QCOMPARE(w()->windowTitle(), QString("Fixed-Width File Builder"));
        QCOMPARE(textOf(w(), "Label1"),
                 QString("Position of Character (right of insertion point)"));
        // The display stays blank until the first key or mouse release; it does not start at 1.
        QVERIFY(position().isEmpty());
        QVERIFY(text()->toPlainText().isEmpty());
        QCOMPARE(text()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        const QStringList items = {"mnuNew", "mnuOpen", "mnuSaveAs", "mnuSave", "mnuClose"};
        const QStringList captions = {"&New", "&Open File ", "Save &As", "&Save", "&Close"};
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(w()->findChild<QAction*>(items[i])->text(), captions[i]);
        QCOMPARE(w()->findChild<QMenu*>("mnufile")->title(), QString("&File"));
        QCOMPARE(ui::placementTop(w()), -1);  // opens where it was laid out
        QVERIFY(ui::hasMethodWindow("Fixedtxt"));
    }

    // The number is the size of everything before the insertion point plus one. ABC gives 3 + 1 =
    // 4, Return adds two for 6, and D makes it 7.
    void keyReleaseShowsThePositionWithALineBreakAsTwo() {
        QTest::keyClick(text(), Qt::Key_End);
        QCOMPARE(position(), QString("1"));
        type("ABC");
        QCOMPARE(position(), QString("4"));
        QTest::keyClick(text(), Qt::Key_Return);
        QCOMPARE(position(), QString("6"));
        type("D");
        QCOMPARE(position(), QString("7"));
        // With a selection made from the keyboard, the count stops before its start.
        QTest::keyClick(text(), Qt::Key_Home);
        QCOMPARE(position(), QString("6"));
        // Selecting D moves the caret behind it, yet the count stays at 6 because it is taken from
        // the start of the selection, not from the caret.
        QTest::keyClick(text(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(position(), QString("6"));
        QTest::keyClick(text(), Qt::Key_Up, Qt::ShiftModifier);  // from B through the break
        QCOMPARE(position(), QString("2"));
    }

    // Shift+Return puts a line separator character in the text instead of starting a new block. It
    // must still count as two, so AB, the break and C give 2 + 2 + 1 + 1 = 6, and it must reach
    // the file as CR LF.
    void aShiftReturnLineBreakIsSavedAndCountedAsCrLf() {
        type("AB");
        QTest::keyClick(text(), Qt::Key_Return, Qt::ShiftModifier);
        type("C");
        QCOMPARE(position(), QString("6"));
        const std::string path = dir().file("a.txt");
        fake().files = {q(path)};
        trigger("mnuSave");
        QCOMPARE(readFile(path), std::string("AB\r\nC\r\n"));
    }

    void positionsCountTheBytesTheFileWillHold() {
        type(QString::fromUtf8("\xC3\xA9"));  // stored as UTF-8: two bytes
        QCOMPARE(position(), QString("3"));
    }

    // A selection is shown as first - last (size), numbered from 1. Positions 1 to 3 cover the
    // second and third characters, hence 2 - 3 (2); a single character has the same first and last
    // number.
    void mouseReleaseShowsTheSelection() {
        type("ABCDEF");
        selectWithMouse(1, 3);
        QCOMPARE(text()->textCursor().selectedText(), QString("BC"));
        QCOMPARE(position(), QString("2 - 3 (2)"));
        selectWithMouse(4, 5);
        QCOMPARE(position(), QString("5 - 5 (1)"));
        QTest::mouseClick(text()->viewport(), Qt::LeftButton, {}, pointAt(2));
        QCOMPARE(position(), QString("3"));  // nothing selected: the plain position

        text()->setPlainText("ABC\nDEF");
        selectWithMouse(2, 5);  // C, the line break and D
        // The line break counts as two inside a selection too: C, CR, LF and D make 4, and they
        // start at the third place, so the last one is 3 + 4 - 1 = 6.
        QCOMPARE(position(), QString("3 - 6 (4)"));
    }

    // Edits with no key or mouse release in the text: a drop, and undo from the menu.
    void theDisplayFollowsEveryEdit() {
        type("0123456789");
        selectWithMouse(3, 6);
        QCOMPARE(position(), QString("4 - 6 (3)"));
        auto* dropped = new QMimeData;
        dropped->setText("345");
        // Two pixels to the right of the last caret place, so the drop lands behind the final 9
        // and outside the selected 345.
        const QPoint end = pointAt(10) + QPoint(2, 0);
        QDragEnterEvent enter(end, Qt::MoveAction, dropped, Qt::LeftButton, {});
        QCoreApplication::sendEvent(text()->viewport(), &enter);
        QDragMoveEvent move(end, Qt::MoveAction, dropped, Qt::LeftButton, {});
        QCoreApplication::sendEvent(text()->viewport(), &move);
        // The event is made by hand and has no source widget, so the editor does not see a move
        // within itself: 345 is inserted at the end and the selected original stays. The event
        // only points at the mime data, which is why the test deletes it afterwards.
        QDropEvent drop(end, Qt::MoveAction, dropped, Qt::LeftButton, {});
        QCoreApplication::sendEvent(text()->viewport(), &drop);
        delete dropped;
        QCOMPARE(text()->toPlainText(), QString("0123456789345"));
        // The refresh may come only once the event loop runs, so the check retries. Thirteen
        // characters precede the caret, giving 14; after the undo there are ten, giving 11.
        QTRY_COMPARE(position(), QString("14"));

        text()->undo();
        QCOMPARE(text()->toPlainText(), QString("0123456789"));
        QTRY_COMPARE(position(), QString("11"));
    }

    void theDisplayIsNotRefreshedByNewOrOpen() {
        type("ABC");
        trigger("mnuNew");
        QVERIFY(text()->toPlainText().isEmpty());
        // Lets any queued refresh run first. Without this, an unchanged 4 could simply mean that
        // the update had not arrived yet.
        QCoreApplication::processEvents();
        QCOMPARE(position(), QString("4"));
        open(dir().write("a.txt", "xy\r\n"));
        QCOMPARE(text()->toPlainText(), QString("xy\n"));
        QCoreApplication::processEvents();
        QCOMPARE(position(), QString("4"));
    }

    // CR LF, a lone CR and a lone LF each end a line, so the sample becomes four blocks. With no
    // character set chosen, a byte such as E9 that does not form valid UTF-8 is read as Latin-1.
    void openReadsTheWholeFileWithItsLineBreaks() {
        open(dir().write("a.txt", "one\r\ntwo\rthree\nfour"));
        QCOMPARE(fake().calls.last().text, QString("Text Files(*.txt)|*.txt"));
        QCOMPARE(int(fake().calls.last().mode), int(ui::FileDialogMode::Open));
        QCOMPARE(text()->toPlainText(), QString("one\ntwo\nthree\nfour"));
        QCOMPARE(text()->document()->blockCount(), 4);

        open(dir().write("latin.txt", "caf\xE9"));
        QCOMPARE(text()->toPlainText(), QString::fromUtf8("caf\xC3\xA9"));
        open(dir().write("empty.txt", ""));
        QVERIFY(text()->toPlainText().isEmpty());
        QVERIFY(fake().messages().isEmpty());
    }

    void aCancelledOpenKeepsTheText() {
        type("keep");
        trigger("mnuOpen");
        QCOMPARE(text()->toPlainText(), QString("keep"));
        QVERIFY(fake().messages().isEmpty());
    }

    // An Open that fails says why and changes nothing: Save still goes to the file it went to.
    void aFailedOpenSaysWhyAndKeepsTheTextAndTheCurrentName_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("over the size limit") << "large"
                                             << "File is larger than 32 MiB";
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
        QTest::newRow("a folder") << "folder"
                                  << "Is a directory";
    }
    void aFailedOpenSaysWhyAndKeepsTheTextAndTheCurrentName() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const std::string path = dir().file("chosen.txt");
        if (kind == "large") {
            { std::ofstream{path}; }
            // Extends the empty file to 40 MiB without writing its content, which is enough to
            // pass the 32 MiB limit. The size is checked again at the end to show that Save did
            // not touch this file.
            std::filesystem::resize_file(path, std::uintmax_t(40) << 20);
        } else if (kind == "folder") {
            std::filesystem::create_directory(path);
        }
        const std::string current = dir().file("current.txt");
        // Save As gives the builder a current name before the failing Open. The later Save must
        // then write keep! to current.txt, and the dialog count stays at two: one for Save As, one
        // for Open.
        type("keep");
        fake().files = {q(current)};
        trigger("mnuSaveAs");

        open(path);
        QCOMPARE(fake().messages(), QStringList{message});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(text()->toPlainText(), QString("keep"));
        type("!");
        trigger("mnuSave");
        QCOMPARE(fake().count(ServiceCall::FileDialog), 2);  // no Save As dialog
        QCOMPARE(readFile(current), std::string("keep!\r\n"));
        if (kind == "large") QCOMPARE(std::filesystem::file_size(path), std::uintmax_t(40) << 20);
        if (kind == "folder") QVERIFY(std::filesystem::is_directory(path));
        if (kind == "missing") QVERIFY(!std::filesystem::exists(path));
    }

    // The name of a file that could not be opened must not become the current one. If it did, Save
    // would skip the dialog and create missing.txt.
    void aFailedOpenWithNoCurrentNameLeavesSaveAskingForOne() {
        type("keep");
        open(dir().file("missing.txt"));
        trigger("mnuSave");  // a Save As dialog, cancelled
        QCOMPARE(int(fake().calls.last().mode), int(ui::FileDialogMode::Save));
        QVERIFY(!std::filesystem::exists(dir().file("missing.txt")));
    }

    void saveWithNoCurrentNameActsAsSaveAs() {
        type("AB");
        QTest::keyClick(text(), Qt::Key_Return);
        type("C");
        const std::string path = dir().file("new.txt");
        fake().files = {q(path)};
        trigger("mnuSave");
        QCOMPARE(int(fake().calls.last().mode), int(ui::FileDialogMode::Save));
        QCOMPARE(fake().calls.last().text, QString("Text Files(*.txt)|*.txt"));
        QVERIFY(fake().messages().isEmpty());  // a new file: no question
        QCOMPARE(readFile(path), std::string("AB\r\nC\r\n"));

        // Save after New writes the new text to the same file without asking.
        trigger("mnuNew");
        type(QString::fromUtf8("n\xC3\xA9w"));
        trigger("mnuSave");
        // Still the one dialog from the first Save: New clears the text but keeps the current
        // name.
        QCOMPARE(fake().count(ServiceCall::FileDialog), 1);
        QCOMPARE(readFile(path), std::string("n\xC3\xA9w\r\n"));  // typed text as UTF-8

        trigger("mnuNew");
        trigger("mnuSave");
        // An empty text gives an empty file. The line end added after an unfinished last line, as
        // after C above, is not added here.
        QCOMPARE(readFile(path), std::string());
    }

    void saveAsOntoAnExistingFileAsksFirst() {
        const std::string path = dir().write("old.txt", "old\r\n");
        type("new");
        fake().files = {q(path)};
        fake().answers = {Answer::Ok};
        trigger("mnuSaveAs");
        QCOMPARE(fake().messages(),
                 QStringList{"File already exists.  OK to over-write existing file?"});
        const ServiceCall& question = fake().calls.last();
        QCOMPARE(int(question.icon), int(Icon::Exclamation));
        QCOMPARE(int(question.buttons), int(ui::Buttons::OkCancel));
        QCOMPARE(question.title, QString("Please Note"));
        QCOMPARE(readFile(path), std::string("new\r\n"));
    }

    // The name is lost only when the overwrite question is cancelled; cancelling the file dialog
    // itself keeps it, as aCancelledSaveAsKeepsTheCurrentName shows.
    void cancelAtTheQuestionWritesNothingAndForgetsTheName() {
        const std::string first = dir().file("first.txt");
        type("text");
        fake().files = {q(first)};
        trigger("mnuSaveAs");
        const std::string existing = dir().write("old.txt", "old\r\n");
        fake().files = {q(existing)};
        fake().answers = {Answer::Cancel};
        trigger("mnuSaveAs");
        QCOMPARE(readFile(existing), std::string("old\r\n"));

        // The current name is empty now: Save asks for a name again.
        trigger("mnuSave");  // and that dialog is cancelled
        // Two Save As dialogs and the one from Save. That first.txt still holds its text shows
        // that Save did not fall back to the earlier name.
        QCOMPARE(fake().count(ServiceCall::FileDialog), 3);
        QCOMPARE(int(fake().calls.last().mode), int(ui::FileDialogMode::Save));
        QCOMPARE(readFile(existing), std::string("old\r\n"));
        QCOMPARE(readFile(first), std::string("text\r\n"));
    }

    void aCancelledSaveAsKeepsTheCurrentName() {
        const std::string path = dir().write("a.txt", "a\r\n");
        open(path);
        type("b");
        trigger("mnuSaveAs");  // cancelled
        QCOMPARE(readFile(path), std::string("a\r\n"));
        trigger("mnuSave");
        // Opening leaves the caret at the start, so the typed b comes before the a.
        QCOMPARE(readFile(path), std::string("ba\r\n"));
    }

    void openingAndSavingUnchangedKeepsTheBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF lines") << QByteArray("12345 abc\r\n\r\n  x\r\n");
        // A0 is a no-break space, which Qt's toPlainText returns as an ordinary space. This row
        // would fail if the text were saved from that result.
        QTest::newRow("Latin-1") << QByteArray("caf\xE9 \xA0\xFF\r\n");
        QTest::newRow("UTF-8") << QByteArray("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\r\n");
        QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBFname\r\n");
        // There is no text to save here, but the three bytes of the mark must still come back.
        QTest::newRow("byte order mark alone") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("empty") << QByteArray();
    }
    void openingAndSavingUnchangedKeepsTheBytes() {
        QFETCH(QByteArray, bytes);
        const std::string path = dir().write("a.txt", bytes.toStdString());
        // The second round opens what the first one saved, so a line end or byte order mark that
        // was added or lost on saving would show up in the comparison.
        for (int round = 0; round < 2; ++round) {
            open(path);
            trigger("mnuSave");
        }
        QCOMPARE(QByteArray::fromStdString(readFile(path)), bytes);
        QVERIFY(fake().messages().isEmpty());
    }

    // With a set chosen (Options > Character Set) the file is read in it, whatever else its
    // bytes could be, positions count its characters, and Save gives back its bytes.
    void aChosenSetReadsTheFileInItAndSavesItBack_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("endPosition");
        // As UTF-8 these two bytes would be one letter.
        QTest::newRow("Latin-1 that is valid UTF-8")
            << "ISO-8859-1" << QByteArray("K\xC3\xB6ln\r\n")
            << QString::fromUtf8("K\xC3\x83\xC2\xB6ln") << "6";
        QTest::newRow("Windows-1252") << "WINDOWS-1252" << QByteArray("\x80 K\xF6ln\r\n")
                                      << QString::fromUtf8("\xE2\x82\xAC K\xC3\xB6ln") << "7";
        // Jürgen has six characters, so the end is at 7. With no set chosen the ü would count as
        // its two UTF-8 bytes and the end would be at 8.
        QTest::newRow("UTF-8, counted in characters") << "UTF-8" << QByteArray("J\xC3\xBCrgen\r\n")
                                                      << QString::fromUtf8("J\xC3\xBCrgen") << "7";
        QTest::newRow("UTF-8 with a byte order mark")
            << "UTF-8" << QByteArray("\xEF\xBB\xBFname\r\n") << "name"
            << "5";
        // The length is given because the data contains zero bytes; without it the array would
        // stop after the first byte. The two characters before the line end put the position at 3,
        // although they take four bytes in the file.
        QTest::newRow("UTF-16LE") << "UTF-16LE" << QByteArray("\xE9\0x\0\r\0\n\0", 8)
                                  << QString::fromUtf8("\xC3\xA9x") << "3";
    }
    void aChosenSetReadsTheFileInItAndSavesItBack() {
        QFETCH(QString, set);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(QString, endPosition);
        core::TextEncoding encoding;
        encoding.input = set.toStdString();
        // Must come before the file is opened, because the set decides how its bytes are read.
        ui::Settings::setTextEncoding(encoding);
        const std::string path = dir().write("a.txt", bytes.toStdString());
        open(path);
        QCOMPARE(text()->toPlainText(), shown + "\n");  // the last line end, then an empty line
        // Opening does not refresh the display, so a key release is needed. End from the start of
        // the text stops at the end of the first line, before its line break.
        text()->moveCursor(QTextCursor::Start);
        QTest::keyClick(text(), Qt::Key_End);
        QCOMPARE(position(), endPosition);
        trigger("mnuSave");
        QCOMPARE(QByteArray::fromStdString(readFile(path)), bytes);
        QVERIFY(fake().messages().isEmpty());
    }

    // The same E9 byte opens as Latin-1 when no set is chosen. A chosen set allows no such
    // fallback: the message names the file and the first bad line, and the old text stays.
    void aFileNotValidInTheChosenSetIsNotOpened() {
        core::TextEncoding encoding;
        encoding.input = "UTF-8";
        ui::Settings::setTextEncoding(encoding);
        type("keep");
        const std::string path = dir().write("bad.txt", "ok\r\ncaf\xE9\r\n");
        open(path);
        QCOMPARE(text()->toPlainText(), QString("keep"));
        QCOMPARE(fake().messages(), QStringList{q(path) + ": line 2: not valid UTF-8"});
    }

    // In a document read as Latin-1, a character of that set is saved as one byte and any other as
    // UTF-8. So à counts one and the euro sign three, and the position is 1 + 3 + 1 = 5. The é
    // that was already there keeps its single byte.
    void aLatin1DocumentKeepsItsBytesWhenEdited() {
        const std::string path = dir().write("a.txt", "\xE9\r\n");
        open(path);
        type(QString::fromUtf8("\xC3\xA0\xE2\x82\xAC"));  // a grave, then a euro sign
        QCOMPARE(position(), QString("5"));
        trigger("mnuSave");
        QCOMPARE(readFile(path), std::string("\xE0\xE2\x82\xAC\xE9\r\n"));
    }

    void aFailedSaveShowsTheErrorAndKeepsTheOldFile() {
        const std::string folder = dir().file("folder");
        std::filesystem::create_directory(folder);
        type("x");
        fake().files = {q(folder)};
        trigger("mnuSaveAs");
        // The error is the only message: a folder as the target does not bring up the overwrite
        // question first.
        QCOMPARE(fake().messages(), QStringList{"Is a directory"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(std::filesystem::is_directory(folder));

        // Empties the record so that the next check sees only the messages of the second attempt,
        // where the parent folders do not exist.
        fake().calls.clear();
        fake().files = {q(dir().file("no/such/a.txt"))};
        trigger("mnuSaveAs");
        QCOMPARE(fake().messages(), QStringList{"No such file or directory"});
    }

    void closeClosesTheBuilderAndHelpOpensHelp() {
        trigger("mnuOnlineHelp");
        QCOMPARE(fake().count(ServiceCall::Help), 1);
        type("discarded");
        trigger("mnuClose");
        QVERIFY(!w()->isVisible());
        QVERIFY(fake().messages().isEmpty());  // no question about the text
        QVERIFY(!fake().ended());
    }

    void theMainWindowOpensItAndCloseEndsOnlyTheBuilder() {
        app::MainWindow main;
        main.show();
        QAction* item = main.findChild<QAction*>("mnuFixedBuilder");
        QVERIFY(item->isEnabled());
        item->trigger();
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* frame = main.mdiArea()->subWindowList().first();
        QCOMPARE(frame->widget()->objectName(), QString("Fixedtxt"));
        QTest::keyClicks(frame->findChild<QPlainTextEdit*>("Text1"), "old");
        // A QPointer turns null when its object is destroyed, so it can tell a deleted frame from
        // a hidden one.
        QPointer<QMdiSubWindow> closed = frame;
        frame->findChild<QAction*>("mnuClose")->trigger();
        // Deletions requested with deleteLater wait for the event loop, which is not running here,
        // so they are delivered by hand before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);  // the frame is gone, not just hidden
        QVERIFY(main.mdiArea()->subWindowList().isEmpty());
        QVERIFY(!fake().ended());

        item->trigger();  // a fresh builder with an empty text
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        frame = main.mdiArea()->subWindowList().first();
        QVERIFY(frame->findChild<QPlainTextEdit*>("Text1")->toPlainText().isEmpty());
    }
};

QTEST_MAIN(FixedtxtTest)
#include "FixedtxtTest.moc"
