#include "app/HelpViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/Services.h"

namespace quillex::app {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpViewer");
    setWindowTitle(QStringLiteral("Quillex Help"));
    browser_ = new QTextBrowser;
    browser_->setObjectName("HelpText");
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 560);
}

bool HelpViewer::showFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::services().messageBox(QStringLiteral("The help file %1 could not be opened: %2")
                                      .arg(path, file.errorString()),
                                  ui::Icon::Exclamation);
        return false;
    }
    // The help file is HTML whatever its extension says.
    browser_->setSearchPaths({QFileInfo(path).absolutePath()});
    browser_->setHtml(QString::fromUtf8(file.readAll()));
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace quillex::app
