// SPDX-License-Identifier: GPL-3.0-or-later
// Fixedtxt: a small plain-text editor for writing fixed-width files by hand, showing the file
// position of the insertion point or of the selection.
#include <sys/stat.h>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "convert/fixed/TextDocument.h"
#include "core/OutputEncoder.h"
#include "core/SafeSave.h"
#include "core/SourceDecoder.h"
#include "sniff/LayoutWriter.h"
#include "ui/FileDrop.h"
#include "ui/FrameParts.h"
#include "ui/RememberedFolders.h"
#include "ui/Services.h"
#include "ui/Settings.h"
#include "ui/TextBridge.h"
#include "ui/WindowRegistry.h"
#include "windows/SourceGuess.h"
#include "windows/fixed/FixedtxtWindowRuler.h"

namespace quillex::convert {
namespace {

const QString kFilter = QStringLiteral("Text Files(*.txt)|*.txt");
const std::string kUtf8Bom = "\xEF\xBB\xBF";

// The text area, telling its window about key and mouse releases after it has acted on them.
class TextArea final : public QPlainTextEdit {
  public:
    std::function<void()> onKeyRelease;
    std::function<void()> onMouseRelease;

  protected:
    void keyReleaseEvent(QKeyEvent* event) override {
        QPlainTextEdit::keyReleaseEvent(event);
        if (onKeyRelease) onKeyRelease();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QPlainTextEdit::mouseReleaseEvent(event);
        if (onMouseRelease) onMouseRelease();
    }
};

class FixedtxtWindow final : public QWidget {
  public:
    FixedtxtWindow() {
        setObjectName("Fixedtxt");
        setWindowTitle(QStringLiteral("Fixed-Width File Builder"));
        setAttribute(Qt::WA_DeleteOnClose);

        auto* bar = new QMenuBar(this);
        QMenu* file = bar->addMenu(QStringLiteral("&File"));
        file->setObjectName("mnufile");
        connect(ui::addMenuItem(file, "mnuNew", QStringLiteral("&New")), &QAction::triggered, this,
                [this] { newText(); });
        connect(ui::addMenuItem(file, "mnuOpen", QStringLiteral("&Open File ")),
                &QAction::triggered, this, [this] { openFile(); });
        connect(ui::addMenuItem(file, "mnuGuessLayout",
                                QStringLiteral("&Guess Layout from Data File...")),
                &QAction::triggered, this, [this] { guessLayout(); });
        connect(ui::addMenuItem(file, "mnuSaveAs", QStringLiteral("Save &As")), &QAction::triggered,
                this, [this] { saveAs(); });
        connect(ui::addMenuItem(file, "mnuSave", QStringLiteral("&Save")), &QAction::triggered,
                this, [this] { save(); });
        file->addSeparator();
        connect(ui::addMenuItem(file, "mnuClose", QStringLiteral("&Close")), &QAction::triggered,
                this, [this] { ui::closeWindow(this); });
        ui::addHelpMenu(bar);

        text_ = new TextArea;
        text_->setObjectName("Text1");
        text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Columns are the point of this window: every character the same width.
        text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // A line stays one line, so that its columns line up with the ruler.
        text_->setLineWrapMode(QPlainTextEdit::NoWrap);
        text_->onKeyRelease = [this] { showPosition(); };
        text_->onMouseRelease = [this] { showPositionWithSelection(); };
        setFocusProxy(text_);
        // Edits that come with no key or mouse release in the text (a drop, a paste or undo from
        // the context menu) refresh it too, once the edit has placed the insertion point.
        connect(text_, &QPlainTextEdit::textChanged, this, [this] {
            if (replacingText_ || refreshDue_) return;
            refreshDue_ = true;
            QTimer::singleShot(0, this, [this] {
                if (!refreshDue_) return;  // New or Open came first
                refreshDue_ = false;
                showPositionWithSelection();
            });
        });

        position_ = ui::makeLabel("Positionbox", {});
        position_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        position_->setMinimumWidth(ui::twips(1800));

        auto* outer = new QVBoxLayout(this);
        outer->setMenuBar(bar);
        outer->addWidget(new ColumnRuler(text_));
        outer->addWidget(text_, 1);
        auto* row = new QHBoxLayout;
        row->addWidget(ui::makeLabel(
            "Label1", QStringLiteral("Position of Character (right of insertion point)")));
        row->addWidget(position_);
        row->addSpacing(12);
        row->addWidget(makeLineColumnLabel(text_));
        row->addStretch();
        outer->addLayout(row);

        const auto open = [this](const QString& path) { openPath(path, textFileDialog_.fileName); };
        ui::acceptFileDrops(this, {}, open);
        ui::acceptFileDrops(text_->viewport(), {}, open);
    }

    // The laid-out size the window opens with.
    QSize sizeHint() const override { return {ui::twips(9600), ui::twips(6600)}; }

  private:
    // Chosen: the set of Options > Character Set when the file was opened (in set_).
    enum class Encoding { Utf8, Latin1, Chosen };

    // New and Open File leave the display as it was.
    void replaceText(const QString& text) {
        replacingText_ = true;
        text_->setPlainText(text);
        replacingText_ = false;
        refreshDue_ = false;
    }

    void newText() {
        replaceText({});
        encoding_ = Encoding::Utf8;
        bom_.clear();
    }

    void openFile() {
        const QString currentName = textFileDialog_.fileName;
        const std::optional<QString> chosen =
            ui::services().fileDialog(textFileDialog_, ui::FileDialogMode::Open, kFilter);
        if (chosen) openPath(*chosen, currentName);
    }

    // What Open File does with the chosen path; a dropped file is opened the same way.
    void openPath(const QString& path, const QString& currentName) {
        textFileDialog_.fileName = path;
        const ReadResult read = readWholeFile(ui::toPath(path));
        if (read.error.failed()) {
            // A file not shown must not become the one Save replaces with the text on show.
            textFileDialog_.fileName = currentName;
            ui::services().messageBox(
                read.tooLarge ? tooLargeText() : QString::fromStdString(read.error.text),
                ui::Icon::Exclamation);
            return;
        }
        const std::string set = ui::Settings::textEncoding().input;
        if (set.empty()) {
            showDocument(toEditorText(read.bytes));
            return;
        }
        core::SourceDecoder decoder;
        std::string decoded;
        if (core::Error error = decoder.setCharacterSet(set);
            error.failed() || !decoder.decode(read.bytes, true, decoded)) {
            textFileDialog_.fileName = currentName;
            ui::services().messageBox(
                QStringLiteral("%1: %2").arg(path, QString::fromStdString(decoder.error().text)),
                ui::Icon::Exclamation);
            return;
        }
        bom_.clear();
        // A UTF-8 mark is not text: it goes back in front on Save.
        if (decoder.label() == "UTF-8" && decoded.starts_with(kUtf8Bom)) {
            decoded.erase(0, kUtf8Bom.size());
            bom_ = kUtf8Bom;
        }
        encoding_ = Encoding::Chosen;
        set_ = set;
        replaceText(ui::fromBytes(toEditorText(decoded)));
    }

    // The layout of a data file, guessed as quillex-cli sniff --write-layout writes it, becomes
    // the text as an edit would: one step to undo, and the document is changed.
    void guessLayout() {
        const std::optional<QString> chosen =
            ui::services().fileDialog(guessDialog_, ui::FileDialogMode::Open, kFilter);
        if (!chosen) return;
        const ui::SourceGuess guess = ui::guessSource(*chosen);
        const sniff::LayoutText layout = sniff::layoutText(guess.result);
        QString problem = guess.problem;
        if (problem.isEmpty() && !layout.ok())
            problem =
                QStringLiteral("No layout for %1: %2").arg(*chosen, ui::fromBytes(layout.problem));
        if (!problem.isEmpty()) {
            ui::services().messageBox(problem, ui::Icon::Exclamation);
            return;
        }
        replacingText_ = true;
        QTextCursor cursor(text_->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(ui::fromBytes(toEditorText(layout.bytes)));
        replacingText_ = false;
        refreshDue_ = false;
        // A new text: saved as the plain bytes the layout readers take.
        encoding_ = Encoding::Utf8;
        bom_.clear();
        ui::tellAboutGuess(guess.result);
    }

    static QString tooLargeText() {
        return QStringLiteral("File is larger than %1 MiB").arg(kMaxDocumentBytes >> 20);
    }

    // Shows the bytes as UTF-8 where valid, else as Latin-1, and remembers which it was, so that
    // saving gives back the same bytes.
    void showDocument(const std::string& bytes) {
        QString shown = ui::fromBytes(bytes);
        const std::string back = ui::toBytes(shown);
        if (back == bytes) {
            encoding_ = Encoding::Utf8;
            bom_.clear();
        } else if (bytes.starts_with(kUtf8Bom) && back == bytes.substr(kUtf8Bom.size())) {
            encoding_ = Encoding::Utf8;  // the decoder drops a leading byte order mark
            bom_ = kUtf8Bom;
        } else {
            shown = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
            encoding_ = Encoding::Latin1;
            bom_.clear();
        }
        replaceText(shown);
    }

    void save() {
        if (textFileDialog_.fileName.isEmpty()) {
            saveAs();
            return;
        }
        write(textFileDialog_.fileName);
    }

    void saveAs() {
        const std::optional<QString> chosen =
            ui::services().fileDialog(textFileDialog_, ui::FileDialogMode::Save, kFilter);
        if (!chosen) return;
        if (existsAsFile(*chosen) &&
            ui::services().messageBox(
                QStringLiteral("File already exists.  OK to over-write existing file?"),
                ui::Icon::Exclamation, ui::Buttons::OkCancel,
                QStringLiteral("Please Note")) != ui::Answer::Ok) {
            textFileDialog_.fileName.clear();
            return;
        }
        write(*chosen);
    }

    // Whether saving would replace something, even a file this user cannot read.
    static bool existsAsFile(const QString& path) {
        struct stat info;
        return ::stat(ui::toPath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
    }

    void write(const QString& path) {
        const std::string text = encoded(text_->document()->toRawText());
        const core::Error error = encoding_ == Encoding::Chosen
                                      ? saveInSet(ui::toPath(path), text)
                                      : saveDocument(ui::toPath(path), text, bom_);
        if (error.failed())
            ui::services().messageBox(QString::fromStdString(error.text), ui::Icon::Exclamation);
    }

    // The file's bytes in the set it was opened in, line ends put in before encoding: in a set
    // of more than one byte a character, CR and LF are more than one byte too.
    core::Error saveInSet(const std::string& path, const std::string& utf8) const {
        core::OutputEncoder encoder;
        if (core::Error error = encoder.setCharacterSet(set_); error.failed()) return error;
        std::string bytes = bom_;
        if (!encoder.encode(toFileBytes(utf8), bytes)) return encoder.error();
        return core::safeSave(path, bytes);
    }

    // Text of the editor in the document's encoding, line breaks as LF (UTF-8 for a chosen set).
    std::string encoded(QString text) const {
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        // Shift+Return puts a line separator inside the paragraph: a line break all the same.
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        const std::string bytes = ui::toBytes(text);
        return encoding_ == Encoding::Latin1 ? utf8ToLatin1(bytes) : bytes;
    }

    // What positions count: bytes of the file, or its characters when a set was chosen (one
    // byte stands for each).
    std::string counted(const QString& text) const {
        std::string bytes = encoded(text);
        if (encoding_ != Encoding::Chosen) return bytes;
        std::erase_if(bytes, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
        return bytes;
    }

    void showPosition() {
        const QTextCursor cursor = text_->textCursor();
        const QString raw = text_->document()->toRawText();
        position_->setText(
            QString::fromStdString(positionText(counted(raw.left(cursor.selectionStart())))));
    }

    void showPositionWithSelection() {
        const QTextCursor cursor = text_->textCursor();
        const QString raw = text_->document()->toRawText();
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        position_->setText(QString::fromStdString(
            selectionText(counted(raw.left(start)), counted(raw.mid(start, end - start)))));
    }

    TextArea* text_ = nullptr;
    QLabel* position_ = nullptr;
    ui::FileDialogState textFileDialog_{
        {}, ui::kBuilderTexts};  // Dialogcontrol1; its file name is the current file
    ui::FileDialogState guessDialog_{{}, ui::kSourceFiles};
    Encoding encoding_ = Encoding::Utf8;
    std::string set_;
    std::string bom_;
    bool replacingText_ = false;
    bool refreshDue_ = false;
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(Fixedtxt, quillex::convert::FixedtxtWindow)
