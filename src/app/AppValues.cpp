// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppValues.h"

#include "core/ProgramDir.h"
#include "core/Version.h"
#include "ui/TextBridge.h"

namespace quillex::app {
namespace {
AppValues values;
}

void initAppValues() {
    values.appVersionText = QString::fromLatin1(core::kAppVersionText);
    values.appDateText = QString::fromLatin1(core::kAppDateText);
    values.programDirPath = core::programDir();
    // Derived from the path bytes just stored, so programDirPath has to be set first.
    values.programDir = ui::fromPath(values.programDirPath);
    values.helpFile = ui::fromPath(core::helpFilePath());
}

const AppValues& appValues() {
    // The version text doubles as the mark that the values are set, so a read before start-up
    // fills them.
    if (values.appVersionText.isEmpty()) initAppValues();
    return values;
}

}  // namespace quillex::app
