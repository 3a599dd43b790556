// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter's grid over a wide first record: every row as sampling makes it (the field
// rows, a value whose TAB carries into the next cells, bytes that are not UTF-8, the spare
// rows), the lineup list made from the same values, and edits and a save over it.
#include "AsciiformFixture.h"
#include "reformat/AscLayoutFile.h"
#include "windows/reformat/SpecGridWidget.h"

using namespace quillex;
using namespace quillex::testing;

namespace {

constexpr int kFields = 20000;

// Field k is "value k", but field 2 carries TABs and the last is Latin-1.
std::vector<std::string> wideValues() {
    std::vector<std::string> values;
    for (int k = 1; k <= kFields; ++k) values.push_back("value " + std::to_string(k));
    values[1] = "x\ty\tz";
    values.back() = "caf\xe9 au lait chaud";
    return values;
}

std::string commaLine(const std::vector<std::string>& values) {
    std::string line;
    for (const std::string& value : values) line.append(value).append(",");
    line.pop_back();
    return line + "\r\n";
}

}  // namespace

class AsciiformWideSampleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AsciiformFixture> f_;
    AsciiformFixture& f() { return *f_; }

  private slots:
    void init() {
        f_ = std::make_unique<AsciiformFixture>();
        f().open();
    }
    void cleanup() { f_.reset(); }

    void everyRowIsAsSamplingMakesIt() {
        const std::vector<std::string> values = wideValues();
        f().openSource(f().dir.write("wide.csv", commaLine(values) + "next,line\r\n"));
        QVERIFY(f().fake().messages().isEmpty());
        QCOMPARE(f().dataRows(), kFields + 19);

        // Each row's five cells as the engine makes them, the shown text and the bytes.
        const reformat::SpecGridWidget* grid = f().grid();
        const std::vector<reformat::LayoutRow> layout = reformat::sampledLayoutRows(values);
        for (int r = 1; r <= f().dataRows(); ++r) {
            const reformat::LayoutRow expected = layout[std::size_t(r - 1)];
            QCOMPARE(grid->layoutRow(r), expected);
            if (r > kFields) {
                QCOMPARE(f().cell(r, 0) + f().cell(r, 1), QString());
                continue;
            }
            const std::vector<std::string> cells =
                reformat::sampledRowCells(std::size_t(r), values[std::size_t(r - 1)]);
            for (int c = 0; c < 5; ++c) QCOMPARE(grid->cellBytes(r, c), cells[std::size_t(c)]);
        }
        QCOMPARE(QStringList({f().cell(2, 0), f().cell(2, 1), f().spec(2)}),
                 QStringList({"2", "x", "y|z|2  x"}));
        QCOMPARE(f().spec(3), QString("3  value 3||"));
        QCOMPARE(f().cell(kFields, 1), QString("caf\u00e9 au lait chaud"));  // as Latin-1

        const QStringList entries = AsciiformFixture::entries(f().lineupList());
        QCOMPARE(entries.size(), kFields + 1);
        QCOMPARE(entries.mid(0, 4),
                 QStringList({"(none)", "1  value 1", "2  x\ty\tz", "3  value 3"}));
        QCOMPARE(entries.last(), QString::number(kFields) + "  caf\u00e9 au lait");

        // Populate over the grid as sampled changes nothing; over an edited grid it does.
        f().trigger("mnuPopulate");
        QCOMPARE(AsciiformFixture::changed(), 0);
        f().clickCell(kFields + 19, 4);
        f().trigger("mnuRemove");
        QCOMPARE(AsciiformFixture::changed(), 0);  // the last row was empty already
        f().clickCell(2, 2);
        f().trigger("mnuRemove");
        QCOMPARE(AsciiformFixture::changed(), 1);
        reformat::specState().specChanged = 0;
        f().trigger("mnuPopulate");
        QCOMPARE(AsciiformFixture::changed(), 1);
        QCOMPARE(f().spec(2), QString("y|z|2  x"));
    }

    // Choices, a row insert and a save over the wide grid, against the engine's own rows.
    void choicesAndEditsReachTheSavedLayout() {
        const std::vector<std::string> values = wideValues();
        f().openSource(f().dir.write("wide.csv", commaLine(values)));
        std::vector<reformat::LayoutRow> layout = reformat::sampledLayoutRows(values);

        f().choose(kFields, 2, 3);  // the last field's row takes field 3
        QCOMPARE(f().spec(kFields), QString("3  value 3||"));
        f().choose(kFields + 1, 2, kFields);  // a spare row takes the last field
        QCOMPARE(f().spec(kFields + 1), QString::number(kFields) + "  caf\u00e9 au lait||");
        QCOMPARE(AsciiformFixture::changed(), 1);
        layout[kFields - 1].lineup = "3  value 3";
        layout[kFields].lineup =
            std::to_string(kFields) + "  caf\xe9 au lait";  // the sampled bytes, Latin-1

        f().clickCell(2, 3);
        f().trigger("mnuInsert");
        layout.insert(layout.begin() + 1, reformat::LayoutRow{});
        layout.pop_back();
        QCOMPARE(f().spec(3), QString("y|z|2  x"));

        f().fake().files = {q(f().dir.file("wide.asc"))};
        f().trigger("mnuSaveAs");
        QCOMPARE(readFile(f().dir.file("wide.asc")), reformat::layoutBytes(layout));
    }
};

QTEST_MAIN(AsciiformWideSampleTest)
#include "AsciiformWideSampleTest.moc"
