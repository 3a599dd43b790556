// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Settings.h"

#include <QSettings>

#include "core/BlockChoice.h"
#include "ui/TextBridge.h"

namespace quillex::ui {
namespace {

// Keeps the options as keyed values in an INI file and gathers them into the settings of one run.
// Each getter and setter opens its own short-lived QSettings through store(), so nothing is cached
// in this class and the next getter sees what a setter wrote. runSettings copies the answers, so
// an option changed later does not reach settings already made.
QSettings store() {
    // QSettings can be neither copied nor moved: this has to stay one return expression, built
    // straight in the caller.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillex"),
                     QStringLiteral("Quillex"));
}

// These names are the file's format: renaming one loses sight of the value saved under it. The
// part before the slash is the INI section, so html/escape is the entry escape under [html].
const QString kQuoting = QStringLiteral("quoting");
const QString kEscapeHtml = QStringLiteral("html/escape");
const QString kInputSet = QStringLiteral("text/input");
const QString kOutputSet = QStringLiteral("text/output");
const QString kMark = QStringLiteral("text/bom");
const QString kColumnsInCharacters = QStringLiteral("text/columnsInCharacters");
const QString kRecordLength = QStringLiteral("text/recordLength");
const QString kAllProcessors = QStringLiteral("run/allProcessors");
const QString kPreviewShown = QStringLiteral("preview/shown");
// A prefix, not a whole key: the kind "source" is kept under folders/source.
const QString kFolders = QStringLiteral("folders/");
const QString kMainWindowGeometry = QStringLiteral("mainWindow/geometry");

}  // namespace

void Settings::useFolder(const QString& folder) {
    // setPath reaches only QSettings objects made after it, which is enough because store() makes
    // a new one for each call.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

core::CommaDialect Settings::commaDialect() {
    const QString name = store().value(kQuoting).toString();
    // A stored name that gives no dialect, say after the file was edited by hand, counts as
    // Classic instead of failing.
    return core::commaDialectNamed(name.toStdString()).value_or(core::CommaDialect::Classic);
}

void Settings::setCommaDialect(core::CommaDialect dialect) {
    const std::string_view name = core::commaDialectName(dialect);
    store().setValue(kQuoting, QString::fromUtf8(name.data(), qsizetype(name.size())));
}

bool Settings::escapeHtml() {
    return store().value(kEscapeHtml, false).toBool();
}

void Settings::setEscapeHtml(bool on) {
    store().setValue(kEscapeHtml, on);
}

core::TextEncoding Settings::textEncoding() {
    const QSettings settings = store();
    core::TextEncoding encoding;
    encoding.input = settings.value(kInputSet).toString().toStdString();
    encoding.output = settings.value(kOutputSet).toString().toStdString();
    encoding.bom = settings.value(kMark, false).toBool();
    encoding.columnsInCharacters = settings.value(kColumnsInCharacters, false).toBool();
    // Text that is not a number converts to 0, the same as a missing entry, and settleWideSource
    // takes 0 as no record length set.
    encoding.recordLength = settings.value(kRecordLength, 0).toULongLong();
    return encoding;
}

void Settings::setTextEncoding(const core::TextEncoding& encoding) {
    QSettings settings = store();
    settings.setValue(kInputSet, QString::fromStdString(encoding.input));
    settings.setValue(kOutputSet, QString::fromStdString(encoding.output));
    settings.setValue(kMark, encoding.bom);
    settings.setValue(kColumnsInCharacters, encoding.columnsInCharacters);
    // The cast picks QVariant's unsigned 64-bit form, to match toULongLong in the getter.
    settings.setValue(kRecordLength, qulonglong(encoding.recordLength));
}

bool Settings::useAllProcessors() {
    return store().value(kAllProcessors, false).toBool();
}

void Settings::setUseAllProcessors(bool on) {
    store().setValue(kAllProcessors, on);
}

bool Settings::previewShown() {
    return store().value(kPreviewShown, false).toBool();
}

void Settings::setPreviewShown(bool shown) {
    store().setValue(kPreviewShown, shown);
}

QString Settings::lastFolder(const QString& kind) {
    return store().value(kFolders + kind).toString();
}

void Settings::setLastFolder(const QString& kind, const QString& folder) {
    store().setValue(kFolders + kind, folder);
}

QByteArray Settings::mainWindowGeometry() {
    return store().value(kMainWindowGeometry).toByteArray();
}

void Settings::setMainWindowGeometry(const QByteArray& geometry) {
    store().setValue(kMainWindowGeometry, geometry);
}

core::RunSettings runSettings(const QString& source, const QString& destination) {
    core::RunSettings settings;
    settings.source = toPath(source);
    settings.destination = toPath(destination);
    settings.dialect = Settings::commaDialect();
    settings.escapeHtml = Settings::escapeHtml();
    settings.encoding = Settings::textEncoding();
    // Has to follow the assignment above, which would overwrite its result. Only this copy is
    // settled; the store keeps what the user chose.
    settings.encoding.settleInput();
    if (Settings::useAllProcessors()) settings.jobs = core::processorCount();
    return settings;
}

}  // namespace quillex::ui
