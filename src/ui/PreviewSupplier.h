// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a method window gives the preview: the run its Execute would make, to be run over the
// first records of the source and written to memory, or the message that would stop the run
// before it reads. Building a recipe never asks a question or shows a box.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/PreviewRun.h"
#include "core/TextEncoding.h"

namespace quillex::ui {

struct PreviewRecipe {
    QString sourcePath;           // as the window would open it
    core::TextEncoding encoding;  // the sets the run reads and writes in
    QString invalidSourceText;    // the window's message for a source it cannot open (empty:
                                  // the system's text)
    QString stopMessage;          // set: the run would stop with this before reading
    core::RunMaker makeRun;       // the window's own run over the given reader and writer
    core::RunFault faultOf;       // what stopped that run in its records, if anything
    core::RunNote noteOf;         // what it said on the way and went on after
    QStringList watchedFiles;     // files besides the source whose change remakes the preview

    // The fixed-width methods: their layout as a table, and the fields (1-based start, length)
    // a ruler marks above the source lines, or above the output lines.
    QStringList layoutHeadings;
    QList<QStringList> layoutRows;
    std::vector<std::pair<std::size_t, std::size_t>> rulerFields;
    bool rulerOverOutput = false;
    // The sides whose lines are fixed-width records, drawn one column per byte.
    bool sourceInColumns = false;
    bool outputInColumns = false;
    QString layoutMessage;  // the layout file's own message when it is not valid

    // A window that appends whole files shows where it appends instead of a run: the last
    // lines of this file, under the heading.
    QString tailPath;
    QString tailHeading;
};

class PreviewSupplier {
  public:
    virtual ~PreviewSupplier() = default;
    virtual PreviewRecipe previewRecipe() = 0;
};

// Asks for the preview to be remade after an input changed that it cannot see change itself
// (a file name set into a label).
class PreviewNotifier final : public QObject {
    Q_OBJECT
  public:
    static PreviewNotifier& instance();
  signals:
    void inputsChanged();
};

inline void notifyPreviewInputsChanged() {
    emit PreviewNotifier::instance().inputsChanged();
}

}  // namespace quillex::ui
