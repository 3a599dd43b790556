// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the reformatter window tests share: the window opened with the program directory in a
// fresh folder, the grid's cells by the numbers the user sees, clicks on cells, list items,
// toolbar buttons and menu items, and a run with its work file.
#include <QAction>
#include <QListView>
#include <QListWidget>
#include <QStringList>
#include <cstdlib>

#include "app/AppValues.h"
#include "reformat/SpecState.h"
#include "support/WindowTest.h"
#include "windows/reformat/AsciiformWindow.h"
#include "windows/reformat/SpecGridWidget.h"

namespace quillex::testing {

class AsciiformFixture {
  public:
    AsciiformFixture() {
        ::setenv("QUILLEX_HOME", dir.path().c_str(), 1);
        app::initAppValues();
        reformat::specState() = {};
    }

    void open() {
        window = openWindow<reformat::AsciiformWindow>("Asciiform");
        window->resize(760, 520);
        QCoreApplication::processEvents();  // the layout settles at its size
    }
    ui::FakeServices& fake() { return services.fake; }
    QWidget* w() const { return window.get(); }

    reformat::SpecGridWidget* grid() const {
        return control<reformat::SpecGridWidget>(w(), "Thegrid");
    }
    QListWidget* formatList() const { return control<QListWidget>(w(), "Selectionlist_2"); }
    QListView* lineupList() const { return control<QListView>(w(), "Selectionlist_3"); }
    // A pick list's entries as shown.
    static QStringList entries(const QAbstractItemView* list) {
        QStringList texts;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            texts << list->model()->index(i, 0).data().toString();
        return texts;
    }
    QAction* action(const QString& name) const { return w()->findChild<QAction*>(name); }
    void trigger(const QString& name) const { action(name)->trigger(); }
    QWidget* widget(const QString& name) const { return w()->findChild<QWidget*>(name); }

    int dataRows() const { return grid()->dataRows(); }
    QString cell(int row, int column) const {
        const QModelIndex index = grid()->model()->index(row - 1, column);
        return index.isValid() ? index.data().toString() : QStringLiteral("<none>");
    }
    // Columns 2 to 4 of a row joined by "|".
    QString spec(int row) const { return cell(row, 2) + "|" + cell(row, 3) + "|" + cell(row, 4); }
    static int changed() { return reformat::specState().specChanged; }

    void clickCell(int row, int column) const {
        const QModelIndex index = grid()->model()->index(row - 1, column);
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(index).center());
    }
    void chooseFrom(QAbstractItemView* list, int index) const {
        const QModelIndex entry = list->model()->index(index, 0);
        list->scrollTo(entry);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    }
    // Clicks the cell, then the item of the list the cell shows.
    void choose(int row, int column, int index) const {
        clickCell(row, column);
        chooseFrom(column == 4 ? static_cast<QAbstractItemView*>(formatList()) : lineupList(),
                   index);
    }
    void clickButton(const QString& name) const { QTest::mouseClick(widget(name), Qt::LeftButton); }

    std::string work() const { return dir.file("TEMP.TXT"); }
    void executeAndWait() const {
        clickButton("OKbutton_0");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 60000);
    }
    // Stop hidden, Execute enabled, the pointer back to normal.
    void checkIdle() {
        QVERIFY(widget("Stopbutton")->isHidden());
        QVERIFY(widget("OKbutton_0")->isEnabled());
        int busy = 0;
        for (const ui::ServiceCall& call : fake().calls)
            if (call.kind == ui::ServiceCall::Busy) busy += call.busy ? 1 : -1;
        QCOMPARE(busy, 0);
    }

    // Opens a source file through the File menu, the dialog answering with path.
    void openSource(const std::string& path) {
        fake().files.push_back(q(path));
        trigger("mnuAscii");
    }
    // Opens a layout file through the File menu.
    void openLayout(const std::string& path) {
        fake().files.push_back(q(path));
        trigger("mnuOpen");
    }

    TempDir dir;  // the program directory
    ScriptedServices services;
    std::unique_ptr<reformat::AsciiformWindow> window;
};

}  // namespace quillex::testing
