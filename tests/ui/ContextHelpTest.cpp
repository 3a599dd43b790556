// SPDX-License-Identifier: GPL-3.0-or-later
// Help at the window asking: F1 and a window's Online Help open the help file at that window's
// section; the viewer has Back, Forward, Home and Find, and fits on the screen.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <cstdlib>

#include "app/AppValues.h"
#include "app/HelpSections.h"
#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "support/MainWindowFixture.h"
#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;

class ContextHelpTest : public QObject, MainWindowFixture {
    Q_OBJECT

    app::HelpViewer* viewer() const { return main_->findChild<app::HelpViewer*>("HelpViewer"); }
    // Goes through viewer() without a null check, so call it only after help has been opened.
    QTextBrowser* browser() const { return viewer()->findChild<QTextBrowser*>("HelpText"); }
    // The main window is made active first because Qt matches window shortcuts only in the active
    // window.
    void pressF1In(QWidget* window) {
        QApplication::setActiveWindow(main_.get());
        QTest::keyClick(window, Qt::Key_F1);
    }

    void beforeStart() override {
        // Written before the program starts, which is when it looks for its help file.
        std::string help = "<html><body><h1><a name=\"contents\">Quillex</a></h1>";
        for (const char* section : {"tab", "builder", "html"}) {
            help += std::string("<h2><a name=\"") + section + "\">" + section + " section</a></h2>";
            for (int i = 0; i < 80; ++i) help += "<p>line of " + std::string(section) + "</p>";
        }
        help += "<h2><a name=\"combine\">combine section</a></h2><p>short</p>";  // the last
        home_->write("ContextHelpTest.hlp", help + "</body></html>");
    }

    // Empty when the text is at the top of the view, else where it is.
    QString topOfTheView(const QString& text) const {
        const int top = browser()->cursorRect(browser()->document()->find(text)).top();
        return top >= 0 && top < browser()->fontMetrics().height() ? QString()
                                                                   : QString::number(top);
    }

  private slots:
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void f1FromTwoWindowsLandsOnTwoSections() {
        QWidget* tab = main_->showMethodWindow("Tabform");
        pressF1In(control<QWidget>(tab, "Sourcebox"));
        QVERIFY(viewer() && viewer()->isVisible());
        QCOMPARE(browser()->source().fragment(), QString("tab"));

        QWidget* builder = main_->showMethodWindow("Fixedtxt");
        pressF1In(control<QWidget>(builder, "Text1"));
        QCOMPARE(browser()->source().fragment(), QString("builder"));
        QVERIFY(browser()->verticalScrollBar()->value() > 0);  // scrolled to it
    }

    // The Help items of the windows go through the program's help, as F1 does.
    void theMainWindowsHelpItemOpensTheActiveWindowsSection() {
        // No key is pressed here. showHelp() has to find the section from the method window that
        // is active.
        main_->showMethodWindow("HTMLform");
        main_->showHelp();
        QCOMPARE(browser()->source().fragment(), QString("html"));
    }

    void backForwardHomeAndFind() {
        main_->showMethodWindow("Tabform");
        main_->showHelp();
        main_->showMethodWindow("Fixedtxt");
        // The history now holds "tab" and then "builder", with the viewer at its newest entry. So
        // Back is possible and Forward is not until Back has been used.
        main_->showHelp();
        QAction* back = viewer()->findChild<QAction*>("HelpBack");
        QAction* forward = viewer()->findChild<QAction*>("HelpForward");
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());
        back->trigger();
        QCOMPARE(browser()->source().fragment(), QString("tab"));
        QVERIFY(forward->isEnabled());
        forward->trigger();
        QCOMPARE(browser()->source().fragment(), QString("builder"));
        viewer()->findChild<QAction*>("HelpHome")->trigger();
        // Home goes to the file without a fragment, which is its top, so the scroll bar must
        // return to 0 as well.
        QCOMPARE(browser()->source().fragment(), QString());
        QCOMPARE(browser()->verticalScrollBar()->value(), 0);

        // A widget gets the keyboard focus only in the active window, and the hasFocus() check
        // below depends on that.
        QApplication::setActiveWindow(viewer());
        QTest::keyClick(browser(), Qt::Key_F, Qt::ControlModifier);
        auto* find = viewer()->findChild<QLineEdit*>("HelpFind");
        QVERIFY(find->hasFocus());
        // This text stands in each of the 80 paragraphs of the "html" section and nowhere else.
        // The first Return selects one of them and the second must move on to a later one, so the
        // cursor position grows.
        QTest::keyClicks(find, "line of html");
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(browser()->textCursor().selectedText(), QString("line of html"));
        const int first = browser()->textCursor().position();
        QTest::keyClick(find, Qt::Key_Return);
        QVERIFY(browser()->textCursor().position() > first);
    }

    // A section near the end, shorter than the view, still comes to the top.
    void f1BringsTheLastSectionToTheTop() {
        QWidget* combine = main_->showMethodWindow("Combine");
        pressF1In(combine);
        QCOMPARE(browser()->source().fragment(), QString("combine"));
        QCOMPARE(topOfTheView("combine section"), QString());
        // Another file loaded into the open viewer gets the same room.
        const std::string copy =
            home_->write("Copy.hlp", readFile(home_->file("ContextHelpTest.hlp")));
        QVERIFY(viewer()->showFile(q(copy), "combine"));
        QCOMPARE(topOfTheView("combine section"), QString());
    }

    // A match is shown whole with lines to spare around it, not at the view's very edge.
    void findShowsTheMatchClearOfTheEdges() {
        main_->showHelp();
        QApplication::setActiveWindow(viewer());
        auto* find = viewer()->findChild<QLineEdit*>("HelpFind");
        const int line = browser()->fontMetrics().lineSpacing();
        for (const char* text : {"line of builder", "line of html", "combine section"}) {
            find->setText(text);
            QTest::keyClick(find, Qt::Key_Return);
            QTextCursor start = browser()->textCursor();
            QCOMPARE(start.selectedText(), QString(text));
            QTextCursor end = start;
            start.setPosition(start.selectionStart());
            end.setPosition(end.selectionEnd());
            const QRect match = browser()->cursorRect(start).united(browser()->cursorRect(end));
            const QString where = QString("%1: %2..%3 of %4")
                                      .arg(text)
                                      .arg(match.top())
                                      .arg(match.bottom())
                                      .arg(browser()->viewport()->height());
            QVERIFY2(match.top() >= line, qPrintable(where));
            QVERIFY2(match.bottom() <= browser()->viewport()->height() - line, qPrintable(where));
        }
    }

    // Every method window has its section in the help file the build assembles.
    void everyMethodWindowHasASectionInTheHelp() {
        // Looks at the help sources, not at the small file from beforeStart(). If the folder were
        // missing, this string would stay empty and the first window would fail, so the test
        // cannot pass by finding nothing.
        QString sources;
        const QDir methods(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../docs/help/methods"));
        for (const QString& name : methods.entryList({"*.html"})) {
            QFile file(methods.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            sources += QString::fromUtf8(file.readAll());
        }
        // The names are listed by hand, so a new method window is checked only once it is added
        // here.
        for (const char* window :
             {"Asciiform", "Fixedwform", "Conv2fix", "FW_restr", "Verticalform", "Tabform",
              "Fixedtxt", "Misccon", "Combrecords", "HTMLform", "Combine"}) {
            const QString section = app::helpSectionOf(window);
            // The closing quote is part of the search, so "tab" is not satisfied by a longer name
            // that begins with it. On failure the message is the window's name.
            QVERIFY2(!section.isEmpty() && sources.contains("name=\"" + section + "\""), window);
        }
    }

    void theViewerFitsOnTheScreen() {
        main_->showHelp();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(viewer()->width() <= screen.width() && viewer()->height() <= screen.height());
        // The size check alone would let a viewer of the right size hang over the edge; this one
        // covers its position too.
        QVERIFY(screen.contains(viewer()->geometry()));
    }
};

QTEST_MAIN(ContextHelpTest)
#include "ContextHelpTest.moc"
