// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SupportWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillex::app {

QString SupportWindow::supportText() {
    return QStringLiteral(
        "Quillex is free software maintained by its developers.\n\n"
        "For help with a conversion method, press F1 or choose Online Help: the help file "
        "describes every method, its messages and its options.\n\n"
        "The README file that comes with the program tells how to build, install and run "
        "Quillex and its command-line twin, quillex-cli.\n\n"
        "To report a fault or ask for a feature, open an issue in the project's issue "
        "tracker. Please name the method you used, the message you saw and, where you can, "
        "attach a small file that shows the problem.");
}

// Closing destroys the window, because of WA_DeleteOnClose. It therefore has to be created with
// new, and a pointer kept to it dangles after the close unless it is a QPointer.
SupportWindow::SupportWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("Support");
    setWindowTitle(QStringLiteral("Technical Support"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Made without a parent: addWidget below hands it to this window, which then owns and deletes
    // it.
    auto* label = new QLabel(supportText());
    label->setObjectName("Label1");
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    // The size cannot change, so the label's word wrap has to break the long paragraphs to this
    // width.
    setFixedSize(440, 300);
}

}  // namespace quillex::app
