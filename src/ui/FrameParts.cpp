#include "ui/FrameParts.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVariant>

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
    return button;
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

void setPlacement(QWidget* window, int topTwips) {
    window->setProperty("placementTopTwips", topTwips);
}

int placementTop(const QWidget* window) {
    const QVariant top = window->property("placementTopTwips");
    return top.isValid() ? top.toInt() : -1;
}

}  // namespace quillex::ui
