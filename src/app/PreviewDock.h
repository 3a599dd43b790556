// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview pane at the bottom of the main window: the first records of the active method
// window's source beside the bytes its run would write for them, and the outcome below. It is
// remade shortly after any input of that window changes (a field, an option, a grid cell) and
// when its source or layout file changes on disk; it never asks or shows a box.
#include <QDockWidget>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

class QFileSystemWatcher;
class QLabel;
class QMainWindow;
class QMdiArea;
class QPlainTextEdit;
class QTableWidget;

namespace quillex::app {

class PreviewDock final : public QDockWidget {
    Q_OBJECT
  public:
    // Wait after the last change before the preview is remade.
    static constexpr int kSettleMs = 120;

    explicit PreviewDock(QWidget* parent = nullptr);

    // The window the preview follows (nullptr: none).
    void follow(QWidget* window);
    // Remakes the preview now (also when hidden).
    void remake();
    // Remakes it once changes have settled (not while hidden: showing it remakes it).
    void scheduleRemake();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void watchInputs(QWidget* window);
    void watchFiles(const QStringList& paths);
    void showLayout(const QStringList& headings, const QList<QStringList>& rows);

    QPointer<QWidget> window_;
    QList<QMetaObject::Connection> inputs_;
    QTimer settle_;
    QFileSystemWatcher* files_ = nullptr;
    QPlainTextEdit* source_ = nullptr;
    QPlainTextEdit* output_ = nullptr;
    QLabel* outputCaption_ = nullptr;
    QLabel* outcome_ = nullptr;
    QTableWidget* layout_ = nullptr;
};

// Adds the pane at the bottom of the main window, following the active window of its area, and
// the "&View" menu (before "&Help") with "&Preview" (F6), which shows and hides it; whether it
// is shown is kept in the program's settings from one start to the next.
PreviewDock* installPreviewDock(QMainWindow* mainWindow, QMdiArea* area);

}  // namespace quillex::app
