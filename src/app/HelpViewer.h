// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small viewer for the program's help file (HTML), opened by F1 and the Online Help items at
// the section of the window asking, with Back, Forward, Home and Find (Ctrl+F).
#include <QWidget>

class QLineEdit;
class QTextBrowser;

namespace quillex::app {

class HelpViewer final : public QWidget {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // Loads the file at the section named (the top for none) and shows the viewer; false (and
    // a message naming it) when it is missing.
    bool showFile(const QString& path, const QString& section = {});

  private:
    void findNext();

    QTextBrowser* browser_;
    QLineEdit* find_;
    QString path_;
};

}  // namespace quillex::app
