// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OpenFiles.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

#include "app/OpeningChoice.h"
#include "core/MethodTable.h"
#include "ui/Program.h"
#include "ui/TextBridge.h"

namespace quillex::app {
namespace {

// Enough lines for the sniffer's guess; a huge file costs only its start.
constexpr qint64 kSampleBytes = qint64{1} << 20;

// Drops every ampersand from the caption, since a list would show the menu's mnemonic marker as
// plain text. The command is added only when the table has one: "&Abc" with the command "abc"
// gives "Abc  (abc)".
QString itemText(const core::Method& method) {
    QString caption = QString::fromLatin1(method.caption).remove('&').trimmed();
    if (method.command)
        caption += QStringLiteral("  (%1)").arg(QString::fromLatin1(method.command));
    return caption;
}

// When showMethodWindow returns nullptr, nothing is opened and the path is dropped without a
// message.
void openInWindow(const QString& window, const QString& path) {
    if (QWidget* opened = ui::program().showMethodWindow(window)) giveFile(opened, path);
}

}  // namespace

// Plays a whole drag on the window: an enter event, then the drop. sendEvent delivers each one
// before it returns, so the events and the mime data they point to can live on the stack. The
// window must not be null.
void giveFile(QWidget* window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(0, 0), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    // As in a real drag, a window that refuses the enter event gets no drop.
    if (!enter.isAccepted()) return;
    QDropEvent drop(QPointF(0, 0), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
}

// Does not block: the dialog is shown and returned at once, and the choice is handled later by the
// connected lambda. Callers must not keep the pointer past the closing, because WA_DeleteOnClose
// destroys the dialog.
QDialog* showOpenWith(const QString& path, const std::vector<std::string>& windows,
                      QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName("OpenWithDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QString title = QStringLiteral("Open %1 with").arg(QFileInfo(path).fileName());
    dialog->setWindowTitle(title);
    dialog->setAccessibleName(title);

    auto* label = new QLabel(title);
    label->setObjectName("OpenWithLabel");
    auto* list = new QListWidget;
    list->setObjectName("MethodList");
    list->setAccessibleName(QStringLiteral("Methods"));
    label->setBuddy(list);
    for (const std::string& window : windows) {
        const core::Method* method = core::methodOfWindow(window);
        // A name that the method table does not know gets no row, so the list can be shorter than
        // the windows passed in.
        if (!method) continue;
        auto* item = new QListWidgetItem(itemText(*method), list);
        // The row shows the caption, but opening needs the window's own name, so that name travels
        // with the item.
        item->setData(Qt::UserRole, QString::fromStdString(window));
    }
    list->setCurrentRow(0);
    // Wide enough for the longest entry: the method's name and its command both show.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->verticalScrollBar()->sizeHint().width());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    buttons->setObjectName("OpenWithButtons");
    buttons->button(QDialogButtonBox::Open)->setObjectName("OpenButton");
    buttons->button(QDialogButtonBox::Open)->setAccessibleName(QStringLiteral("Open"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);

    // The path is captured by value because the lambda runs after showOpenWith has returned. With
    // no current row, as in an empty list, it returns and leaves the dialog open.
    const auto choose = [dialog, list, path] {
        const QListWidgetItem* item = list->currentItem();
        if (!item) return;
        const QString window = item->data(Qt::UserRole).toString();
        dialog->accept();
        openInWindow(window, path);
    };
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, choose);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, dialog, choose);
    dialog->show();
    list->setFocus();
    return dialog;
}

void openFiles(const QStringList& files, const QString& methodWindow, QWidget* dialogParent) {
    for (const QString& path : files) {
        // A named method settles the window for every file, so the contents are not read here and
        // the error message below is not reached.
        if (!methodWindow.isEmpty()) {
            openInWindow(methodWindow, path);
            continue;
        }
        QFile file(path);
        // A file that cannot be opened is reported on stderr, and the loop goes on with the next
        // one.
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "quillex: cannot open '%s': %s\n", ui::toPath(path).c_str(),
                         qPrintable(file.errorString()));
            continue;
        }
        const QByteArray sample = file.read(kSampleBytes);
        // True when the sample reached the end: a file of 1,048,576 bytes or less is whole, a
        // longer one is cut, possibly in the middle of a line.
        const bool whole = file.atEnd();
        // Only the bare file name is passed, not its folder. A name ending in ".asc" yields a
        // layout window whatever the sample holds; otherwise the sample decides. Each data file
        // gets its own chooser, so three of them leave three dialogs open together.
        const OpeningChoice choice =
            chooseOpening(ui::toPath(QFileInfo(path).fileName()),
                          std::string_view(sample.constData(), std::size_t(sample.size())), whole);
        if (!choice.layoutWindow.empty())
            openInWindow(QString::fromStdString(choice.layoutWindow), path);
        else
            showOpenWith(path, choice.methodWindows, dialogParent);
    }
}

}  // namespace quillex::app
