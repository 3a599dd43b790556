// SPDX-License-Identifier: GPL-3.0-or-later
// A file field shows the whole path as its tooltip and keeps the end of a long path, the file's
// name, in view: a text box scrolls to it when the keys leave it, a label field aligns it right.
#include <QHelpEvent>

#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;

namespace {

const QString kLongPath =
    "/home/someone/a/rather/long/folder/name/for/the/files/of/this/month/"
    "and/the/next/customers-2026-12.txt";

}  // namespace

class PathFieldTest : public QObject {
    Q_OBJECT

  private slots:
    void aTypedPathShowsItsEndAndItsTooltip() {
        ScriptedServices services;
        auto tab = openWindow<ui::ConverterWindow>("Tabform");
        auto* source = control<QLineEdit>(tab.get(), "Sourcebox");
        source->setText(kLongPath);
        source->setCursorPosition(3);  // the user went back to mend something
        QApplication::setActiveWindow(tab.get());
        source->setFocus();
        control<QWidget>(tab.get(), "Destbox")->setFocus();
        QTRY_COMPARE(source->cursorPosition(), int(kLongPath.size()));

        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), source->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(source, &tip);
        QCOMPARE(source->toolTip(), kLongPath);
    }

    void aLabelFieldAlignsALongPathToTheRight() {
        ScriptedServices services;
        auto vertical = openWindow<ui::ConverterWindow>("Verticalform");
        auto* source = control<QLabel>(vertical.get(), "Sourcebox");
        services.fake.files.push_back(kLongPath);
        QTest::mouseClick(source, Qt::LeftButton);
        QCOMPARE(source->text(), kLongPath);
        QVERIFY(source->alignment() & Qt::AlignRight);
        QCOMPARE(source->toolTip(), kLongPath);
        services.fake.files.push_back(QString("/tmp/a.txt"));
        QTest::mouseClick(source, Qt::LeftButton);
        QVERIFY(source->alignment() & Qt::AlignLeft);
    }
};

QTEST_MAIN(PathFieldTest)
#include "PathFieldTest.moc"
