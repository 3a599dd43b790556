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
#include "core/ProgramDir.h"
#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;
using ui::ServiceCall;

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedServices> services_;
    std::unique_ptr<TempDir> home_;
    std::unique_ptr<app::MainWindow> window_;

    QStringList itemsOf(const QString& menuName) {
        QStringList items;
        for (QAction* action : window_->findChild<QMenu*>(menuName)->actions())
            items << (action->isSeparator() ? QString("-")
                                            : action->objectName() + "=" + action->text());
        return items;
    }

  private slots:
    void init() {
        home_ = std::make_unique<TempDir>();
        setenv("QUILLEX_HOME", home_->path().c_str(), 1);
        services_ = std::make_unique<ScriptedServices>();
        window_ = std::make_unique<app::MainWindow>();
        window_->show();
    }
    void cleanup() {
        window_.reset();
        services_.reset();
        unsetenv("QUILLEX_HOME");
    }

    void startsWithTheCaptionMenusAndNoChild() {
        QCOMPARE(window_->windowTitle(), QString("Quillex  "));
        QCOMPARE(window_->objectName(), QString("MDIForm1"));
        QVERIFY(window_->mdiArea()->subWindowList().isEmpty());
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
        for (QAction* action : window_->findChild<QMenu*>("mnuMethods")->actions())
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
        QVERIFY(window_->findChild<QAction*>("mnuTabconversion")->isEnabled());
    }

    void programDirAndHelpFileFollowTheHomeSetting() {
        const app::AppValues& values = app::appValues();
        QCOMPARE(values.appVersionText, QString("Quillex v1.7b"));
        QCOMPARE(values.appDateText, QString("(09-July-96)"));
        QCOMPARE(values.programDir, q(home_->path().string()) + "/");
        // The help file is taken from the home folder only when it is there.
        QCOMPARE(values.helpFile, q(core::programFolder()) + "MainWindowTest.hlp");
        home_->write("MainWindowTest.hlp", "<html></html>");
        app::initAppValues();
        QCOMPARE(app::appValues().helpFile, values.programDir + "MainWindowTest.hlp");
    }

    // The program's own icon, not the toolkit's, on the frame and on every child.
    void everyWindowShowsTheProgramIcon() {
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)));
        QCOMPARE(window_->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        window_->findChild<QAction*>("mnuTabconversion")->trigger();
        QCOMPARE(window_->mdiArea()->activeSubWindow()->windowIcon().cacheKey(),
                 QApplication::windowIcon().cacheKey());
    }

    void aMethodWindowExistsOnceAndComesToTheFront() {
        window_->findChild<QAction*>("mnuTabconversion")->trigger();
        QWidget* tab = window_->mdiArea()->activeSubWindow()->widget();
        QCOMPARE(tab->objectName(), QString("Tabform"));
        setText(tab, "Sourcebox", "kept.txt");
        window_->showSupport();  // another child in front
        window_->findChild<QAction*>("mnuTabconversion")->trigger();
        int tabs = 0;
        for (QMdiSubWindow* sub : window_->mdiArea()->subWindowList())
            tabs += sub->widget()->objectName() == "Tabform";
        QCOMPARE(tabs, 1);
        QCOMPARE(window_->mdiArea()->activeSubWindow()->widget(), tab);
        QCOMPARE(textOf(tab, "Sourcebox"), QString("kept.txt"));
        // Standard placement: a quarter inch below the client area's top.
        QCOMPARE(window_->mdiArea()->activeSubWindow()->y(), 24);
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
        QVERIFY(window_->showMethodWindow(window));
        QMdiSubWindow* sub = window_->mdiArea()->activeSubWindow();
        QCOMPARE(bool(sub->windowFlags() & Qt::WindowMaximizeButtonHint), maximizable);
        QVERIFY(sub->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    void choosingAMinimisedWindowRestoresItInFront() {
        QMdiSubWindow* tab =
            qobject_cast<QMdiSubWindow*>(window_->showMethodWindow("Tabform")->parentWidget());
        window_->showMethodWindow("HTMLform");
        tab->showMinimized();
        QVERIFY(tab->isMinimized());
        window_->findChild<QAction*>("mnuTabconversion")->trigger();
        QVERIFY(!tab->isMinimized());
        QVERIFY(tab->widget()->isVisible());
        QCOMPARE(window_->mdiArea()->activeSubWindow(), tab);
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
        window_->resize(420, 300);
        QApplication::processEvents();
        QVERIFY(window_->showMethodWindow(window));
        const QMdiSubWindow* sub = window_->mdiArea()->activeSubWindow();
        const QSize area = window_->mdiArea()->viewport()->size();
        const QRect frame = sub->geometry();
        QVERIFY(frame.x() >= 0 && frame.y() >= 0);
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
        window_->resize(1000, 720);
        QApplication::processEvents();
        window_->showMethodWindow("HTMLform");
        const QMdiSubWindow* sub = window_->mdiArea()->activeSubWindow();
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        QCOMPARE(sub->pos(), QPoint((screenWidth - sub->width()) / 2, 24));
    }

    void techInfoAndSupport() {
        window_->findChild<QAction*>("mnuTechInfo")->trigger();
        const ServiceCall& call = services_->fake.calls.last();
        QCOMPARE(call.text, QString("Application: Quillex v1.7b (09-July-96)"));
        QCOMPARE(call.title, QString("TechInfo"));
        QCOMPARE(int(call.icon), int(ui::Icon::Information));

        window_->findChild<QAction*>("mnuSupport")->trigger();
        QWidget* support = window_->mdiArea()->activeSubWindow()->widget();
        QCOMPARE(support->objectName(), QString("Support"));
        QCOMPARE(support->windowTitle(), QString("Technical Support"));
        // Centred on the main window's client area.
        const QRect area = window_->mdiArea()->viewport()->rect();
        const QPoint offCentre = support->parentWidget()->geometry().center() - area.center();
        QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(QString::number(offCentre.x())));
        QVERIFY(control<QLabel>(support, "Label1")->text().contains("\n\n"));
    }

    void helpShowsTheHelpFileOrNamesTheMissingOne() {
        window_->showHelp();
        QCOMPARE(services_->fake.messages().size(), 1);
        QVERIFY(services_->fake.messages().first().contains(app::appValues().helpFile));

        home_->write("MainWindowTest.hlp", "<html><body><h1>Quillex</h1>help text</body></html>");
        app::initAppValues();  // the help file is sought at start-up
        window_->showHelp();
        auto* viewer = window_->findChild<app::HelpViewer*>("HelpViewer");
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(viewer->findChild<QTextBrowser*>("HelpText")->toPlainText().contains("help text"));
    }

    void exitEndsTheProgramWithoutClosingSteps() {
        window_->findChild<QAction*>("mnuExit")->trigger();
        QVERIFY(services_->fake.ended());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
