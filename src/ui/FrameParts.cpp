// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FrameParts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVariant>
#include <algorithm>

#include "core/Error.h"
#include "ui/Services.h"
#include "ui/TextBridge.h"

namespace quillex::ui {

QLabel* makeLabel(const QString& name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

QPushButton* makeButton(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // Return presses the focused button, as Space does (outside dialogs Qt leaves it to Space).
    button->setAutoDefault(true);
    return button;
}

namespace {

// Watches the popup of a drop-down list; showing it again makes the list's item current anew.
class PopupItemRelease final : public QObject {
  public:
    explicit PopupItemRelease(QAbstractItemView* view) : QObject(view), view_(view) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // After the events of the closing: the list takes the item chosen from the popup's
        // current one once the popup is hidden.
        if (event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!view_->isVisible() && view_->selectionModel())
                        view_->selectionModel()->clearCurrentIndex();
                },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

  private:
    QAbstractItemView* view_;
};

}  // namespace

QComboBox* makeDropDownList(const QString& name) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    QAbstractItemView* view = list->view();  // made with the popup that holds it
    view->window()->installEventFilter(new PopupItemRelease(view));
    return list;
}

void showError(const core::Error& error) {
    services().messageBox(fromBytes(error.text), Icon::Exclamation);
}

QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QMenu* addHelpMenu(QMenuBar* bar) {
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName("mnuHelp");
    QAction* online = addMenuItem(help, "mnuOnlineHelp", QStringLiteral("Online &Help"));
    QObject::connect(online, &QAction::triggered, [] { services().showHelp(); });
    return help;
}

QMenuBar* makeHelpMenuBar(QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    addHelpMenu(bar);
    return bar;
}

}  // namespace quillex::ui

namespace quillex::ui {

void closeWindow(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

void growToFit(QWidget* window) {
    // Pending layout changes are applied first; otherwise the size hint read below could still be
    // the old one.
    if (window->layout()) window->layout()->activate();
    QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame) frame = window;
    const QSize needed = frame->minimumSizeHint().expandedTo(frame->minimumSize());
    if (needed.width() <= frame->width() && needed.height() <= frame->height()) return;
    // Each dimension grows on its own: a 400x300 frame that needs 500x200 becomes 500x300.
    frame->resize(frame->size().expandedTo(needed));
    // Inside the main window it stays within the client area, moved back where it would stick out.
    if (frame != window && frame->parentWidget())
        frame->move(fitInside(frame->pos(), frame->size(), frame->parentWidget()->size()));
}

void setPlacement(QWidget* window, int topTwips, Centring centring) {
    window->setProperty("placementTopTwips", topTwips);
    window->setProperty("placementCentring", int(centring));
}

Centring placementCentring(const QWidget* window) {
    // A property that was never set reads as 0, which is ScreenWidth.
    return Centring(window->property("placementCentring").toInt());
}

// The outer max wins when the child is larger than the area. With an area 800 wide, a child 300
// wide wanted at 600 lands at 500, while one 900 wide gives -100 and is put at 0.
QPoint fitInside(QPoint wanted, QSize child, QSize area) {
    return {std::max(0, std::min(wanted.x(), area.width() - child.width())),
            std::max(0, std::min(wanted.y(), area.height() - child.height()))};
}

int placementTop(const QWidget* window) {
    const QVariant top = window->property("placementTopTwips");
    return top.isValid() ? top.toInt() : -1;
}

}  // namespace quillex::ui
