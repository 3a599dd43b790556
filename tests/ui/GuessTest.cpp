// SPDX-License-Identifier: GPL-3.0-or-later
// The Guess controls: each window's guess is the one quillex-cli sniff makes of the same source
// (the same layout bytes, the same delimiter), written only where the user saves it; a source
// that cannot be read, or is of the wrong kind, gets a message and nothing is written; a guess
// between near choices says so.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <filesystem>

#include "convert/fixed/TextDocument.h"
#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;
using ui::ServiceCall;

namespace {

// Checks the Guess controls by running the same source through the window and through the command
// line program, then comparing the results. A test writes a data file, queues replies in fake(),
// triggers Guess and reads back the field, the saved layout or the editor text. cliSniff()
// supplies the expected layout, report and exit code, and asRestructuring() rewrites that layout
// for FW_restr. The two sample texts are shared: one lines its columns up by position, the other
// separates them with commas. The comparisons need quillex-cli in the same folder as the test
// program.
const std::string kFixed =
    "John Smith        12.50 2024-01-03\r\n"
    "Mary Ann Jones     3.00 2024-02-13\r\n"
    "Al Li            120.75 2024-03-23\r\n"
    "Bo Ek              7.10 2024-04-30\r\n";
// Three records, as the heading line counts as one. This is where the count of 3 for Conv2fix
// comes from.
const std::string kComma = "Name,Amount,City\r\nJohn Smith,12.50,Leeds\r\nAl,1200.00,York\r\n";

// The defaults describe a run that did not finish: empty texts and an exit code of -1. The tests
// expect 0 or 1, or look for text, so a missing program makes them fail instead of matching by
// accident.
struct CliSniff {
    QString report;  // its standard output
    std::string layout;
    int exitCode = -1;
};

// quillex-cli sniff --write-layout over the source, as a user would run it.
CliSniff cliSniff(const TempDir& dir, const std::string& source) {
    const QString cli = QCoreApplication::applicationDirPath() + "/quillex-cli";
    CliSniff sniffed;
    if (!QFile::exists(cli)) return sniffed;
    const std::string layout = dir.file("cli-layout.txt");
    // Removes the layout of an earlier call in the same folder, which could otherwise be taken for
    // this run's result.
    std::filesystem::remove(layout);
    QProcess process;
    // The arguments are passed as a list without a shell, so blanks in a path need no quoting.
    process.start(cli, {"sniff", "--write-layout=" + q(layout), q(source)});
    // False after 30 seconds, or when the program did not start. Returning destroys the QProcess,
    // which also kills a child that is still running.
    if (!process.waitForFinished(30000)) return sniffed;
    sniffed.report = QString::fromUtf8(process.readAllStandardOutput());
    // The program may end without writing a layout, and then the result is an empty string.
    sniffed.layout = std::filesystem::exists(layout) ? readFile(layout) : std::string();
    sniffed.exitCode = process.exitCode();
    return sniffed;
}

// The extraction layout's columns as the restructuring rows FW_restr's guess gives them.
std::string asRestructuring(const std::string& extraction) {
    std::string rows;
    // Captures start and width, and accepts a trailing ",N" without carrying it over. The \r is
    // matched explicitly because in multiline mode $ stands before the \n only.
    const QRegularExpression row(QStringLiteral("^(\\d+),(\\d+)(,N)?\r$"),
                                 QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(QString::fromStdString(extraction)); it.hasNext();) {
        const auto match = it.next();
        // The width comes first, then the flag, then start and width: "18,7,N" becomes "7,L|18,7".
        // A line that does not match the pattern adds no row.
        rows += (match.captured(2) + ",L|" + match.captured(1) + "," + match.captured(2))
                    .toStdString() +
                "\r\n";
    }
    return rows;
}

}  // namespace

// Here w() is a plain QWidget, so that one fixture can hold both the converter windows and
// Fixedtxt. There is no init(): each test opens its own window, and converter() casts it where a
// run is needed.
class GuessTest : public WindowFixture<QWidget> {
    Q_OBJECT

    ui::ConverterWindow* converter() { return qobject_cast<ui::ConverterWindow*>(w()); }
    QPlainTextEdit* builderText() { return control<QPlainTextEdit>(w(), "Text1"); }

  private slots:
    void cleanup() { closeFixture(); }

    void layoutWindowsSaveTheLayoutTheCommandLineWrites_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("source");
        QTest::newRow("Fixedwform") << "Fixedwform" << QString::fromStdString(kFixed);
        QTest::newRow("Conv2fix") << "Conv2fix" << QString::fromStdString(kComma);
        QTest::newRow("FW_restr") << "FW_restr" << QString::fromStdString(kFixed);
    }
    void layoutWindowsSaveTheLayoutTheCommandLineWrites() {
        QFETCH(QString, window);
        QFETCH(QString, source);
        openFixture(window);
        const std::string path = dir().write("data.txt", source.toStdString());
        setText(w(), "Sourcebox", q(path));
        // Differs from the proposed name checked below, which shows that the file and Specbox
        // follow the user's choice and not the proposal.
        fake().files.push_back(q(dir().file("chosen.txt")));
        click(w(), "Guessbutton");

        QCOMPARE(fake().count(ServiceCall::FileDialog), 1);
        QCOMPARE(fake().calls.constFirst().mode, ui::FileDialogMode::Save);
        // The proposal is built from the source's name, in the same folder: data.txt gives
        // data-layout.txt.
        QCOMPARE(fake().calls.constFirst().proposedName, q(dir().file("data-layout.txt")));
        QVERIFY(fake().messages().isEmpty());  // sure: nothing to say
        QCOMPARE(textOf(w(), "Specbox"), q(dir().file("chosen.txt")));
        const CliSniff cli = cliSniff(dir(), path);
        QCOMPARE(cli.exitCode, 0);
        // Without this check, two empty layouts would compare as equal.
        QVERIFY(!cli.layout.empty());
        // The program writes an extraction layout in each case, so the expected text for FW_restr
        // has to be rewritten first.
        const std::string expected =
            window == "FW_restr" ? asRestructuring(cli.layout) : cli.layout;
        QCOMPARE(readFile(dir().file("chosen.txt")), expected);

        // The window reads what it saved: the guessed conversion runs without a message.
        setText(w(), "Destbox", q(dir().file("out.txt")));
        executeAndWait(converter());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(textOf(w(), "Statusbox"), QString(window == "Conv2fix" ? "3" : "4"));
    }

    void misccomFillsTheDelimiterInItsOwnSyntax_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("tab") << "a\tb\r\nc\td\r\n"
                             << "Tab";
        QTest::newRow("two characters") << "id::name\r\n1::Ann\r\n2::Bob\r\n"
                                        << "::";
        QTest::newRow("semicolon") << "x;1\r\ny;2\r\nz;3\r\n"
                                   << ";";
    }
    void misccomFillsTheDelimiterInItsOwnSyntax() {
        QFETCH(QString, source);
        QFETCH(QString, delimiter);
        openFixture("Misccon");
        const std::string path = dir().write("data.txt", source.toStdString());
        setText(w(), "Sourcebox", q(path));
        // Starts from a delimiter that none of the rows expects, so a button that did nothing
        // would fail.
        setText(w(), "Delimiterlist", "|");
        click(w(), "Guessbutton");
        QCOMPARE(textOf(w(), "Delimiterlist"), delimiter);
        QVERIFY(fake().calls.isEmpty());  // no dialog, no message: nothing is written
        // The line breaks on both sides pin the whole report line, so a longer delimiter that
        // starts the same way would not match. The report uses the window's spelling, including
        // the word Tab.
        QVERIFY(cliSniff(dir(), path).report.contains("\ndelimiter: " + delimiter + "\n"));
    }

    void builderFillsItsTextAsAnEdit() {
        openFixture("Fixedtxt");
        const std::string path = dir().write("data.txt", kFixed);
        builderText()->setPlainText("old text");
        // setPlainText() has also cleared the undo history. From here on, the modified flag and
        // the single undo step can only come from the guess.
        builderText()->document()->setModified(false);
        fake().files.push_back(q(path));
        w()->findChild<QAction*>("mnuGuessLayout")->trigger();
        QCOMPARE(fake().calls.constFirst().mode, ui::FileDialogMode::Open);
        const std::string text = builderText()->toPlainText().toStdString();
        // The editor separates lines with \n alone, so its text is turned into file bytes before
        // it is compared with the program's layout.
        QCOMPARE(convert::toFileBytes(text), cliSniff(dir(), path).layout);
        QVERIFY(builderText()->document()->isModified());
        builderText()->undo();  // one step, as an edit
        QCOMPARE(builderText()->toPlainText(), QString("old text"));
        // The guess stays in the editor. The name the layout windows would propose is not created
        // beside the data file.
        QVERIFY(!std::filesystem::exists(dir().file("data-layout.txt")));

        auto* item = w()->findChild<QAction*>("mnuGuessLayout");
        QCOMPARE(item->text(), QString("&Guess Layout from Data File..."));
        // If two entries of a menu share a letter, pressing it no longer triggers the entry
        // directly.
        for (QAction* other : w()->findChild<QMenu*>("mnufile")->actions())
            if (other != item) QVERIFY(!other->text().contains("&G", Qt::CaseInsensitive));
    }

    // Nothing is asked for, written or changed: the message says why.
    void aSourceWithNoGuessGetsAMessage_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QByteArray>("source");  // empty: no such file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "Fixedwform" << QByteArray() << "Invalid Source File.";
        // This array is empty but not null, so isNull() below is false and a file of zero length
        // is written. The null array of the row above leads to a path where no file exists.
        QTest::newRow("empty") << "Misccon" << QByteArray("") << "the source is empty";
        // The length is given because the text contains a zero byte, at which the constructor
        // would otherwise stop: a, zero, b, CR and LF make 5.
        QTest::newRow("binary") << "Conv2fix" << QByteArray("a\0b\r\n", 5) << "not text";
        QTest::newRow("delimited to Fixedwform")
            << "Fixedwform" << QByteArray::fromStdString(kComma) << "looks comma-delimited";
        QTest::newRow("fixed to Conv2fix")
            << "Conv2fix" << QByteArray::fromStdString(kFixed) << "looks fixed-width";
        QTest::newRow("fixed to Misccon")
            << "Misccon" << QByteArray::fromStdString(kFixed) << "looks fixed-width";
        QTest::newRow("delimited to FW_restr")
            << "FW_restr" << QByteArray("a;1\r\nb;2\r\nc;3\r\n") << "delimited by ';'";
    }
    void aSourceWithNoGuessGetsAMessage() {
        QFETCH(QString, window);
        QFETCH(QByteArray, source);
        QFETCH(QString, message);
        openFixture(window);
        const std::string path = source.isNull() ? dir().file("none.txt")
                                                 : dir().write("data.txt", source.toStdString());
        setText(w(), "Sourcebox", q(path));
        // Delimiterlist may already hold a value, so it is remembered. In the other windows
        // Specbox has to be empty before and after.
        const QString before = window == "Misccon" ? textOf(w(), "Delimiterlist") : "";
        click(w(), "Guessbutton");
        QCOMPARE(fake().messages().size(), 1);
        // Looks for a fragment only, so the rest of the wording may change without breaking the
        // test.
        QVERIFY2(fake().messages().constFirst().contains(message),
                 qPrintable(fake().messages().constFirst()));
        QCOMPARE(fake().calls.constFirst().icon, Icon::Exclamation);
        QCOMPARE(fake().count(ServiceCall::FileDialog), 0);
        QCOMPARE(textOf(w(), window == "Misccon" ? "Delimiterlist" : "Specbox"), before);
    }

    void aGuessBetweenNearChoicesSaysWhich() {
        openFixture("Misccon");
        // Both ';' and '|' occur exactly once in each line, so either would split every line into
        // two fields. The guess takes ';' and names '|' as the near choice.
        const std::string path = dir().write("data.txt", "a;b|c\nx;y|z\nu;v|w\n");
        setText(w(), "Sourcebox", q(path));
        click(w(), "Guessbutton");
        QCOMPARE(textOf(w(), "Delimiterlist"), QString(";"));
        QCOMPARE(fake().messages().size(), 1);
        QVERIFY(fake().messages().constFirst().contains("delimiter ';' over '|'"));
        // The field was filled, so this is a note and not the exclamation shown when there is no
        // guess.
        QCOMPARE(fake().calls.constFirst().icon, Icon::Information);
        QCOMPARE(cliSniff(dir(), path).exitCode, 1);  // the command line is not sure either
    }

    // A chosen file that exists is replaced only after the question; Cancel keeps it and the field.
    void anExistingLayoutIsReplacedOnlyAfterOk() {
        openFixture("Fixedwform");
        setText(w(), "Sourcebox", q(dir().write("data.txt", kFixed)));
        const std::string chosen = dir().write("kept.txt", "1,4\r\n");
        // Two presses follow, and each takes one pick and one answer: the first is cancelled, the
        // second confirmed.
        fake().files = {q(chosen), q(chosen)};
        fake().answers = {Answer::Cancel, Answer::Ok};
        click(w(), "Guessbutton");
        QCOMPARE(fake().messages(),
                 QStringList{"File already exists.  OK to over-write existing file?"});
        QCOMPARE(readFile(chosen), std::string("1,4\r\n"));
        QCOMPARE(textOf(w(), "Specbox"), QString());
        click(w(), "Guessbutton");
        // Worked out from kFixed: the names have positions 1 to 17, the amounts 18 to 24 including
        // the blank after them, and the dates 25 to 34. The widths 17, 7 and 10 add up to the line
        // length of 34.
        QCOMPARE(readFile(chosen), std::string("1,17\r\n18,7,N\r\n25,10\r\n"));
        QCOMPARE(textOf(w(), "Specbox"), q(chosen));
        fake().files = {std::nullopt};  // Cancel at the dialog: nothing is written
        // The earlier file has to go first, or its presence would hide whether the cancelled
        // dialog wrote anything.
        std::filesystem::remove(chosen);
        click(w(), "Guessbutton");
        QVERIFY(!std::filesystem::exists(chosen));
    }

    // Named for assistive tools and reached with Alt+G, which no other control of the window has.
    void theGuessControlsHaveNamesAndAccessKeys_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::newRow("Misccon") << "Misccon"
                                 << "Guess";
        // These three open a file dialog before they finish, and their captions end in dots.
        // Misccon fills its field at once and has none.
        for (const char* window : {"Fixedwform", "Conv2fix", "FW_restr"})
            QTest::newRow(window) << window << "Guess...";
    }
    void theGuessControlsHaveNamesAndAccessKeys() {
        QFETCH(QString, window);
        QFETCH(QString, name);
        openFixture(window);
        auto* button = control<QPushButton>(w(), "Guessbutton");
        QCOMPARE(button->accessibleName(), name);
        QCOMPARE(button->text(), "&" + name);
        for (QAbstractButton* other : w()->findChildren<QAbstractButton*>())
            if (other != button) QVERIFY(!other->text().contains("&G", Qt::CaseInsensitive));
        // An empty source gives one message and no dialog in each of these windows, so a single
        // message is enough to show that Guess ran.
        setText(w(), "Sourcebox", q(dir().write("data.txt", "")));
        QApplication::setActiveWindow(w());
        // Shortcuts are matched only in the active window, so the key press has to wait until the
        // window system has activated it.
        QVERIFY(QTest::qWaitForWindowActive(w()));
        control<QWidget>(w(), "Sourcebox")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        // The button clicks itself once it has shown it is pressed.
        QTRY_COMPARE(fake().messages().size(), 1);  // the empty source's message: Guess ran
    }
};

QTEST_MAIN(GuessTest)
#include "GuessTest.moc"
