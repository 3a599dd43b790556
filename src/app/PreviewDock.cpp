// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PreviewDock.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/FrameParts.h"
#include "ui/Preview.h"
#include "ui/PreviewSupplier.h"
#include "ui/Settings.h"

namespace quillex::app {
namespace {

// Without wrapping, each line of text stays on one row, and the fixed-width font keeps character
// columns aligned between rows.
QPlainTextEdit* makePane(const QString& name) {
    auto* pane = new QPlainTextEdit;
    pane->setObjectName(name);
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return pane;
}

// A pane under its caption, the caption naming it for assistive tools.
QWidget* captioned(const QString& labelName, const QString& caption, QWidget* pane) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* label = ui::makeLabel(labelName, caption);
    label->setBuddy(pane);
    pane->setAccessibleName(caption);
    column->addWidget(label);
    column->addWidget(pane);
    return box;
}

}  // namespace

// Builds the widgets first and connects the triggers last. Field edits, file changes and the
// notifier all lead to scheduleRemake, whose timer then calls remake; nothing is previewed until
// the dock is visible.
PreviewDock::PreviewDock(QWidget* parent) : QDockWidget(QStringLiteral("Preview"), parent) {
    setObjectName("Previewdock");
    // Shown and hidden from the View menu only, so that its state is always the user's choice.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

    source_ = makePane("Previewsource");
    output_ = makePane("Previewoutput");
    auto* panes = new QSplitter(Qt::Horizontal);
    panes->addWidget(captioned("Previewsourcelabel", QStringLiteral("Source"), source_));
    QWidget* output = captioned("Previewoutputlabel", QStringLiteral("Output"), output_);
    // captioned returns only the box, so the label is fetched by its object name. It is kept
    // because remake rewrites its text to match the comma dialect.
    outputCaption_ = output->findChild<QLabel*>("Previewoutputlabel");
    panes->addWidget(output);

    outcome_ = ui::makeLabel("Previewoutcome", QString());
    outcome_->setAccessibleName(QStringLiteral("Outcome"));
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outcome_->setWordWrap(true);

    layout_ = new QTableWidget;
    layout_->setObjectName("Previewlayout");
    layout_->setAccessibleName(QStringLiteral("Layout"));
    layout_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout_->verticalHeader()->hide();
    // Rows are as high as the font plus 6 pixels, which keeps the grid compact.
    layout_->verticalHeader()->setDefaultSectionSize(layout_->fontMetrics().height() + 6);
    layout_->setMaximumWidth(360);
    // Stays hidden until showLayout receives headings.
    layout_->hide();

    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->addWidget(panes, 0, 0);
    grid->addWidget(layout_, 0, 1);
    grid->addWidget(outcome_, 1, 0, 1, 2);
    // Only the column with the panes stretches, so spare width goes to the text and not to the
    // layout grid. The outcome spans both columns.
    grid->setColumnStretch(0, 1);
    setWidget(body);

    // Single shot: one burst of changes ends in one remake, not in a repeating one.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &PreviewDock::remake);
    files_ = new QFileSystemWatcher(this);
    connect(files_, &QFileSystemWatcher::fileChanged, this, &PreviewDock::scheduleRemake);
    connect(files_, &QFileSystemWatcher::directoryChanged, this, &PreviewDock::scheduleRemake);
    connect(&ui::PreviewNotifier::instance(), &ui::PreviewNotifier::inputsChanged, this,
            &PreviewDock::scheduleRemake);
}

// Activating the window already followed changes nothing, so its connections are not made a second
// time.
void PreviewDock::follow(QWidget* window) {
    if (window == window_) return;
    window_ = window;
    watchInputs(window);
    scheduleRemake();
}

// Connects to the input widgets that exist now, at any depth below the window. Widgets added
// later, or a model put into a view later, are not watched until the window is followed afresh. An
// editable combo box may report one change twice, through its line edit and itself; the settle
// timer merges the two.
void PreviewDock::watchInputs(QWidget* window) {
    // The old connections go first; otherwise edits in the window left behind would still trigger
    // remakes of the new one.
    for (const QMetaObject::Connection& connection : inputs_) disconnect(connection);
    inputs_.clear();
    if (!window) return;
    const auto changed = [this] { scheduleRemake(); };
    for (auto* edit : window->findChildren<QLineEdit*>())
        inputs_ << connect(edit, &QLineEdit::textChanged, this, changed);
    for (auto* box : window->findChildren<QComboBox*>())
        inputs_ << connect(box, &QComboBox::currentTextChanged, this, changed);
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (button->isCheckable())
            inputs_ << connect(button, &QAbstractButton::toggled, this, changed);
    for (auto* view : window->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model) continue;
        inputs_ << connect(model, &QAbstractItemModel::dataChanged, this, changed);
        inputs_ << connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        inputs_ << connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        inputs_ << connect(model, &QAbstractItemModel::modelReset, this, changed);
    }
    // When the window is destroyed, the delayed remake finds window_ null and empties the pane.
    inputs_ << connect(window, &QObject::destroyed, this, changed);
}

// start() on a running timer begins the wait again. Changes at 0, 50 and 100 ms therefore give a
// single remake at about 220 ms. While the dock is hidden the request is dropped, and showEvent
// makes up for it.
void PreviewDock::scheduleRemake() {
    if (isVisible()) settle_.start();
}

void PreviewDock::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    scheduleRemake();
}

// Gathers everything afresh from the followed window: the recipe states what to read, makePreview
// turns it into a report, and the report fills the panes. No earlier result is reused, so the
// order of earlier changes does not matter.
void PreviewDock::remake() {
    // A direct call also covers a remake still waiting, so that one is cancelled.
    settle_.stop();
    outputCaption_->setText(ui::Settings::commaDialect() == core::CommaDialect::Standard
                                ? QStringLiteral("Output (standard CSV quoting)")
                                : QStringLiteral("Output"));
    // The cast gives null both for a window that supplies no preview and for no window at all;
    // window_ tells the two apart for the message below.
    auto* supplier = dynamic_cast<ui::PreviewSupplier*>(window_.data());
    if (!supplier) {
        source_->clear();
        output_->clear();
        showLayout({}, {});
        outcome_->setText(window_ ? QStringLiteral("No preview for this window")
                                  : QStringLiteral("No method window is open"));
        // An empty list removes every watch, so files of the previous window cause no more
        // remakes.
        watchFiles({});
        return;
    }
    const ui::PreviewRecipe recipe = supplier->previewRecipe();
    const ui::PreviewReport report = ui::makePreview(recipe);
    source_->setPlainText(report.sourceText);
    output_->setPlainText(report.outputText);
    outcome_->setText(report.outcome);
    showLayout(report.layoutHeadings, report.layoutRows);
    // Watches are renewed on each remake because the paths may have been edited. Blank paths are
    // allowed here and skipped in watchFiles.
    watchFiles(QStringList{recipe.sourcePath, recipe.tailPath} + recipe.watchedFiles);
}

// Empty headings hide the grid. clear() removes items and headers but keeps the dimensions, so
// both counts are set again, and the columns must exist before their labels can be set. The table
// takes ownership of each new item.
void PreviewDock::showLayout(const QStringList& headings, const QList<QStringList>& rows) {
    layout_->setVisible(!headings.isEmpty());
    layout_->clear();
    layout_->setColumnCount(int(headings.size()));
    layout_->setHorizontalHeaderLabels(headings);
    layout_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            layout_->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    layout_->resizeColumnsToContents();
}

// Each file, and its folder so that a file created or saved by a rename is seen too.
void PreviewDock::watchFiles(const QStringList& paths) {
    QStringList wanted;
    for (const QString& path : paths) {
        if (path.trimmed().isEmpty()) continue;
        const QFileInfo info(path);
        if (info.exists()) wanted << info.absoluteFilePath();
        if (info.absoluteDir().exists()) wanted << info.absolutePath();
    }
    // Files in one folder add that folder repeatedly: /d/a and /d/b give /d/a, /d, /d/b, /d, which
    // shrinks to three entries.
    wanted.removeDuplicates();
    // Only differences are applied, so unchanged paths keep their watch. The watcher drops a file
    // that was removed or replaced; the folder's change then leads to a remake, which finds the
    // file missing from this list and adds it again.
    const QStringList watched = files_->files() + files_->directories();
    for (const QString& path : watched)
        if (!wanted.contains(path)) files_->removePath(path);
    for (const QString& path : wanted)
        if (!watched.contains(path)) files_->addPath(path);
}

// Call it after the menu bar is built: the Help and Options menus are looked up by object name,
// and only the option actions present now are connected.
PreviewDock* installPreviewDock(QMainWindow* mainWindow, QMdiArea* area) {
    auto* dock = new PreviewDock(mainWindow);
    mainWindow->addDockWidget(Qt::BottomDockWidgetArea, dock);

    auto* view = new QMenu(QStringLiteral("&View"), mainWindow->menuBar());
    view->setObjectName("mnuView");
    QMenu* help = mainWindow->menuBar()->findChild<QMenu*>("mnuHelp");
    // A null action makes insertMenu append, so without a Help menu View comes last.
    mainWindow->menuBar()->insertMenu(help ? help->menuAction() : nullptr, view);
    QAction* item = ui::addMenuItem(view, "mnuPreview", QStringLiteral("&Preview"));
    item->setCheckable(true);
    item->setShortcut(QKeySequence(Qt::Key_F6));

    // The stored state is applied before toggled is connected, so starting the program does not
    // write the setting back.
    const bool shown = ui::Settings::previewShown();
    item->setChecked(shown);
    dock->setVisible(shown);
    QObject::connect(item, &QAction::toggled, dock, [dock](bool on) {
        dock->setVisible(on);
        ui::Settings::setPreviewShown(on);
    });
    // The options change how every run reads and writes.
    if (QMenu* options = mainWindow->menuBar()->findChild<QMenu*>("mnuOptions"))
        for (QAction* option : options->actions())
            QObject::connect(option, &QAction::toggled, dock, &PreviewDock::scheduleRemake);
    QObject::connect(area, &QMdiArea::subWindowActivated, dock, [dock](QMdiSubWindow* sub) {
        // Leaving the area for another top-level window keeps the window followed.
        if (sub) dock->follow(sub->widget());
    });
    return dock;
}

}  // namespace quillex::app
