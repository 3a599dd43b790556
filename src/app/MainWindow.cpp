// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>

#include "app/AppProgram.h"
#include "app/AppValues.h"
#include "app/ApplicationIcon.h"
#include "app/CharacterSetDialog.h"
#include "app/HelpSections.h"
#include "app/HelpViewer.h"
#include "app/PreviewDock.h"
#include "app/RunStatusBar.h"
#include "app/SupportWindow.h"
#include "app/WindowArrangement.h"
#include "app/WindowMenu.h"
#include "core/MethodTable.h"
#include "core/Version.h"
#include "ui/FrameParts.h"
#include "ui/PreviewSupplier.h"
#include "ui/Services.h"
#include "ui/Settings.h"
#include "ui/TextBridge.h"
#include "ui/WindowRegistry.h"

namespace quillex::app {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    initAppValues();
    appProgram().setMainWindow(this);
    setObjectName("MDIForm1");
    setWindowTitle(QString::fromLatin1(core::kMainCaption));
    QApplication::setWindowIcon(applicationIcon());
    mdi_ = new QMdiArea;
    mdi_->setObjectName("MDIClient");
    // Windows taller or wider than the area (the preview pane takes part of it, the frame may be
    // small) are reached by scrolling, never cut off.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    buildMenus();
    installPreviewDock(this, mdi_);
    runStatus_ = new RunStatusBar(mdi_);
    setStatusBar(runStatus_);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, &MainWindow::showHelp);
    resize(1000, 720);
    restoreGeometry(ui::Settings::mainWindowGeometry());
}

// Also when Exit ends the program without closing the window.
MainWindow::~MainWindow() {
    ui::Settings::setMainWindowGeometry(saveGeometry());
}

void MainWindow::buildMenus() {
    QMenu* methods = menuBar()->addMenu(QStringLiteral("&Methods"));
    methods->setObjectName("mnuMethods");
    // One item per row of the method table, in its order; each opens the row's window.
    for (const core::Method& method : core::methods()) {
        QAction* action =
            ui::addMenuItem(methods, method.menuItem, QString::fromUtf8(method.caption));
        const QString window = QString::fromUtf8(method.window);
        action->setEnabled(ui::hasMethodWindow(window));
        connect(action, &QAction::triggered, this, [this, window] { showMethodWindow(window); });
    }
    methods->addSeparator()->setObjectName("dah21");
    QAction* exit = ui::addMenuItem(methods, "mnuExit", QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, [] { ui::services().endProgram(); });

    // Options: how every window reads and writes comma-delimited data and HTML rows, kept
    // between starts.
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName("mnuOptions");
    QAction* standard =
        ui::addMenuItem(options, "mnuStandardQuoting", QStringLiteral("&Standard CSV quoting"));
    standard->setCheckable(true);
    standard->setChecked(ui::Settings::commaDialect() == core::CommaDialect::Standard);
    connect(standard, &QAction::toggled, this, [this](bool on) {
        const auto dialect = on ? core::CommaDialect::Standard : core::CommaDialect::Classic;
        ui::Settings::setCommaDialect(dialect);
        if (runStatus_) runStatus_->showCommaDialect(dialect);
    });
    QAction* escape =
        ui::addMenuItem(options, "mnuEscapeHtml", QStringLiteral("&Escape HTML Characters"));
    escape->setCheckable(true);
    escape->setChecked(ui::Settings::escapeHtml());
    connect(escape, &QAction::toggled, [](bool on) { ui::Settings::setEscapeHtml(on); });

    connect(ui::addMenuItem(options, "mnuCharacterSet", QStringLiteral("&Character Set...")),
            &QAction::triggered, this, &MainWindow::chooseCharacterSet);
    // The preview stays one pass: it reads the start of the source only.
    QAction* processors =
        ui::addMenuItem(options, "mnuAllProcessors", QStringLiteral("&Use all processors"));
    processors->setCheckable(true);
    processors->setChecked(ui::Settings::useAllProcessors());
    connect(processors, &QAction::toggled, this, [this](bool on) {
        ui::Settings::setUseAllProcessors(on);
        if (runStatus_) runStatus_->showAllProcessors(on);
    });

    addWindowMenu(menuBar(), mdi_);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName("mnuHelp");
    connect(ui::addMenuItem(help, "mnuOnlineHelp", QStringLiteral("Online &Help")),
            &QAction::triggered, [] { ui::services().showHelp(); });
    connect(ui::addMenuItem(help, "mnuTechInfo", QStringLiteral("&TechInfo")), &QAction::triggered,
            [] { appProgram().showTechInfo(); });
    connect(ui::addMenuItem(help, "mnuSupport", QStringLiteral("Technical &Support")),
            &QAction::triggered, this, &MainWindow::showSupport);
}

QMdiSubWindow* MainWindow::addChild(QWidget* window) {
    // A window that keeps its designed size would float in a maximized frame: no maximize.
    const bool fixedSize =
        window->layout() && window->layout()->sizeConstraint() == QLayout::SetFixedSize;
    QMdiSubWindow* sub =
        fixedSize ? mdi_->addSubWindow(
                        window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
                  : mdi_->addSubWindow(window);
    // Closing deletes the frame and the window in it. The QPointer in children_ then turns null,
    // which is how showMethodWindow knows to create the window again.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(window->objectName() + "Frame");
    // The size must be settled before placing, since the centring below uses the frame's width. In
    // a main window 1000 wide, a frame 600 wide gets x = 200. A negative top means the window asks
    // for no place, and it stays where the MDI area put it.
    sub->adjustSize();
    if (const int top = ui::placementTop(window); top >= 0) {
        const int centredOn = ui::placementCentring(window) == ui::Centring::MainWindowWidth
                                  ? width()
                                  : QGuiApplication::primaryScreen()->geometry().width();
        placeInside(sub, {(centredOn - sub->width()) / 2, ui::twips(top)});
    }
    moveClearOfOthers(sub, mdi_);
    return sub;
}

// Where a child would stick out of the client area, and so lose its buttons or close box, it
// is moved inside.
void MainWindow::placeInside(QMdiSubWindow* sub, QPoint wanted) {
    sub->move(ui::fitInside(wanted, sub->size(), mdi_->viewport()->size()));
}

QWidget* MainWindow::showMethodWindow(const QString& name) {
    // Looking up a new name adds a null entry. The reference points into the hash, so nothing may
    // be added to or removed from children_ while it is in use.
    QPointer<QMdiSubWindow>& sub = children_[name];
    if (!sub) {
        QWidget* window = ui::createMethodWindow(name);
        if (!window) return nullptr;
        sub = addChild(window);
    }
    if (sub->isMinimized()) sub->showNormal();
    sub->show();
    sub->widget()->show();
    mdi_->setActiveSubWindow(sub);
    sub->raise();
    // The keys go to the window chosen (its own first control), not to where they went before.
    if (!sub->isAncestorOf(QApplication::focusWidget())) sub->widget()->setFocus();
    return sub->widget();
}

void MainWindow::chooseCharacterSet() {
    CharacterSetDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (runStatus_) runStatus_->showTextEncoding(ui::Settings::textEncoding());
    ui::notifyPreviewInputsChanged();
}

void MainWindow::showSupport() {
    if (!support_) {
        auto* window = new SupportWindow;
        support_ = mdi_->addSubWindow(window, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        support_->setAttribute(Qt::WA_DeleteOnClose);
        support_->adjustSize();
        const QSize area = mdi_->viewport()->size();
        // Centred in the visible part of the area: for 800 by 600 and a window of 300 by 200 the
        // place is (250, 200).
        placeInside(support_, {(area.width() - support_->width()) / 2,
                               (area.height() - support_->height()) / 2});
    }
    if (support_->isMinimized()) support_->showNormal();
    support_->show();
    mdi_->setActiveSubWindow(support_);
}

void MainWindow::showHelp() {
    // Made once and owned by the main window; closing the viewer only hides it, so its place and
    // size last until the program ends.
    if (!help_) help_ = new HelpViewer(this);
    // At the section of the window in front, which is the one whose Help item was chosen.
    const QMdiSubWindow* active = mdi_->currentSubWindow();
    help_->showFile(appValues().helpFile,
                    active ? helpSectionOf(active->widget()->objectName()) : QString());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Each child runs its own closing step first; one that refuses keeps the program open.
    mdi_->closeAllSubWindows();
    // A child that has closed may still be listed until its deferred deletion, so being visible,
    // not being listed, is the sign of a refusal.
    for (const QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->isVisible()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

}  // namespace quillex::app
