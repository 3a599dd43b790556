// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpViewer.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextFrame>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/Services.h"

namespace quillex::app {
namespace {

// The help text with a view's height of room below its end, so that a section near the end
// can still be brought to the top of the view.
class HelpText final : public QTextBrowser {
  public:
    HelpText() {
        // Loading a file resets the document's frame, and with it the room.
        connect(this, &QTextEdit::textChanged, this, &HelpText::keepRoomBelowTheEnd);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QTextBrowser::resizeEvent(event);
        keepRoomBelowTheEnd();
    }

  private:
    void keepRoomBelowTheEnd() {
        QTextFrame* root = document()->rootFrame();
        QTextFrameFormat format = root->frameFormat();
        const qreal room = std::max(0, viewport()->height() - fontMetrics().lineSpacing());
        if (format.bottomMargin() == room) return;
        format.setBottomMargin(room);
        root->setFrameFormat(format);
    }
};

// Some lines above and below a match, so that it never sits at the view's edge.
void showWithRoom(QTextBrowser* browser) {
    QTextCursor start = browser->textCursor();
    QTextCursor end = start;
    start.setPosition(start.selectionStart());
    end.setPosition(end.selectionEnd());
    const QRect match = browser->cursorRect(start).united(browser->cursorRect(end));
    const int room = 3 * browser->fontMetrics().lineSpacing();
    const int height = browser->viewport()->height();
    if (match.top() >= room && match.bottom() <= height - room) return;
    QScrollBar* bar = browser->verticalScrollBar();
    bar->setValue(bar->value() + match.center().y() - height / 2);
}

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpViewer");
    setWindowTitle(QStringLiteral("Quillex Help"));
    browser_ = new HelpText;
    browser_->setObjectName("HelpText");
    browser_->setOpenExternalLinks(false);

    auto* tools = new QToolBar;
    tools->setObjectName("HelpTools");
    QAction* back = tools->addAction(QStringLiteral("&Back"), browser_, &QTextBrowser::backward);
    back->setObjectName("HelpBack");
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    QAction* forward =
        tools->addAction(QStringLiteral("&Forward"), browser_, &QTextBrowser::forward);
    forward->setObjectName("HelpForward");
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    QAction* home = tools->addAction(QStringLiteral("&Home"), this, [this] {
        browser_->setSource(QUrl::fromLocalFile(path_), QTextDocument::HtmlResource);
    });
    home->setObjectName("HelpHome");
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    tools->addSeparator();
    auto* findLabel = new QLabel(QStringLiteral("F&ind: "));
    find_ = new QLineEdit;
    find_->setObjectName("HelpFind");
    find_->setClearButtonEnabled(true);
    findLabel->setBuddy(find_);
    find_->setAccessibleName(QStringLiteral("Find"));
    tools->addWidget(findLabel);
    tools->addWidget(find_);
    connect(find_, &QLineEdit::returnPressed, this, &HelpViewer::findNext);
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        find_->setFocus();
        find_->selectAll();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(browser_);

    // Fits on the screen, whatever its size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(720, screen.width() * 9 / 10), std::min(560, screen.height() * 9 / 10));
}

bool HelpViewer::showFile(const QString& path, const QString& section) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::services().messageBox(QStringLiteral("The help file %1 could not be opened: %2")
                                      .arg(path, file.errorString()),
                                  ui::Icon::Exclamation);
        return false;
    }
    // Set only once the file has opened, so after a failure Home still leads to the earlier file.
    path_ = path;
    QUrl url = QUrl::fromLocalFile(path);
    if (!section.isEmpty()) url.setFragment(section);
    // The help file is HTML whatever its extension says.
    browser_->setSource(url, QTextDocument::HtmlResource);
    // A viewer already on show stays where the user has put it.
    if (!isVisible()) {  // in the middle of the screen, all of it on show
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        move(screen.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
    browser_->setFocus();  // the keys scroll the text
    return true;
}

// The next place the text occurs, from the top again after the last.
void HelpViewer::findNext() {
    const QString text = find_->text();
    if (text.isEmpty()) return;
    if (!browser_->find(text)) {
        browser_->moveCursor(QTextCursor::Start);
        if (!browser_->find(text)) return;
    }
    showWithRoom(browser_);
}

}  // namespace quillex::app
