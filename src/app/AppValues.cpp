#include "app/AppValues.h"

#include "core/ProgramDir.h"
#include "core/Version.h"

namespace quillex::app {
namespace {
AppValues values;
}

void initAppValues() {
    values.appVersionText = QString::fromLatin1(core::kAppVersionText);
    values.appDateText = QString::fromLatin1(core::kAppDateText);
    values.programDir = QString::fromStdString(core::programDir());
    values.helpFile = QString::fromStdString(core::helpFilePath());
}

const AppValues& appValues() {
    if (values.appVersionText.isEmpty()) initAppValues();
    return values;
}

}  // namespace quillex::app
