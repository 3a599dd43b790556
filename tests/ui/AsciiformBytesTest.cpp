// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter keeps the bytes it read: a lineup chosen from the list is the sampled bytes, an
// entry confirmed unchanged keeps its bytes, and an edited one goes back the way its text was
// read (Latin-1 stays Latin-1). A quoted line break of the sample is drawn on one line while the
// bytes stay. The caption names a source only once it has been read.
#include <QApplication>

#include "AsciiformFixture.h"
#include "reformat/AscLayoutFile.h"

using namespace quillex;
using namespace quillex::testing;
using ui::ServiceCall;

class AsciiformBytesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AsciiformFixture> f_;
    AsciiformFixture& f() { return *f_; }
    ui::FakeServices& fake() { return f_->fake(); }

    // Row r of the layout as saved.
    reformat::LayoutRow saved(int row) {
        fake().files = {q(f().dir.file("saved.asc"))};
        fake().answers = {ui::Answer::Ok};  // to replacing it
        f().trigger("mnuSaveAs");
        const auto rows = reformat::parseLayout(readFile(f().dir.file("saved.asc")));
        return std::size_t(row) <= rows.size() ? rows[std::size_t(row) - 1]
                                               : reformat::LayoutRow{"<none>", {}, {}};
    }

  private slots:
    void init() {
        f_ = std::make_unique<AsciiformFixture>();
        f().open();
    }
    void cleanup() { f_.reset(); }

    void aChosenLineupIsTheSampledBytes() {
        // Latin-1, UTF-8 past 12 characters, and a character outside the BMP at the cut.
        const std::string utf8Long =
            "\xc3\x85"
            "bcdefghijk"
            "\xf0\x9f\x98\x80"
            "tail";
        f().openSource(f().dir.write("in.csv", "a,b,\xc5ngstr\xf6m," + utf8Long + "\r\n"));
        QCOMPARE(AsciiformFixture::entries(f().lineupList()).mid(3),
                 QStringList({"3  \u00c5ngstr\u00f6m", "4  \u00c5bcdefghijk\U0001F600"}));
        f().choose(5, 2, 3);
        f().choose(6, 2, 4);
        QCOMPARE(f().cell(5, 2), QString("3  \u00c5ngstr\u00f6m"));
        QCOMPARE(saved(5).lineup, std::string("3  \xc5ngstr\xf6m"));
        QCOMPARE(saved(6).lineup,
                 "4  \xc3\x85"
                 "bcdefghijk"
                 "\xf0\x9f\x98\x80");
        QCOMPARE(saved(4).lineup, "4  " + utf8Long);  // the sampled lineup, whole
    }

    // Customize and the Text entry: unchanged, the bytes stay; edited, Latin-1 stays Latin-1
    // where it can and UTF-8 stays UTF-8.
    void entriesGoBackTheWayTheyWereRead() {
        f().openSource(f().dir.write("in.csv", "a,b,c\r\n"));
        f().openLayout(f().dir.write("latin1.asc",
                                     "1  a\tcaf\xe9\tMASK=\xe9[1]\r\n"
                                     "2  b\tna\xc3\xafve\tMASK=\xc3\xa9[1]\r\n"));
        const struct {
            int row;
            QString customized;
            std::string format;
        } formats[] = {
            {1, "MASK=\u00e9[1]", "MASK=\xe9[1]"},              // confirmed unchanged
            {1, " MASK=\u00e9[1]\u00e0 ", "MASK=\xe9[1]\xe0"},  // edited, trimmed: Latin-1
            {1, "MASK=\u20ac[1]", "MASK=\xe2\x82\xac[1]"},      // no Latin-1 for it: UTF-8
            {2, "MASK=\u00e9[1]", "MASK=\xc3\xa9[1]"},          // UTF-8 unchanged
            {2, "MASK=\u00e9[2]", "MASK=\xc3\xa9[2]"},          // and edited
        };
        for (const auto& entry : formats) {
            f().openLayout(f().dir.file("latin1.asc"));
            fake().inputs = {entry.customized};
            f().choose(entry.row, 4, 1);  // Customize
            QCOMPARE(saved(entry.row).format, entry.format);
        }

        f().openLayout(f().dir.file("latin1.asc"));
        fake().inputs = {"caf\u00e9", "caf\u00e9s"};
        f().clickCell(1, 3);
        QCOMPARE(saved(1).text, std::string("caf\xe9"));
        f().clickCell(1, 3);
        QCOMPARE(saved(1).text, std::string("caf\xe9s"));
        fake().inputs = {"10"};
        f().choose(1, 4, 10);  // Truncate
        QCOMPARE(saved(1).format, std::string("Truncate=10"));
        QCOMPARE(saved(2), reformat::LayoutRow({"2  b", "na\xc3\xafve", "MASK=\xc3\xa9[1]"}));
    }

    // A quoted field over a line break: the cells and the list draw it on one line, with a mark
    // where the break is; the grid holds the bytes as read.
    void aQuotedLineBreakIsDrawnOnOneLine() {
        f().openSource(f().dir.write("in.csv", "\"two\r\nlines\",\"cr\rlf\nend\"\r\n"));
        QCOMPARE(f().cell(1, 1), QString("two\u21b5lines"));
        QCOMPARE(f().cell(1, 2), QString("1  two\u21b5lines"));
        QCOMPARE(f().cell(2, 1), QString("cr\u21b5lf\u21b5end"));
        QCOMPARE(f().grid()->cellBytes(1, 1), std::string("two\r\nlines"));
        QCOMPARE(f().grid()->cell(2, 2), QString("2  cr\r\nlf\r\nend"));  // as the reader joins
        QCOMPARE(AsciiformFixture::entries(f().lineupList()).mid(1),
                 QStringList({"1  two\u21b5lines", "2  cr\u21b5lf\u21b5end"}));
        const QModelIndex index = f().grid()->model()->index(0, 1);
        const int oneLine = f().grid()->fontMetrics().height();
        QVERIFY(f().grid()->sizeHintForIndex(index).height() < 2 * oneLine);
    }

    // Only a source that was read is named; a failed one (empty, then missing) leaves the
    // caption naming the one the grid shows.
    void theCaptionChangesOnlyAfterASuccessfulRead() {
        const QString caption = "ASCII Conversion Specification   ";
        const std::string good = f().dir.write("good.csv", "a,b\r\n");
        f().openSource(good);
        QCOMPARE(f().w()->windowTitle(), caption + q(good));
        fake().calls.clear();
        f().openSource(f().dir.write("empty.csv", ""));
        f().openSource(f().dir.file("missing.csv"));
        QCOMPARE(fake().count(ServiceCall::MessageBox), 2);
        QCOMPARE(f().w()->windowTitle(), caption + q(good));
        const std::string next = f().dir.write("next.csv", "x\r\n");
        f().openSource(next);
        QCOMPARE(f().w()->windowTitle(), caption + q(next));
    }
};

QTEST_MAIN(AsciiformBytesTest)
#include "AsciiformBytesTest.moc"
