#include "PrinterDrivers/drvcoder/CoderRibbonPage.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <optional>
#include <string>

#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace {

constexpr int kShortestRibbon = 100, kLongestRibbon = 1000, kDefaultRibbon = 450;

std::string Words(int text) { return CoderScreenText(text).toStdString(); }

std::optional<int> RibbonNumber(const QLineEdit* edit) {
  bool ok = false;
  const int n = edit->text().trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

void RibbonRefuse(const char* box, int text) {
  QApplication::beep();
  HostAsk({box, Words(IDS_ERRORMSG), Words(text), {}, HostButtons::Ok});
}

void DataSent() { HostAsk({"CoderDataSent", Words(IDS_OK), Words(IDS_DATASENTTOPRINTER), {}, HostButtons::Ok}); }

}  // namespace

CoderRibbonPage::CoderRibbonPage(QWidget* parent, CoderSheetState& state) : DriverDialog(parent, "PS_RIBBON"), state_(state) {
  auto* grid = new QGridLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName(QString::number(kStatusLine));
  grid->addWidget(status_, 0, 0, 1, 3);
  grid->addWidget(new QLabel(CoderScreenText(IDS_TXRIBBONWARNINGLENGTH), this), 1, 0);
  warning_ = Add(new QLineEdit(this), kWarning);
  warning_->setMaxLength(2);
  grid->addWidget(warning_, 1, 1);
  grid->addWidget(new QLabel(CoderScreenText(IDS_TXRIBBONWARNINGMETERS), this), 1, 2);
  grid->addWidget(new QLabel(CoderScreenText(IDS_TXRIBBONLENGTH), this), 2, 0);
  length_ = Add(new QLineEdit(this), kLength);
  length_->setMaxLength(4);
  grid->addWidget(length_, 2, 1);
  grid->addWidget(new QLabel(CoderScreenText(IDS_TXRIBBONLENGTHMETER), this), 2, 2);
  const std::pair<int, int> buttons[] = {{kSend, IDS_SENDTOPRINTER},
                                         {kDefault, IDS_SETDEFAULTRIBBONLENGTH},
                                         {kReset, IDS_RESETRIBBONLENGTH},
                                         {kRestore, IDS_RESTORERIBBONLENGTH}};
  int row = 3;
  for (const auto& [id, text] : buttons) grid->addWidget(Add(new QPushButton(CoderScreenText(text), this), id), row++, 0, 1, 3);
}

bool CoderRibbonPage::OnInitDialog() {
  status_->setText(state_.statusLine);
  ShowValues();
  return true;
}

void CoderRibbonPage::ShowValues() {
  Filling filling(this);
  const CoderReplyValues& r = state_.link.Replies();
  warning_->setText(QString::number(r.ribbonWarning));
  length_->setText(QString::number(r.ribbonLength));
}

void CoderRibbonPage::Reset() {
  const int length = RibbonNumber(length_).value_or(kShortestRibbon);
  const std::string question = Words(IDS_QRESETRIBBONLENGTH) + " " + std::to_string(length);
  if (HostAsk({"CoderResetRibbon", Words(IDS_OBS), question, {}, HostButtons::YesNo}) != 1) return;
  if (!state_.link.Open()) return;
  char command[16];
  std::snprintf(command, sizeof command, "ZL%04d", length);
  state_.link.SendSetting(command);
  if (state_.link.Query("ZRE", kCoderReplyLimits)) ShowValues();
  state_.link.Close();
}

void CoderRibbonPage::Send() {
  if (!state_.link.Open()) return;
  const std::optional<int> length = RibbonNumber(length_), warning = RibbonNumber(warning_);
  if (!length || *length < kShortestRibbon || *length > kLongestRibbon) {
    state_.link.Close();
    return RibbonRefuse("CoderBadRibbon", IDS_BADRIBBON);
  }
  if (!warning || *warning < 0) {
    state_.link.Close();
    return RibbonRefuse("CoderBadRibbonWarning", IDS_RIBBWARNING);
  }
  char command[16];
  std::snprintf(command, sizeof command, "ZW%02d", *warning);
  state_.link.SendSetting(command);
  std::snprintf(command, sizeof command, "ZL%04d", *length);
  state_.link.SendSetting(command);
  const bool read = state_.link.Query("ZRE", kCoderReplyLimits);
  state_.link.Close();
  if (!read) return;
  ShowValues();
  DataSent();
}

void CoderRibbonPage::Restore() {
  if (!state_.link.Open()) return;
  const bool read = state_.link.Query("ZRE", kCoderReplyLimits);
  if (read) {
    char command[16];
    std::snprintf(command, sizeof command, "ZL%04d", state_.link.Replies().ribbonLength);
    state_.link.SendSetting(command);
  }
  state_.link.Close();
  if (read) DataSent();
}

void CoderRibbonPage::OnCommand(int id, int) {
  switch (id) {
    case kReset: Reset(); break;
    case kDefault:
      length_->setText(QString::number(kDefaultRibbon));
      Send();
      break;
    case kSend: Send(); break;
    case kRestore: Restore(); break;
    default: break;
  }
}
