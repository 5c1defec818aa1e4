#include "designer/datadialogs/FormattingRuleDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/shell/DesignerUtils.h"
#include "engine/core/formatting/DataFormatting.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/FixedText.h"
#include "platform/text/WideStrings.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;

constexpr int kRawChars = 50, kTestChars = 300, kMaxFixedLength = 99;

using ui::Q;

char16_t SeparatorOf(int index) { return index == 1 ? u'.' : index == 2 ? u',' : 0; }
int IndexOf(char16_t separator) { return separator == u'.' ? 1 : separator == u',' ? 2 : 0; }

}  // namespace

ADVANCED_FORMATTING_RULE LocaleDefaultRule(const QLocale& locale) {
  ADVANCED_FORMATTING_RULE rule;
  std::memset(&rule, 0, sizeof rule);
  rule.isNumber = 1;
  // "123456789012345" in the user's number format: the digits after the last non-digit
  // are the decimals, that character the decimal separator, the one before it the
  // thousands separator
  const QString shown = locale.toString(123456789012345.0, 'f', 2);
  QString grouped = locale.toString(qlonglong(123456789012345LL));
  const int last = int(shown.lastIndexOf(QRegularExpression("[^0-9]")));
  if (last < 0) return rule;
  rule.decimals = int(shown.size()) - last - 1;
  rule.decimalSeparator = shown[last].unicode();
  for (QChar c : grouped)
    if (!c.isDigit()) {
      rule.thousandsSeparator = c.unicode();
      break;
    }
  if (rule.thousandsSeparator == rule.decimalSeparator) rule.thousandsSeparator = 0;
  // the rule offers "." and "," only
  if (rule.decimalSeparator != u'.' && rule.decimalSeparator != u',') rule.decimalSeparator = 0;
  if (rule.thousandsSeparator != u'.' && rule.thousandsSeparator != u',') rule.thousandsSeparator = 0;
  return rule;
}

CDlgDataFormatting::CDlgDataFormatting(ADVANCED_FORMATTING_RULE& rule, bool existing, const DialogHost& host,
                                       QWidget* parent)
    : QDialog(parent), rule_(rule), host_(host) {
  setWindowTitle(host_.QText(engtext::IDS_ADVANCEDDATAFORMATTING));
  auto* form = new QFormLayout(this);
  name_ = new QLineEdit(this);
  name_->setMaxLength(kRuleNameChars);
  number_ = new QCheckBox(host_.QText(engtext::IDS_NUMBER), this);
  decimals_ = Named(new QComboBox(this), 1163);
  for (int i = 0; i <= 30; ++i) decimals_->addItem(QString::number(i));
  decimal_ = Named(new QComboBox(this), 1203);
  thousands_ = Named(new QComboBox(this), 1204);
  const QString none = host.QText(engtext::IDS_NONE);
  for (QComboBox* c : {decimal_, thousands_}) c->addItems({none, ".", ","});
  negative_ = new QCheckBox(host_.QText(engtext::IDS_CHKIGNORENEGATIVE), this);
  fixed_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKFIXEDLENGTH), this), 1185);
  count_ = Named(new QLineEdit(this), 1229);
  count_->setMaxLength(2);
  count_->setValidator(new QIntValidator(0, kMaxFixedLength, count_));
  right_ = new QCheckBox(host_.QText(engtext::IDS_CHKRIGHTADJUST), this);
  zeros_ = new QCheckBox(host_.QText(engtext::IDS_CHKLEADINGZEROS), this);
  prefix_ = new QLineEdit(this);
  suffix_ = new QLineEdit(this);
  for (QLineEdit* e : {prefix_, suffix_}) e->setMaxLength(kRuleAffixChars);
  raw_ = new QLineEdit(this);
  raw_->setMaxLength(kRawChars);
  formatted_ = new QLineEdit(this);
  formatted_->setReadOnly(true);
  error_ = new QLabel(this);
  error_->setStyleSheet("color: red; background: transparent");
  reason_ = new QLabel(this);
  decimalsCaption_ = new QLabel(host_.QText(engtext::IDS_TXDECIMALPLACES), this);
  decimalCaption_ = new QLabel(host_.QText(engtext::IDS_TXDECIMALSEPARATOR), this);
  thousandsCaption_ = new QLabel(host_.QText(engtext::IDS_TXTHOUSANDSEPARATOR), this);
  countCaption_ = new QLabel(host_.QText(engtext::IDS_TXCHARACTERLENGTH), this);
  form->addRow(host_.QText(engtext::IDS_TXNAME), name_);
  form->addRow(number_);
  form->addRow(decimalsCaption_, decimals_);
  form->addRow(decimalCaption_, decimal_);
  form->addRow(thousandsCaption_, thousands_);
  form->addRow(negative_);
  form->addRow(fixed_);
  form->addRow(countCaption_, count_);
  form->addRow(right_);
  form->addRow(zeros_);
  form->addRow(host_.QText(engtext::IDS_TXPREFIX), prefix_);
  form->addRow(host_.QText(engtext::IDS_TXSUFFIX), suffix_);
  form->addRow(host_.QText(engtext::IDS_TESTFORMATTING), raw_);
  form->addRow(host_.QText(engtext::IDS_TXFORMATTEDDATA), formatted_);
  form->addRow(host_.QText(engtext::IDS_ERROR), error_);
  form->addRow(reason_);
  numberControls_ = {decimals_, decimal_, thousands_, negative_, decimalsCaption_, decimalCaption_, thousandsCaption_};
  auto* buttons = AddOkCancel(this, kDialogId, host_);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  form->addRow(buttons);

  Load(existing ? rule : LocaleDefaultRule());
  wasNumber_ = number_->isChecked();
  refreshing_ = false;
  Refresh();

  for (QLineEdit* e : {name_, count_, prefix_, suffix_, raw_})
    connect(e, &QLineEdit::textChanged, this, [this] { Refresh(); });
  for (QComboBox* c : {decimals_, decimal_, thousands_})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  for (QCheckBox* b : {number_, right_, zeros_, negative_}) connect(b, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(fixed_, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    const QSignalBlocker a(right_), b(zeros_), c(count_);
    if (!on) {
      right_->setChecked(false);
      zeros_->setChecked(false);
    } else if (count_->text().toInt() == 0) {
      count_->setText("1");
    }
    Refresh();
  });
}

QWidget* CDlgDataFormatting::Part(const char* name) const {
  const std::pair<const char*, QWidget*> parts[] = {
      {"name", name_},       {"number", number_},     {"decimals", decimals_}, {"decimal", decimal_},
      {"thousands", thousands_}, {"fixed", fixed_},   {"count", count_},       {"right", right_},
      {"zeros", zeros_},     {"negative", negative_}, {"prefix", prefix_},     {"suffix", suffix_},
      {"raw", raw_},         {"formatted", formatted_}, {"error", error_}};
  for (const auto& [n, w] : parts)
    if (std::strcmp(n, name) == 0) return w;
  return nullptr;
}

void CDlgDataFormatting::Load(const ADVANCED_FORMATTING_RULE& r) {
  name_->setText(Q(r.name));
  number_->setChecked(r.isNumber != 0);
  decimals_->setCurrentIndex(std::clamp(int(r.decimals), 0, 30));
  decimal_->setCurrentIndex(IndexOf(r.decimalSeparator));
  thousands_->setCurrentIndex(IndexOf(r.thousandsSeparator));
  negative_->setChecked(r.ignoreNegative != 0);
  fixed_->setChecked(r.fixedLength != 0);
  count_->setText(QString::number(r.fixedLength));
  right_->setChecked(r.rightAdjust != 0);
  zeros_->setChecked(r.leadingZeros != 0);
  prefix_->setText(Q(r.prefix));
  suffix_->setText(Q(r.suffix));
}

ADVANCED_FORMATTING_RULE CDlgDataFormatting::Read() const {
  ADVANCED_FORMATTING_RULE r;
  std::memset(&r, 0, sizeof r);
  fixedtext::Store(r.name, name_->text().trimmed().toStdU16String());
  r.isNumber = number_->isChecked() ? 1 : 0;
  r.decimals = decimals_->currentIndex();
  r.decimalSeparator = SeparatorOf(decimal_->currentIndex());
  r.thousandsSeparator = SeparatorOf(thousands_->currentIndex());
  r.ignoreNegative = negative_->isChecked() ? 1 : 0;
  r.fixedLength = fixed_->isChecked() ? count_->text().toInt() : 0;
  r.rightAdjust = right_->isChecked() ? 1 : 0;
  r.leadingZeros = zeros_->isChecked() ? 1 : 0;
  fixedtext::Store(r.prefix, prefix_->text().toStdU16String());
  fixedtext::Store(r.suffix, suffix_->text().toStdU16String());
  return r;
}

QString CDlgDataFormatting::Reason() const { return ok_->isEnabled() ? QString() : reason_->text(); }

void CDlgDataFormatting::Refresh() {
  if (refreshing_) return;
  refreshing_ = true;
  const bool number = number_->isChecked();
  if (number != wasNumber_) raw_->clear();  // a sample of the other kind would only mislead
  wasNumber_ = number;
  const bool fixedOffered =
      !number || (decimals_->currentIndex() == 0 && decimal_->currentIndex() == 0 && thousands_->currentIndex() == 0);
  if (!fixedOffered) {
    fixed_->setChecked(false);
    count_->setText("0");
  }
  fixed_->setVisible(fixedOffered);
  for (QWidget* w : numberControls_) w->setVisible(number);
  const bool fixed = fixed_->isChecked();
  if (!fixed) {
    right_->setChecked(false);
    zeros_->setChecked(false);
  }
  count_->setVisible(fixed);
  countCaption_->setVisible(fixed);
  right_->setVisible(fixed);
  zeros_->setVisible(number && right_->isChecked());
  if (!zeros_->isVisible()) zeros_->setChecked(false);

  QString reason;
  if (name_->text().trimmed().isEmpty()) reason = host_.QText(engtext::IDS_FORMATTING_NONAME);
  else if (fixed && count_->text().toInt() < 2) reason = host_.QText(engtext::IDS_FORMATTING_SHORTFIXED);
  else if (number && decimal_->currentIndex() != 0 && decimal_->currentIndex() == thousands_->currentIndex())
    reason = host_.QText(engtext::IDS_FORMATTING_SAMESEPARATORS);
  reason_->setText(reason);
  ok_->setEnabled(reason.isEmpty());
  if (raw_->text().isEmpty())
    raw_->setText(number ? QStringLiteral("1234567890123") : host_.QText(engtext::IDS_FORMATTING_SAMPLE));
  Test();
  refreshing_ = false;
}

void CDlgDataFormatting::Test() {
  const ADVANCED_FORMATTING_RULE scratch = Read();
  std::u16string out;
  const int result = CDataFormatting::FormatData(scratch, raw_->text().left(kTestChars).toStdU16String(), out);
  formatted_->setText(QString::fromStdU16String(out));
  error_->setText(result == CDataFormatting::kFormatted
                      ? QString()
                      : QString::fromStdU16String(GetDataFormattingErrorText(result, [this](int n) { return host_.Text(n); })));
}

void CDlgDataFormatting::accept() {
  if (!ok_->isEnabled()) return;
  rule_ = Read();
  QDialog::accept();
}

CDlgMainDataFormatting::CDlgMainDataFormatting(CSetupData& setup, std::u16string settingsFile, const DialogHost& host,
                                               QWidget* parent, std::function<int(CDlgDataFormatting&)> editor)
    : QDialog(parent), setup_(setup), file_(std::move(settingsFile)), host_(host), editor_(std::move(editor)) {
  setWindowTitle(host.QText(engtext::IDS_DLG_DATAFORMATTINGRULES));
  auto* box = new QHBoxLayout(this);
  list_ = Named(new QListWidget(this), 1221);
  list_->setSortingEnabled(true);
  box->addWidget(list_);
  auto* side = new QVBoxLayout;
  add_ = Named(new QPushButton(host_.QText(engtext::IDS_ADD), this), 1116);
  change_ = Named(new QPushButton(host_.QText(engtext::IDS_CHANGE), this), 1222);
  delete_ = Named(new QPushButton(host_.QText(engtext::IDS_DELETE), this), 1216);
  // this dialog has no help of its own
  auto* buttons = AddOkCancel(this, 0, host_, Qt::Vertical);
  for (QWidget* w : std::initializer_list<QWidget*>{add_, change_, delete_, buttons}) side->addWidget(w);
  side->addStretch();
  box->addLayout(side);
  connect(add_, &QPushButton::clicked, this, [this] { Add(); });
  connect(change_, &QPushButton::clicked, this, [this] { Change(); });
  connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  for (const ADVANCED_FORMATTING_RULE& r : setup_.GetRuleVector()) Place(r);
  list_->setCurrentRow(-1);
  UpdateButtons();
}

void CDlgMainDataFormatting::Place(const ADVANCED_FORMATTING_RULE& rule) {
  auto* item = new QListWidgetItem(Q(rule.name));
  list_->addItem(item);
  const int at = list_->row(item);
  working_.insert(working_.begin() + at, rule);
  list_->setCurrentRow(at);
}

bool CDlgMainDataFormatting::Edit(ADVANCED_FORMATTING_RULE& rule, bool existing, int ownIndex) {
  for (;;) {
    CDlgDataFormatting dialog(rule, existing, host_, this);
    if ((editor_ ? editor_(dialog) : dialog.exec()) != QDialog::Accepted) return false;
    bool clash = false;
    for (std::size_t i = 0; i < working_.size(); ++i)
      if (int(i) != ownIndex && ovn::CompareNoCase(working_[i].name, rule.name) == 0) clash = true;
    if (!clash) return true;
    host_.Message(
        TaskMessage{host_.Text(engtext::IDS_RULENAMEOCCUPIED), host_.Text(engtext::IDS_ERROR), kIconError, kButtonsOk},
        this);
    existing = true;  // again, on the values entered
  }
}

void CDlgMainDataFormatting::Add() {
  if (working_.size() >= std::size_t(kMaxRules)) return;
  ADVANCED_FORMATTING_RULE rule;
  std::memset(&rule, 0, sizeof rule);
  if (!Edit(rule, false, -1)) return;
  Place(rule);
  changed_ = true;
  UpdateButtons();
}

void CDlgMainDataFormatting::Change() {
  const int at = list_->currentRow();
  if (at < 0) return;
  ADVANCED_FORMATTING_RULE rule = working_[std::size_t(at)];
  if (!Edit(rule, true, at)) return;
  delete list_->takeItem(at);
  working_.erase(working_.begin() + at);
  Place(rule);
  changed_ = true;
  UpdateButtons();
}

void CDlgMainDataFormatting::Delete() {
  const int at = list_->currentRow();
  if (at < 0) return;
  delete list_->takeItem(at);
  working_.erase(working_.begin() + at);
  changed_ = true;
  UpdateButtons();
}

void CDlgMainDataFormatting::UpdateButtons() {
  const bool selected = list_->currentRow() >= 0;
  change_->setEnabled(selected);
  delete_->setEnabled(selected);
  add_->setEnabled(working_.size() < std::size_t(kMaxRules));
}

void CDlgMainDataFormatting::accept() {
  if (changed_) {
    setup_.GetRuleVector() = working_;
    if (setup_.WriteDataFormattingRules(file_.c_str()) < 0) {
      host_.Error(host_.Text(engtext::IDS_FORMATRULESNOTWRITTEN), this);
      return;
    }
  }
  QDialog::accept();
}

}  // namespace designer
