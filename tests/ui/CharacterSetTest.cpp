// SPDX-License-Identifier: GPL-3.0-or-later
// Options > Character Set...: the dialog and its store, the status bar, each window's run
// writing the bytes quillex-cli writes with the same options, the preview decoding with it,
// and a UTF-16 source opened with no set chosen answered with an offer to read it as UTF-16.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/CharacterSetDialog.h"
#include "app/MainWindow.h"
#include "support/MainWindowFixture.h"
#include "support/WindowTest.h"
#include "windows/reformat/AsciiformWindow.h"
#include "windows/reformat/SpecGridWidget.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Buttons;
using ui::Icon;

namespace {

// Starts the program's main window within the test process and compares what its windows write
// with the bytes quillex-cli writes, or with fixed text. The choice travels through ui::Settings:
// a test stores a core::TextEncoding directly or by way of the dialog, and the windows and
// previews take it from there. The tests share the fixture's home_, main_ and services_, which
// exist between startProgram and stopProgram. File choices and message answers have to be queued
// in services_->fake before the action that asks for them, and the messages recorded there are
// compared afterwards.
core::TextEncoding encodingOf(const QString& input, const QString& output, bool bom = false,
                              std::uint64_t recordLength = 0) {
    core::TextEncoding encoding;
    encoding.input = input.toStdString();
    encoding.output = output.toStdString();
    encoding.bom = bom;
    encoding.recordLength = recordLength;
    return encoding;
}

// quillex-cli's output for the arguments, the last being DEST.
std::string cliBytes(const QStringList& arguments, const std::string& destination) {
    // The program is looked for beside the test executable, so both have to be built into the same
    // directory.
    const QString cli = QCoreApplication::applicationDirPath() + "/quillex-cli";
    QProcess process;
    process.start(cli, arguments);
    // waitForFinished returns false both when the program can't start and when it takes longer
    // than 30 seconds, so those cases end here together with a non-zero exit code.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        // A marker instead of an empty string makes the caller's comparison fail even if the
        // window wrote an empty file.
        return "(quillex-cli failed)";
    }
    // The path is given twice, in the arguments and as destination. The two have to agree, or
    // another file would be read back.
    return readFile(destination);
}

}  // namespace

// QObject comes first among the bases because moc requires it.
class CharacterSetTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QAction* item() const { return main_->findChild<QAction*>("mnuCharacterSet"); }

    // Opens the dialog from the menu and runs script on it while it is shown.
    void withDialog(const std::function<void(app::CharacterSetDialog&)>& script) {
        // Set only once the dialog was found and the script came back. A QVERIFY that fails inside
        // the lambda returns from the lambda alone, so the outer function needs this flag.
        bool ran = false;
        // The timer is armed before trigger() because the script has to run from the dialog's
        // event loop, while trigger() has not yet returned.
        QTimer::singleShot(0, this, [&] {
            auto* dialog =
                qobject_cast<app::CharacterSetDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            script(*dialog);
            ran = true;
            // A script that leaves the dialog open would keep trigger() from returning, so it is
            // closed here as if cancelled.
            if (dialog->isVisible()) dialog->reject();
        });
        item()->trigger();
        QVERIFY(ran);
    }

  private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so every row
    // gets a newly started program.
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void theDialogListsTheSetsNamesEveryControlAndKeepsTheChoice() {
        QVERIFY(item());
        QCOMPARE(item()->text(), QString("&Character Set..."));
        // isHidden() asks about the label's own state, so the answer does not depend on whether
        // the main window is on screen.
        QVERIFY(main_->findChild<QLabel*>("RunCharacterSet")->isHidden());
        withDialog([&](app::CharacterSetDialog& dialog) {
            auto* source = dialog.findChild<QComboBox*>("Sourceset");
            QCOMPARE(source->itemText(0), QString("As it is"));
            QCOMPARE(source->currentText(), QString("As it is"));
            // findText gives -1 for a missing name, and index 0 is "As it is", so a listed set has
            // to be above 0.
            QVERIFY(source->findText("WINDOWS-1252") > 0 && source->findText("IBM037") > 0);
            // The search is recursive, so editors inside combo boxes and spin boxes are looked at
            // too. Widgets that cannot take focus or are not shown are skipped.
            for (QWidget* control : dialog.findChildren<QWidget*>()) {
                if (!control->focusPolicy() || !control->isVisible()) continue;
                QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
            }
            source->setCurrentText("latin1");  // typed: any name the converter knows
            dialog.findChild<QCheckBox*>("Byteordermark")->setChecked(true);
            dialog.findChild<QCheckBox*>("Columnsincharacters")->setChecked(true);
            dialog.findChild<QSpinBox*>("Recordlength")->setValue(80);
            click(&dialog, "OKbutton");
            QVERIFY(!dialog.isVisible());
        });
        // The name typed as "latin1" comes back in upper case, so the store holds the converter's
        // spelling and not the typed one.
        const core::TextEncoding stored = ui::Settings::textEncoding();
        QCOMPARE(QString::fromStdString(stored.input), QString("LATIN1"));
        // The output set was not touched and is stored empty. The status text below still names
        // UTF-8 as the target.
        QVERIFY(stored.output.empty() && stored.bom && stored.columnsInCharacters);
        QCOMPARE(stored.recordLength, std::uint64_t(80));
        auto* bar = main_->findChild<QLabel*>("RunCharacterSet");
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->text(),
                 QString("LATIN1 to UTF-8, byte order mark, columns in characters, records of 80"));
        QCOMPARE(fake().messages(), QStringList());

        restartMainWindow();  // kept between starts, and shown again
        // Looked up again from main_, since bar belongs to the window from before the restart.
        QVERIFY(main_->findChild<QLabel*>("RunCharacterSet")->text().startsWith("LATIN1 to"));
        withDialog([&](app::CharacterSetDialog& dialog) {
            QCOMPARE(dialog.findChild<QComboBox*>("Sourceset")->currentText(), QString("LATIN1"));
            QCOMPARE(dialog.findChild<QSpinBox*>("Recordlength")->value(), 80);
        });
    }

    void aNameTheConverterDoesNotKnowIsRefusedAndCancelKeepsTheStore() {
        withDialog([&](app::CharacterSetDialog& dialog) {
            dialog.findChild<QComboBox*>("Outputset")->setCurrentText("NO-SUCH-SET");
            click(&dialog, "OKbutton");
            // The refusal leaves the dialog open with its message already recorded, so the script
            // can go on to Cancel.
            QVERIFY(dialog.isVisible());
            QCOMPARE(fake().messages(), QStringList{"No character set is called \"NO-SUCH-SET\"."});
            click(&dialog, "Cancelbutton");
        });
        QVERIFY(!ui::Settings::textEncoding().convertsInput());
    }

    // Each family of windows against its subcommand given the same options.
    void eachWindowWritesTheCommandLinesBytes_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("command");  // the subcommand and its own options
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("layout");  // for Specbox, when the window has one
        QTest::addColumn<QStringList>("options");
        // The literal is split after \xDF because a hex escape takes in every hex digit that
        // follows, and the "e" of "Straße" is one.
        const QByteArray latin =
            "K\xF6ln,\"Stra\xDF"
            "e\"\r\nM\xFCnchen,x\r\n";
        QTest::newRow("tab2csv, Latin-1 to UTF-8")
            << "Tabform" << QStringList{"tab2csv"}
            << QByteArray(
                   "K\xF6ln\tStra\xDF"
                   "e\r\n")
            << QByteArray() << QStringList{"--encoding=ISO-8859-1"};
        QTest::newRow("csv2html, Windows-1252 to UTF-8 with a mark")
            << "HTMLform" << QStringList{"csv2html"} << latin << QByteArray()
            << QStringList{"--encoding=WINDOWS-1252", "--bom"};
        // The length 12 is given because the text holds NUL bytes: two for the mark and ten for
        // five characters. The set's name gives no byte order, so the mark FF FE has to settle it.
        QTest::newRow("csv2list, UTF-16LE with a mark to UTF-8")
            << "Verticalform" << QStringList{"csv2list"}
            << QByteArray(
                   "\xFF\xFE"
                   "a\0,\0b\0\r\0\n\0",
                   12)
            << QByteArray() << QStringList{"--encoding=UTF-16"};
        // --count=1 goes to the command line only. The window's own count is left as it opens, and
        // the two have to mean the same.
        QTest::newRow("combine-records, UTF-8 to Windows-1252")
            << "Combrecords" << QStringList{"combine-records", "--count=1"}
            << QByteArray("K\xC3\xB6ln\r\nx\r\n") << QByteArray()
            << QStringList{"--output-encoding=WINDOWS-1252"};
        // Eight bytes at a record length of 4 make two records. The first is C1 C2 F1 F2, "AB12"
        // in IBM037, which the layout cuts into columns 1-2 and 3-4.
        QTest::newRow("fixed2csv, IBM037 records without line ends")
            << "Fixedwform" << QStringList{"fixed2csv"}
            << QByteArray("\xC1\xC2\xF1\xF2\xC3\xC4\xF3\xF4") << QByteArray("1,2\n3,2N\n")
            << QStringList{"--encoding=IBM037", "--record-length=4"};
        // No set is named here, so the record length works alone: nine bytes make "abc", "def" and
        // "ghi".
        QTest::newRow("restructure, records without line ends")
            << "FW_restr" << QStringList{"restructure"} << QByteArray("abcdefghi")
            << QByteArray("2,L|3,2\n") << QStringList{"--record-length=3"};
    }
    void eachWindowWritesTheCommandLinesBytes() {
        QFETCH(QString, window);
        QFETCH(QStringList, command);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, layout);
        QFETCH(QStringList, options);
        core::TextEncoding encoding;
        // One option list drives both sides: here it becomes the stored choice for the window, and
        // further down it is passed to quillex-cli unchanged. An option this loop does not know
        // would reach only the command line.
        for (const QString& option : options) {
            // Everything after the first "=", and empty for --bom, which has none.
            const QString value = option.section('=', 1);
            if (option.startsWith("--encoding=")) encoding.input = value.toStdString();
            if (option.startsWith("--output-encoding=")) encoding.output = value.toStdString();
            if (option == "--bom") encoding.bom = true;
            if (option.startsWith("--record-length=")) encoding.recordLength = value.toULongLong();
        }
        ui::Settings::setTextEncoding(encoding);

        const std::string in = home_->write("in.txt", source.toStdString());
        auto* w = qobject_cast<ui::ConverterWindow*>(main_->showMethodWindow(window));
        QVERIFY(w);
        setText(w, "Sourcebox", q(in));
        setText(w, "Destbox", q(home_->file("window.out")));
        QStringList arguments = command;
        // An empty layout means the window has no Specbox to fill and the subcommand takes no
        // --spec.
        if (!layout.isEmpty()) {
            const std::string spec = home_->write("layout.txt", layout.toStdString());
            setText(w, "Specbox", q(spec));
            arguments << "--spec" << q(spec);
        }
        executeAndWait(w);
        QCOMPARE(fake().messages(), QStringList());
        const std::string cliOut = home_->file("cli.out");
        // The destination goes last, after the source, as cliBytes expects.
        arguments << options << q(in) << q(cliOut);
        const std::string expected = cliBytes(arguments, cliOut);
        QCOMPARE(readFile(home_->file("window.out")), expected);
        // Two empty outputs would compare equal, so the expected bytes must also hold something.
        QVERIFY(!expected.empty());
    }

    void theReformatterSamplesAndRunsInTheSet() {
        ui::Settings::setTextEncoding(encodingOf("WINDOWS-1252", ""));
        // Byte 0x80 is the euro sign in Windows-1252 but a control character in ISO-8859-1, so the
        // second field shows that exactly this set was used.
        const std::string source = home_->write("in.csv", "K\xF6ln,\x80\r\n");
        auto* reformatter =
            qobject_cast<reformat::AsciiformWindow*>(main_->showMethodWindow("Asciiform"));
        // Queued before the trigger, because the action asks for its file while it runs.
        services_->fake.files.push_back(q(source));
        reformatter->findChild<QAction*>("mnuAscii")->trigger();
        const auto* grid = reformatter->findChild<reformat::SpecGridWidget*>("Thegrid");
        QCOMPARE(grid->cell(1, 1), QString("Köln"));
        QCOMPARE(grid->cell(2, 1), QString("€"));
        click(reformatter, "OKbutton_0");
        // The run goes on after the click returns, so TEMP.TXT can be compared only once it has
        // ended.
        QTRY_VERIFY_WITH_TIMEOUT(!reformatter->isRunning(), 60000);
        // The sampled grid was not edited, so the command line gets an empty layout to match it.
        const std::string layout = home_->write("empty.asc", "");
        const std::string cliOut = home_->file("cli.txt");
        QCOMPARE(readFile(home_->file("TEMP.TXT")),
                 cliBytes({"reformat", "--spec", q(layout), "--encoding=WINDOWS-1252", q(source),
                           q(cliOut)},
                          cliOut));
    }

    // A layout is written in the source's set when that set keeps ASCII: opened, run and saved
    // in it.
    void theReformatterOpensAndSavesItsLayoutInTheSourcesSet() {
        ui::Settings::setTextEncoding(encodingOf("ISO-8859-1", ""));
        const std::string source = home_->write("in.csv", "K\xF6ln\r\n");
        const std::string latin1Line =
            "\tStra\xDF"
            "e [1]\t\r\n";
        const std::string layout = home_->write("l.asc", latin1Line);
        auto* reformatter =
            qobject_cast<reformat::AsciiformWindow*>(main_->showMethodWindow("Asciiform"));
        services_->fake.files.push_back(q(source));
        reformatter->findChild<QAction*>("mnuAscii")->trigger();
        // Queued only after the source was opened, so that each action finds its own file at the
        // front.
        services_->fake.files.push_back(q(layout));
        reformatter->findChild<QAction*>("mnuOpen")->trigger();
        const auto* grid = reformatter->findChild<reformat::SpecGridWidget*>("Thegrid");
        QCOMPARE(grid->cell(1, reformat::SpecGridWidget::Text), QString("Straße [1]"));
        click(reformatter, "OKbutton_0");
        QTRY_VERIFY_WITH_TIMEOUT(!reformatter->isRunning(), 60000);
        const std::string cliOut = home_->file("cli.txt");
        const std::string expected = cliBytes(
            {"reformat", "--spec", q(layout), "--encoding=ISO-8859-1", q(source), q(cliOut)},
            cliOut);
        QCOMPARE(readFile(home_->file("TEMP.TXT")), expected);
        // [1] stands for field 1, so "Straße [1]" over "Köln" gives "Straße Köln". Layout and
        // source are both Latin-1, and DF and F6 become C3 9F and C3 B6. The fixed text catches a
        // mistake that the window and the command line share.
        QCOMPARE(expected, std::string("\"Stra\xC3\x9F"
                                       "e K\xC3\xB6ln\"\r\n"));
        reformatter->findChild<QAction*>("mnuSave")->trigger();
        QCOMPARE(fake().messages(), QStringList());
        // Only the start is compared, as the saved layout may have more rows. A save in UTF-8
        // would differ here, with C3 9F in place of DF.
        QCOMPARE(readFile(layout).substr(0, latin1Line.size()), latin1Line);
    }

    void thePreviewDecodesTheSourceAndShowsTheOutputAsWritten() {
        main_->findChild<QAction*>("mnuPreview")->trigger();
        const std::string in = home_->write("in.txt", "K\xF6ln\tx\r\n");
        auto* w = qobject_cast<ui::ConverterWindow*>(main_->showMethodWindow("Tabform"));
        setText(w, "Sourcebox", q(in));
        auto* sourcePane = main_->findChild<QPlainTextEdit*>("Previewsource");
        auto* outputPane = main_->findChild<QPlainTextEdit*>("Previewoutput");
        QVERIFY(sourcePane && outputPane);
        // With no set chosen, the lone byte F6 is not valid UTF-8, and the pane shows it as an
        // escape.
        QTRY_VERIFY(sourcePane->toPlainText().contains("K\\xf6ln"));
        // The preview is already open, so accepting the dialog has to refresh both panes without
        // the source being entered again.
        withDialog([&](app::CharacterSetDialog& dialog) {
            dialog.findChild<QComboBox*>("Sourceset")->setCurrentText("ISO-8859-1");
            dialog.findChild<QComboBox*>("Outputset")->setCurrentText("UTF-16LE");
            click(&dialog, "OKbutton");
        });
        QTRY_VERIFY(sourcePane->toPlainText().contains(QString::fromUtf8("Köln")));
        // "K" in UTF-16LE is 4B 00. The visible \x00 shows that the output pane has the written
        // bytes and not decoded text.
        QTRY_VERIFY(outputPane->toPlainText().contains("K\\x00"));
    }

    // Counted in characters, "Jürgen" is 6 wide in the preview as in the run.
    void theFixedWidthPreviewCountsColumnsAsTheRunDoes() {
        core::TextEncoding encoding;
        encoding.columnsInCharacters = true;
        ui::Settings::setTextEncoding(encoding);
        main_->findChild<QAction*>("mnuPreview")->trigger();
        // The name takes 7 bytes but 6 characters. With the layout 1,6 and 7,4, counting bytes
        // would give "Jürge" and "nBon", while counting characters gives "Jürgen" and "Bonn".
        const std::string in = home_->write("in.txt", "J\xC3\xBCrgenBonn\r\n");
        auto* w = qobject_cast<ui::ConverterWindow*>(main_->showMethodWindow("Fixedwform"));
        setText(w, "Sourcebox", q(in));
        setText(w, "Destbox", q(home_->file("out.csv")));
        setText(w, "Specbox", q(home_->write("layout.txt", "1,6\n7,4\n")));
        const std::string written = "\"J\xC3\xBCrgen\",\"Bonn\"";
        auto* outputPane = main_->findChild<QPlainTextEdit*>("Previewoutput");
        // Checked before the run, so the text can come only from the preview.
        QTRY_VERIFY(outputPane->toPlainText().contains(QString::fromStdString(written)));
        executeAndWait(w);
        QCOMPARE(readFile(home_->file("out.csv")), written + "\r\n");
    }

    void aUtf16SourceWithNoSetIsOfferedToBeReadAsUtf16_data() {
        // The answer travels as an int because a test data column needs a type known to Qt's
        // meta-type system.
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Answer::Yes);
        QTest::newRow("no") << int(Answer::No);
    }
    void aUtf16SourceWithNoSetIsOfferedToBeReadAsUtf16() {
        QFETCH(int, answer);
        const std::string in = home_->write("in.txt", std::string("\xFF\xFE"
                                                                  "a\0\t\0b\0\r\0\n\0",
                                                                  12));
        auto* w = qobject_cast<ui::ConverterWindow*>(main_->showMethodWindow("Tabform"));
        setText(w, "Sourcebox", q(in));
        setText(w, "Destbox", q(home_->file("out.csv")));
        // The question comes up during executeAndWait, so its answer has to be waiting beforehand.
        fake().answers = {Answer(answer)};
        executeAndWait(w);
        QCOMPARE(fake().messages(),
                 QStringList{"The source file looks like UTF-16LE (byte order mark FF FE).\n\n"
                             "Read it as UTF-16?"});
        // Looks at the recorded calls because messages() holds the texts only, not the buttons
        // offered.
        for (const ui::ServiceCall& call : fake().calls)
            if (call.kind == ui::ServiceCall::MessageBox)
                QCOMPARE(int(call.buttons), int(Buttons::YesNo));
        // Yes converts the source to UTF-8 without a mark. No ends the run before a destination
        // file exists, so not even an empty one may be left.
        if (answer == int(Answer::Yes)) {
            QCOMPARE(readFile(home_->file("out.csv")), std::string("\"a\",\"b\"\r\n"));
        } else {
            QVERIFY(!std::filesystem::exists(home_->file("out.csv")));
        }
        // For this run only: the store still reads bytes as they are.
        QVERIFY(!ui::Settings::textEncoding().convertsInput());
    }

  private:
    // Returns a reference, so answers set through it reach the services the program is using.
    ui::FakeServices& fake() { return services_->fake; }
};

// Supplies main() with a QApplication. The .moc include below is needed because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_MAIN(CharacterSetTest)
#include "CharacterSetTest.moc"
