// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter from the keyboard: after every dialog and pick-list choice the grid has the
// focus and the window's shortcuts work; the list on show follows the current cell however it
// moved, and a choice lands only in the column it belongs to. Keys go to the focus widget, as
// the user's do, so that a lost focus shows.
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include "AsciiformFixture.h"
#include "app/MainWindow.h"
#include "reformat/SpecState.h"

using namespace quillex;
using namespace quillex::testing;
using ui::ServiceCall;

class AsciiformKeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AsciiformFixture> f_;
    AsciiformFixture& f() { return *f_; }
    ui::FakeServices& fake() { return f_->fake(); }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, "nothing has the focus");
        QTest::keyClick(focus, key, modifiers);
    }
    // Ctrl+A asks for a layout file name (the dialog is cancelled): the shortcuts work.
    void checkShortcutsWork() {
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f().grid()));
        fake().calls.clear();
        press(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(fake().count(ServiceCall::FileDialog), 1);
        QCOMPARE(int(fake().calls.last().mode), int(ui::FileDialogMode::Save));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f().grid()));
    }

  private slots:
    void init() {
        f_ = std::make_unique<AsciiformFixture>();
        f().open();
        f().w()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f().w()));
        f().openSource(f().dir.write("in.csv", "a,b,c\r\n"));
    }
    void cleanup() { f_.reset(); }

    // Opened from the Methods menu, the window takes Ctrl+I at once, without a click into it.
    void theShortcutsWorkFromTheStart() {
        app::MainWindow main;
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QWidget* window = main.showMethodWindow("Asciiform");
        QVERIFY(window);
        fake().calls.clear();
        fake().files = {q(f().dir.write("again.csv", "x,y,z\r\n"))};
        press(Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(fake().count(ServiceCall::FileDialog), 1);
        QCOMPARE(window->windowTitle(),
                 "ASCII Conversion Specification   " + q(f().dir.file("again.csv")));
    }

    void afterAPickListChoiceAndOpenAsciiFileTheShortcutsWork() {
        f().choose(1, 4, 3);  // "Lower Case" from the format list
        QCOMPARE(f().cell(1, 4), QString("Lower Case"));
        checkShortcutsWork();
        if (QTest::currentTestFailed()) return;

        f().clickCell(2, 4);
        f().chooseFrom(f().formatList(), 2);
        fake().files = {q(f().dir.write("other.csv", "x,y\r\n"))};
        fake().answers = {ui::Answer::No};  // to the save question
        press(Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(f().cell(2, 1), QString("y"));
        checkShortcutsWork();
    }

    void theListOnShowFollowsTheCurrentCell() {
        const auto shown = [this] {
            return QString(f().formatList()->isVisible() ? "format" : "") +
                   (f().lineupList()->isVisible() ? "lineup" : "");
        };
        f().clickCell(1, 4);
        QCOMPARE(shown(), QString("format"));
        QVERIFY(QApplication::focusWidget() == f().grid());
        const std::pair<Qt::Key, QString> moves[] = {
            {Qt::Key_Left, ""},        {Qt::Key_Left, "lineup"},  {Qt::Key_Down, "lineup"},
            {Qt::Key_Right, ""},       {Qt::Key_Right, "format"}, {Qt::Key_Home, "lineup"},
            {Qt::Key_End, "format"},   {Qt::Key_Left, ""},        {Qt::Key_Up, ""},
            {Qt::Key_Right, "format"},
        };
        for (const auto& [key, list] : moves) {
            press(key);
            QCOMPARE(shown(), list);
        }
        QCOMPARE(f().grid()->currentDataRow(), 1);
        QCOMPARE(f().grid()->currentColumn(), 4);
    }

    // Enter on a Lineup or Format cell goes into its list, at the cell's entry; there Enter
    // chooses the current entry and Escape goes back choosing nothing. The grid has the keys
    // again either way.
    void thePickListsChooseFromTheKeyboard() {
        f().clickCell(1, 2);
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f().lineupList()));
        QCOMPARE(f().lineupList()->currentIndex().row(), 1);  // "1  a", what the cell holds
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(f().spec(1), QString("2  b||"));
        QCOMPARE(AsciiformFixture::changed(), 1);
        checkShortcutsWork();
        if (QTest::currentTestFailed()) return;

        reformat::specState().specChanged = 0;
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        press(Qt::Key_Down);
        press(Qt::Key_Escape);
        QCOMPARE(f().spec(2), QString("2  b||"));
        QCOMPARE(AsciiformFixture::changed(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f().grid()));

        press(Qt::Key_Right);
        press(Qt::Key_Right);
        press(Qt::Key_Enter);  // the keypad's
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f().formatList()));
        for (int i = 0; i < 3; ++i) press(Qt::Key_Down);
        press(Qt::Key_Enter);
        QCOMPARE(f().cell(2, 4), QString("Lower Case"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f().grid()));
    }

    // With the current cell moved from Format to Destination Lineup by the keys, the format
    // list is gone, and a choice from it could not reach the lineup cell anyway.
    // "&Edit" and "&Execute" share Alt+E: the menu bar goes first, as on the desktop, and a
    // second Alt+E (the menu open) does not reach the button either.
    void altEOpensTheEditMenu() {
        auto* execute = f().w()->findChild<QPushButton*>("OKbutton_0");
        QVERIFY(execute && execute->isVisible());
        press(Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(qobject_cast<QMenu*>(QApplication::activePopupWidget())->title(),
                 QString("&Edit"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QCOMPARE(fake().count(ServiceCall::MessageBox), 0);  // no run started
    }

    // Tab leaves the grid for the list on show, then goes on to Execute, which Space starts.
    void tabReachesExecute() {
        f().grid()->setCurrent(2, reformat::SpecGridWidget::Format);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Selectionlist_2"));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("OKbutton_0"));
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Selectionlist_2"));
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        QTRY_VERIFY(QFileInfo::exists(QString::fromStdString(f().work())));
    }

    // Enter, Space and F2 open a Text cell's entry as a click does; on a Lineup or Format cell
    // they go into its list.
    void theCellsOpenFromTheKeyboard() {
        const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_F2};
        int row = 1;
        for (const Qt::Key key : keys) {
            f().clickCell(row, 4);
            press(Qt::Key_Left);
            fake().calls.clear();
            fake().inputs = {QString("fixed %1").arg(row)};
            press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(fake().count(ServiceCall::InputBox), 1);
            QCOMPARE(fake().calls.first().title, QString("Text"));
            QCOMPARE(f().cell(row, 3), QString("fixed %1").arg(row));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f().grid()));

            press(Qt::Key_Left);
            press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f().lineupList()));
            press(Qt::Key_Escape);
            ++row;
        }
        // With a modifier the keys are not the cell's.
        fake().calls.clear();
        press(Qt::Key_Right);
        press(Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(fake().count(ServiceCall::InputBox), 0);
    }

    // Tab leaves the grid for the list beside it or Execute, Shift+Tab comes back, and the grid
    // still has its current cell; the list marks that cell's entry, not another cell's.
    void tabLeavesTheGridAndComesBackToItsCell() {
        const auto focusName = [] { return QApplication::focusWidget()->objectName(); };
        const auto current = [this] {
            return QString("%1,%2")
                .arg(f().grid()->currentDataRow())
                .arg(f().grid()->currentColumn());
        };
        f().clickCell(2, 2);
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QString("Selectionlist_3"));
        QCOMPARE(current(), QString("2,2"));
        press(Qt::Key_Backtab);
        QCOMPARE(focusName(), QString("Thegrid"));
        QCOMPARE(current(), QString("2,2"));

        f().clickCell(2, 4);
        f().chooseFrom(f().formatList(), 3);  // "Lower Case"
        press(Qt::Key_Up);
        QVERIFY(f().formatList()->selectionModel()->selectedIndexes().isEmpty());
        press(Qt::Key_Down);
        QCOMPARE(f().formatList()->selectionModel()->selectedIndexes().value(0).row(), 3);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QString("OKbutton_0"));
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QString("Thegrid"));
        QCOMPARE(current(), QString("2,4"));

        press(Qt::Key_Left);  // Text: no list, Execute is next
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QString("OKbutton_0"));
        press(Qt::Key_Backtab);
        QCOMPARE(focusName(), QString("Thegrid"));
        QCOMPARE(current(), QString("2,3"));

        // The lineup list marks the field the cell names while the cell holds its entry.
        press(Qt::Key_Left);
        QCOMPARE(f().lineupList()->selectionModel()->selectedIndexes().value(0).row(), 2);
        press(Qt::Key_Up);
        QCOMPARE(f().lineupList()->selectionModel()->selectedIndexes().value(0).row(), 1);
        f().chooseFrom(f().lineupList(), 0);  // (none): the cell is empty, nothing is marked
        QVERIFY(f().lineupList()->selectionModel()->selectedIndexes().isEmpty());
    }

    // F5 runs Execute from anywhere in the window, only while Execute can be clicked; no menu
    // item of the window or the main window has the key, and the tooltip names it.
    void f5RunsExecute() {
        f().clickCell(1, 3);
        fake().answers = {ui::Answer::Ok};
        press(Qt::Key_F5);
        QTRY_VERIFY(QFileInfo::exists(QString::fromStdString(f().work())));
        QTRY_VERIFY(!f().window->isRunning());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f().grid()));

        auto* execute = f().w()->findChild<QPushButton*>("OKbutton_0");
        QVERIFY(execute->accessibleDescription().contains("(F5)"));
        execute->hide();
        fake().calls.clear();
        press(Qt::Key_F5);
        QCOMPARE(fake().count(ServiceCall::MessageBox), 0);  // no run: no question

        app::MainWindow main;
        int holders = 0;
        for (const QObject* owner : {static_cast<QObject*>(&main), static_cast<QObject*>(f().w())})
            for (const QAction* action : owner->findChildren<QAction*>())
                holders += action->shortcuts().contains(QKeySequence(Qt::Key_F5)) ? 1 : 0;
        QCOMPARE(holders, 1);
    }

    void aChoiceNeverLandsInAnotherColumn() {
        f().clickCell(1, 4);
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        QCOMPARE(f().grid()->currentColumn(), 2);
        QVERIFY(!f().formatList()->isVisible());
        emit f().formatList()->clicked(f().formatList()->model()->index(3, 0));  // "Lower Case"
        QCOMPARE(f().spec(1), QString("1  a||"));
        emit f().lineupList()->clicked(f().lineupList()->model()->index(2, 0));
        QCOMPARE(f().spec(1), QString("2  b||"));

        press(Qt::Key_Right);
        press(Qt::Key_Right);
        emit f().lineupList()->clicked(f().lineupList()->model()->index(3, 0));
        QCOMPARE(f().spec(1), QString("2  b||"));
    }
};

QTEST_MAIN(AsciiformKeyboardTest)
#include "AsciiformKeyboardTest.moc"
