#include "ui/Settings.h"

#include <QSettings>

namespace quillex::ui {
namespace {

QSettings store() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillex"),
                     QStringLiteral("Quillex"));
}

const QString kQuoting = QStringLiteral("quoting");
const QString kPreviewShown = QStringLiteral("preview/shown");

}  // namespace

void Settings::useFolder(const QString& folder) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

core::CommaDialect Settings::commaDialect() {
    const QString name = store().value(kQuoting).toString();
    return core::commaDialectNamed(name.toStdString()).value_or(core::CommaDialect::Classic);
}

void Settings::setCommaDialect(core::CommaDialect dialect) {
    const std::string_view name = core::commaDialectName(dialect);
    store().setValue(kQuoting, QString::fromUtf8(name.data(), qsizetype(name.size())));
}

bool Settings::previewShown() {
    return store().value(kPreviewShown, false).toBool();
}

void Settings::setPreviewShown(bool shown) {
    store().setValue(kPreviewShown, shown);
}

}  // namespace quillex::ui
