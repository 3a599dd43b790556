// SPDX-License-Identifier: GPL-3.0-or-later
// The delimiter window: its delimiter box, its checks after the append question (in order,
// with their buttons), "Tab" as the tab character, and the frame's messages and error report.
#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Buttons;
using ui::Icon;

// Fills in the window's source, destination and delimiter, presses Execute, and compares the
// message boxes and the bytes of the destination file with what is expected. Answers to questions
// are queued in fake().answers before Execute is pressed, and fake().calls keeps the boxes shown
// until a test clears it. Runs that convert go through executeAndWait(), while those turned down
// by a field check or a failed open need only click(). A destination that already has contents
// brings up the append question first, so whether the file exists decides how many answers a test
// must queue.
class MiscconTest : public WindowFixture<> {
    Q_OBJECT

    QComboBox* delimiterlist() { return control<QComboBox>(w(), "Delimiterlist"); }

  private slots:
    void init() {
        openFixture("Misccon");
        // Everything below reaches its controls through w(), so a window that failed to open stops
        // the test here.
        QVERIFY(w());
    }
    void cleanup() { closeFixture(); }

    void loadsWithTheDelimiterBoxAsItsThirdRow() {
        QCOMPARE(w()->windowTitle(), QString("Misc to Comma-Delimited"));
        QCOMPARE(control<QLabel>(w(), "Label4")->text(), QString("Delimiter"));
        QVERIFY(delimiterlist()->isEditable());
        // The three entries are checked by position because a later test picks the backslash by
        // its index, 1.
        QCOMPARE(delimiterlist()->count(), 3);
        QCOMPARE(delimiterlist()->itemText(0), QString("Tab"));
        QCOMPARE(delimiterlist()->itemText(1), QString("\\"));
        QCOMPARE(delimiterlist()->itemText(2), QString("|"));
        QCOMPARE(delimiterlist()->currentText(), QString("Tab"));
        QVERIFY(delimiterlist()->y() > control<QWidget>(w(), "Destbox")->y());
        QCOMPARE(control<QLabel>(w(), "Label3")->text(), QString("Counter"));
        QVERIFY(w()->findChild<QAction*>("mnuOnlineHelp"));
    }

    void convertsWithTabThenWithAPickedBackslash() {
        const std::string dest = dir().file("out.txt");
        // The three lines cover a backslash inside a field, an empty line, and a last field that
        // is empty; the last line ends in a bare line feed, yet the output always has CR LF.
        setFiles(dir().write("in.txt", "a\\b\tc\r\n\r\nd\t\n"), dest);
        executeAndWait(w());
        QVERIFY(fake().messages().isEmpty());
        // Split at tabs, the backslash stays inside the first field, the empty line gives one
        // empty field, and "d" followed by a tab gives "d" and an empty field. The empty line
        // counts as a record, hence 3 in the counter.
        QCOMPARE(readFile(dest), std::string("\"a\\b\",\"c\"\r\n\"\"\r\n\"d\",\"\"\r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("3"));

        delimiterlist()->setCurrentIndex(1);
        fake().answers = {Answer::Ok};  // the destination is not empty now
        executeAndWait(w());
        QCOMPARE(fake().messages(),
                 QStringList{"Destionation file is not empty.  OK to append to the file?"});
        // The first run's output stays in front. Split at backslashes, the same input keeps its
        // tabs as data: "a" and "b, tab, c", then the empty line, then "d, tab" as one field.
        QCOMPARE(readFile(dest), std::string("\"a\\b\",\"c\"\r\n\"\"\r\n\"d\",\"\"\r\n"
                                             "\"a\",\"b\tc\"\r\n\"\"\r\n\"d\t\"\r\n"));
    }

    void typedTextIsTheDelimiterAsItStands() {
        const std::string dest = dir().file("out.txt");
        setFiles(dir().write("in.txt", "1::2:3\r\nxtaby\r\n"), dest);
        setText(w(), "Delimiterlist", "::");
        executeAndWait(w());
        setText(w(), "Delimiterlist", "tab");  // three letters, not a tab
        fake().answers = {Answer::Ok};
        executeAndWait(w());
        // With "::" the single colon in 2:3 does not split and "xtaby" stays whole. With "tab" it
        // is the other way round: the first line stays whole and "xtaby" falls apart into "x" and
        // "y".
        QCOMPARE(readFile(dest), std::string("\"1\",\"2:3\"\r\n\"xtaby\"\r\n"
                                             "\"1::2:3\"\r\n\"x\",\"y\"\r\n"));
        QCOMPARE(delimiterlist()->count(), 3);  // typed texts are not added to the list
    }

    // The delimiter checks come after the append question and before the files are opened.
    void asksAboutTheDelimiterInOrder_data() {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<QString>("output");
        const QString append = "Destionation file is not empty.  OK to append to the file?";
        const QString specify = "Please specify the delimiter character(s).";
        const QString spaces = "The delimiter includes spaces.  OK to proceed.";
        const int ok = int(Buttons::Ok), okCancel = int(Buttons::OkCancel),
                  ync = int(Buttons::YesNoCancel);
        // An empty delimiter cannot be accepted, so its box has only an OK button and the run ends
        // there. One answer is queued for two boxes, as only the append question needs a choice.
        QTest::newRow("empty") << "" << QList<Answer>{Answer::Ok} << QStringList{append, specify}
                               << QList<int>{okCancel, ok} << "";
        // A single space is questioned twice, first as if nothing had been given and then for
        // containing spaces. After two Yes answers each space splits, so the two spaces in "a b
        // c" enclose an empty field.
        QTest::newRow("one space, Yes twice")
            << " " << QList<Answer>{Answer::Ok, Answer::Yes, Answer::Yes}
            << QStringList{append, specify, spaces} << QList<int>{okCancel, ync, ync}
            << "\"a\",\"b\",\"\",\"c\"\r\n";
        QTest::newRow("one space, No")
            << " " << QList<Answer>{Answer::Ok, Answer::No} << QStringList{append, specify}
            << QList<int>{okCancel, ync} << "";
        QTest::newRow("one space, Yes then Cancel")
            << " " << QList<Answer>{Answer::Ok, Answer::Yes, Answer::Cancel}
            << QStringList{append, specify, spaces} << QList<int>{okCancel, ync, ync} << "";
        // Text with spaces at its ends gets only the question about spaces. The input does not
        // contain " ; ", so the line comes out as a single field.
        QTest::newRow("space semicolon space, Yes")
            << " ; " << QList<Answer>{Answer::Ok, Answer::Yes} << QStringList{append, spaces}
            << QList<int>{okCancel, ync} << "\"a b  c\"\r\n";
        QTest::newRow("space semicolon space, No")
            << " ; " << QList<Answer>{Answer::Ok, Answer::No} << QStringList{append, spaces}
            << QList<int>{okCancel, ync} << "";
        // A space between other characters raises no question. "b c" has one space and the input
        // has two between b and c, so nothing is split.
        QTest::newRow("inner space only: no question")
            << "b c" << QList<Answer>{Answer::Ok} << QStringList{append} << QList<int>{okCancel}
            << "\"a b  c\"\r\n";
    }
    void asksAboutTheDelimiterInOrder() {
        QFETCH(QString, delimiter);
        QFETCH(QList<Answer>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QList<int>, buttons);
        QFETCH(QString, output);
        // The file starts with a line in it, so every row meets the append question first and
        // takes its first answer for that.
        const std::string dest = dir().write("out.txt", "old\r\n");
        setFiles(dir().write("in.txt", "a b  c\r\n"), dest);
        setText(w(), "Delimiterlist", delimiter);
        fake().answers.assign(answers.begin(), answers.end());
        executeAndWait(w());
        QCOMPARE(fake().messages(), messages);
        // Other kinds of service call are left out so that box i lines up with entry i of the
        // row's buttons; each row therefore lists one button set per message.
        QList<ui::ServiceCall> boxes;
        for (const ui::ServiceCall& call : fake().calls)
            if (call.kind == ui::ServiceCall::MessageBox) boxes << call;
        for (int i = 0; i < boxes.size(); ++i) {
            QCOMPARE(int(boxes[i].buttons), buttons[i]);
            // The append question comes first and has the question icon; the delimiter boxes after
            // it have the exclamation icon.
            QCOMPARE(int(boxes[i].icon), int(i == 0 ? Icon::Question : Icon::Exclamation));
            QVERIFY(boxes[i].title.isEmpty());
        }
        // Rows that end in a refusal have an empty output, so this also checks that the old
        // contents were left exactly as they were.
        QCOMPARE(readFile(dest), "old\r\n" + output.toStdString());
    }

    void fieldChecksComeBeforeTheDelimiterChecks() {
        setText(w(), "Delimiterlist", "");
        // A source made up of blanks counts as not given. The delimiter is empty too, yet only the
        // source is complained about.
        setFiles("  ", dir().file("out.txt"));
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Please specify the source file."});
        fake().calls.clear();
        // The names differ in case and by a trailing blank, and must still be taken for the same
        // file.
        setFiles("C:\\A.TXT", "c:\\a.txt ");
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(),
                 QStringList{"Destination and Source files must have different names."});
    }

    void openFailuresComeAfterTheDelimiterChecks() {
        setText(w(), "Delimiterlist", " ");
        // The destination does not exist, so there is no append question and both answers go to
        // the delimiter questions.
        fake().answers = {Answer::Yes, Answer::Yes};
        setFiles(dir().file("missing.txt"), dir().file("out.txt"));
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), (QStringList{"Please specify the delimiter character(s).",
                                                 "The delimiter includes spaces.  OK to proceed.",
                                                 "Invalid Source File."}));
        // A source that cannot be opened must not leave an empty destination behind.
        QVERIFY(!std::filesystem::exists(dir().file("out.txt")));

        fake().calls.clear();
        // This delimiter raises no question, which leaves the failed open as the only message.
        setText(w(), "Delimiterlist", "|");
        setFiles(dir().write("in.txt", "a\n"), dir().file("no/such/dir.txt"));
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Destination File."});
    }

    void aWriteErrorIsReportedOnceAtTheEnd() {
        // On Linux /dev/full can be opened, but each write to it fails for lack of space. Three
        // records are sent, and one message must come of it.
        setFiles(dir().write("in.txt", "a\nb\nc\n"), "/dev/full");
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(textOf(w(), "Statusbox").isEmpty());  // it counts records written: none
    }
};

QTEST_MAIN(MiscconTest)
#include "MiscconTest.moc"
