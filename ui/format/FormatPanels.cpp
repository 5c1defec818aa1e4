#include "ui/format/FormatPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace ui {

int ReadSignedNumber(const QString& text) {
  int i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    if (value > 1000000) break;
  }
  return int(negative ? -value : value);
}

namespace {

int ReadUnsigned(const QString& text) { return std::max(0, ReadSignedNumber(text)); }

}  // namespace

NumberFormatPanel::NumberFormatPanel(const FormatTexts& texts, QWidget* parent) : QWidget(parent) {
  keepDigits = new QCheckBox(texts.keepDigits, this);
  digitsLabel = new QLabel(texts.digits, this);
  digits = new QLineEdit(this);
  leadingZeros = new QCheckBox(texts.leadingZeros, this);
  removeDecimals = new QCheckBox(texts.removeDecimals, this);
  removePoint = new QCheckBox(texts.removePoint, this);
  decimalsLabel = new QLabel(texts.decimals, this);
  decimals = new QLineEdit(this);
  digits->setMaxLength(2);
  decimals->setMaxLength(2);
  digits->setFixedWidth(40);
  decimals->setFixedWidth(40);
  auto* grid = new QGridLayout(this);
  grid->addWidget(keepDigits, 0, 0, 1, 2);
  grid->addWidget(digitsLabel, 1, 0);
  grid->addWidget(digits, 1, 1);
  grid->addWidget(leadingZeros, 2, 0, 1, 2);
  grid->addWidget(removeDecimals, 0, 2, 1, 2);
  grid->addWidget(removePoint, 2, 2, 1, 2);
  grid->addWidget(decimalsLabel, 1, 2);
  grid->addWidget(decimals, 1, 3);
  QObject::connect(keepDigits, &QCheckBox::clicked, this, [this] { OnKeepDigits(); });
  QObject::connect(removeDecimals, &QCheckBox::clicked, this, [this] { OnRemoveDecimals(); });
  QObject::connect(removePoint, &QCheckBox::clicked, this, [this] { OnRemovePoint(); });
  QObject::connect(digits, &QLineEdit::textChanged, this, [this] { OnDigitsChanged(); });
  QObject::connect(decimals, &QLineEdit::textChanged, this, [this] { OnDecimalsChanged(); });
}

void NumberFormatPanel::Open(const FormatRecord& record) {
  ++digitsRuns_;
  ++decimalsRuns_;
  leadingZeros->setChecked(record.leadingZeros);
  removePoint->setChecked(record.removePoint);
  digits->setText(QString::number(record.digits));
  decimals->setText(QString::number(record.decimals));
  keepDigits->setChecked(record.digits == 0);
  removeDecimals->setChecked(record.removePoint && record.decimals == 0);
  --digitsRuns_;
  --decimalsRuns_;
  UpdateVisibility();
}

void NumberFormatPanel::Build(FormatRecord& record) const {
  record.leadingZeros = leadingZeros->isChecked();
  record.removePoint = removePoint->isChecked();
  record.digits = ReadUnsigned(digits->text());
  record.decimals = ReadUnsigned(decimals->text());
}

void NumberFormatPanel::UpdateVisibility() {
  const bool keep = keepDigits->isChecked();
  const bool zeros = !keep && ReadSignedNumber(digits->text()) >= 2;
  if (!zeros) leadingZeros->setChecked(false);
  leadingZeros->setVisible(zeros);
  digitsLabel->setVisible(!keep);
  digits->setVisible(!keep);
  const bool noDecimals = removeDecimals->isChecked();
  removePoint->setVisible(!noDecimals);
  decimalsLabel->setVisible(!noDecimals);
  decimals->setVisible(!noDecimals);
}

void NumberFormatPanel::OnKeepDigits() {
  ++digitsRuns_;
  if (keepDigits->isChecked())
    digits->setText(QStringLiteral("0"));
  else if (ReadSignedNumber(digits->text()) == 0)
    digits->setText(QStringLiteral("1"));
  --digitsRuns_;
  UpdateVisibility();
}

void NumberFormatPanel::OnRemoveDecimals() {
  ++decimalsRuns_;
  if (removeDecimals->isChecked()) {
    removePoint->setChecked(true);
    decimals->setText(QStringLiteral("0"));
  } else if (ReadSignedNumber(decimals->text()) == 0 && removePoint->isChecked()) {
    decimals->setText(QStringLiteral("1"));
  }
  --decimalsRuns_;
  UpdateVisibility();
}

void NumberFormatPanel::OnRemovePoint() {
  if (removePoint->isChecked() && ReadSignedNumber(decimals->text()) == 0) removeDecimals->setChecked(true);
  UpdateVisibility();
}

void NumberFormatPanel::OnDigitsChanged() {
  if (digitsRuns_ > 0) return;
  ++digitsRuns_;
  if (ReadSignedNumber(digits->text()) == 0) keepDigits->setChecked(true);
  UpdateVisibility();
  --digitsRuns_;
}

void NumberFormatPanel::OnDecimalsChanged() {
  if (decimalsRuns_ > 0) return;
  ++decimalsRuns_;
  if (ReadSignedNumber(decimals->text()) == 0 && removePoint->isChecked()) {
    removeDecimals->setChecked(true);
    UpdateVisibility();
  }
  --decimalsRuns_;
}

TextFormatPanel::TextFormatPanel(const FormatTexts& texts, QWidget* parent) : QWidget(parent) {
  auto* conversionLabel = new QLabel(texts.conversion, this);
  conversion = new QComboBox(this);
  conversion->addItems({texts.kindNone, texts.toUpper, texts.toLower, texts.upperFirst, texts.upperFirstInWords});
  fixedLength = new QCheckBox(texts.fixedLength, this);
  lengthLabel = new QLabel(texts.length, this);
  length = new QLineEdit(this);
  length->setMaxLength(3);
  length->setFixedWidth(50);
  padLabel = new QLabel(texts.padChar, this);
  padChar = new QLineEdit(this);
  padChar->setMaxLength(1);
  padChar->setFixedWidth(30);
  padInFront = new QCheckBox(texts.padInFront, this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(conversionLabel, 0, 0);
  grid->addWidget(conversion, 0, 1, 1, 3);
  grid->addWidget(fixedLength, 1, 0);
  grid->addWidget(lengthLabel, 1, 2);
  grid->addWidget(length, 1, 3);
  grid->addWidget(padInFront, 2, 0);
  grid->addWidget(padLabel, 2, 2);
  grid->addWidget(padChar, 2, 3);
  QObject::connect(fixedLength, &QCheckBox::toggled, this, [this] { UpdateVisibility(); });
}

void TextFormatPanel::Open(const FormatRecord& record) {
  conversion->setCurrentIndex(record.conversion >= 1 && record.conversion <= 4 ? record.conversion : 0);
  padInFront->setChecked(record.padInFront);
  fixedLength->setChecked(record.length != 0);
  if (record.length != 0) {
    length->setText(QString::number(record.length));
    padChar->setText(QString(QChar(record.padChar ? record.padChar : u' ')));
  }
  UpdateVisibility();
}

void TextFormatPanel::Build(FormatRecord& record) const {
  const int entry = conversion->currentIndex();
  record.conversion = entry >= 1 && entry <= 4 ? entry : 0;
  if (fixedLength->isChecked()) {
    record.length = ReadUnsigned(length->text());
    const QString pad = padChar->text();
    record.padChar = pad.isEmpty() ? u' ' : pad[0].unicode();
    record.padInFront = padInFront->isChecked();
  } else {
    record.length = 0;
    record.padChar = u' ';
    record.padInFront = true;
  }
}

void TextFormatPanel::UpdateVisibility() {
  const bool fixed = fixedLength->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lengthLabel, length, padLabel, padChar, padInFront})
    w->setVisible(fixed);
}

}  // namespace ui
