// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the windows: a file field takes the path as its confirmed dialog would, the
// rest of a converter window stands for its source, the builder opens the file, Combine appends
// it, the reformatter opens a layout (.asc) or a source; drops during a run are turned away.
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include "AsciiformFixture.h"
#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;

namespace {

// Drags path over target and drops it there; true when the drop was taken.
bool drop(QWidget* target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

}  // namespace

class FileDropTest : public QObject {
    Q_OBJECT

  private slots:
    // Each kind of file field of the frame, and the window around them.
    void aFieldTakesTheDroppedPath_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("target");  // empty: the window itself
        QTest::addColumn<QString>("field");
        QTest::newRow("text box, source") << "Tabform"
                                          << "Sourcebox"
                                          << "Sourcebox";
        QTest::newRow("text box, destination") << "Tabform"
                                               << "Destbox"
                                               << "Destbox";
        QTest::newRow("layout field") << "Fixedwform"
                                      << "Specbox"
                                      << "Specbox";
        QTest::newRow("label field") << "Verticalform"
                                     << "Destbox"
                                     << "Destbox";
        QTest::newRow("elsewhere: the source") << "Conv2fix"
                                               << ""
                                               << "Sourcebox";
    }
    void aFieldTakesTheDroppedPath() {
        QFETCH(QString, window);
        QFETCH(QString, target);
        QFETCH(QString, field);
        ScriptedServices services;
        TempDir dir;
        auto converter = openWindow<ui::ConverterWindow>(window);
        const QString path = q(dir.write("dropped.txt", "a\r\n"));
        QVERIFY(drop(target.isEmpty() ? converter.get() : control<QWidget>(converter.get(), target),
                     path));
        QCOMPARE(textOf(converter.get(), field), path);
        QCOMPARE(control<QWidget>(converter.get(), field)->toolTip(), path);
        // The field's dialog proposes the dropped name next time, as after a confirmed dialog.
        QTest::mouseClick(control<QWidget>(converter.get(), field), Qt::LeftButton);
        QVERIFY(services.fake.calls.last().startFolder.isEmpty());
        QCOMPARE(services.fake.count(ui::ServiceCall::FileDialog), 1);
    }

    void dropsDuringARunAreTurnedAway() {
        ScriptedServices services;
        TempDir dir;
        auto tab = openWindow<ui::ConverterWindow>("Tabform");
        std::string lines;
        for (int i = 0; i < 100000; ++i) lines += "a\tb\r\n";
        setText(tab.get(), "Sourcebox", q(dir.write("in.txt", lines)));
        setText(tab.get(), "Destbox", q(dir.file("out.txt")));
        tab->execute();
        QVERIFY(tab->isRunning());
        QVERIFY(!drop(control<QWidget>(tab.get(), "Destbox"), q(dir.write("other.txt", ""))));
        QVERIFY(!drop(tab.get(), q(dir.file("other.txt"))));
        QCOMPARE(textOf(tab.get(), "Destbox"), q(dir.file("out.txt")));
        QTRY_VERIFY(!tab->isRunning());
        QVERIFY(drop(control<QWidget>(tab.get(), "Destbox"), q(dir.file("other.txt"))));
    }

    // Only one local file is a file drop; text dragged into a field stays the field's business.
    void severalFilesAreNoFileDrop() {
        ScriptedServices services;
        auto tab = openWindow<ui::ConverterWindow>("Tabform");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b.txt")});
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tab.get(), &enter);
        QVERIFY(!enter.isAccepted());
    }

    void theBuilderOpensADroppedFile() {
        ScriptedServices services;
        TempDir dir;
        auto builder = openWindow<QWidget>("Fixedtxt");
        builder->findChild<QPlainTextEdit*>("Text1")->setPlainText("old text");
        const QString path = q(dir.write("fixed.txt", "ABC  12\r\nDEF  34"));
        QVERIFY(drop(builder->findChild<QPlainTextEdit*>("Text1")->viewport(), path));
        QCOMPARE(builder->findChild<QPlainTextEdit*>("Text1")->toPlainText(),
                 QString("ABC  12\nDEF  34"));
        QVERIFY(services.fake.messages().isEmpty());  // replaced without a question, as Open does
        // Save writes to the dropped file without a dialog: it is the current file.
        builder->findChild<QAction*>("mnuSave")->trigger();
        QCOMPARE(services.fake.count(ui::ServiceCall::FileDialog), 0);
        QCOMPARE(readFile(dir.file("fixed.txt")), std::string("ABC  12\r\nDEF  34\r\n"));
    }

    void combineAppendsADroppedFileWithItsQuestion() {
        TempDir home;
        ::setenv("QUILLEX_HOME", home.path().c_str(), 1);
        app::initAppValues();
        ScriptedServices services;
        auto combine = openWindow<QWidget>("Combine");
        QVERIFY(drop(combine.get(), q(home.write("a.txt", "A"))));
        QVERIFY(services.fake.messages().last().startsWith("Done.  "));
        services.fake.answers.push_back(ui::Answer::Cancel);
        QVERIFY(drop(combine.get(), q(home.write("b.txt", "B"))));
        QCOMPARE(services.fake.messages().last(),
                 QString("WORKFILE.TXT is not empty.  OK to APPEND?"));
        QCOMPARE(readFile(home.file("WORKFILE.TXT")), std::string("A\r\n"));
        ::unsetenv("QUILLEX_HOME");
    }

    void theReformatterTakesALayoutOrASource() {
        AsciiformFixture f;
        f.open();
        const std::string source = f.dir.write("people.csv", "Smith,John,42\r\n");
        QVERIFY(drop(f.w(), q(source)));
        QCOMPARE(f.cell(1, 1), QString("Smith"));
        QVERIFY(f.w()->windowTitle().endsWith(q(source), Qt::CaseInsensitive));
        QVERIFY(drop(f.w(), q(f.dir.write("layout.asc", "2  John\tfixed\tUpper Case\r\n"))));
        QCOMPARE(f.spec(1), QString("2  John|fixed|Upper Case"));
        QVERIFY(f.action("mnuSave")->isEnabled());

        f.window->execute();
        QVERIFY(f.window->isRunning());
        QVERIFY(!drop(f.w(), q(f.dir.write("other.csv", "x\r\n"))));
        QTRY_VERIFY(!f.window->isRunning());
        QCOMPARE(f.cell(1, 1), QString("Smith"));
    }
};

QTEST_MAIN(FileDropTest)
#include "FileDropTest.moc"
