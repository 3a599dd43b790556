// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MDIForm1: the multiple-document frame with the Methods and Help menus.
#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace quillex::app {

class HelpViewer;
class RunStatusBar;

class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the method window of that name, creating it on first use; nullptr if there is none.
    QWidget* showMethodWindow(const QString& name);
    void showSupport();
    void chooseCharacterSet();  // Options > Character Set...
    void showHelp();

    QMdiArea* mdiArea() const { return mdi_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    QMdiSubWindow* addChild(QWidget* window);
    void placeInside(QMdiSubWindow* sub, QPoint wanted);

    QMdiArea* mdi_;
    QHash<QString, QPointer<QMdiSubWindow>> children_;
    QPointer<QMdiSubWindow> support_;
    HelpViewer* help_ = nullptr;
    RunStatusBar* runStatus_ = nullptr;
};

}  // namespace quillex::app
