// SPDX-License-Identifier: GPL-3.0-or-later
// A source that is also the destination under another spelling (a symbolic link, "/./",
// "sub/../"), in every window that runs a conversion. The name checks compare texts only, so
// such a run starts; the reader stops at the size the source had when it was opened, so the run
// ends with the file holding its original bytes followed by their conversion, the counter
// showing the records of the original only and no message beyond the append question.
#include <cstdlib>
#include <filesystem>

#include "AsciiformFixture.h"
#include "app/AppValues.h"
#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;

namespace {

const char* const kSpellings[] = {"symlink", "dot", "dotdot"};

// The file's other spelling of the given kind, made in its folder.
std::string otherSpelling(const std::string& path, const QString& kind) {
    const std::filesystem::path file(path);
    const std::string folder = file.parent_path().string();
    const std::string name = file.filename().string();
    if (kind == "symlink") {
        const std::filesystem::path alias = file.parent_path() / "alias.txt";
        std::filesystem::create_symlink(file, alias);
        return alias.string();
    }
    if (kind == "dot") return folder + "/./" + name;
    std::filesystem::create_directory(file.parent_path() / "sub");
    return folder + "/sub/../" + name;
}

}  // namespace

class SameFileTest : public WindowFixture<QWidget> {
    Q_OBJECT

    ui::ConverterWindow* frame() const { return qobject_cast<ui::ConverterWindow*>(w()); }

  private slots:
    void cleanup() { closeFixture(); }

    void frameWindowsReadOnlyToTheFormerEnd_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("third");  // delimiter, group size or layout file text
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("converted");
        QTest::addColumn<QString>("count");
        struct Row {
            const char* window;
            const char* third;
            QByteArray source, converted;
            const char* count;
        };
        // Some sources end without a line end: the run then stops exactly at their last byte.
        const Row rows[] = {
            {"Tabform", "", "a\tb\r\nc", "\"a\",\"b\"\r\n\"c\"\r\n", "2"},
            {"Misccon", "|", "a|b\r\n", "\"a\",\"b\"\r\n", "1"},
            {"HTMLform", "", "a,\"b\r\nc\"\r\n", "<TR>\r\n\t<TD>a</TD><TD>b\r\nc</TD>\r\n</TR>\r\n",
             "1"},
            {"Verticalform", "", "a,b", "a\r\nb\r\n\r\n", ""},
            {"Combrecords", "2", "1\r\n2\r\n3", "1,2\r\n3\r\n", "2"},
            {"Fixedwform", "1,2\r\n3,2,N\r\n", "ab12\r\n", "\"ab\",12\r\n", "1"},
            {"Conv2fix", "3,L\r\n3,Z\r\n", "a,1\r\n", "a  001\r\n", "1"},
            {"FW_restr", "3,R|1,2\r\n", "ab\r\n", " ab\r\n", "1"},
        };
        for (const Row& row : rows)
            for (const char* spelling : kSpellings)
                QTest::addRow("%s/%s", row.window, spelling)
                    << row.window << row.third << row.source << row.converted << row.count;
    }
    void frameWindowsReadOnlyToTheFormerEnd() {
        QFETCH(QString, window);
        QFETCH(QString, third);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, converted);
        QFETCH(QString, count);
        const QString spelling = QString(QTest::currentDataTag()).section('/', 1);
        openFixture(window);
        QVERIFY(frame());
        const std::string path = dir().write("data.txt", source.toStdString());
        const std::string alias = otherSpelling(path, spelling);
        setFiles(path, alias);
        if (window == "Fixedwform" || window == "Conv2fix" || window == "FW_restr")
            setText(w(), "Specbox", q(dir().write("layout.txt", third.toStdString())));
        else if (window == "Misccon")
            setText(w(), "Delimiterlist", third);
        else if (window == "Combrecords")
            setText(w(), "Specbox", third);

        const bool own = window == "Verticalform";
        fake().answers = {own ? Answer::Yes : Answer::Ok};
        executeAndWait(frame());
        QCOMPARE(fake().messages(),
                 QStringList{own ? q(alias) + " is not empty.  OK to append? "
                                 : QString("Destionation file is not empty.  OK to append to the "
                                           "file?")});
        QCOMPARE(QByteArray::fromStdString(readFile(path)), source + converted);
        if (!own) QCOMPARE(textOf(w(), "Statusbox"), count);
    }

    void combineFilesAppendsTheWorkFileToItselfOnce_data() {
        QTest::addColumn<QString>("spelling");
        for (const char* spelling : kSpellings) QTest::newRow(spelling) << spelling;
    }
    void combineFilesAppendsTheWorkFileToItselfOnce() {
        QFETCH(QString, spelling);
        TempDir home;
        ::setenv("QUILLEX_HOME", home.path().c_str(), 1);
        app::initAppValues();
        openFixture("Combine");
        QVERIFY(w());
        const std::string work = home.write("WORKFILE.TXT", std::string("w\0\xff\r\n", 5));
        const std::string alias = otherSpelling(work, spelling);
        fake().files = {q(alias)};
        fake().answers = {Answer::Ok};
        click(w(), "OKbutton");
        QCOMPARE(fake().messages(),
                 (QStringList{"WORKFILE.TXT is not empty.  OK to APPEND?",
                              "Done.  " + q(alias) + " has been appended  to " + q(work)}));
        closeFixture();
        ::unsetenv("QUILLEX_HOME");
        app::initAppValues();
        QCOMPARE(readFile(work), std::string("w\0\xff\r\nw\0\xff\r\n\r\n", 12));
    }

    void reformatterReadsItsWorkFileOnlyToTheFormerEnd_data() {
        QTest::addColumn<QString>("spelling");
        for (const char* spelling : kSpellings) QTest::newRow(spelling) << spelling;
    }
    void reformatterReadsItsWorkFileOnlyToTheFormerEnd() {
        QFETCH(QString, spelling);
        AsciiformFixture f;
        const std::string work = f.dir.write("TEMP.TXT", "a,7\r\n\"b\r\nc\",8");
        f.open();
        f.openSource(otherSpelling(work, spelling));
        f.fake().calls.clear();
        f.fake().answers = {Answer::Yes};
        f.clickButton("OKbutton_0");
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->isRunning(), 60000);
        QCOMPARE(f.fake().messages().size(), 1);  // the work file's append question only
        QCOMPARE(readFile(work), std::string("a,7\r\n\"b\r\nc\",8"
                                             "\"a\",7\r\n\"b\r\nc\",8\r\n"));
    }
};

QTEST_MAIN(SameFileTest)
#include "SameFileTest.moc"
