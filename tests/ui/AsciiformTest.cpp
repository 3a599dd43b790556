// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter window: its load state and menus, sampling a source, the pick lists and entry
// dialogs, the row commands, the layout document with its save question, the toolbar with its
// tooltip, and the work file's View and Delete.
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <filesystem>

#include "AsciiformFixture.h"
#include "app/MainWindow.h"
#include "support/ProcessState.h"
#include "ui/FrameParts.h"
#include "windows/reformat/SpecGridWidget.h"
#include "windows/reformat/ToolbarWidget.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::ServiceCall;

namespace {
// The full text of the save question, with two spaces between its sentences. Tests compare it
// whole, so a change to the window's wording must be made here too, or the tests of New, Open,
// Close and the others that ask it fail together.
const QString kSaveQuestion =
    "The document has changed and you have not saved it.  Do you want to save it now?";
}

// Each test drives the window through its menu actions, buttons and cell clicks, with the replies
// to its dialogs put into fake().answers, fake().files and fake().inputs beforehand. Afterwards it
// checks the calls recorded in fake().calls, the grid and the files on disk. Data rows count from
// 1; the columns are 0 number, 1 source value, 2 lineup, 3 text and 4 format. spec(r) joins
// columns 2 to 4 with bars, as in "1  a||Upper Case". The change flag lives in
// reformat::specState(), outside the window, so tests set it back to 0 by hand where a later step
// must be seen to set it.
class AsciiformTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AsciiformFixture> f_;
    // Valid between init() and cleanup(); outside them f_ is null and must not be dereferenced.
    AsciiformFixture& f() { return *f_; }
    ui::FakeServices& fake() { return f_->fake(); }

    // A window on a sampled three-field source with a lineup choice made (so: changed).
    void openChangedWindow() {
        f().open();
        f().openSource(f().dir.write("in.csv", "a,b,c\r\n"));
        // The arguments are data row, column and list index: entry 2 of the format list goes into
        // row 1, column 4. The check below stops here if this did not set the change flag, since
        // the tests that use this helper depend on it.
        f().choose(1, 4, 2);  // Upper Case
        QCOMPARE(AsciiformFixture::changed(), 1);
        // Forgets the file dialog that openSource went through, so that fake().calls.first() in a
        // test is the first call made by the command under test.
        fake().calls.clear();
    }

  private slots:
    // Qt Test runs this before each test function and, for a data-driven one, before each of its
    // data rows. The twelve rows of the save question test, for instance, each begin with a new
    // fixture and so with no saved.asc left by the row before.
    void init() { f_ = std::make_unique<AsciiformFixture>(); }
    void cleanup() {
        // The fixture holds the window in a smart pointer. With WA_DeleteOnClose still set, a
        // close during the teardown would make Qt delete the same object as well. The test for
        // null covers a test that opened no window through the fixture.
        if (f_->window) f_->window->setAttribute(Qt::WA_DeleteOnClose, false);
        f_.reset();
    }

    // Checks the state before any source is chosen. Several later tests rely on these values, such
    // as the single data row, the field count of 50 and the Save action being disabled.
    void loadsWithOneDataRowHiddenExecuteAndDisabledSave() {
        f().open();
        QCOMPARE(f().w()->windowTitle(), QString("Ascii Conversion Specification"));
        QCOMPARE(f().dataRows(), 1);
        QCOMPARE(f().grid()->model()->columnCount(), 5);
        const QStringList headings = {"", "Source", "Destination Lineup", "Text", "Format"};
        // The widths are in twips, 1440 to the inch. ui::twips converts them for the comparison,
        // so the check does not depend on one screen resolution.
        const int widths[] = {300, 1200, 1880, 1320, 1440};
        f().w()->resize(f().w()->minimumSizeHint());  // a wider window widens the columns
        // The resize takes effect through the event loop, so the test waits for the grid to reach
        // its least width before it compares column widths.
        QTRY_COMPARE(f().grid()->width(), f().grid()->minimumWidth());
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(f().grid()->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
            QCOMPARE(f().grid()->columnWidth(c), ui::twips(widths[c]));
            // Columns 0 and 1, the number and the sampled value, cannot be selected. Columns 2 to
            // 4 can, as they hold the layout that the user edits.
            const bool selectable = f().grid()->model()->index(0, c).flags() & Qt::ItemIsSelectable;
            QCOMPARE(selectable, c >= 2);
        }
        // isHidden() tells whether the widget itself was hidden, while isVisible() would also
        // depend on its ancestors being shown.
        QVERIFY(f().widget("OKbutton_0")->isHidden());
        QCOMPARE(control<QPushButton>(f().w(), "OKbutton_0")->text(), QString("&Execute"));
        QVERIFY(f().widget("Stopbutton")->isHidden());
        QCOMPARE(control<QPushButton>(f().w(), "Stopbutton")->text(), QString("&STOP"));
        QVERIFY(!f().action("mnuSave")->isEnabled());
        // Buttons 2 to 6 stay hidden until a source has been asked for; 0, 1, 7 and 8 are there
        // from the start.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(f().widget(QString("Thebutton_%1").arg(i))->isHidden(), i >= 2 && i <= 6);
        // The buttons touch; the gaps are narrower.
        for (int i = 0; i < 9; ++i) {
            const QRect r = f().widget(QString("Thebutton_%1").arg(i))->geometry();
            // Buttons 1 and 7 are the gaps, 255 twips wide against 360 for the others. Below, each
            // button must start where the one before it ends; the + 1 is needed because
            // QRect::right() is left + width - 1, the last pixel inside the rectangle.
            QCOMPARE(r.width(), ui::twips(i == 1 || i == 7 ? 255 : 360));
            if (i == 0)
                QCOMPARE(r.left(), ui::twips(60));
            else
                QCOMPARE(r.left(),
                         f().widget(QString("Thebutton_%1").arg(i - 1))->geometry().right() + 1);
        }
        QCOMPARE(f().widget("Picture1")->height(), ui::twips(405));
        QVERIFY(f().formatList()->isHidden() && f().lineupList()->isHidden());
        QVERIFY(f().widget("Yellowbox")->isHidden());
        QVERIFY(f().widget("Shape1")->isHidden() && f().widget("Shape2")->isHidden());
        // The field count before any source is read is 50, not 0. Sampling replaces it with the
        // real count, and loading a new window sets it to 50 again.
        QCOMPARE(reformat::specState().sourceFieldCount, 50);
        // The load puts the current cell at row 1, column 1, although that column cannot be
        // selected by a click. mnuClear returns to the same place.
        QCOMPARE(f().grid()->currentDataRow(), 1);
        QCOMPARE(f().grid()->currentColumn(), 1);
        // Timer1 is the 600 ms rest before the toolbar's tooltip appears and Timer2 the 1200 ms
        // after which it goes again. Neither may run before the mouse has moved over a button;
        // here Timer1 is checked for that.
        QCOMPARE(f().w()->findChild<QTimer*>("Timer1")->interval(), 600);
        QCOMPARE(f().w()->findChild<QTimer*>("Timer2")->interval(), 1200);
        QVERIFY(!f().w()->findChild<QTimer*>("Timer1")->isActive());
    }

    void menusHaveTheirNamesCaptionsAndShortcuts() {
        f().open();
        // Captions are compared with their & signs, so the access keys are checked too. An empty
        // shortcut means the action must have none. The shortcuts are in the portable spelling
        // that QKeySequence::toString() gives, which does not vary with the user's language.
        const struct {
            const char* name;
            const char* caption;
            const char* shortcut;
        } items[] = {
            {"mnuAscii", "Open ASCI&I file", "Ctrl+I"},
            {"mnuNew", "&New Spec File", ""},
            {"mnuOpen", "&Open Spec File", "Ctrl+O"},
            {"mnuSave", "&Save Spec File", "Ctrl+S"},
            {"mnuSaveAs", "Save &As Spec File", "Ctrl+A"},
            {"mnuview", "View &TEMP.TXT file", ""},
            {"mnuDelete", "&Delete TEMP.TXT", "Ctrl+D"},
            {"mnuVerticalList", "Create Vertical &List", ""},
            {"mnufixedlength", "Convert Fixed Length Files", ""},
            {"mnuClose", "&Close", ""},
            {"mnuClear", "&Clear Screen", ""},
            {"mnuPopulate", "&Populate Destination Lineup", ""},
            {"mnuInsert", "&Insert Item", "Shift+Ins"},
            {"mnuRemove", "&Remove Item", "Shift+Del"},
            {"mnuOnlinehelp", "Online &Help", ""},
            {"mnuSupport", "Technical &Support", ""},
            {"mnuTechinfo", "&TechInfo", ""},
        };
        for (const auto& item : items) {
            QAction* action = f().action(item.name);
            // A missing action fails with its name here and leaves the test, before the null
            // pointer would be used below.
            QVERIFY2(action, item.name);
            QCOMPARE(action->text(), QString(item.caption));
            QCOMPARE(action->shortcut().toString(), QString(item.shortcut));
        }
        // The separators carry object names as well, so comparing names fixes both the order of
        // the entries and the places of the dividing lines.
        QStringList order;
        for (QAction* action : f().w()->findChild<QMenu*>("mnuFile")->actions())
            order << action->objectName();
        QCOMPARE(order, QStringList({"mnuAscii", "dash3", "mnuNew", "mnuOpen", "mnuSave",
                                     "mnuSaveAs", "dash7", "mnuview", "dash1", "mnuDelete", "dash5",
                                     "mnuVerticalList", "mnufixedlength", "dash6", "mnuClose"}));

        // The shortcuts work while the window has the focus.
        f().w()->activateWindow();
        // Qt matches shortcuts against the active window. Without this wait the key presses below
        // could arrive too early and trigger nothing.
        QVERIFY(QTest::qWaitForWindowActive(f().w()));
        // Pairs a Ctrl key with the start of the text its first dialog must show. A prefix is
        // compared because the delete question goes on with the path of the work file. Ctrl+D has
        // to stay last: the check after the loop takes the last call to be a message box.
        const std::pair<Qt::Key, QString> keys[] = {{Qt::Key_I, "All(*.*)|*.*"},
                                                    {Qt::Key_O, "ASCII Spec Files(*.asc)|*.asc"},
                                                    {Qt::Key_A, "ASCII Spec Files(*.asc)|*.asc"},
                                                    {Qt::Key_D, "OK to delete the "}};
        for (const auto& [key, asked] : keys) {
            fake().calls.clear();
            QTest::keyClick(f().grid(), key, Qt::ControlModifier);
            // One call for each key: nothing has been changed, so no save question comes before
            // the dialog, and nothing follows it.
            QCOMPARE(fake().calls.size(), 1);
            QVERIFY2(fake().calls.last().text.startsWith(asked), qPrintable(asked));
        }
        QCOMPARE(int(fake().calls.last().kind), int(ServiceCall::MessageBox));
        fake().calls.clear();
        QTest::keyClick(f().grid(), Qt::Key_S, Qt::ControlModifier);  // Save is disabled
        QVERIFY(fake().calls.isEmpty());

        f().trigger("mnuTechinfo");
        QCOMPARE(fake().messages(), QStringList{"Application: Quillex v1.7b (09-July-96)"});
        QCOMPARE(fake().calls.last().title, QString("TechInfo"));
        f().trigger("mnuOnlinehelp");
        QCOMPARE(fake().count(ServiceCall::Help), 1);
    }

    // The list holds 18 built-in entries, indexes 0 to 17, followed by one entry for each line of
    // Formats.txt. Tests elsewhere use these indexes directly, so inserting a built-in entry would
    // shift the choices they make.
    void formatListIsTheCatalogueThenFormatsTxtReadAtEachLoad() {
        f().open();
        QCOMPARE(f().formatList()->count(), 18);
        QCOMPARE(f().formatList()->item(0)->text(), QString("(none)"));
        QCOMPARE(f().formatList()->item(10)->text(), QString("Truncate"));
        QCOMPARE(f().formatList()->item(16)->text(), QString("#,##0.00"));
        QCOMPARE(f().formatList()->item(17)->text(), QString(""));

        // Four lines, one of them empty and the last ended by a lone LF. The count must become 18
        // + 4 = 22: the empty line is an entry, and the final line end does not start a fifth.
        f().dir.write("Formats.txt", "MASK=([1][2][3])\r\n dd-mmm-yy \r\n\r\nCustomize\n");
        // The file is read when a window loads, so the old window has to go and a new one be
        // opened before the entries can appear.
        f().window.reset();
        f().open();
        QCOMPARE(f().formatList()->count(), 22);
        QCOMPARE(f().formatList()->item(18)->text(), QString("MASK=([1][2][3])"));
        QCOMPARE(f().formatList()->item(19)->text(), QString(" dd-mmm-yy "));  // as read
        QCOMPARE(f().formatList()->item(20)->text(), QString(""));
        // A user line "Customize" asks like the built-in item.
        f().openSource(f().dir.write("in.csv", "a\r\n"));
        // Index 21 is 18 + 3, the fourth line of the file. The text queued here must end up in the
        // cell, which shows that the entry opened the input box and did not write its own name.
        fake().inputs = {"@@"};
        f().choose(1, 4, 21);
        QCOMPARE(f().cell(1, 4), QString("@@"));
    }

    // Sampling takes the fields of the first record. Each gives a row with its number, its value
    // and a default lineup of number, two spaces and value; 19 spare rows follow.
    void openAsciiFileFillsTheFieldsSpareRowsAndLineupList() {
        f().open();
        const std::string source =
            f().dir.write("in.csv", "a,\"b, c\",d,abcdefghijklmnop\r\nlater,rows\r\n");
        // The first record has four fields, since the comma inside the quotes belongs to the
        // second. That gives 4 + 19 = 23 data rows, and the second record of the file adds none.
        f().openSource(source);
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(fake().calls.first().text, QString("All(*.*)|*.*"));
        QCOMPARE(f().dataRows(), 4 + 19);
        QCOMPARE(reformat::specState().sourceFieldCount, 4);
        const QStringList rows[] = {{"1", "a", "1  a"},
                                    {"2", "b, c", "2  b, c"},
                                    {"3", "d", "3  d"},
                                    {"4", "abcdefghijklmnop", "4  abcdefghijklmnop"}};
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(QStringList({f().cell(r, 0), f().cell(r, 1), f().cell(r, 2)}), rows[r - 1]);
            QCOMPARE(f().spec(r), rows[r - 1][2] + "||");
        }
        // Spare rows have no number and an empty layout, so the joined text is just the two bars
        // of spec().
        for (int r = 5; r <= f().dataRows(); ++r)
            QCOMPARE(f().cell(r, 0) + f().spec(r), QString("||"));
        // The list cuts a value to 12 characters, so field 4 ends in "abcdefghijkl" here, while
        // its cell above holds all 16. The first entry is "(none)", so a list index equals the
        // field number.
        QCOMPARE(AsciiformFixture::entries(f().lineupList()),
                 QStringList({"(none)", "1  a", "2  b, c", "3  d", "4  abcdefghijkl"}));
        QCOMPARE(f().w()->windowTitle(), "ASCII Conversion Specification   " + q(source));
        QVERIFY(!f().widget("OKbutton_0")->isHidden());
        for (int i = 2; i <= 6; ++i)
            QVERIFY(!f().widget(QString("Thebutton_%1").arg(i))->isHidden());

        // The path as it is on disk, in no other letter case.
        const std::string accented = f().dir.write("Caf\u00e9 stra\u00dfe.csv", "a\r\n");
        f().openSource(accented);
        QCOMPARE(f().w()->windowTitle(), "ASCII Conversion Specification   " + q(accented));

        // An empty first line: no field rows, the spare rows only.
        f().openSource(f().dir.write("empty-first.csv", "\r\nx\r\n"));
        // No fields plus the 19 spare rows; the lineup list keeps just its "(none)" entry.
        QCOMPARE(f().dataRows(), 19);
        QCOMPARE(reformat::specState().sourceFieldCount, 0);
        QCOMPARE(f().lineupList()->model()->rowCount(), 1);
    }

    void openAsciiFileCancelChangesNothingAndFailuresShowTheirText() {
        f().open();
        f().openSource(f().dir.write("in.csv", "a,b\r\n"));
        f().choose(1, 4, 2);
        // The choice above has set the change flag, so the command asks the save question first.
        // No lets it go on to the file dialog, and the empty optional is that dialog being
        // cancelled.
        fake().answers = {Answer::No};
        fake().files = {std::nullopt};
        f().trigger("mnuAscii");
        // The recorded calls were not cleared: one dialog belongs to the first openSource and the
        // second to the cancelled command.
        QCOMPARE(fake().count(ServiceCall::FileDialog), 2);
        QCOMPARE(fake().messages(), QStringList{kSaveQuestion});  // no message for the cancel
        QCOMPARE(f().dataRows(), 21);
        QCOMPARE(f().spec(1), QString("1  a||Upper Case"));
        QCOMPARE(AsciiformFixture::changed(), 1);

        fake().calls.clear();
        fake().answers = {Answer::No};
        // The change flag is still 1, so the save question is asked again before this file is
        // tried. That is why the error is looked up as the last message and not as the only one.
        f().openSource(f().dir.file("missing.csv"));
        QCOMPARE(fake().messages().last(), QString("No such file or directory"));
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        // A cancelled dialog left the 2 + 19 = 21 rows alone, but a chosen file that cannot be
        // opened has already cost them.
        QCOMPARE(f().dataRows(), 1);  // cut back once a file was chosen

        fake().calls.clear();
        const std::string open = f().dir.write("open.csv", "\"never closed\r\nmore\r\n");
        f().openSource(open);
        // The whole list is compared, so this also shows that no save question came: the change
        // was given up with the No above. The open quote makes the sampling read on over the line
        // end until the file runs out.
        QCOMPARE(fake().messages(), QStringList{"Input past end of file"});
    }

    // At least the specified width, and as wide as the numbers need; a cell cut off at its
    // column's edge (a value longer than a column widens for) shows its whole text as its tooltip.
    void everyFieldNumberShowsWholeAndCutCellsHaveTooltips() {
        f().open();
        auto* grid = qobject_cast<reformat::SpecGridWidget*>(f().grid());
        QStringList fields;
        for (int k = 1; k <= 25; ++k) fields << QString("v%1").arg(k);
        // The third field is about 140 characters long, far more than a column widens for. The
        // check below makes sure that this holds for the font in use; otherwise the tooltip tests
        // would prove nothing.
        fields[2] = QString("a value far too long for its column ").repeated(4).trimmed();
        const QFontMetrics metrics = grid->fontMetrics();
        QVERIFY(metrics.horizontalAdvance(fields[2]) > grid->widthCap());
        f().openSource(f().dir.write("wide.csv", fields.join(',').toStdString() + "\r\n"));
        QCOMPARE(f().dataRows(), 44);
        QVERIFY(grid->columnWidth(0) >= ui::twips(300));
        // 25 fields and 19 spare rows make 44. The numbers reach two digits, and each must fit in
        // column 0 with 6 pixels to spare, which the specified 300 twips need not be enough for.
        for (int r = 1; r <= f().dataRows(); ++r)
            QVERIFY2(metrics.horizontalAdvance(f().cell(r, 0)) <= grid->columnWidth(0) - 6,
                     qPrintable(f().cell(r, 0)));
        const int widths[] = {300, 1200, 1880, 1320, 1440};
        for (int c = 1; c < 5; ++c) {
            QVERIFY(grid->columnWidth(c) >= ui::twips(widths[c]));
            // A column may grow up to widthCap(), but where its specified width is already larger,
            // that width is the limit instead. Taking the larger of the two avoids failing on a
            // column that never had to grow.
            QVERIFY(grid->columnWidth(c) <= std::max(ui::twips(widths[c]), grid->widthCap()));
        }

        // Returns the tooltip shown for a cell, or an empty string when there is none. It sends
        // the viewport a help event made for the middle of the cell, so no real pointer has to
        // rest there. Rows are counted from 1, hence the row - 1 for the model.
        const auto tooltipOf = [grid](int row, int column) {
            QToolTip::hideText();
            // hideText() may take a moment to act, and a tooltip left from the call before would
            // be taken for this cell's. A check macro cannot leave a lambda that returns a string,
            // so a failed wait gives back a text that matches no expected value.
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QString("<the last tooltip stayed>");
            const QModelIndex index = grid->model()->index(row - 1, column);
            // The cell has to be scrolled into view first: visualRect() of a cell out of sight
            // does not give a point inside the viewport.
            grid->scrollTo(index);
            const QPoint at = grid->visualRect(index).center();
            QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(grid->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tooltipOf(3, 1), fields[2]);          // Source
        QCOMPARE(tooltipOf(3, 2), "3  " + fields[2]);  // Destination Lineup
        QCOMPARE(tooltipOf(4, 1), QString());          // shown whole: none
        QCOMPARE(tooltipOf(25, 0), QString());
    }

    // After a sampling that failed, the caption still names the file last read, while Execute
    // reads the chosen one.
    void aFailedSamplingLeavesTheCaptionButExecuteReadsTheChosenFile() {
        f().open();
        const std::string good = f().dir.write("good.csv", "a,b\r\n");
        f().openSource(good);
        const std::string open = f().dir.write("open.csv", "\"never closed\r\nmore\r\n");
        f().openSource(open);
        QCOMPARE(f().w()->windowTitle(), "ASCII Conversion Specification   " + q(good));
        // Drops the message that the failed sampling gave. The one found after the run then has to
        // come from the run itself, which read open.csv although the caption names good.csv.
        fake().calls.clear();
        f().executeAndWait();
        QCOMPARE(fake().messages(), QStringList{"Input past end of file"});  // it read open.csv
    }

    // Populate puts the default lineups back for the fields of the chosen source and empties the
    // text and format of the rows, the spare ones included.
    void populateRebuildsTheLineupsFromTheChosenSource() {
        f().open();
        f().trigger("mnuPopulate");  // no source yet: nothing happens
        QCOMPARE(f().dataRows(), 1);
        QCOMPARE(AsciiformFixture::changed(), 0);

        f().openSource(f().dir.write("in.csv", "x,y\r\n"));
        // Two edits for Populate to undo: a text on spare row 3 and an emptied lineup on row 1.
        // The flag is then set back to 0, so that the 1 checked later is Populate's own doing.
        fake().inputs = {"T"};
        f().clickCell(3, 3);
        f().choose(1, 2, 0);  // (none)
        reformat::specState().specChanged = 0;
        f().trigger("mnuPopulate");
        QCOMPARE(f().spec(1), QString("1  x||"));
        QCOMPARE(f().spec(3), QString("||"));
        QCOMPARE(f().dataRows(), 21);
        QCOMPARE(AsciiformFixture::changed(), 1);  // the user's entries were replaced
        // Unlike New and the two Open commands, Populate replaces the user's entries without
        // asking whether to save them.
        QVERIFY(fake().messages().isEmpty());
    }

    // A click on column 4 shows the format list and one on column 2 the lineup list, each hiding
    // the other. Column 3 has no list: it hides both and opens an input box.
    void cellClicksShowTheListOfTheirColumn() {
        f().open();
        f().openSource(f().dir.write("in.csv", "a,b\r\n"));
        f().clickCell(2, 4);
        QVERIFY(f().formatList()->isVisible() && f().lineupList()->isHidden());
        f().clickCell(2, 2);
        QVERIFY(f().lineupList()->isVisible() && f().formatList()->isHidden());
        f().clickCell(2, 3);  // the fixed-text entry, cancelled
        QVERIFY(f().lineupList()->isHidden() && f().formatList()->isHidden());
        QCOMPARE(fake().count(ServiceCall::InputBox), 1);
        QCOMPARE(fake().calls.last().title, QString("Text"));
        QCOMPARE(fake().calls.last().text,
                 QString("Enter the fixed (constant) text.  Field references for merge must be "
                         "enclosed in brackets [ ]"));

        // The fixed columns never take the current cell, by mouse or key: a list choice made
        // after a click on them still goes into the cell that showed the list.
        f().clickCell(2, 4);
        f().clickCell(2, 1);
        f().clickCell(1, 0);
        // The clicks on columns 1 and 0, one of them in another row, must leave the current cell
        // at row 2, column 4. If they moved it, the choice below would overwrite a sampled value.
        QCOMPARE(f().grid()->currentDataRow(), 2);
        QCOMPARE(f().grid()->currentColumn(), 4);
        QVERIFY(f().formatList()->isVisible());
        f().chooseFrom(f().formatList(), 2);
        QCOMPARE(f().cell(2, 1), QString("b"));
        QCOMPARE(f().cell(2, 4), QString("Upper Case"));
        f().clickCell(2, 2);
        QTest::keyClick(f().grid(), Qt::Key_Left);
        QTest::keyClick(f().grid(), Qt::Key_Home);
        // Column 2 is the leftmost that can be current, so neither Left nor Home gets past it.
        QCOMPARE(f().grid()->currentColumn(), 2);
    }

    // Each row gives the column, the list index, the text typed into the input box if one opens,
    // and the cell's content afterwards. The format cell starts as "Alpha", so an expected "Alpha"
    // means that the entry was refused and the old format kept.
    void listChoicesWriteTheCurrentCellAndMarkTheChange_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("(none) empties") << 4 << 0 << QStringList() << "";
        QTest::newRow("catalogue name") << 4 << 3 << QStringList() << "Lower Case";
        QTest::newRow("pattern") << 4 << 16 << QStringList() << "#,##0.00";
        QTest::newRow("empty item") << 4 << 17 << QStringList() << "";
        QTest::newRow("customize trimmed") << 4 << 1 << QStringList{"  dd-mm  "} << "dd-mm";
        QTest::newRow("customize cancelled") << 4 << 1 << QStringList{""} << "Alpha";
        QTest::newRow("customize spaces") << 4 << 1 << QStringList{"   "} << "Alpha";
        QTest::newRow("truncate") << 4 << 10 << QStringList{"8"} << "Truncate=8";
        // The entry is accepted because it begins with a number above zero, and it is kept whole
        // apart from the outer spaces: " 12 chars " gives "Truncate=12 chars" and not
        // "Truncate=12". The rows below show "0", a word and a cancel being refused.
        QTest::newRow("truncate keeps entry")
            << 4 << 10 << QStringList{" 12 chars "} << "Truncate=12 chars";
        QTest::newRow("truncate zero") << 4 << 10 << QStringList{"0"} << "Alpha";
        QTest::newRow("truncate word") << 4 << 10 << QStringList{"abc"} << "Alpha";
        QTest::newRow("truncate cancelled") << 4 << 10 << QStringList{""} << "Alpha";
        QTest::newRow("lineup") << 2 << 2 << QStringList() << "2  bb";
        QTest::newRow("lineup (none)") << 2 << 0 << QStringList() << "";
        // The cell gets the text of the list entry, which is cut to 12 characters, and not the
        // full value that the sampling had put there.
        QTest::newRow("lineup cut to 12") << 2 << 3 << QStringList() << "3  123456789012";
    }
    void listChoicesWriteTheCurrentCellAndMarkTheChange() {
        QFETCH(int, column);
        QFETCH(int, index);
        QFETCH(QStringList, inputs);
        QFETCH(QString, expected);
        f().open();
        f().openSource(f().dir.write("in.csv", "a,bb,1234567890123456\r\n"));
        f().choose(2, 4, 8);  // Alpha: the old format
        // Choosing "Alpha" set the flag, so it is put back to 0 to let the choice under test set
        // it again.
        reformat::specState().specChanged = 0;
        fake().calls.clear();
        for (const QString& text : inputs) fake().inputs.push_back(text);
        f().choose(2, column, index);
        QCOMPARE(f().cell(2, column), expected);
        // Expected for each data row, also where the cell ends as it began, as after a refused
        // Truncate or when the lineup "2  bb" is chosen over itself. The flag records that a
        // choice was made, not that the text differs.
        QCOMPARE(AsciiformFixture::changed(), 1);
        // Also covers the rows without typed text: they must open no input box at all.
        QCOMPARE(fake().count(ServiceCall::InputBox), int(inputs.size()));
        if (!inputs.isEmpty()) {
            const bool customize = index == 1;
            QCOMPARE(fake().calls.last().text,
                     customize ? QString("Enter the format specification")
                               : QString("Enter maximum number of character for the field"));
            QCOMPARE(fake().calls.last().title,
                     customize ? QString("Format") : QString("Truncate"));
        }
    }

    // Checks three kinds of entry: spaces alone are refused with a message, text with outer spaces
    // is stored as typed, and a cancel keeps what is there.
    void fixedTextEntryRefusesSpacesAndKeepsWhatIsTyped() {
        f().open();
        f().openSource(f().dir.write("in.csv", "a,b\r\n"));
        fake().inputs = {"   "};
        f().clickCell(1, 3);
        QCOMPARE(fake().messages(), QStringList{"Spaces are not allowed.  To create a blank field, "
                                                "use the 'Blank' format option."});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(fake().calls.last().title.isEmpty());
        QCOMPARE(f().cell(1, 3), QString(""));
        QCOMPARE(AsciiformFixture::changed(), 0);

        fake().inputs = {" x [1] "};
        f().clickCell(1, 3);
        QCOMPARE(f().cell(1, 3), QString(" x [1] "));  // not trimmed
        QCOMPARE(AsciiformFixture::changed(), 1);      // a typed text is a change too

        // Cancel and an empty entry are the same empty string to the window, so this box cannot be
        // used to empty a cell.
        fake().inputs = {""};
        f().clickCell(1, 3);  // cancel cannot empty the cell
        QCOMPARE(f().cell(1, 3), QString(" x [1] "));
    }

    // Insert and Remove move columns 2 to 4 from the current row on and leave the number and the
    // sample where they are. A lineup can therefore come to stand beside another field's sample,
    // which is how the output order is changed.
    void insertRemoveAndClearShiftOnlyTheLayoutCells() {
        f().open();
        f().openSource(f().dir.write("in.csv", "a,b,c,d,e,f,g,h,i,j\r\n"));
        QCOMPARE(f().dataRows(), 29);
        reformat::specState().specChanged = 0;
        f().clickCell(3, 2);
        f().trigger("mnuInsert");
        // Row 3 is now empty and its old entry stands in row 4. The tenth field's entry has moved
        // from row 10 to row 11, the first spare row.
        QCOMPARE(f().spec(3), QString("||"));
        QCOMPARE(f().spec(4), QString("3  c||"));
        QCOMPARE(f().spec(11), QString("10  j||"));
        QCOMPARE(f().cell(3, 0) + f().cell(3, 1), QString("3c"));  // numbers and samples stay
        QCOMPARE(f().grid()->currentDataRow(), 3);
        QCOMPARE(f().grid()->currentColumn(), 2);
        QCOMPARE(AsciiformFixture::changed(), 1);

        reformat::specState().specChanged = 0;
        f().trigger("mnuRemove");
        QCOMPARE(f().spec(3), QString("3  c||"));
        QCOMPARE(f().spec(10), QString("10  j||"));
        // The rows below have moved up again, so the spare row that took the tenth entry is empty
        // as before.
        QCOMPARE(f().spec(11), QString("||"));
        QCOMPARE(AsciiformFixture::changed(), 1);

        // Insert at the bottom loses the last row's entries; remove there only empties it.
        f().openSource(f().dir.write("two.csv", "a,b\r\n"));
        fake().inputs = {"last"};
        // With two fields there are 2 + 19 = 21 rows, so this is the last one. No row below it can
        // move up, and Remove has to leave it empty.
        f().clickCell(21, 3);
        f().trigger("mnuRemove");
        QCOMPARE(f().spec(21), QString("||"));

        f().choose(1, 4, 2);
        reformat::specState().specChanged = 0;
        // Shows the format list, so that the check after mnuClear can see it being hidden.
        f().clickCell(2, 4);
        f().trigger("mnuClear");
        for (int r = 1; r <= f().dataRows(); ++r) QCOMPARE(f().spec(r), QString("||"));
        QCOMPARE(f().cell(1, 1), QString("a"));
        QVERIFY(f().formatList()->isHidden());
        QCOMPARE(f().grid()->currentDataRow(), 1);
        QCOMPARE(f().grid()->currentColumn(), 1);
        QCOMPARE(AsciiformFixture::changed(), 1);

        reformat::specState().specChanged = 0;
        f().trigger("mnuClear");  // nothing left to clear: no change
        QCOMPARE(AsciiformFixture::changed(), 0);
    }

    // Save As adds ".asc" unless the name already ends in a dot and three characters. So
    // "spec.txt" is kept, while "my.spec" with four and "a.bc" with two both get the extension
    // added.
    void saveWritesEveryRowAndSaveAsAppliesTheExtensionRule_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "spec"
                                      << "spec.asc";
        QTest::newRow("three letters") << "spec.txt"
                                       << "spec.txt";
        QTest::newRow("four letters") << "my.spec"
                                      << "my.spec.asc";
        QTest::newRow("two letters") << "a.bc"
                                     << "a.bc.asc";
        // Counts characters and not bytes: the three letters after the dot take five bytes in
        // UTF-8, yet the name must be kept. The next row has two letters in four bytes and no dot,
        // so it gets the extension.
        QTest::newRow("letters beyond ASCII") << "x.\u00e7d\u00e9"
                                              << "x.\u00e7d\u00e9";
        QTest::newRow("short, beyond ASCII") << "\u00e7\u00e9"
                                             << "\u00e7\u00e9.asc";
    }
    void saveWritesEveryRowAndSaveAsAppliesTheExtensionRule() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        f().open();
        f().openSource(f().dir.write("in.csv", "a,Smith\r\n"));
        f().choose(2, 4, 2);
        fake().inputs = {"[1]-[2]"};
        f().clickCell(3, 3);
        fake().files = {q(f().dir.file(chosen.toStdString()))};
        f().trigger("mnuSaveAs");
        QCOMPARE(fake().calls.last().text, QString("ASCII Spec Files(*.asc)|*.asc"));
        QCOMPARE(int(fake().calls.last().mode), int(ui::FileDialogMode::Save));
        // Each row is one line: lineup, TAB, text, TAB, format, CR LF. Rows 4 to 21 are empty but
        // are still written as two TABs, so the file has a line for each of the 2 + 19 rows.
        std::string expected = "1  a\t\t\r\n2  Smith\t\tUpper Case\r\n\t[1]-[2]\t\r\n";
        for (int r = 4; r <= 21; ++r) expected += "\t\t\r\n";
        QCOMPARE(readFile(f().dir.file(written.toStdString())), expected);
        QCOMPARE(AsciiformFixture::changed(), 0);
        QVERIFY(f().action("mnuSave")->isEnabled());

        // Save then goes to the same file without a dialog.
        f().trigger("mnuClear");
        // Counted after Save As and compared after Save, so a second file dialog would show as a
        // difference.
        const int dialogs = fake().count(ServiceCall::FileDialog);
        f().trigger("mnuSave");
        QCOMPARE(fake().count(ServiceCall::FileDialog), dialogs);
        std::string cleared;
        for (int r = 1; r <= 21; ++r) cleared += "\t\t\r\n";
        QCOMPARE(readFile(f().dir.file(written.toStdString())), cleared);
    }

    // Cancel must leave both the file and the change flag as they were, and OK must overwrite the
    // file and clear the flag.
    void saveAsAsksBeforeOverwriting() {
        f().open();
        f().openSource(f().dir.write("in.csv", "a\r\n"));
        f().choose(1, 4, 3);
        fake().calls.clear();
        const std::string existing = f().dir.write("old.asc", "keep\r\n");
        fake().files = {q(existing)};
        fake().answers = {Answer::Cancel};
        f().trigger("mnuSaveAs");
        QCOMPARE(fake().messages(),
                 QStringList{"File already exists.  OK to over-write existing file?"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(int(fake().calls.last().buttons), int(Buttons::OkCancel));
        QCOMPARE(fake().calls.last().title, QString("Please Note"));
        QCOMPARE(readFile(existing), std::string("keep\r\n"));
        QCOMPARE(AsciiformFixture::changed(), 1);

        // The name was dropped: the toolbar's Save asks for one again.
        fake().calls.clear();
        // Button 4 is Save. It would write without a dialog if the window had kept the refused
        // name, so the name and the OK are queued again and one file dialog is expected.
        fake().files = {q(existing)};
        fake().answers = {Answer::Ok};
        f().clickButton("Thebutton_4");
        QCOMPARE(fake().count(ServiceCall::FileDialog), 1);
        // Compares the beginning alone, as the empty lines of the other spare rows follow.
        QVERIFY(readFile(existing).starts_with("1  a\t\tLower Case\r\n\t\t\r\n"));
        QCOMPARE(AsciiformFixture::changed(), 0);

        // A file this user may not read exists all the same.
        const std::string hidden = f().dir.write("hidden.asc", "keep\r\n");
        // With no permissions the file cannot be opened for reading. A check for an existing file
        // that tries to open it would miss this one and skip the question.
        std::filesystem::permissions(hidden, std::filesystem::perms::none);
        fake().calls.clear();
        fake().files = {q(hidden)};
        fake().answers = {Answer::Cancel};
        f().trigger("mnuSaveAs");
        // Restored before the checks, because a failed check leaves the function at once and
        // readFile below needs to read the file.
        std::filesystem::permissions(hidden, std::filesystem::perms::owner_all);
        QCOMPARE(fake().messages(),
                 QStringList{"File already exists.  OK to over-write existing file?"});
        QCOMPARE(readFile(hidden), std::string("keep\r\n"));
    }

    void aFailedSaveIsReportedAndKeepsTheChange() {
        f().open();
        f().choose(1, 4, 3);
        // The folder does not exist, so the write fails after a name was chosen. The window must
        // not take that name as its file: Save stays disabled and the change flag stays 1.
        fake().files = {q(f().dir.file("no/such/folder/x.asc"))};
        f().trigger("mnuSaveAs");
        QCOMPARE(fake().messages(), QStringList{"No such file or directory"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(AsciiformFixture::changed(), 1);
        QVERIFY(!f().action("mnuSave")->isEnabled());

        // Save over a file in a folder that cannot be written: the old file stays whole.
        const std::string folder = f().dir.file("locked");
        std::filesystem::create_directory(folder);
        const std::string layout = f().dir.write("locked/x.asc", "old\r\n");
        fake().answers = {Answer::No};  // the change above is still unsaved
        f().openLayout(layout);
        QVERIFY(f().action("mnuSave")->isEnabled());
        f().choose(1, 4, 2);
        // The folder can be read and entered but not written, while x.asc keeps its own write
        // permission. Writing straight into the file would still work, so the one message expected
        // below belongs to a save that has to create something in the folder first.
        std::filesystem::permissions(
            folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        fake().calls.clear();
        f().trigger("mnuSave");
        // Put back before the checks, which may leave the function early; a folder without write
        // permission could not be emptied when the test's files are removed.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        if (::geteuid() != 0) {  // root writes anywhere
            QCOMPARE(fake().messages().size(), 1);
            QCOMPARE(readFile(layout), std::string("old\r\n"));
            QCOMPARE(AsciiformFixture::changed(), 1);
        }
    }

    void openSpecReplacesOnlyTheRowsItHas() {
        f().open();
        // Three kinds of line: one with all its parts, one without a TAB, which goes whole into
        // the lineup, and one that has just a text.
        const std::string layout = f().dir.write(
            "three.asc", "5  Smith\t\tUpper Case\r\nall in the lineup\r\n\t[1]\t\r\n");
        f().openLayout(layout);  // before any source: the one data row only
        QCOMPARE(f().dataRows(), 1);
        QCOMPARE(f().spec(1), QString("5  Smith||Upper Case"));
        // The grid has one row for the three lines. Saving back would write a file without the
        // other two, and Save stays disabled. It is enabled further down, once the same file fits
        // into the 7 + 19 rows.
        QVERIFY(!f().action("mnuSave")->isEnabled());  // lines were left over

        f().openSource(f().dir.write("in.csv", "a,b,c,d,e,f,g\r\n"));
        f().openLayout(layout);
        QCOMPARE(fake().calls.last().text, QString("ASCII Spec Files(*.asc)|*.asc"));
        QCOMPARE(f().spec(1), QString("5  Smith||Upper Case"));
        QCOMPARE(f().spec(2), QString("all in the lineup||"));
        QCOMPARE(f().spec(3), QString("|[1]|"));
        QCOMPARE(f().spec(4), QString("4  d||"));  // rows after the file keep their entries
        QCOMPARE(f().cell(1, 1), QString("a"));
        // The current cell ends on the last row that the file filled.
        QCOMPARE(f().grid()->currentDataRow(), 3);
        QVERIFY(f().action("mnuSave")->isEnabled());
        QCOMPARE(AsciiformFixture::changed(), 0);

        // Save writes the bytes it read back unchanged, even when they are not UTF-8.
        const std::string latin = f().dir.write("latin.asc", "1  caf\xe9\t\t\r\n");
        f().openLayout(latin);
        f().trigger("mnuSave");
        // 11 is the length of that one line: seven bytes of lineup, two TABs and CR LF. The saved
        // file goes on with the other rows, so just its beginning can match.
        QCOMPARE(readFile(latin).substr(0, 11), std::string("1  caf\xe9\t\t\r\n"));

        // An unreadable file changes nothing, silently.
        fake().calls.clear();
        f().openLayout(f().dir.file("missing.asc"));
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(f().spec(1), QString("1  caf\u00e9||"));
    }

    // New empties the layout columns but keeps the samples and the number of rows. It also lets go
    // of the layout file, so a later Save cannot overwrite it.
    void newClearsTheSpecificationAndDetachesItsFile() {
        f().open();
        f().openSource(f().dir.write("in.csv", "a,b\r\n"));
        const std::string layout = f().dir.write("l.asc", "\tT\tAlpha\r\n");
        f().openLayout(layout);
        f().trigger("mnuNew");
        for (int r = 1; r <= f().dataRows(); ++r) QCOMPARE(f().spec(r), QString("||"));
        QCOMPARE(f().cell(2, 1), QString("b"));
        QCOMPARE(f().dataRows(), 21);
        QVERIFY(!f().action("mnuSave")->isEnabled());
        // New leaves the current cell at the end, on the last row and column, while mnuClear goes
        // back to row 1, column 1.
        QCOMPARE(f().grid()->currentDataRow(), 21);
        QCOMPARE(f().grid()->currentColumn(), 4);
        f().choose(1, 4, 2);
        fake().calls.clear();
        fake().files = {std::nullopt};
        f().clickButton("Thebutton_4");  // no file any more: Save As
        QCOMPARE(fake().count(ServiceCall::FileDialog), 1);
        QCOMPARE(readFile(layout), std::string("\tT\tAlpha\r\n"));
    }

    // Every command that asks the save question, with each answer.
    void theSaveQuestionGuardsEveryReplacingCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");        // Yes, No or Cancel
        QTest::addColumn<bool>("saveHappens");  // for Yes: the Save As dialog answered
        QTest::addColumn<bool>("proceeds");
        // Three commands with four outcomes each give twelve rows. Yes counts twice, because the
        // Save As dialog it leads to may itself be cancelled, and the command must then stop as it
        // does after Cancel.
        for (const char* command : {"mnuNew", "mnuOpen", "mnuAscii"}) {
            QTest::addRow("%s cancel", command) << command << int(Answer::Cancel) << false << false;
            QTest::addRow("%s no", command) << command << int(Answer::No) << false << true;
            QTest::addRow("%s yes saved", command) << command << int(Answer::Yes) << true << true;
            QTest::addRow("%s yes unsaved", command)
                << command << int(Answer::Yes) << false << false;
        }
    }
    void theSaveQuestionGuardsEveryReplacingCommand() {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, saveHappens);
        QFETCH(bool, proceeds);
        openChangedWindow();
        const std::string saved = f().dir.file("saved.asc");
        fake().answers = {Answer(answer)};
        // File replies are used in order. Saving comes before the command's own file dialog, so
        // the reply for Save As has to be queued ahead of the next file below.
        if (answer == int(Answer::Yes))
            fake().files.push_back(saveHappens ? std::optional(q(saved)) : std::nullopt);
        const std::string next = command == "mnuOpen" ? f().dir.write("next.asc", "\tN\t\r\n")
                                                      : f().dir.write("next.csv", "z\r\n");
        // New opens no file dialog of its own, so nothing is queued for it.
        if (command != "mnuNew") fake().files.push_back(q(next));
        f().trigger(command);

        QCOMPARE(fake().calls.first().text, kSaveQuestion);
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Question));
        QCOMPARE(int(fake().calls.first().buttons), int(Buttons::YesNoCancel));
        QCOMPARE(fake().calls.first().title, command == "mnuNew" ? QString("New") : QString());
        QCOMPARE(std::filesystem::exists(saved), saveHappens);
        if (saveHappens) QVERIFY(readFile(saved).starts_with("1  a\t\tUpper Case\r\n"));
        // A command that went on leaves something else in row 1: "||" after New, "|N|" after Open
        // and "1  z||" after reading the new source. A command that stopped leaves the old entry
        // and the change flag at 1.
        QCOMPARE(f().spec(1) == "1  a||Upper Case", !proceeds);
        QCOMPARE(AsciiformFixture::changed(), proceeds ? 0 : 1);
    }

    // The Close command ends the program at once when nothing has changed, or after a No. After a
    // Yes with a save it stays open, unlike closing the window itself, which the next test covers.
    void closeAsksAndEndsTheProgram() {
        f().open();
        f().trigger("mnuClose");  // nothing changed: the program ends, no question
        QVERIFY(fake().messages().isEmpty());
        QVERIFY(fake().ended());

        openChangedWindow();
        fake().answers = {Answer::No};
        f().trigger("mnuClose");
        QCOMPARE(fake().messages(), QStringList{kSaveQuestion});
        QCOMPARE(int(fake().calls.first().buttons), int(Buttons::YesNo));
        QVERIFY(fake().calls.first().title.isEmpty());
        QVERIFY(fake().ended());

        // ended() has just been true and must be false after the next command, so the record of
        // calls is emptied first.
        fake().calls.clear();
        fake().answers = {Answer::Yes};
        fake().files = {q(f().dir.file("kept"))};
        f().trigger("mnuClose");
        QVERIFY(!fake().ended());
        QVERIFY(f().w()->isVisible());
        // The name was given as "kept"; the extension rule of Save As applies here as well.
        QVERIFY(std::filesystem::exists(f().dir.file("kept.asc")));
        QCOMPARE(AsciiformFixture::changed(), 0);
    }

    void closingTheWindowAsksAndMayEndTheProgram_data() {
        QTest::addColumn<bool>("changedBefore");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveHappens");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("ends");
        // An answer of -1 means that no question is expected. In the rows below, No closes the
        // window but leaves the program running, a Yes that saves closes both, and a Yes whose
        // Save As dialog is cancelled keeps the window.
        QTest::newRow("unchanged") << false << -1 << false << true << true;
        QTest::newRow("no") << true << int(Answer::No) << false << true << false;
        QTest::newRow("yes saved") << true << int(Answer::Yes) << true << true << true;
        QTest::newRow("yes unsaved") << true << int(Answer::Yes) << false << false << false;
    }
    void closingTheWindowAsksAndMayEndTheProgram() {
        QFETCH(bool, changedBefore);
        QFETCH(int, answer);
        QFETCH(bool, saveHappens);
        QFETCH(bool, closes);
        QFETCH(bool, ends);
        if (changedBefore)
            openChangedWindow();
        else
            f().open();
        if (answer >= 0) fake().answers = {Answer(answer)};
        if (answer == int(Answer::Yes))
            fake().files = {saveHappens ? std::optional(q(f().dir.file("w.asc"))) : std::nullopt};
        f().w()->close();
        QCOMPARE(fake().messages().size(), changedBefore ? 1 : 0);
        if (changedBefore) QCOMPARE(int(fake().calls.first().buttons), int(Buttons::YesNo));
        // The close event can be refused by the window, so the result is read from whether it is
        // still visible.
        QCOMPARE(f().w()->isVisible(), !closes);
        QCOMPARE(fake().ended(), ends);
        QCOMPARE(std::filesystem::exists(f().dir.file("w.asc")), saveHappens);
    }

    void theChangeOutlivesTheWindow() {
        openChangedWindow();
        // No closes the window without saving and without clearing the flag.
        fake().answers = {Answer::No};
        f().w()->close();
        f().window.reset();
        f().open();  // a fresh grid, but still changed
        QCOMPARE(f().dataRows(), 1);
        // Both values belong to the same shared state but are treated differently on loading: the
        // field count goes from the 3 of the old source back to 50, while the change flag is kept.
        QCOMPARE(reformat::specState().sourceFieldCount, 50);
        fake().calls.clear();
        fake().answers = {Answer::Cancel};
        f().trigger("mnuNew");
        QCOMPARE(fake().messages(), QStringList{kSaveQuestion});
    }

    void fileMenuOpensTheOtherWindowsThroughTheMainWindow() {
        // The registration is shared by the whole program, so a name that is already registered is
        // left alone. Otherwise a plain widget is registered, as the test needs no more than a
        // window with the right object name. The lambda may keep the bare pointer because a string
        // literal lives as long as the program.
        for (const char* name : {"Verticalform", "Fixedwform"})
            if (!ui::hasMethodWindow(name))
                ui::registerMethodWindow(name, [name] {
                    auto* w = new QWidget;
                    w->setObjectName(name);
                    return w;
                });
        app::MainWindow main;
        main.show();
        QWidget* window = main.showMethodWindow("Asciiform");
        QVERIFY(qobject_cast<reformat::AsciiformWindow*>(window));
        window->findChild<QAction*>("mnuVerticalList")->trigger();
        window->findChild<QAction*>("mnufixedlength")->trigger();
        QStringList open;
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            open << sub->widget()->objectName();
        // The sub-windows are listed in the order they were created, so this also checks that each
        // command opened one window.
        QCOMPARE(open, QStringList({"Asciiform", "Verticalform", "Fixedwform"}));
        fake().calls.clear();
        main.close();  // nothing changed: closing the reformatter ends the program
        QVERIFY(fake().ended());
    }

    // Maps each button to its command: 0 opens a source, 2 is New, 3 opens a layout, 5 inserts, 6
    // removes and 8 is Help, with 1 as a gap. Button 4, Save, is used in the Save As test.
    void toolbarButtonsRunTheirCommands() {
        f().open();
        f().clickButton("Thebutton_1");  // a gap: nothing
        QVERIFY(fake().calls.isEmpty());
        f().clickButton("Thebutton_8");
        QCOMPARE(fake().count(ServiceCall::Help), 1);
        fake().files = {std::nullopt};
        f().clickButton("Thebutton_0");
        QCOMPARE(fake().calls.last().text, QString("All(*.*)|*.*"));
        QVERIFY(!f().widget("Thebutton_2")->isHidden());  // shown although cancelled

        f().openSource(f().dir.write("in.csv", "a,b,c\r\n"));
        f().clickCell(2, 2);
        f().clickButton("Thebutton_5");
        // Insert has pushed "2  b" down to row 3. Button 6 must bring it back, which shows that
        // the two buttons undo each other on the same current row.
        QCOMPARE(f().spec(2), QString("||"));
        f().clickButton("Thebutton_6");
        QCOMPARE(f().spec(2), QString("2  b||"));
        fake().files = {std::nullopt};
        fake().answers = {Answer::No};  // the row commands changed the layout
        f().clickButton("Thebutton_3");
        QCOMPARE(fake().calls.last().text, QString("ASCII Spec Files(*.asc)|*.asc"));
        f().clickButton("Thebutton_2");
        QCOMPARE(f().spec(1), QString("||"));
    }

    void toolbarButtonsShowPressedAndRaisedPictures() {
        f().open();
        auto* button = qobject_cast<QAbstractButton*>(f().widget("Thebutton_0"));
        const QImage raised = button->grab().toImage();
        QTest::mousePress(button, Qt::LeftButton);
        const QImage pressed = button->grab().toImage();
        QVERIFY(raised != pressed);
        // The command runs on release and not on press, so the cancelled file dialog has to be
        // queued before the mouse button goes up.
        fake().files = {std::nullopt};
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(button->grab().toImage(), raised);
        // Each subject has a picture of its own.
        QVERIFY(f().widget("Thebutton_8")->grab().toImage() != raised);
    }

    // Follows the two timers through a rest on a button, moves between buttons, a gap, the
    // toolbar's background and the Execute button.
    void tooltipShowsAfterRestAndHidesAgain() {
        f().open();
        auto* tip = control<QLabel>(f().w(), "Yellowbox");
        auto* timer1 = f().w()->findChild<QTimer*>("Timer1");
        auto* timer2 = f().w()->findChild<QTimer*>("Timer2");
        // Sends a mouse move with no button held straight to the widget, so the test does not
        // depend on where the real pointer is.
        const auto moveOver = [](QWidget* widget) {
            QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &move);
        };
        QWidget* button8 = f().widget("Thebutton_8");
        moveOver(button8);
        QVERIFY(timer1->isActive() && timer2->isActive());
        QVERIFY(tip->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 5000);
        QCOMPARE(tip->text(), QString("Help"));
        // The tip's left edge lines up with the button's and its top is below the toolbar. mapTo()
        // is needed because a button's own position is relative to its parent and the tip's is
        // compared in window coordinates.
        QCOMPARE(tip->x(), button8->mapTo(f().w(), QPoint()).x());
        QVERIFY(tip->y() >= f().widget("Picture1")->mapTo(f().w(), QPoint()).y() +
                                f().widget("Picture1")->height());
        QCOMPARE(tip->palette().color(QPalette::Window), QColor(255, 255, 128));
        QTRY_VERIFY_WITH_TIMEOUT(tip->isHidden(), 5000);  // Timer2 after the last move
        QVERIFY(!timer1->isActive());

        // Moving on over the buttons does not put the tooltip off: it comes 0.6 s after the
        // mouse arrived, while the mouse still moves (a move leaves Timer1 running as it was).
        moveOver(f().widget("Thebutton_0"));
        // Waits until at least 100 of Timer1's 600 ms are gone. If one of the following moves
        // restarted the timer, the remaining time would jump back to about 600 and the check for
        // less than 500 would fail.
        QVERIFY(waitUntil([&] { return timer1->remainingTime() < 500; }));
        moveOver(f().widget("Thebutton_8"));
        moveOver(f().widget("Thebutton_0"));
        QVERIFY(timer1->isActive() && timer1->remainingTime() < 500);
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 5000);
        moveOver(f().widget("Picture1"));

        // A gap shows no tooltip; the toolbar's background hides one at once.
        moveOver(f().widget("Thebutton_1"));
        // Waits for the timer to run out over the gap. Checking for a hidden tip any sooner would
        // prove nothing, as no tip appears before the delay has passed.
        QVERIFY(QSignalSpy(timer1, &QTimer::timeout).wait(5000));
        QVERIFY(tip->isHidden());
        moveOver(button8);
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 5000);
        moveOver(f().widget("Picture1"));
        QVERIFY(tip->isHidden());
        QVERIFY(!timer1->isActive());

        // Execute has its own text, and names its key.
        f().openSource(f().dir.write("in.csv", "a\r\n"));
        moveOver(f().widget("OKbutton_0"));
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 5000);
        QCOMPARE(tip->text(), QString("Convert ASCII file (F5)"));
    }

    // The hint is painted on the toolbar, so the first half compares pictures of it and the second
    // asks hintVisible(). The hint goes when the file dialog is reached, even if that is
    // cancelled.
    void hintShowsUntilASourceIsAskedFor() {
        f().open();
        auto* toolbar = f().widget("Picture1");
        const QImage withHint = toolbar->grab().toImage();
        fake().files = {std::nullopt};
        f().trigger("mnuAscii");
        QVERIFY(toolbar->grab().toImage() != withHint);
        // Activating the window again, as after a dialog has closed, must not hide the buttons
        // that have appeared.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(f().w(), &activate);
        QVERIFY(!f().widget("Thebutton_2")->isHidden());

        // Cancel on the save question leaves the hint; the buttons are shown all the same.
        f().window.reset();
        // Set before open(), since loading a window keeps the flag. The command then meets the
        // save question, and Cancel stops it before the file dialog.
        reformat::specState().specChanged = 1;
        f().open();
        auto* hinted = control<reformat::ToolbarWidget>(f().w(), "Picture1");
        fake().answers = {Answer::Cancel};
        f().trigger("mnuAscii");
        QCOMPARE(fake().messages(), QStringList{kSaveQuestion});
        QVERIFY(hinted->hintVisible());
        QVERIFY(!f().widget("Thebutton_2")->isHidden());
        fake().answers = {Answer::No};
        fake().files = {std::nullopt};
        f().trigger("mnuAscii");
        QVERIFY(!hinted->hintVisible());
    }

    // The editor comes from QUILLEX_EDITOR, or is xdg-open when that is not set. The path of the
    // work file is added as the last argument.
    void viewStartsTheEditorOnTheWorkFile() {
        f().open();
        ::setenv("QUILLEX_EDITOR", "my-editor", 1);
        f().trigger("mnuview");
        const QString work = q(f().dir.file("TEMP.TXT"));
        QCOMPARE(fake().calls.last().kind, ServiceCall::Launch);
        QCOMPARE(fake().calls.last().text, QString("my-editor"));
        QCOMPARE(fake().calls.last().arguments, QStringList{work});
        // An editor with arguments is split into the program and its arguments, no shell.
        ::setenv("QUILLEX_EDITOR", "gedit -s \"--name=a b\"", 1);
        f().trigger("mnuview");
        QCOMPARE(fake().calls.last().text, QString("gedit"));
        // The quotes keep "--name=a b" together as one argument and are themselves removed.
        QCOMPARE(fake().calls.last().arguments, (QStringList{"-s", "--name=a b", work}));
        ::unsetenv("QUILLEX_EDITOR");
        f().trigger("mnuview");
        QCOMPARE(fake().calls.last().text, QString("xdg-open"));
        QCOMPARE(fake().calls.last().arguments, QStringList{work});
        fake().launchSucceeds = false;
        f().trigger("mnuview");
        // The launches that worked gave no message, so the single box belongs to the one that
        // failed.
        QCOMPARE(fake().messages().size(), 1);
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
    }

    // The question is asked whether or not the work file exists. After a Yes, a missing file is
    // passed over and other failures are shown.
    void deleteAsksThenRemovesTheWorkFile() {
        f().open();
        const std::string work = f().dir.write("TEMP.TXT", "x\r\n");
        const QString question =
            "OK to delete the " + q(f().dir.path().string()) + "/TEMP.TXT file?";
        fake().answers = {Answer::No};
        f().trigger("mnuDelete");
        QCOMPARE(fake().messages(), QStringList{question});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(int(fake().calls.last().buttons), int(Buttons::YesNoCancel));
        QCOMPARE(fake().calls.last().title, QString("Delete"));
        QVERIFY(std::filesystem::exists(work));
        fake().answers = {Answer::Yes};
        f().trigger("mnuDelete");
        QVERIFY(!std::filesystem::exists(work));
        fake().calls.clear();
        fake().answers = {Answer::Yes};
        f().trigger("mnuDelete");  // missing: silent
        // One message is the question itself; an error for the missing file would make it two.
        QCOMPARE(fake().messages().size(), 1);

        // Makes TEMP.TXT a folder with another folder in it, which cannot be removed as a file.
        // The two messages are then the question and the error text.
        std::filesystem::create_directories(f().dir.file("TEMP.TXT/inside"));
        fake().calls.clear();
        fake().answers = {Answer::Yes};
        f().trigger("mnuDelete");  // cannot be deleted: its text
        QCOMPARE(fake().messages().size(), 2);
        QCOMPARE(fake().messages().last(), QString("Is a directory"));
    }

    // Not a check: with QUILLEX_SCREENSHOT=FILE.png the window with a sampled source and a
    // filled layout is saved there (run under a real display server for real fonts).
    void screenshot() {
        const char* target = std::getenv("QUILLEX_SCREENSHOT");
        // Marks the test as skipped and leaves it, so an ordinary run neither writes a picture nor
        // fails.
        if (!target) QSKIP("QUILLEX_SCREENSHOT not set");
        // Written before open(), as the format list is read when the window loads.
        f().dir.write("Formats.txt", "MASK=([1][2][3]) [4][5][6]-[7][8][9][10]\r\ndd-mmm-yy\r\n");
        f().open();
        f().window->resize(700, 460);
        f().openSource(f().dir.write(
            "customers.csv",
            "1001,\"Anna\",\"Smith\",\"Greenville\",7695.03,03/13/1969,6175550143\r\n"));
        f().openLayout(f().dir.write("customers.asc",
                                     "1  1001\t\t\r\n"
                                     "3  Smith\t\tUpper Case\r\n"
                                     "2  Anna\t\tProper Case\r\n"
                                     "\tDear [2] [3],\t\r\n"
                                     "5  7695.03\t\t#,##0.00\r\n"
                                     "6  03/13/1969\t\tdd-mmm-yy\r\n"
                                     "7  6175550143\t\tMASK=([1][2][3]) [4][5][6]-[7][8][9][10]\r\n"
                                     "\t\t\r\n\tUS\tAlpha\r\n"));
        f().clickCell(6, 4);
        // Entries 0 to 17 are built in, so 18 is the first line of the Formats.txt written above.
        // The click before it makes the format list visible in the picture.
        f().formatList()->setCurrentRow(18);
        // Lets pending layout and paint work finish, so the picture shows the window as a user
        // would see it.
        QCoreApplication::processEvents();
        QVERIFY(f().w()->grab().save(QString::fromLocal8Bit(target)));
    }
};

// Supplies main() with the application object that widgets need and runs the private slots as
// tests. The .moc file is included below because a class with Q_OBJECT is declared in a source
// file here and not in a header.
QTEST_MAIN(AsciiformTest)
#include "AsciiformTest.moc"
