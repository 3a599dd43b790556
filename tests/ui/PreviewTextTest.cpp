// SPDX-License-Identifier: GPL-3.0-or-later
// How the preview shows bytes: lines numbered by the program's line rule, tabs and each kind of
// line end made visible, text as UTF-8, and any other byte as an escape; fixed-width records
// one column per byte.
#include <QTest>

#include "ui/PreviewText.h"

using namespace quillex;

class PreviewTextTest : public QObject {
    Q_OBJECT

  private slots:
    void showsBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("line ends")
            << QByteArray("a\r\nb\rc\nd") << "   1 a↵\n   2 b←\n   3 c↓\n   4 d\n";
        QTest::newRow("CR then CR LF") << QByteArray("\r\r\n") << "   1 ←\n   2 ↵\n";
        QTest::newRow("tab and controls")
            << QByteArray("a\tb\x01\x7f", 5) << "   1 a→b\\x01\\x7f\n";
        QTest::newRow("a NUL") << QByteArray("a\0b", 3) << "   1 a\\x00b\n";
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << "   1 café €\n";
        QTest::newRow("not UTF-8")
            << QByteArray("\xe9t\xc3\x28\xed\xa0\x80") << "   1 \\xe9t\\xc3(\\xed\\xa0\\x80\n";
    }
    void showsBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(ui::visibleLines(std::string_view(bytes.constData(), bytes.size())), shown);
    }

    // Fixed-width records: every byte one column, whatever it is, so the lines stay under the
    // ruler.
    void inColumnsEachByteIsOneCharacter_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Latin-1") << QByteArray("M\xfcller\r\n") << "   1 Müller↵\n";
        QTest::newRow("UTF-8, two bytes") << QByteArray("caf\xc3\xa9|") << "   1 cafÃ©|\n";
        QTest::newRow("no glyph") << QByteArray("a\0\x01\x7f\x80\x9f\xad\tb", 9)
                                  << "   1 a������→b\n";
        QTest::newRow("line ends") << QByteArray("a\rb\nc") << "   1 a←\n   2 b↓\n   3 c\n";
    }
    void inColumnsEachByteIsOneCharacter() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(ui::visibleLines(std::string_view(bytes.constData(), bytes.size()), 1,
                                  ui::kShownLines, ui::Drawn::InColumns),
                 shown);
    }

    void aLongLineIsShownInPart() {
        const std::string line(ui::kShownPerLine + 10, 'x');
        QCOMPARE(ui::visibleLines(line + "\r\nb"),
                 "   1 " + QString(qsizetype(ui::kShownPerLine), 'x') + "…\n   2 b\n");
    }

    void rulerMarksEachField() {
        QCOMPARE(ui::rulerLines({{1, 3}, {5, 1}, {8, 5}}),
                 QString("     ....+....1..\n     [-] !  [---]\n"));
    }
};

QTEST_MAIN(PreviewTextTest)
#include "PreviewTextTest.moc"
