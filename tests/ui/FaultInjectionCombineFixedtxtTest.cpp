// SPDX-License-Identifier: GPL-3.0-or-later
// The two windows off the converter frame that read and write whole files, against the
// file-system faults: Combine (a chosen file that fails to read part-way or is a folder, a work
// file WORKFILE.TXT that cannot be created or written) and Fixedtxt (opening a folder or a file
// that fails to read, saving onto a full disk). Each case checks the exact messages, that no
// success is reported, and what the work file or the text holds.
#include <QAction>
#include <QPlainTextEdit>
#include <filesystem>
#include <optional>

#include "app/AppValues.h"
#include "support/FileSizeLimit.h"
#include "support/ReadFault.h"
#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;

namespace {

const QString kAppendQuestion = "WORKFILE.TXT is not empty.  OK to APPEND?";

}  // namespace

class FaultInjectionCombineFixedtxtTest : public WindowFixture<QWidget> {
    Q_OBJECT

    std::unique_ptr<TempDir> home_;  // the program folder of the test

    // Opens Combine with the program folder at dir: the window takes its work file from it.
    void openCombine(const std::string& dir) {
        ::setenv("QUILLEX_HOME", dir.c_str(), 1);
        app::initAppValues();
        openFixture("Combine");
        QVERIFY(w());
    }
    std::string workFile() const { return home_->file("WORKFILE.TXT"); }
    void proceedWith(const std::string& file) {
        fake().files = {q(file)};
        click(w(), "OKbutton");
    }
    bool saidDone() {
        for (const QString& text : fake().messages())
            if (text.startsWith("Done.")) return true;
        return false;
    }

    void trigger(const QString& item) { w()->findChild<QAction*>(item)->trigger(); }
    QString editorText() { return control<QPlainTextEdit>(w(), "Text1")->toPlainText(); }
    void openInEditor(const std::string& path) {
        fake().files.push_back(q(path));
        trigger("mnuOpen");
    }

  private slots:
    void init() { home_ = std::make_unique<TempDir>(); }
    void cleanup() {
        disarmReadFault();
        closeFixture();
        home_.reset();
    }

    void combineCutsTheBytesBeforeAReadFaultBackAndSaysNotDone() {
        openCombine(home_->path().string());
        std::ofstream(workFile(), std::ios::binary) << "old\r\n";
        const std::string chosen = dir().write("chosen.txt", "abcdefgh\r\n");
        QVERIFY(armReadFault(chosen, 3));
        fake().answers = {Answer::Ok};
        proceedWith(chosen);
        // The bytes copied before the fault are taken out again: the work file holds whole
        // files only, and the message says so.
        QCOMPARE(fake().messages(),
                 (QStringList{kAppendQuestion, "Input/output error\n\n" +
                                                   QString::fromStdString(workFile()) +
                                                   " was cut back to the 5 bytes it had before " +
                                                   QString::fromStdString(chosen) + "."}));
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(readFile(workFile()), std::string("old\r\n"));
    }

    void combineRefusesAFolderAsTheChosenFile() {
        openCombine(home_->path().string());
        std::ofstream(workFile(), std::ios::binary) << "old\r\n";
        fake().answers = {Answer::Ok};
        proceedWith(dir().folder("folder.txt"));
        QCOMPARE(fake().messages(), (QStringList{kAppendQuestion, "Is a directory"}));
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(readFile(workFile()), std::string("old\r\n"));
    }

    void combineReportsAWorkFileThatCannotBeCreatedOrWritten_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("under a plain file") << "plain" << QStringList{"Not a directory"};
        QTest::newRow("missing folder") << "missing" << QStringList{"No such file or directory"};
        QTest::newRow("WORKFILE.TXT a folder")
            << "folder" << QStringList{kAppendQuestion, "Is a directory"};
        QTest::newRow("full disk") << "full" << QStringList{"File too large"};
    }
    void combineReportsAWorkFileThatCannotBeCreatedOrWritten() {
        QFETCH(QString, where);
        QFETCH(QStringList, messages);
        const std::string plain = home_->write("plain.txt", "x");
        if (where == "plain")
            openCombine(plain + "/sub");
        else if (where == "missing")
            openCombine(home_->file("missing"));
        else
            openCombine(home_->path().string());
        if (where == "folder") home_->folder("WORKFILE.TXT");
        fake().answers = {Answer::Ok};
        const std::string chosen = dir().write("chosen.txt", "abc\r\n");
        {
            // A full disk: the work file takes no byte.
            std::optional<ScopedFileSizeLimit> diskFull;
            if (where == "full") diskFull.emplace(0);
            proceedWith(chosen);
        }
        QCOMPARE(fake().messages(), messages);
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(!saidDone());
        QCOMPARE(readFile(plain), std::string("x"));
        QVERIFY(!std::filesystem::exists(home_->file("missing")));
    }

    void fixedtxtKeepsItsTextWhenOpenCannotReadTheFile() {
        openFixture("Fixedtxt");
        QVERIFY(w());
        openInEditor(dir().write("keep.txt", "keep"));
        QCOMPARE(editorText(), QString("keep"));
        const std::string failing = dir().write("failing.txt", "replaced\r\n");
        for (const std::string& bad : {dir().folder("folder.txt"), failing}) {
            fake().calls.clear();
            if (bad == failing) QVERIFY(armReadFault(failing, 3));
            openInEditor(bad);
            disarmReadFault();
            QCOMPARE(editorText(), QString("keep"));
            QCOMPARE(fake().messages(),
                     QStringList{bad == failing ? "Input/output error" : "Is a directory"});
        }
        QCOMPARE(readFile(failing), std::string("replaced\r\n"));
    }

    void fixedtxtReportsASaveOntoAFullDisk() {
        openFixture("Fixedtxt");
        QVERIFY(w());
        openInEditor(dir().write("keep.txt", "keep"));
        fake().files = {QString("/dev/full")};
        fake().answers = {Answer::Ok};  // it exists: replace it
        trigger("mnuSaveAs");
        QCOMPARE(fake().messages(),
                 (QStringList{"File already exists.  OK to over-write existing file?",
                              "No space left on device"}));
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(editorText(), QString("keep"));
    }
};

QTEST_MAIN(FaultInjectionCombineFixedtxtTest)
#include "FaultInjectionCombineFixedtxtTest.moc"
