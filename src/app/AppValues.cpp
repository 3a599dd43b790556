#include "app/AppValues.h"

#include "core/ProgramDir.h"

namespace quillex::app {
namespace {
AppValues values;
}

void initAppValues() {
    values.appVersionText = QStringLiteral("Quillex v1.7b");
    values.appDateText = QStringLiteral("(09-July-96)");
    values.programDir = QString::fromStdString(core::programDir());
    values.helpFile = values.programDir + QString::fromStdString(core::programBaseName()) + ".hlp";
}

const AppValues& appValues() {
    if (values.appVersionText.isEmpty()) initAppValues();
    return values;
}

}  // namespace quillex::app
