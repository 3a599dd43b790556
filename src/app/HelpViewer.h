#pragma once
// A small viewer for the program's help file (HTML), opened by F1 and the Online Help items.
#include <QWidget>

class QTextBrowser;

namespace quillex::app {

class HelpViewer final : public QWidget {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // Loads the file and shows the viewer; false (and a message naming it) when it is missing.
    bool showFile(const QString& path);

  private:
    QTextBrowser* browser_;
};

}  // namespace quillex::app
