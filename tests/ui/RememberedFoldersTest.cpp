// SPDX-License-Identifier: GPL-3.0-or-later
// What the program keeps from one start to the next, in its one settings store (a test folder
// here): the folder each kind of file dialog was last confirmed in, and the main window's
// geometry; and the "All files (*)" entry every file dialog gets beside its own filters.
#include <QDir>
#include <QFile>
#include <cstdlib>

#include "app/MainWindow.h"
#include "support/WindowTest.h"
#include "ui/QtServices.h"
#include "ui/RememberedFolders.h"

using namespace quillex;
using namespace quillex::testing;

class RememberedFoldersTest : public QObject {
    Q_OBJECT

    // A settings folder that outlives the program's starts within one test.
    std::unique_ptr<QTemporaryDir> settings_;

    // One start of the program: fresh services and windows on the same settings (in place of
    // the folder of its own that ScriptedServices gives each test).
    struct Start {
        explicit Start(const QString& settings) { ui::Settings::useFolder(settings); }
        ScriptedServices services;
    };
    std::unique_ptr<Start> start() { return std::make_unique<Start>(settings_->path()); }
    QString iniFile() const { return settings_->path() + "/Quillex/Quillex.ini"; }

  private slots:
    void init() { settings_ = std::make_unique<QTemporaryDir>(); }

    void aDialogStartsInTheFolderLastUsedForItsKindAfterARestart() {
        TempDir dir;
        const QString sources = q(dir.folder("sources"));
        {
            auto first = start();
            auto tab = openWindow<ui::ConverterWindow>("Tabform");
            first->services.fake.files.push_back(sources + "/in.txt");
            QTest::mouseClick(control<QWidget>(tab.get(), "Sourcebox"), Qt::LeftButton);
            QCOMPARE(first->services.fake.calls.last().startFolder, QString());  // nothing yet
        }
        QFile ini(iniFile());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains(sources.toUtf8()));  // on disk for the next start

        auto second = start();
        auto tab = openWindow<ui::ConverterWindow>("Tabform");
        QTest::mouseClick(control<QWidget>(tab.get(), "Sourcebox"), Qt::LeftButton);
        QCOMPARE(second->services.fake.calls.last().startFolder, sources);
        // Another kind of field has a folder of its own.
        QTest::mouseClick(control<QWidget>(tab.get(), "Destbox"), Qt::LeftButton);
        QCOMPARE(second->services.fake.calls.last().startFolder, QString());
        // A method window of another kind shares the source folder.
        auto html = openWindow<ui::ConverterWindow>("HTMLform");
        QTest::mouseClick(control<QWidget>(html.get(), "Sourcebox"), Qt::LeftButton);
        QCOMPARE(second->services.fake.calls.last().startFolder, sources);
    }

    // A dialog with a name to propose proposes it, as it always did; a folder that is gone is
    // not proposed.
    void aRememberedNameOrAMissingFolderGivesNoStartFolder() {
        auto started = start();
        ui::Settings::setLastFolder(ui::kLayoutFiles, "/no/such/folder");
        QCOMPARE(ui::startFolder({QString(), ui::kLayoutFiles}), QString());
        ui::Settings::setLastFolder(ui::kLayoutFiles, QDir::tempPath());
        QCOMPARE(ui::startFolder({QString(), ui::kLayoutFiles}), QDir::tempPath());
        QCOMPARE(ui::startFolder({"/tmp/named.txt", ui::kLayoutFiles}), QString());
    }

    // A field that holds a path, typed or chosen before, opens its dialog at that path.
    void aFieldsPathIsWhereItsDialogOpens() {
        auto started = start();
        TempDir dir;
        auto tab = openWindow<ui::ConverterWindow>("Tabform");
        auto* source = control<QLineEdit>(tab.get(), "Sourcebox");
        started->services.fake.files.push_back(q(dir.folder("picked")) + "/in.txt");
        QTest::mouseClick(source, Qt::LeftButton);
        const QString typed = q(dir.folder("typed")) + "/other.txt";
        source->setText(typed);
        QTest::mouseClick(source, Qt::LeftButton);
        QCOMPARE(started->services.fake.calls.last().proposedName, typed);
        // A name without a folder is taken from the current folder, as opening it would.
        source->setText("relative.txt");
        QTest::mouseClick(source, Qt::LeftButton);
        QCOMPARE(started->services.fake.calls.last().proposedName,
                 QDir::current().absoluteFilePath("relative.txt"));
    }

    void everyDialogOffersAllFiles() {
        QCOMPARE(ui::withAllFiles(ui::qtNameFilters("Text(*.txt)|*.txt")),
                 (QStringList{"Text(*.txt)", "All files (*)"}));
        QCOMPARE(ui::withAllFiles(ui::qtNameFilters("All(*.*)|*.*")), QStringList{"All(*.*)"});
        QCOMPARE(ui::withAllFiles(ui::qtNameFilters("ASCII Spec Files(*.asc)|*.asc|All(*.*)|*.*")),
                 (QStringList{"ASCII Spec Files(*.asc)", "All(*.*)"}));
    }

    void theMainWindowOpensWhereItWasLeft() {
        TempDir home;
        ::setenv("QUILLEX_HOME", home.path().c_str(), 1);
        {
            auto first = start();
            app::MainWindow main;
            main.show();
            main.setGeometry(40, 50, 830, 610);
        }
        auto second = start();
        app::MainWindow main;
        QCOMPARE(main.size(), QSize(830, 610));
        ::unsetenv("QUILLEX_HOME");
    }
};

QTEST_MAIN(RememberedFoldersTest)
#include "RememberedFoldersTest.moc"
