// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CharacterSetDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/CharacterSet.h"
#include "ui/Services.h"
#include "ui/Settings.h"

namespace quillex::app {

// The list entry that stands for no set at all: nameOf() turns it into an empty name, and
// showName() turns an empty name back into it.
const QString CharacterSetDialog::kAsItIs = QStringLiteral("As it is");

QStringList CharacterSetDialog::commonSets() {
    QStringList sets;
    // The array has no count; the loop ends at its null pointer.
    for (const char* const* name = core::kCommonCharacterSets; *name; ++name)
        sets << QString::fromLatin1(*name);
    return sets;
}

namespace {

// Blank text and the "As it is" entry, in either case and with spaces around it, both give an
// empty name, so " as it IS " counts as no set.
QString nameOf(const QComboBox* list) {
    const QString name = list->currentText().trimmed();
    return name.compare(CharacterSetDialog::kAsItIs, Qt::CaseInsensitive) == 0 ? QString() : name;
}

void showName(QComboBox* list, const std::string& name) {
    // The list is editable, so a name that is not among its entries is shown as well.
    list->setCurrentText(name.empty() ? CharacterSetDialog::kAsItIs : QString::fromStdString(name));
}

}  // namespace

CharacterSetDialog::CharacterSetDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("CharacterSetDialog");
    setWindowTitle(QStringLiteral("Character Set"));
    source_ = makeSetList("Sourceset", QStringLiteral("Source character set"));
    output_ = makeSetList("Outputset", QStringLiteral("Output character set"));
    output_->setToolTip(QStringLiteral("As it is: UTF-8 when the source has a set"));
    mark_ = new QCheckBox(QStringLiteral("Start a new output with a UTF-8 &byte order mark"));
    mark_->setObjectName("Byteordermark");
    mark_->setAccessibleName(QStringLiteral("Byte order mark"));
    columns_ = new QCheckBox(QStringLiteral("Count &columns in characters"));
    columns_->setObjectName("Columnsincharacters");
    columns_->setAccessibleName(QStringLiteral("Columns in characters"));
    recordLength_ = new QSpinBox;
    recordLength_->setObjectName("Recordlength");
    recordLength_->setAccessibleName(QStringLiteral("Record length"));
    recordLength_->setRange(0, 1'000'000'000);
    // Qt shows this text in place of the number at the range's minimum, so 0 reads "None (lines)".
    recordLength_->setSpecialValueText(QStringLiteral("None (lines)"));
    recordLength_->setSuffix(QStringLiteral(" characters"));
    if (auto* edit = recordLength_->findChild<QLineEdit*>())
        edit->setAccessibleName(recordLength_->accessibleName());

    auto* form = new QFormLayout;
    // QFormLayout makes the field a label's buddy only when it builds the label from a string
    // itself. Here the label is made by hand, so the buddy is set by hand, or the & shortcut would
    // not reach the field.
    const auto addRow = [form](const QString& text, QWidget* field) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow(QStringLiteral("&Source:"), source_);
    addRow(QStringLiteral("&Output:"), output_);
    form->addRow(mark_);
    form->addRow(columns_);
    addRow(QStringLiteral("&Record length (fixed-width windows):"), recordLength_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName("Buttons");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKbutton");
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("Cancelbutton");
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CharacterSetDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CharacterSetDialog::reject);

    // The widgets above were made without a parent; adding them to this layout hands them to the
    // dialog, which then deletes them.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(buttons);
    // Comes last because it writes into the fields made above.
    showChoice(ui::Settings::textEncoding());
}

QComboBox* CharacterSetDialog::makeSetList(const QString& name, const QString& accessibleName) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    // Must come before the completer() and lineEdit() calls below: both return null while the list
    // is not editable.
    list->setEditable(true);
    // Otherwise pressing Enter would add the typed text to the entries before accept() has checked
    // it.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItem(kAsItIs);
    list->addItems(commonSets());
    // Typing finds a set by any part of its name ("1252", "16le").
    list->completer()->setFilterMode(Qt::MatchContains);
    list->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    list->completer()->setCompletionMode(QCompleter::PopupCompletion);
    list->lineEdit()->setAccessibleName(accessibleName);
    return list;
}

// Reads the fields as they stand, with names neither checked nor put into their label form;
// accept() does both.
core::TextEncoding CharacterSetDialog::choice() const {
    core::TextEncoding encoding;
    encoding.input = nameOf(source_).toStdString();
    encoding.output = nameOf(output_).toStdString();
    encoding.bom = mark_->isChecked();
    encoding.columnsInCharacters = columns_->isChecked();
    encoding.recordLength = std::uint64_t(recordLength_->value());
    return encoding;
}

void CharacterSetDialog::showChoice(const core::TextEncoding& encoding) {
    showName(source_, encoding.input);
    showName(output_, encoding.output);
    mark_->setChecked(encoding.bom);
    columns_->setChecked(encoding.columnsInCharacters);
    // The stored length has 64 bits, so it is cut to the spin box's maximum before the cast:
    // 5,000,000,000 becomes 1,000,000,000, which fits an int.
    recordLength_->setValue(int(std::min<std::uint64_t>(encoding.recordLength, 1'000'000'000)));
}

// An empty name passes, since it means no set. An unknown one is reported, and its text is
// selected so that typing replaces it.
bool CharacterSetDialog::checkSet(QComboBox* list) {
    const QString name = nameOf(list);
    if (name.isEmpty() || core::characterSetKnown(name.toStdString())) return true;
    ui::services().messageBox(QStringLiteral("No character set is called \"%1\".").arg(name),
                              ui::Icon::Exclamation);
    list->setFocus();
    list->lineEdit()->selectAll();
    return false;
}

void CharacterSetDialog::accept() {
    // With two unknown names only the source is reported, as the second check is not reached.
    // Either failure leaves the dialog open and the settings untouched.
    if (!checkSet(source_) || !checkSet(output_)) return;
    core::TextEncoding encoding = choice();
    // Kept as messages show them ("latin1" is "LATIN1").
    if (!encoding.input.empty()) encoding.input = core::characterSetLabel(encoding.input);
    if (!encoding.output.empty()) encoding.output = core::characterSetLabel(encoding.output);
    ui::Settings::setTextEncoding(encoding);
    // Closes the dialog, so it runs only after the choice is stored.
    QDialog::accept();
}

// Works on a copy because the input is settled first. If that leaves the input LATIN1, with no
// output, the mark on and a length of 80, the text is "LATIN1 to UTF-8, byte order mark, records
// of 80". An output set is not mentioned without an input, and with nothing chosen the result is
// empty.
QString textEncodingSummary(const core::TextEncoding& stored) {
    core::TextEncoding encoding = stored;
    encoding.settleInput();
    QStringList parts;
    if (!encoding.input.empty())
        parts << QStringLiteral("%1 to %2")
                     .arg(QString::fromStdString(encoding.input),
                          encoding.output.empty() ? QStringLiteral("UTF-8")
                                                  : QString::fromStdString(encoding.output));
    if (encoding.bom) parts << QStringLiteral("byte order mark");
    if (encoding.columnsInCharacters) parts << QStringLiteral("columns in characters");
    if (encoding.recordLength > 0)
        parts << QStringLiteral("records of %1").arg(qulonglong(encoding.recordLength));
    return parts.join(QStringLiteral(", "));
}

}  // namespace quillex::app
