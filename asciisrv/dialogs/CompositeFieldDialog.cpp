#include "asciisrv/dialogs/CompositeFieldDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/Composite.h"
#include "asciisrv/core/FieldSetupRules.h"
#include "ui/QtText.h"

namespace asciisrv {

using namespace asciitext;
using ui::Q;

namespace {

QPushButton* OkCancel(QDialog* dialog, QLayout* layout, const TextSource& text) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(Q(text(IDS_OK)));
  buttons->button(QDialogButtonBox::Cancel)->setText(Q(text(IDS_CANCEL)));
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return buttons->button(QDialogButtonBox::Ok);
}

}  // namespace

CompositeFieldDialog::CompositeFieldDialog(std::vector<std::u16string> dataNames, std::vector<std::u16string> sample,
                                           std::vector<std::u16string> otherComposites, FieldSetup field,
                                           const TextSource& text, QWidget* parent)
    : QDialog(parent),
      names_(std::move(dataNames)),
      sample_values_(std::move(sample)),
      others_(std::move(otherComposites)),
      field_(std::move(field)),
      text_(text) {
  setWindowTitle(Q(text_(IDS_DEFINECOMPOSITEFIELD)));
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  name_ = new QLineEdit(Q(field_.name), this);
  name_->setMaxLength(static_cast<int>(kFieldNameChars));
  command_ = new QLineEdit(Q(field_.command), this);
  command_->setMaxLength(static_cast<int>(kFieldCommandChars));
  form->addRow(Q(text_(IDS_TXCOMPOSITENAME)), name_);
  form->addRow(Q(text_(IDS_TXDATAINFO)), command_);
  outer->addLayout(form);
  auto* notation = new QLabel(Q(text_(IDS_TXDATAINFO2)), this);
  notation->setWordWrap(true);
  outer->addWidget(notation);

  auto* items = new QGroupBox(Q(text_(IDS_GRPADDGROUPSTRINGDATA)), this);
  auto* itemRow = new QHBoxLayout(items);
  addField_ = new QPushButton(Q(text_(IDS_ADDDATAFIELD)), items);
  addNumber_ = new QPushButton(Q(text_(IDS_BTNADDNUMERICCONSTANT)), items);
  addBreak_ = new QPushButton(Q(text_(IDS_ADDLINEBREAK)), items);
  for (QPushButton* b : {addField_, addNumber_, addBreak_}) itemRow->addWidget(b);
  outer->addWidget(items);
  auto* ops = new QGroupBox(Q(text_(IDS_GRPARITHMETICOPERATOR)), this);
  auto* opRow = new QHBoxLayout(ops);
  for (char16_t op : {u'*', u'/', u'+', u'-'}) {
    auto* b = new QPushButton(QString(QChar(op)), ops);  // the operators keep their own signs
    opRow->addWidget(b);
    operators_.emplace_back(op, b);
    connect(b, &QPushButton::clicked, this, [this, op] { Append(std::u16string(u"<") + op + u">"); });
  }
  outer->addWidget(ops);
  skip_ = new QCheckBox(Q(text_(IDS_CHKSKIPDECIMALS)), this);
  only_ = new QCheckBox(Q(text_(IDS_CHKONLYDECIMALS)), this);
  skip_->setChecked(field_.skipDecimals);
  only_->setChecked(field_.onlyDecimals && !field_.skipDecimals);
  outer->addWidget(skip_);
  outer->addWidget(only_);
  outer->addWidget(new QLabel(Q(text_(IDS_TXSAMPLEDATA)), this));
  sample_ = new QPlainTextEdit(this);
  sample_->setReadOnly(true);
  outer->addWidget(sample_);
  ok_ = OkCancel(this, outer, text_);

  connect(name_, &QLineEdit::textChanged, this, [this] { Validate(); });
  connect(command_, &QLineEdit::textChanged, this, [this] { Validate(); });
  // one of the two decimal switches at most
  connect(skip_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) only_->setChecked(false);
    Validate();
  });
  connect(only_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) skip_->setChecked(false);
    Validate();
  });
  connect(addField_, &QPushButton::clicked, this, [this] {
    SelectFieldDialog pick(names_, text_, this);
    if (pick.exec() != QDialog::Accepted) return;
    Append(DataFieldItem(pick.Names()->currentText().toStdU16String(), static_cast<unsigned>(pick.Start()->value()),
                         static_cast<unsigned>(pick.Length()->value())));
  });
  connect(addNumber_, &QPushButton::clicked, this, [this] {
    NumericConstantDialog number(text_, this);
    if (number.exec() != QDialog::Accepted) return;
    Append(u"%[" + number.Number()->text().toStdU16String() + u"]");
  });
  connect(addBreak_, &QPushButton::clicked, this, [this] { Append(u"<L>"); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (!Validate()) {
      QApplication::beep();
      return;
    }
    field_.name = name_->text().toStdU16String();
    field_.command = command_->text().toStdU16String();
    field_.kind = FieldKind::Composite;
    field_.length = 0;
    field_.skipDecimals = skip_->isChecked();
    field_.onlyDecimals = only_->isChecked();
    accept();
  });
  initialising_ = false;
  Validate();
}

QPushButton* CompositeFieldDialog::Operator(char16_t op) const {
  for (const auto& [sign, button] : operators_)
    if (sign == op) return button;
  return nullptr;
}

void CompositeFieldDialog::Append(const std::u16string& item) {
  // always at the end, never at the caret
  command_->setText(command_->text() + Q(item));
  Validate();
}

bool CompositeFieldDialog::Validate() {
  const std::u16string name = name_->text().toStdU16String(), command = command_->text().toStdU16String();
  const bool ok = !initialising_ && CompositeAccepted(name, command, others_);
  sample_->setPlainText(
      ok ? Q(ExpandCompositeField(command, {skip_->isChecked(), only_->isChecked()}, names_, sample_values_))
         : QString());
  ok_->setEnabled(ok);
  return ok;
}

SelectFieldDialog::SelectFieldDialog(const std::vector<std::u16string>& names, const TextSource& text, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Q(text(IDS_ADDDATAFIELD)));
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  names_ = new QComboBox(this);
  for (const auto& n : names) names_->addItem(Q(n));
  names_->setCurrentIndex(-1);
  start_ = new QSpinBox(this);
  length_ = new QSpinBox(this);
  for (QSpinBox* s : {start_, length_}) s->setRange(0, 32767);
  form->addRow(Q(text(IDS_FIELDNAME)), names_);
  form->addRow(Q(text(IDS_TXSTARTPOS)), start_);
  form->addRow(Q(text(IDS_TXFIELDLENGTH)), length_);
  outer->addLayout(form);
  ok_ = OkCancel(this, outer, text);
  ok_->setEnabled(false);
  connect(names_, &QComboBox::currentIndexChanged, this, [this](int at) { ok_->setEnabled(at >= 0); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (names_->currentIndex() < 0) {
      QApplication::beep();
      return;
    }
    accept();
  });
}

NumericConstantDialog::NumericConstantDialog(const TextSource& text, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q(text(IDS_BTNADDNUMERICCONSTANT)));
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  number_ = new QLineEdit(this);
  form->addRow(Q(text(IDS_TXCONSTANT)), number_);
  outer->addLayout(form);
  ok_ = OkCancel(this, outer, text);
  ok_->setEnabled(false);
  connect(number_, &QLineEdit::textChanged, this,
          [this](const QString& t) { ok_->setEnabled(NumericConstantAccepted(t.toStdU16String())); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (ok_->isEnabled()) accept();
  });
}

}  // namespace asciisrv
