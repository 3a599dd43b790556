// SPDX-License-Identifier: GPL-3.0-or-later
// The converter windows from the keyboard: Tab goes down the fields, then along the buttons,
// and a file field opens its picker on Enter (a label field on Space too); during a run the
// keys go to Stop, Return presses a button, and assistive tools hear of the focus where it is.
// Keys go to the window's focus widget, as the user's do.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>

#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::ServiceCall;

class KeyboardOrderTest : public WindowFixture<> {
    Q_OBJECT

    // The named control that has the focus (an editable list's own text box stands for it).
    QString focusName() const {
        // The walk upwards starts at the widget that really has the focus. Inner widgets without a
        // name, or with a name beginning with qt_, are passed over, so typing inside Delimiterlist
        // is reported as Delimiterlist.
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
                return widget->objectName();
        // Nothing focused, or no named ancestor, gives an empty string, which matches no expected
        // control.
        return {};
    }
    // Needs a focus widget to send to, so the tests call focusOn before the first key.
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // The window has to be active first: setFocus in an inactive window is only remembered, and
    // QApplication::focusWidget would not return the control yet.
    bool focusOn(const QString& name) {
        w()->activateWindow();
        if (!QTest::qWaitForWindowActive(w())) return false;
        control<QWidget>(w(), name)->setFocus(Qt::OtherFocusReason);
        return focusName() == name;
    }

  private slots:
    void init() {
        // init runs for each data row, so every test here needs a data table with a window column.
        QFETCH(QString, window);
        openFixture(window);
        QVERIFY(w());
    }
    void cleanup() { closeFixture(); }

    void tabFollowsTheVisualOrder_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("Tabform") << "Tabform" << QStringList{"Sourcebox", "Destbox"};
        QTest::newRow("HTMLform") << "HTMLform" << QStringList{"Sourcebox", "Destbox"};
        QTest::newRow("Misccon") << "Misccon"
                                 << QStringList{"Sourcebox", "Destbox", "Delimiterlist",
                                                "Guessbutton"};
        QTest::newRow("Combrecords")
            << "Combrecords" << QStringList{"Sourcebox", "Destbox", "Specbox"};
        for (const char* name : {"Fixedwform", "Conv2fix", "FW_restr"})
            QTest::newRow(name) << name
                                << QStringList{"Sourcebox", "Destbox", "Specbox", "Guessbutton"};
        QTest::newRow("Verticalform")
            << "Verticalform" << QStringList{"Sourcebox", "Destbox", "Compressbox"};
    }
    void tabFollowsTheVisualOrder() {
        QFETCH(QStringList, fields);
        const QStringList expected = QStringList(fields) << "OKButton_0"
                                                         << "OKButton_1"
                                                         << "Stopbutton" << fields.first();
        QVERIFY(focusOn("Stopbutton"));
        QStringList reached;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            press(Qt::Key_Tab);
            reached << focusName();
        }
        QCOMPARE(reached, expected);
        press(Qt::Key_Backtab);
        QCOMPARE(focusName(), QString("Stopbutton"));
    }

    void enterOpensTheFieldsPicker_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::newRow("Tabform source") << "Tabform"
                                        << "Sourcebox";
        QTest::newRow("Tabform destination") << "Tabform"
                                             << "Destbox";
        QTest::newRow("Fixedwform layout") << "Fixedwform"
                                           << "Specbox";
        QTest::newRow("Verticalform source") << "Verticalform"
                                             << "Sourcebox";
        QTest::newRow("Verticalform destination") << "Verticalform"
                                                  << "Destbox";
    }
    void enterOpensTheFieldsPicker() {
        QFETCH(QString, field);
        QVERIFY(focusOn(field));
        // The answer of the file dialog is scripted before the key is pressed, because the picker
        // takes it while the key is handled.
        fake().files = {QString("/tmp/chosen.txt")};
        press(Qt::Key_Return);
        QCOMPARE(fake().count(ServiceCall::FileDialog), 1);
        QCOMPARE(fake().calls.last().text, QString("Text(*.txt)|*.txt"));
        QCOMPARE(textOf(w(), field), QString("/tmp/chosen.txt"));
        fake().files = {QString("/tmp/again.txt")};
        // Key_Return is the main key and Key_Enter the one on the number pad; both must open the
        // picker, and the second choice replaces the first.
        press(Qt::Key_Enter);
        QCOMPARE(textOf(w(), field), QString("/tmp/again.txt"));
    }

    // Space is a character of a typed path; a label field has nothing to type, so it opens.
    void spaceOpensOnlyALabelsPicker_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Tabform") << "Tabform" << false;
        QTest::newRow("Verticalform") << "Verticalform" << true;
    }
    void spaceOpensOnlyALabelsPicker() {
        QFETCH(bool, opens);
        QVERIFY(focusOn("Sourcebox"));
        fake().files = {QString("/tmp/chosen.txt")};
        press(Qt::Key_Space);
        QCOMPARE(fake().count(ServiceCall::FileDialog), opens ? 1 : 0);
        // The text box starts empty, so a typed space leaves exactly one space in it.
        QCOMPARE(textOf(w(), "Sourcebox"), opens ? QString("/tmp/chosen.txt") : QString(" "));
    }

    // Execute is off during a run: the focus goes to Stop, so that the next key stops the run
    // instead of reaching Close (which ends the program), and back to Execute after the run.
    void duringARunTheFocusIsOnStop_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("how");
        for (const char* how : {"Space", "Return", "click"}) {
            QTest::newRow(qPrintable(QString("Tabform ") + how)) << "Tabform" << how;
            QTest::newRow(qPrintable(QString("Combrecords ") + how)) << "Combrecords" << how;
        }
    }
    void duringARunTheFocusIsOnStop() {
        QFETCH(QString, how);
        setText(w(), "Sourcebox", q(dir().write("in.txt", "a\tb\r\nc\td\r\n")));
        setText(w(), "Destbox", q(dir().file("out.txt")));
        QVERIFY(focusOn("OKButton_0"));
        const Qt::Key key = how == "Return" ? Qt::Key_Return : Qt::Key_Space;
        if (how == "click")
            QTest::mouseClick(control<QPushButton>(w(), "OKButton_0"), Qt::LeftButton);
        else
            press(key);
        QVERIFY(w()->isRunning());  // begun, its first slice still to come
        QCOMPARE(focusName(), QString("Stopbutton"));
        press(key);
        QTRY_VERIFY(!w()->isRunning());
        QVERIFY(!fake().ended());
        QCOMPARE(focusName(), QString("OKButton_0"));
    }

    void returnPressesTheFocusedButton() {
        QVERIFY(focusOn("OKButton_0"));
        press(Qt::Key_Return);  // Execute: its field checks answer
        QCOMPARE(fake().messages(), QStringList{"Please specify the source file."});
        QVERIFY(focusOn("OKButton_1"));
        press(Qt::Key_Enter);
        QVERIFY(fake().ended());
    }
    void returnPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("Tabform") << "Tabform";
    }

    // Assistive tools take a list popup's current item for the focus, also once it has closed.
    void aListsChosenItemIsNotReportedFocusedAfterwards_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("chosen");  // two Downs, then one more
        QTest::newRow("Combrecords") << "Combrecords"
                                     << "Specbox" << QStringList{"3", "4"};
        QTest::newRow("Misccon") << "Misccon"
                                 << "Delimiterlist" << QStringList{"|", "|"};
    }
    void aListsChosenItemIsNotReportedFocusedAfterwards() {
        QFETCH(QString, list);
        QFETCH(QStringList, chosen);
        auto* box = control<QComboBox>(w(), list);
        QVERIFY(focusOn(list));
        const auto choose = [&](int downs) {
            box->showPopup();
            for (int i = 0; i < downs; ++i) QTest::keyClick(box->view(), Qt::Key_Down);
            QTest::keyClick(box->view(), Qt::Key_Return);
        };
        choose(2);
        QCOMPARE(box->currentText(), chosen[0]);
        QVERIFY(focusOn("Sourcebox"));
        QAccessibleInterface* popupList = QAccessible::queryAccessibleInterface(box)->child(0);
        QAccessibleInterface* item = nullptr;
        for (int i = 0; i < popupList->childCount(); ++i)
            if (popupList->child(i)->text(QAccessible::Name) == chosen[0])
                item = popupList->child(i);
        QVERIFY(item);
        QTRY_VERIFY(!item->state().focused);
        // The popup still starts at the item chosen.
        QVERIFY(focusOn(list));
        choose(1);
        QCOMPARE(box->currentText(), chosen[1]);
    }
};

QTEST_MAIN(KeyboardOrderTest)
#include "KeyboardOrderTest.moc"
