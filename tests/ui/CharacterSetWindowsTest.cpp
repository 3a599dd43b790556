// SPDX-License-Identifier: GPL-3.0-or-later
// Every method's window, with a character set chosen in Options > Character Set..., writes the
// bytes quillex-cli writes with the same options: one row per window of the method table and
// source, each source made from one UTF-8 text by the system's converter.
#include <QAction>
#include <QProcess>

#include "app/MainWindow.h"
#include "core/MethodTable.h"
#include "support/MainWindowFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/Transcode.h"
#include "support/WindowTest.h"
#include "ui/Preview.h"
#include "windows/reformat/AsciiformWindow.h"

using namespace quillex;
using namespace quillex::testing;

Q_DECLARE_METATYPE(std::string)

namespace {

using namespace std::string_literals;

// How a method's window is given what its subcommand takes as options, and its text.
struct Drive {
    QStringList options;  // the subcommand's own, besides --spec
    QString field;        // the window's third field and its text, for the same option
    QString fieldText;
    std::string layout;  // Specbox's file (the reformatter opens it), or none
    // In UTF-8; line 3 starts with "ä", which the invalid source replaces.
    std::vector<std::string> lines;
    std::size_t recordLength = 0;  // every line this many characters
};

const std::vector<std::string> kCsv = {"name,city", "\"J\u00FCrgen\",K\u00F6ln",
                                       "\u00E4 Ren\u00E9e,\"Stra\u00DFe, 5\"",
                                       "x\0y,\u00C9t\u00E9"s};
const std::vector<std::string> kFixed = {"J\u00FCrgenK\u00F6ln 042", "Ren\u00E9e Ulm  007",
                                         "\u00E4\0b   \u00C9t\u00E9  100"s};

const Drive* driveOf(const QString& window) {
    static const std::map<QString, Drive> drives = {
        {"Tabform",
         {{},
          {},
          {},
          {},
          {"name\tcity", "J\u00FCrgen\tK\u00F6ln", "\u00E4 Ren\u00E9e\tStra\u00DFe 5",
           "x\0y\t\u00C9t\u00E9"s}}},
        {"Misccon",
         {{"--delimiter=\u00A7"},
          "Delimiterlist",
          "\u00A7",
          {},
          {"name\u00A7city", "J\u00FCrgen\u00A7K\u00F6ln", "\u00E4 Ren\u00E9e\u00A7Stra\u00DFe",
           "x\0y\u00A7\u00C9t\u00E9"s}}},
        {"HTMLform", {{}, {}, {}, {}, kCsv}},
        {"Verticalform", {{}, {}, {}, {}, kCsv}},
        {"Combrecords", {{"--count=2"}, "Specbox", "2", {}, kCsv}},
        {"Conv2fix", {{}, {}, {}, "7,L\n9,R\n", kCsv}},
        {"Fixedwform", {{}, {}, {}, "1,6\n7,5\n12,3N\n", kFixed, 14}},
        {"FW_restr", {{}, {}, {}, "8,R|1,6\n5,L|7,5\n3,Z|12,3\n", kFixed, 14}},
        {"Asciiform",
         {{},
          {},
          {},
          "\t\tMASK=[6][2]-[1]\r\n\t\tTruncate=3\r\n\t\t!@@@@@@@@\r\n",
          {"J\u00FCrgen,S\u00FC\u00DF\u00E9r,\u00C4x", "Ren\u00E9e,Stra\u00DFe,z",
           "\u00E4\0yzab,\u00C9t\u00E9,\u00FC"s}}},
    };
    const auto found = drives.find(window);
    return found == drives.end() ? nullptr : &found->second;
}

std::string joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// A source made from a window's text, and the choice it is read and written with.
struct Source {
    const char* name;
    const char* set;     // the source's, as --encoding names it; empty: none
    const char* output;  // --output-encoding, or empty
    bool bom = false;
    bool records = false;  // the lines without ends, cut by --record-length
    bool invalid = false;  // line 3's "ä" is a byte that is no text in the set
    bool offered = false;  // UTF-16 with no set chosen, read as UTF-16 when the window asks
    bool columns = false;  // columns in characters (the windows with a layout)
};

const Source kSources[] = {
    {"Latin-1", "ISO-8859-1", ""},
    {"Latin-1 to UTF-8 with a mark", "ISO-8859-1", "", true},
    {"UTF-16LE with a mark", "UTF-16", ""},
    {"UTF-16LE with a mark, no set chosen", "UTF-16", "", false, false, false, true},
    {"UTF-8 to WINDOWS-1252", "", "WINDOWS-1252"},
    {"an invalid byte", "WINDOWS-1252", "", false, false, true},
    {"IBM037 records", "IBM037", "", false, true},
    {"UTF-8, columns in characters", "", "", false, false, false, false, true},
};

struct CliRun {
    int exitCode = -1;
    std::string written;
};

CliRun runCli(const QStringList& arguments, const std::string& destination) {
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/quillex-cli", arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitCode(), readFile(destination)};
}

}  // namespace

class CharacterSetWindowsTest : public QObject, MainWindowFixture {
    Q_OBJECT

  private slots:
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void everyWindowWritesTheCommandLinesBytes_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("source");  // in kSources
        QTest::addColumn<bool>("allProcessors");
        for (const core::Method& method : core::methods()) {
            // Whole files appended as they are: no character set applies.
            if (!method.command || method.command == std::string("combine-files")) continue;
            const Drive* drive = driveOf(method.window);
            for (int k = 0; k < int(std::size(kSources)); ++k)
                if ((!kSources[k].records || (drive && drive->recordLength)) &&
                    (!kSources[k].columns || (drive && !drive->layout.empty()))) {
                    QTest::addRow("%s, %s", method.window, kSources[k].name)
                        << QString(method.window) << QString(method.command) << k << false;
                    // Options > Use all processors, in small blocks: cut on the decoded text.
                    if (method.runsInBlocks && !method.windowKeepsOnePass)
                        QTest::addRow("%s, %s, all processors", method.window, kSources[k].name)
                            << QString(method.window) << QString(method.command) << k << true;
                }
        }
    }
    void everyWindowWritesTheCommandLinesBytes() {
        QFETCH(QString, window);
        QFETCH(QString, command);
        QFETCH(int, source);
        QFETCH(bool, allProcessors);
        ui::Settings::setUseAllProcessors(allProcessors);
        using Values = std::vector<std::pair<std::string, std::string>>;
        const ScopedEnvironment smallBlocks(allProcessors ? Values{{"QUILLEX_JOB_BLOCK", "40"}}
                                                          : Values{});
        const Source& s = kSources[source];
        const QString set = s.set;
        const bool records = s.records, invalid = s.invalid, offered = s.offered;
        const Drive* drive = driveOf(window);
        if (!drive) QFAIL("no text for this window: add it to driveOf()");

        const std::string text = joined(drive->lines, records ? "" : "\r\n");
        const std::string iconvName =
            set.isEmpty() ? "UTF-8" : (set == "UTF-16" ? "UTF-16LE" : set.toStdString());
        std::string bytes = transcoded(text, iconvName);
        if (set == "UTF-16") bytes.insert(0, "\xFF\xFE");
        if (invalid) {
            const std::size_t at = bytes.find(transcoded("\u00E4", iconvName));
            QVERIFY(at != std::string::npos);
            bytes[at] = '\x81';  // a one-byte set's
        }
        const std::string in = home_->write("in.txt", bytes);

        core::TextEncoding encoding;
        if (!offered) encoding.input = set.toStdString();
        services_->fake.answers = {ui::Answer::Yes};
        encoding.output = s.output;
        encoding.bom = s.bom;
        encoding.columnsInCharacters = s.columns;
        encoding.recordLength = records ? drive->recordLength : 0;
        ui::Settings::setTextEncoding(encoding);
        QStringList arguments{command};
        arguments << drive->options;
        if (!set.isEmpty()) arguments << "--encoding=" + set;
        if (*s.output) arguments << "--output-encoding=" + QString(s.output);
        if (s.bom) arguments << "--bom";
        if (s.columns) arguments << "--columns=characters";
        if (records) arguments << "--record-length=" + QString::number(drive->recordLength);
        std::string layout;
        if (!drive->layout.empty()) {
            layout = home_->write("layout.txt", drive->layout);
            arguments << "--spec" << q(layout);
        }

        QWidget* shown = main_->showMethodWindow(window);
        QVERIFY(shown);
        std::string written;
        ui::PreviewReport preview;  // made before the run, as the window shows it
        if (auto* reformatter = qobject_cast<reformat::AsciiformWindow*>(shown)) {
            services_->fake.files = {q(in), q(layout)};
            reformatter->findChild<QAction*>("mnuAscii")->trigger();
            reformatter->findChild<QAction*>("mnuOpen")->trigger();
            preview = ui::makePreview(reformatter->previewRecipe());
            click(reformatter, "OKbutton_0");
            QTRY_VERIFY_WITH_TIMEOUT(!reformatter->isRunning(), 60000);
            written = home_->file("TEMP.TXT");
        } else {
            auto* w = qobject_cast<ui::ConverterWindow*>(shown);
            QVERIFY(w);
            written = home_->file("window.out");
            setText(w, "Sourcebox", q(in));
            setText(w, "Destbox", q(written));
            if (!layout.empty()) setText(w, "Specbox", q(layout));
            if (!drive->field.isEmpty()) setText(w, drive->field, drive->fieldText);
            preview = ui::makePreview(dynamic_cast<ui::PreviewSupplier*>(w)->previewRecipe());
            executeAndWait(w);
        }

        const std::string cliOut = home_->file("cli.out");
        const CliRun cli = runCli(arguments << q(in) << q(cliOut), cliOut);
        QCOMPARE(cli.exitCode, invalid ? 1 : 0);
        QVERIFY(!cli.written.empty());
        QCOMPARE(readFile(written), cli.written);
        // Read as UTF-16 for that run only: the preview before it still reads no set.
        if (!offered) QCOMPARE(preview.output, cli.written);
        const QStringList messages = services_->fake.messages();
        if (offered) {
            QVERIFY(!messages.isEmpty());
            for (const QString& message : messages)
                QCOMPARE(message, QString("The source file looks like UTF-16LE (byte order mark FF "
                                          "FE).\n\nRead it as UTF-16?"));
        } else if (invalid) {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains("line 3: not valid WINDOWS-1252"),
                     qPrintable(messages[0]));
            QVERIFY2(preview.outcome.endsWith(": line 3: not valid WINDOWS-1252"),
                     qPrintable(preview.outcome));
        } else {
            QCOMPARE(messages, QStringList());
        }
    }

    // The byte order mark the choice offers is UTF-8's: before text in another set it is left
    // out, not written as three stray bytes.
    void aUtf8MarkIsNotWrittenBeforeAnotherSet() {
        core::TextEncoding encoding;
        encoding.output = "UTF-16LE";
        encoding.bom = true;
        ui::Settings::setTextEncoding(encoding);
        auto* w = qobject_cast<ui::ConverterWindow*>(main_->showMethodWindow("Tabform"));
        QVERIFY(w);
        setText(w, "Sourcebox", q(home_->write("in.txt", "a\tb\r\n")));
        setText(w, "Destbox", q(home_->file("out.csv")));
        executeAndWait(w);
        QCOMPARE(readFile(home_->file("out.csv")), transcoded("\"a\",\"b\"\r\n", "UTF-16LE"));
    }
};

QTEST_MAIN(CharacterSetWindowsTest)
#include "CharacterSetWindowsTest.moc"
