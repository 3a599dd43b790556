// SPDX-License-Identifier: GPL-3.0-or-later
// The builder shows columns: lines are not wrapped (a horizontal scroll bar instead), a ruler
// above the text follows its horizontal scroll, and the caret's line and column are shown
// beside the position display, which keeps its own rules.
#include <QPlainTextEdit>
#include <QScrollBar>

#include "support/WindowTest.h"
#include "windows/fixed/FixedtxtWindowRuler.h"

using namespace quillex;
using namespace quillex::testing;

class FixedtxtRulerTest : public QObject {
    Q_OBJECT

  private slots:
    void theRulerFollowsTheTextsColumns() {
        ScriptedServices services;
        auto builder = openWindow<QWidget>("Fixedtxt");
        builder->resize(500, 300);
        auto* text = builder->findChild<QPlainTextEdit*>("Text1");
        auto* ruler = builder->findChild<convert::ColumnRuler*>("Ruler");
        QVERIFY(ruler && ruler->isVisible());
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);

        text->setPlainText(QString(300, 'x') + "\nshort");
        QTRY_VERIFY(text->horizontalScrollBar()->maximum() > 0);  // no wrapping: a scroll bar
        const double tenth = ruler->xOfColumn(11) - ruler->xOfColumn(1);
        QVERIFY(tenth > 0);
        // Column 1 of the ruler stands over the first character of the text.
        const QRect first = text->cursorRect(QTextCursor(text->document()));
        const QPoint caretLeft = text->viewport()->mapTo(builder.get(), first.topLeft());
        QVERIFY(qAbs(ruler->mapTo(builder.get(), QPoint(int(ruler->xOfColumn(1)), 0)).x() -
                     caretLeft.x()) <= 2);

        const double before = ruler->xOfColumn(50);
        text->horizontalScrollBar()->setValue(120);
        QCOMPARE(ruler->xOfColumn(50), before - 120);
    }

    void theCaretsLineAndColumnAreShown() {
        ScriptedServices services;
        auto builder = openWindow<QWidget>("Fixedtxt");
        auto* text = builder->findChild<QPlainTextEdit*>("Text1");
        auto* label = builder->findChild<QLabel*>("LineColumn");
        QCOMPARE(label->text(), QString("Line 1, Column 1"));
        QTest::keyClicks(text, "ABC");
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, "D");
        QCOMPARE(label->text(), QString("Line 2, Column 2"));
        QCOMPARE(textOf(builder.get(), "Positionbox"), QString("7"));  // as specified
    }
};

QTEST_MAIN(FixedtxtRulerTest)
#include "FixedtxtRulerTest.moc"
