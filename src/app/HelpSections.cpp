/*
 * Maps a window's object name to an anchor in the help file, so "Conv2fix" gives "csv2fixed".
 */
#include "app/HelpSections.h"

#include <QHash>

namespace quillex::app {

QString helpSectionOf(const QString& windowName) {
    // The anchors of docs/help/methods/*.html.
    static const QHash<QString, QString> sections{
        {"Asciiform", "reformat-window"}, {"Fixedwform", "fixed2csv"},
        {"Conv2fix", "csv2fixed"},        {"FW_restr", "restructure"},
        {"Verticalform", "vertical"},     {"Tabform", "tab"},
        {"Fixedtxt", "builder"},          {"Misccon", "misc"},
        {"Combrecords", "combrecords"},   {"HTMLform", "html"},
        {"Combine", "combine"},
    };
    // An unknown name gives an empty string, which HelpViewer::showFile takes as the top.
    return sections.value(windowName);
}

}  // namespace quillex::app
