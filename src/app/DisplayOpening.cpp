// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DisplayOpening.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace quillex::app {
namespace {

// Collects Qt's messages in one list while a DisplayOpening lives. A fatal message ends the
// process from inside the handler; otherwise the destructor replays the list in order. The list is
// shared by the file, so only one object may exist at a time.
constexpr char kNoDisplay[] = "quillex: cannot open a display; set DISPLAY or use quillex-cli\n";

struct Held {
    QtMsgType type;
    QByteArray category;  // of the message's context, the one part kept
    QString text;
};
QList<Held>* held = nullptr;

bool aboutTheDisplay(const QString& text) {
    return text.contains(QStringLiteral("connect to display"), Qt::CaseInsensitive) ||
           text.contains(QStringLiteral("no Qt platform plugin could be initialized"));
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held->append({type, QByteArray(context.category ? context.category : ""), text});
        return;
    }
    // The telling text may have come in an earlier message than the fatal one, so the held ones
    // are searched too.
    bool display = aboutTheDisplay(text);
    for (const Held& message : *held) display = display || aboutTheDisplay(message.text);
    if (display) {
        std::fputs(kNoDisplay, stderr);
    } else {
        for (const Held& message : *held) std::fprintf(stderr, "%s\n", qPrintable(message.text));
        std::fprintf(stderr, "quillex: %s\n", qPrintable(text));
    }
    // _Exit runs no destructors or exit handlers and need not flush streams.
    std::fflush(stderr);
    std::_Exit(2);
}

}  // namespace

DisplayOpening::DisplayOpening() {
    // The list must exist before the handler that appends to it is installed.
    held = new QList<Held>;
    previous_ = qInstallMessageHandler(holdOrEnd);
}

DisplayOpening::~DisplayOpening() {
    // Restored first, so the replay reaches the previous handler instead of being held again.
    qInstallMessageHandler(previous_);
    const QList<Held> messages = std::move(*held);
    delete held;
    held = nullptr;
    for (const Held& message : messages) {
        QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

}  // namespace quillex::app
