// SPDX-License-Identifier: GPL-3.0-or-later
// Options > Escape HTML Characters: off in a fresh store, remembered between starts, and read
// by the HTML window's run (the same rows as Csv2HtmlCli's test of csv2html --escape-html).
#include <QAction>

#include "app/MainWindow.h"
#include "support/MainWindowFixture.h"
#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;

// Toggles the menu item in a running main window and checks its effect on the stored setting and
// on the HTML window's output. startProgram() and stopProgram() surround each test, and option()
// looks the action up on every call, so it also finds the new one after restartMainWindow().
class EscapeHtmlOptionTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QAction* option() const { return main_->findChild<QAction*>("mnuEscapeHtml"); }

    // Opens the HTML window from the main window, runs it to the end and returns what it wrote.
    // Each call needs its own name so that the two outputs stay apart.
    std::string runWindow(const std::string& source, const std::string& name) {
        auto* html = qobject_cast<ui::ConverterWindow*>(main_->showMethodWindow("HTMLform"));
        setText(html, "Sourcebox", q(source));
        setText(html, "Destbox", q(home_->file(name)));
        executeAndWait(html);
        return readFile(home_->file(name));
    }

  private slots:
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void isACheckableItemRememberedBetweenStarts() {
        QVERIFY(option());
        QCOMPARE(option()->text(), QString("&Escape HTML Characters"));
        QVERIFY(option()->isCheckable());
        QVERIFY(!option()->isChecked());
        option()->trigger();
        QVERIFY(ui::Settings::escapeHtml());
        restartMainWindow();
        QVERIFY(option()->isChecked());
        option()->trigger();
        QVERIFY(!ui::Settings::escapeHtml());
    }

    void theHtmlWindowEscapesOnlyWhenItIsOn() {
        // The second field holds a quote that is not followed by a comma, so it stays as text: 5"
        // x 7.
        const std::string source = home_->write("in.csv", "<b>&amp;</b>,\"5\" x 7\"\r\n");
        const std::string plain = runWindow(source, "plain.htm");
        QCOMPARE(plain,
                 std::string("<TR>\r\n\t<TD><b>&amp;</b></TD><TD>5\" x 7</TD>\r\n</TR>\r\n"));
        option()->trigger();
        const std::string escaped = runWindow(source, "escaped.htm");
        // The ampersand of the source's own &amp; is escaped again to &amp;amp;, so existing
        // entities are not recognised as such.
        QCOMPARE(escaped, std::string("<TR>\r\n\t<TD>&lt;b&gt;&amp;amp;&lt;/b&gt;</TD>"
                                      "<TD>5&quot; x 7</TD>\r\n</TR>\r\n"));
    }
};

QTEST_MAIN(EscapeHtmlOptionTest)
#include "EscapeHtmlOptionTest.moc"
