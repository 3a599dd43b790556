// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its menus as listed, one window per method brought to the front, TechInfo,
// Support, help (and a missing help file), Exit.
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTextBrowser>
#include <cstdlib>

#include "app/AppValues.h"
#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "core/MethodTable.h"
#include "core/ProgramDir.h"
#include "support/MainWindowFixture.h"
#include "support/WindowTest.h"
#include "ui/WindowRegistry.h"

using namespace quillex;
using namespace quillex::testing;
using ui::ServiceCall;

// Starts the program for each test, triggers menu actions or calls the main window's own
// functions, and then reads back the MDI area, the child windows and the recorded service calls.
// The fixture supplies the shared state: main_ is the window under test, home_ the folder behind
// the home setting, and services_->fake the record of message boxes and of the program's end.
// Tests that change the home folder have to run app::initAppValues() again before they look at the
// result. Child windows are reached through activeSubWindow(), so most checks depend on the action
// having activated its window before it returns.
class MainWindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QStringList itemsOf(const QString& menuName) {
        // Turns a menu into plain strings, one per action in menu order, so that a whole menu can
        // be compared at once. A separator becomes "-"; any other action becomes its object name,
        // "=", and its text with the ampersands and trailing blanks kept, as in "mnuExit=E&xit".
        QStringList items;
        for (QAction* action : main_->findChild<QMenu*>(menuName)->actions())
            items << (action->isSeparator() ? QString("-")
                                            : action->objectName() + "=" + action->text());
        return items;
    }

  private slots:
    // Runs before each test and before each data row, so windows opened by one row are not there
    // to be counted in the next.
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void startsWithTheCaptionMenusAndNoChild() {
        QCOMPARE(main_->windowTitle(), QString("Quillex  "));
        QCOMPARE(main_->objectName(), QString("MDIForm1"));
        QVERIFY(main_->mdiArea()->subWindowList().isEmpty());
        QCOMPARE(itemsOf("mnuMethods"),
                 (QStringList{"mnuReformat=&Reformat Comma-Delimited ",
                              "mnuFixedLength=&Fixed Width Files to Comma-Delimited",
                              "mnuComma=&Comma-Delimited to Fixed Width",
                              "mnuFixedrestruct=Fixed-Width Restr&ucturing",
                              "mnuVertical=Comma-Delimited to &Vertical Listing",
                              "mnuTabconversion=&Tab-Separated to Comma-Delimited",
                              "mnuFixedBuilder=Fixed Width File &Builder",
                              "mnuMisc=&Miscellaneous to Comma-Delimited",
                              "mnuCombRecords=Combine R&ecords", "mnuHTML=&HTML Table Tags",
                              "mnuCombine=C&ombine Files", "-", "mnuExit=E&xit"}));
        QCOMPARE(itemsOf("mnuHelp"),
                 (QStringList{"mnuOnlineHelp=Online &Help", "mnuTechInfo=&TechInfo",
                              "mnuSupport=Technical &Support"}));
        // The letters marked with & in the texts are menu mnemonics, which are separate from an
        // action's shortcut property; only the latter has to be empty. The object name is printed
        // to tell which item failed.
        for (QAction* action : main_->findChild<QMenu*>("mnuMethods")->actions())
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
        QVERIFY(main_->findChild<QAction*>("mnuTabconversion")->isEnabled());
    }

    // The menu is the method table: its items in the table's order, each opening its row's
    // window; the registry holds exactly the table's windows.
    void theMethodsMenuIsTheMethodTable() {
        const QList<QAction*> actions = main_->findChild<QMenu*>("mnuMethods")->actions();
        // The sizes are compared before the loop because it indexes the actions by table row. With
        // 11 methods the menu has 13 actions, the last two being the separator and Exit.
        QCOMPARE(qsizetype(actions.size()), qsizetype(core::methods().size() + 2));  // -, Exit
        QStringList tableWindows;
        for (std::size_t row = 0; row < core::methods().size(); ++row) {
            const core::Method& method = core::methods()[row];
            QAction* action = actions.at(qsizetype(row));
            QCOMPARE(action->objectName(), QString(method.menuItem));
            QCOMPARE(action->text(), QString(method.caption));
            // The window is read straight after the trigger with no event processing between, so
            // opening and activating it must be finished when trigger() returns.
            action->trigger();
            QCOMPARE(main_->mdiArea()->activeSubWindow()->widget()->objectName(),
                     QString(method.window));
            tableWindows << method.window;
        }
        // The registry's order carries no meaning here, so both lists are sorted first. Sorting
        // keeps duplicates, so a window registered twice, or used by two rows, still shows up as a
        // difference.
        QStringList registered = ui::registeredMethodWindows();
        registered.sort();
        tableWindows.sort();
        QCOMPARE(registered, tableWindows);
    }

    void programDirAndHelpFileFollowTheHomeSetting() {
        const app::AppValues& values = app::appValues();
        QCOMPARE(values.appVersionText, QString("Quillex v1.7b"));
        QCOMPARE(values.appDateText, QString("(09-July-96)"));
        // The folder ends in a slash, which lets file names be appended to it directly, as is done
        // for the help file below.
        QCOMPARE(values.programDir, q(home_->path().string()) + "/");
        // The help file is taken from the home folder only when it is there.
        QCOMPARE(values.helpFile, q(core::programFolder()) + "MainWindowTest.hlp");
        home_->write("MainWindowTest.hlp", "<html></html>");
        // The path is worked out when the values are initialised, so writing the file alone would
        // not change it.
        app::initAppValues();
        QCOMPARE(app::appValues().helpFile, values.programDir + "MainWindowTest.hlp");
    }

    // The program's own icon, not the toolkit's, on the frame and on every child.
    void everyWindowShowsTheProgramIcon() {
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)));
        // Copies of one QIcon share a cache key, so equal keys mean the very same icon and not
        // just one that looks alike.
        QCOMPARE(main_->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        main_->findChild<QAction*>("mnuTabconversion")->trigger();
        QCOMPARE(main_->mdiArea()->activeSubWindow()->windowIcon().cacheKey(),
                 QApplication::windowIcon().cacheKey());
    }

    void aMethodWindowExistsOnceAndComesToTheFront() {
        main_->findChild<QAction*>("mnuTabconversion")->trigger();
        QWidget* tab = main_->mdiArea()->activeSubWindow()->widget();
        QCOMPARE(tab->objectName(), QString("Tabform"));
        // The typed text is a marker: a window built anew on the second trigger would come up
        // without it.
        setText(tab, "Sourcebox", "kept.txt");
        main_->showSupport();  // another child in front
        main_->findChild<QAction*>("mnuTabconversion")->trigger();
        int tabs = 0;
        // Every child is counted, not just the active one, because a second copy could be hidden
        // behind the first. The comparison yields 0 or 1, so the sum is the number of such
        // windows.
        for (QMdiSubWindow* sub : main_->mdiArea()->subWindowList())
            tabs += sub->widget()->objectName() == "Tabform";
        QCOMPARE(tabs, 1);
        QCOMPARE(main_->mdiArea()->activeSubWindow()->widget(), tab);
        QCOMPARE(textOf(tab, "Sourcebox"), QString("kept.txt"));
        // Standard placement: a quarter inch below the client area's top.
        QCOMPARE(main_->mdiArea()->activeSubWindow()->y(), 24);
    }

    // A window that keeps its designed size offers no maximize; resizable ones keep it.
    void onlyResizableWindowsCanBeMaximized_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("maximizable");
        QTest::newRow("Tabform") << "Tabform" << false;
        QTest::newRow("Verticalform") << "Verticalform" << false;
        QTest::newRow("Fixedwform") << "Fixedwform" << false;
        QTest::newRow("Conv2fix") << "Conv2fix" << false;
        QTest::newRow("FW_restr") << "FW_restr" << false;
        QTest::newRow("Fixedtxt") << "Fixedtxt" << true;
        QTest::newRow("Combine") << "Combine" << false;
    }
    void onlyResizableWindowsCanBeMaximized() {
        QFETCH(QString, window);
        QFETCH(bool, maximizable);
        QVERIFY(main_->showMethodWindow(window));
        QMdiSubWindow* sub = main_->mdiArea()->activeSubWindow();
        // The cast turns the masked flags into a plain bool, since QCOMPARE needs both sides to
        // have the same type.
        QCOMPARE(bool(sub->windowFlags() & Qt::WindowMaximizeButtonHint), maximizable);
        QVERIFY(sub->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    void choosingAMinimisedWindowRestoresItInFront() {
        // showMethodWindow() returns the form itself; the frame that can be minimised is its
        // parent, the MDI subwindow.
        QMdiSubWindow* tab =
            qobject_cast<QMdiSubWindow*>(main_->showMethodWindow("Tabform")->parentWidget());
        // With a second window opened over it, the first has to be both restored and raised;
        // restoring alone would not satisfy the last check.
        main_->showMethodWindow("HTMLform");
        tab->showMinimized();
        QVERIFY(tab->isMinimized());
        main_->findChild<QAction*>("mnuTabconversion")->trigger();
        QVERIFY(!tab->isMinimized());
        // The form inside is checked as well as the frame, because minimising an MDI subwindow
        // hides its contents.
        QVERIFY(tab->widget()->isVisible());
        QCOMPARE(main_->mdiArea()->activeSubWindow(), tab);
    }

    // Placed as asked where the window fits; moved inside the client area where it would not,
    // keeping its left and top edges in it when it is larger than the area.
    void windowsOpenInsideTheMainWindow_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"Tabform", "Misccon", "HTMLform", "Verticalform", "Combrecords",
                                 "Fixedwform", "Conv2fix", "FW_restr", "Combine", "Asciiform"})
            QTest::newRow(name) << name;
    }
    void windowsOpenInsideTheMainWindow() {
        QFETCH(QString, window);
        main_->resize(420, 300);
        // Lets the new size reach the MDI area before a window is placed, as the placement depends
        // on the area's size.
        QApplication::processEvents();
        QVERIFY(main_->showMethodWindow(window));
        const QMdiSubWindow* sub = main_->mdiArea()->activeSubWindow();
        const QSize area = main_->mdiArea()->viewport()->size();
        const QRect frame = sub->geometry();
        QVERIFY(frame.x() >= 0 && frame.y() >= 0);
        // QRect::right() is x + width - 1, so strictly less is the exact limit: a frame 300 wide
        // at x = 100 in an area 400 wide ends at 399 and just fits. The height is treated the same
        // way with bottom().
        if (frame.width() <= area.width())
            QVERIFY(frame.right() < area.width());
        else
            QCOMPARE(frame.x(), 0);
        if (frame.height() <= area.height())
            QVERIFY(frame.bottom() < area.height());
        else
            QCOMPARE(frame.y(), 0);
    }
    void aWindowThatFitsKeepsItsPlacement() {
        main_->resize(1000, 720);
        QApplication::processEvents();
        main_->showMethodWindow("HTMLform");
        const QMdiSubWindow* sub = main_->mdiArea()->activeSubWindow();
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        // The x position comes from the screen's width but is measured from the client area's left
        // edge, so it is not the middle of the area. On a screen 1024 wide, a frame 500 wide goes
        // to (1024 - 500) / 2 = 262.
        QCOMPARE(sub->pos(), QPoint((screenWidth - sub->width()) / 2, 24));
    }

    void techInfoAndSupport() {
        main_->findChild<QAction*>("mnuTechInfo")->trigger();
        // This refers to an entry inside the list of calls, so it is used up before the next
        // action, which may add to the list and move its entries.
        const ServiceCall& call = services_->fake.calls.last();
        QCOMPARE(call.text, QString("Application: Quillex v1.7b (09-July-96)"));
        QCOMPARE(call.title, QString("TechInfo"));
        QCOMPARE(int(call.icon), int(ui::Icon::Information));

        main_->findChild<QAction*>("mnuSupport")->trigger();
        QWidget* support = main_->mdiArea()->activeSubWindow()->widget();
        QCOMPARE(support->objectName(), QString("Support"));
        QCOMPARE(support->windowTitle(), QString("Technical Support"));
        // Centred on the main window's client area.
        const QRect area = main_->mdiArea()->viewport()->rect();
        // The frame's geometry is given in the viewport's coordinates and the viewport's rect
        // starts at 0,0, so the two centres can be subtracted directly.
        const QPoint offCentre = support->parentWidget()->geometry().center() - area.center();
        // Integer centres may be off by a pixel on each axis. The Manhattan length adds both
        // offsets, so 1 and 1 pass while 2 and 1 fail.
        QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(QString::number(offCentre.x())));
        QVERIFY(control<QLabel>(support, "Label1")->text().contains("\n\n"));
    }

    void helpShowsTheHelpFileOrNamesTheMissingOne() {
        // No help file has been written yet, so this call must give exactly one message, and that
        // message must contain the path that was tried.
        main_->showHelp();
        QCOMPARE(services_->fake.messages().size(), 1);
        QVERIFY(services_->fake.messages().first().contains(app::appValues().helpFile));

        home_->write("MainWindowTest.hlp", "<html><body><h1>Quillex</h1>help text</body></html>");
        app::initAppValues();  // the help file is sought at start-up
        main_->showHelp();
        auto* viewer = main_->findChild<app::HelpViewer*>("HelpViewer");
        QVERIFY(viewer && viewer->isVisible());
        // The plain text has the markup removed, so finding the words shows that the file's
        // contents were loaded and rendered, not merely that a window opened.
        QVERIFY(viewer->findChild<QTextBrowser*>("HelpText")->toPlainText().contains("help text"));
    }

    void exitEndsTheProgramWithoutClosingSteps() {
        main_->findChild<QAction*>("mnuExit")->trigger();
        // The fake services note the end of the program instead of carrying it out, which is why
        // the test can go on to check it.
        QVERIFY(services_->fake.ended());
    }
};

// Supplies main() with an application object and runs the slots. The class is declared in a source
// file, so its moc output is included after it; without that, the functions Q_OBJECT declares
// would have no definition.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
