// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace quillex::ui {
namespace {

// Turns a drop of one local file on a widget into a callback with its path. The filter sees the
// target's events first: drags and drops without exactly one local file pass through untouched,
// the rest it answers itself. The refusal check runs at each such event, the callback only at an
// accepted drop.
class FileDropFilter final : public QObject {
  public:
    FileDropFilter(QWidget* target, std::function<bool()> refused,
                   std::function<void(const QString&)> dropped)
        : QObject(target), refused_(std::move(refused)), dropped_(std::move(dropped)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool dragOrDrop = event->type() == QEvent::DragEnter ||
                                event->type() == QEvent::DragMove || event->type() == QEvent::Drop;
        // Anything but one file (text dragged into a field) is the widget's own business.
        if (!dragOrDrop || droppedFile(static_cast<QDropEvent*>(event)->mimeData()).isEmpty())
            return false;
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDropEvent*>(event);
                if (takes(drag))
                    drag->acceptProposedAction();
                else
                    drag->ignore();
                return true;  // a text field must not take the file's name as text
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                // Asked anew, since the answer may have changed after the last drag move; a
                // refused drop is still consumed, so the widget never handles it.
                if (!takes(drop)) {
                    drop->ignore();
                    return true;
                }
                drop->acceptProposedAction();
                dropped_(droppedFile(drop->mimeData()));
                return true;
            }
            default:
                return false;
        }
    }

  private:
    // An empty refused_ refuses nothing; dropped_ has no such check and must be callable.
    bool takes(const QDropEvent*) const { return !(refused_ && refused_()); }

    std::function<bool()> refused_;
    std::function<void(const QString&)> dropped_;
};

}  // namespace

QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    // Two files, or a single web link, give an empty path.
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    return urls.first().toLocalFile();
}

void acceptFileDrops(QWidget* target, std::function<bool()> refused,
                     std::function<void(const QString&)> dropped) {
    target->setAcceptDrops(true);
    // The target owns the filter as its parent. After a second call the newer filter runs first
    // and consumes file drops before the older one.
    target->installEventFilter(new FileDropFilter(target, std::move(refused), std::move(dropped)));
}

}  // namespace quillex::ui
