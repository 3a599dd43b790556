// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options > "Character Set...": the sets every window's run reads and writes in, the byte order
// mark, counting columns in characters, and the record length of the fixed-width windows. OK
// keeps them in the settings store; a name the system's converter does not know is refused.
#include <QDialog>

#include "core/TextEncoding.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace quillex::app {

class CharacterSetDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit CharacterSetDialog(QWidget* parent = nullptr);

    // The choice as the controls show it (names as typed: checked by accept()).
    core::TextEncoding choice() const;
    void showChoice(const core::TextEncoding& encoding);

    void accept() override;

    // The first item of both lists: no conversion.
    static const QString kAsItIs;
    // The common names offered; any other name the converter knows may be typed.
    static QStringList commonSets();

  private:
    QComboBox* makeSetList(const QString& name, const QString& accessibleName);
    bool checkSet(QComboBox* list);

    QComboBox* source_;
    QComboBox* output_;
    QCheckBox* mark_;
    QCheckBox* columns_;
    QSpinBox* recordLength_;
};

// "WINDOWS-1252 to UTF-8, byte order mark": the choice in a few words; empty for none.
QString textEncodingSummary(const core::TextEncoding& encoding);

}  // namespace quillex::app
