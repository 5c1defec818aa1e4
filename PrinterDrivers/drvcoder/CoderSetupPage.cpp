#include "PrinterDrivers/drvcoder/CoderSetupPage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/CoderPrintHead.h"
#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

constexpr int kLongestDelay = 2000;
constexpr std::size_t kDelayReplyBytes = 8, kDelayFrom = 4;
constexpr int kPasswordChars = 10;

std::string StdText(const QString& s) { return s.toStdString(); }

// "Send to the coder" and "Cancel", the commands 1 and 2 of the dialogs below.
struct SendCancel {
  QDialogButtonBox* box;
  QPushButton *send, *cancel;
};
SendCancel OkCancel(QWidget* parent) {
  auto* box = new QDialogButtonBox(parent);
  return {box, box->addButton(CoderScreenText(IDS_SENDTOPRINTER), QDialogButtonBox::AcceptRole),
          box->addButton(CoderScreenText(IDS_CANCEL), QDialogButtonBox::RejectRole)};
}

// The typed text as the coder keeps passwords: upper case, trailing blanks dropped.
std::string PasswordText(const QLineEdit* edit) {
  std::string t = edit->text().toUpper().toStdString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

int RunCentred(DriverDialog& d) {
  d.Start();
  ui::CenterWindowInWorkArea(&d);
  return d.exec();
}

}  // namespace

CoderSetupPage::CoderSetupPage(QWidget* parent, CoderSheetState& state) : DriverDialog(parent, "PS_SETUP"), state_(state) {
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName(QString::number(kStatusLine));
  layout->addWidget(status_);
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_PRINTHEAD), this), kPrintHead));
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_PRINTHEADRESISTANCE), this), kResistance));
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_FORMATORIENTATION), this), kOrientation));
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_SETPRINTDELAY), this), kSetDelay));
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_PRINTSIGNALSETUP), this), kPrintSignal));
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_DATEFORMAT), this), kDateFormat));
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_SETMINMAX), this), kMinMax));
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_CHANGEPASSWORD), this), kChangePassword));
  layout->addStretch();
}

bool CoderSetupPage::OnInitDialog() {
  status_->setText(state_.statusLine);
  return true;
}

void CoderSetupPage::OnCommand(int id, int) {
  switch (id) {
    case kSetDelay: {
      CoderSetDelayDialog d(this, state_.link);
      RunCentred(d);
      break;
    }
    case kDateFormat: {
      CoderDateFormatDialog d(this, state_.link);
      RunCentred(d);
      break;
    }
    case kPrintSignal: {
      CoderPrintSignalDialog d(this, state_.link);
      RunCentred(d);
      break;
    }
    case kOrientation: {
      CoderOrientationDialog d(this, state_.link);
      RunCentred(d);
      break;
    }
    case kResistance: {
      CoderPrintHeadDialog d(this, state_.link, true);
      RunCentred(d);
      break;
    }
    case kPrintHead:
    case kMinMax:
    case kChangePassword: {
      // the head's counter, the coder's limits and its password: only with the service credential, asked again
      if (!state_.access.FullAccess()) {
        CoderPasswordDialog gate(this, state_.access, true);
        if (RunCentred(gate) != QDialog::Accepted) break;
      }
      if (id == kPrintHead) {
        CoderPrintHeadDialog d(this, state_.link, false);
        RunCentred(d);
      } else if (id == kMinMax) {
        CoderMinMaxDialog d(this, state_.link);
        RunCentred(d);
      } else {
        CoderChangePasswordDialog d(this, state_.link);
        RunCentred(d);
      }
      break;
    }
    default:
      break;
  }
  state_.link.Close();
}

CoderSetDelayDialog::CoderSetDelayDialog(QWidget* parent, CoderServiceLink& link)
    : DriverDialog(parent, "SETDELAY"), link_(link) {
  setWindowTitle(CoderScreenText(IDS_SETDELAY_HEADING));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(CoderScreenText(IDS_SETDELAY_TXCURDELAY), this));
  delay_ = Add(new QLineEdit(this), kDelay);
  delay_->setMaxLength(4);
  layout->addWidget(delay_);
  const SendCancel buttons = OkCancel(this);
  ok_ = Add(buttons.send, kOk);
  Add(buttons.cancel, kCancel);
  layout->addWidget(buttons.box);
}

bool CoderSetDelayDialog::OnInitDialog() {
  std::string reply;
  bool shown = false;
  if (link_.Open()) {
    if (link_.QueryFixed("ZRG", kDelayReplyBytes, &reply) && reply.size() == kDelayReplyBytes) {
      bool ok = false;
      const int n = QString::fromStdString(reply.substr(kDelayFrom)).toInt(&ok);
      if (ok) {
        delay_->setText(QString::number(n));
        shown = true;
      }
    }
    link_.Close();
  }
  if (!shown) delay_->setText(QStringLiteral("0"));
  ok_->setEnabled(shown);
  return true;
}

void CoderSetDelayDialog::OnCommand(int id, int) {
  if (id == kCancel) reject();
  if (id != kOk) return;
  bool ok = false;
  const int n = delay_->text().trimmed().toInt(&ok);
  if (!ok || n < 0 || n > kLongestDelay) {
    QApplication::beep();
    return;
  }
  if (link_.Open()) {
    char command[16];
    std::snprintf(command, sizeof command, "ZG%04d", n);
    link_.SendSetting(command);
    link_.Close();
  }
  accept();
}

CoderMinMaxDialog::CoderMinMaxDialog(QWidget* parent, CoderServiceLink& link) : DriverDialog(parent, "MINMAX"), link_(link) {
  setWindowTitle(CoderScreenText(IDS_MINMAX_HEADING));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(CoderScreenText(IDS_MINMAX_TXMIN), this), 0, 1);
  grid->addWidget(new QLabel(CoderScreenText(IDS_MINMAX_TXMAX), this), 0, 2);
  struct Row {
    int text, low, high;
  };
  const Row rows[] = {{IDS_MINMAX_TXTRESISTANCE, kResistanceMin, kResistanceMax},
                      {IDS_MINMAX_TXPRINTSPEED, kSpeedMin, kSpeedMax},
                      {IDS_MINMAX_TXPRINTDENSITY, kDensityMin, kDensityMax}};
  int at = 1;
  for (const Row& r : rows) {
    auto* caption = new QLabel(CoderScreenText(r.text), this);
    if (r.low == kResistanceMin) caption->setObjectName(QString::number(kResistanceLabel));
    grid->addWidget(caption, at, 0);
    grid->addWidget(Add(new QLineEdit(this), r.low), at, 1);
    grid->addWidget(Add(new QLineEdit(this), r.high), at++, 2);
  }
  const SendCancel buttons = OkCancel(this);
  Add(buttons.send, kOk);
  Add(buttons.cancel, kCancel);
  grid->addWidget(buttons.box, at, 0, 1, 3);
}

bool CoderMinMaxDialog::WithResistance() const { return link_.LongForm() || link_.Replies().extendedStatus; }

bool CoderMinMaxDialog::OnInitDialog() {
  const CoderReplyValues& r = link_.Replies();
  const bool longForm = link_.LongForm();
  const bool resistance = WithResistance();
  for (int id : {int(kResistanceMin), int(kResistanceMax), int(kResistanceLabel)}) Control<QWidget>(id)->setVisible(resistance);
  const std::pair<int, int> lengths[] = {{kResistanceMin, 4}, {kResistanceMax, 4}, {kSpeedMin, 3}, {kSpeedMax, 3},
                                         {kDensityMin, longForm ? 2 : 3}, {kDensityMax, longForm ? 2 : 3}};
  for (const auto& [id, length] : lengths) Control<QLineEdit>(id)->setMaxLength(length);
  const std::pair<int, int> values[] = {{kResistanceMin, r.resistanceMin},
                                        {kResistanceMax, r.resistanceMax},
                                        {kSpeedMin, CoderSpeedToUser(r.speedMin, longForm)},
                                        {kSpeedMax, CoderSpeedToUser(r.speedMax, longForm)},
                                        {kDensityMin, CoderDensityToUser(r.densityMin, longForm)},
                                        {kDensityMax, CoderDensityToUser(r.densityMax, longForm)}};
  for (const auto& [id, value] : values) Control<QLineEdit>(id)->setText(QString::number(value));
  return true;
}

void CoderMinMaxDialog::OnCommand(int id, int) {
  if (id == kCancel) reject();
  if (id != kOk) return;
  const bool tt53 = link_.LongForm();
  auto number = [this](int control) {
    bool ok = false;
    const int n = Control<QLineEdit>(control)->text().trimmed().toInt(&ok);
    return ok ? n : -1;
  };
  const auto refuse = [](const char* box, int text) {
    QApplication::beep();
    HostAsk({box, StdText(CoderScreenText(IDS_ERRORMSG)), StdText(CoderScreenText(text)), {}, HostButtons::Ok});
  };
  struct Check {
    int low, high, lowest, highest, lowText, highText;
  };
  constexpr int kResistanceLowest = 1000, kResistanceHighest = 1500;
  const int speedLowest = tt53 ? 100 : 50, speedHighest = tt53 ? 280 : 200;
  const int densityLowest = tt53 ? 1 : 250, densityHighest = tt53 ? (link_.Settings().continuousMotion ? 32 : 16) : 800;
  std::vector<Check> checks;
  if (tt53) checks.push_back({kResistanceMin, kResistanceMax, kResistanceLowest, kResistanceHighest, IDS_BADMINRESIST, IDS_BADMAXRESIST});
  checks.push_back({kSpeedMin, kSpeedMax, speedLowest, speedHighest, IDS_BADMINSPEED, IDS_BADMAXSPEED});
  checks.push_back({kDensityMin, kDensityMax, densityLowest, densityHighest, IDS_BADMINDENSITY, IDS_BADMAXDENSITY});
  for (const Check& c : checks) {
    const int low = number(c.low), high = number(c.high);
    if (low < c.lowest || low > c.highest) return refuse("CoderBadMinimum", c.lowText);
    if (high < c.lowest || high > c.highest || high < low) return refuse("CoderBadMaximum", c.highText);
  }
  if (!link_.Open()) return;
  char command[16];
  const auto send = [&](const char* format, const char* name, int control) {
    std::snprintf(command, sizeof command, format, name, number(control));
    link_.SendSetting(command);
  };
  if (tt53) {
    send("%s%04d", "ZIP", kResistanceMin);
    send("%s%04d", "ZAP", kResistanceMax);
  }
  const char* densityFormat = tt53 ? "%s%02d" : "%s%03d";
  send(densityFormat, "ZID", kDensityMin);
  send(densityFormat, "ZAD", kDensityMax);
  send("%s%03d", "ZIS", kSpeedMin);
  send("%s%03d", "ZAS", kSpeedMax);
  link_.Query("ZRE", kCoderReplyLimits);
  link_.Close();
  accept();
}

CoderChangePasswordDialog::CoderChangePasswordDialog(QWidget* parent, CoderServiceLink& link)
    : DriverDialog(parent, "CHANGEPASSWORD"), link_(link) {
  setWindowTitle(CoderScreenText(IDS_CHANGEPSW_HEADING));
  auto* layout = new QVBoxLayout(this);
  auto field = [&](int text, int id) {
    layout->addWidget(new QLabel(CoderScreenText(text), this));
    auto* e = Add(new QLineEdit(this), id);
    e->setMaxLength(kPasswordChars);
    e->setEchoMode(QLineEdit::Password);  // the coder's password is never shown
    layout->addWidget(e);
    return e;
  };
  old_ = field(IDS_CHANGEPSW_TXOLDPASSWORD, kOld);
  new_ = field(IDS_CHANGEPSW_TXNEWPASSWORD, kNew);
  repeat_ = field(IDS_CHANGEPSW_TXRETYPEPASSWORD, kRepeat);
  const SendCancel buttons = OkCancel(this);
  Add(buttons.send, kOk);
  Add(buttons.cancel, kCancel);
  layout->addWidget(buttons.box);
}

void CoderChangePasswordDialog::OnCommand(int id, int) {
  if (id == kCancel) reject();
  if (id != kOk) return;
  const std::string old = PasswordText(old_), typed = PasswordText(new_), repeat = PasswordText(repeat_);
  if (!link_.Replies().PasswordIsUpperCased(old)) {
    HostAsk({"CoderBadPrinterPassword", StdText(CoderScreenText(IDS_ERRORMSG)),
             StdText(CoderScreenText(IDS_BADPRINTERPASSWORD)), {}, HostButtons::Ok});
    reject();
    return;
  }
  if (typed != repeat) {
    QApplication::beep();
    HostAsk({"CoderPasswordsDiffer", StdText(CoderScreenText(IDS_ERRORMSG)),
             StdText(CoderScreenText(IDS_NEWPASSWORDDONTMATCH)), {}, HostButtons::Ok});
    return;
  }
  std::string padded = typed;
  padded.resize(kPasswordChars, ' ');
  if (link_.Open()) {
    link_.SendSetting("ZB" + padded);
    link_.Query("ZRB", kCoderReplyPassword);  // the coder's password read back
    link_.Close();
  }
  // the texts leave memory with the dialog's fields
  std::fill(padded.begin(), padded.end(), '\0');
  for (QLineEdit* e : {old_, new_, repeat_}) e->clear();
  accept();
}

namespace {
// the buttons in their order on the screen, and the coder's code of each
constexpr int kOrientationCodes[] = {1, 3, 2, 4};
}  // namespace

CoderOrientationDialog::CoderOrientationDialog(QWidget* parent, CoderServiceLink& link)
    : DriverDialog(parent, "FORMATORIENTATION"), link_(link) {
  setWindowTitle(CoderScreenText(IDS_ORIENT_HEADING));
  auto* layout = new QVBoxLayout(this);
  const int texts[] = {IDS_FORMATORIENTATION_NORMAL, IDS_FORMATORIENTATION_ROTATED180, IDS_FORMATORIENTATION_MIRROR,
                       IDS_FORMATORIENTATION_MIRRORROTATE180};
  for (int i = 0; i < 4; ++i) layout->addWidget(Add(new QRadioButton(CoderScreenText(texts[i]), this), kFirst + i));
  const SendCancel buttons = OkCancel(this);
  Add(buttons.send, kOk);
  Add(buttons.cancel, kCancel);
  layout->addWidget(buttons.box);
}

bool CoderOrientationDialog::OnInitDialog() {
  const int code = link_.Replies().orientation == 0 ? 1 : link_.Replies().orientation;  // 0 counts as 1
  for (int i = 0; i < 4; ++i)
    if (kOrientationCodes[i] == code) Control<QRadioButton>(kFirst + i)->setChecked(true);
  return true;
}

void CoderOrientationDialog::OnCommand(int id, int) {
  if (id == kCancel) reject();
  if (id != kOk) return;
  int code = 0;
  for (int i = 0; i < 4; ++i)
    if (Control<QRadioButton>(kFirst + i)->isChecked()) code = kOrientationCodes[i];
  if (!code) {
    QApplication::beep();
    return;
  }
  if (link_.Open()) {
    link_.SendSetting("ZF" + std::to_string(code));
    const bool read = link_.Query("ZRE", kCoderReplyLimits);
    link_.Close();
    if (!read) return;  // the dialog stays
  }
  accept();
}

CoderPrintSignalDialog::CoderPrintSignalDialog(QWidget* parent, CoderServiceLink& link)
    : DriverDialog(parent, "PRINTSIGNAL"), link_(link) {
  setWindowTitle(CoderScreenText(IDS_PRINTSIGNAL_HEADING));
  auto* layout = new QVBoxLayout(this);
  const auto group = [&](int title, std::initializer_list<std::pair<int, int>> buttons) {
    auto* box = new QGroupBox(CoderScreenText(title), this);
    auto* inner = new QVBoxLayout(box);
    for (const auto& [id, text] : buttons) inner->addWidget(Add(new QRadioButton(CoderScreenText(text), box), id));
    layout->addWidget(box);
  };
  group(IDS_PRINTSIGNEL_GRPBUFFER, {{kOn, IDS_PRINTSIGNAL_BUFFERON}, {kOff, IDS_PRINTSIGNAL_BUFFEROFF}});
  group(IDS_PRINTSIGNEL_GRPDETECTION, {{kFalling, IDS_PRINTSIGNAL_FALLINGEDGE}, {kRising, IDS_PRINTSIGNAL_RISINGEDGE}});
  const SendCancel buttons = OkCancel(this);
  Add(buttons.send, kOk);
  Add(buttons.cancel, kCancel);
  layout->addWidget(buttons.box);
}

bool CoderPrintSignalDialog::WithEdge() const {
  return link_.Settings().continuousMotion || link_.Replies().continuousMotion || link_.Replies().extendedStatus;
}

bool CoderPrintSignalDialog::OnInitDialog() {
  constexpr std::size_t kSignalReplyBytes = 5, kOffAt = 4;
  for (int id : {int(kFalling), int(kRising)}) Control<QWidget>(id)->setEnabled(WithEdge());
  if (!link_.Open()) return true;  // nothing shown
  std::string reply;
  if (link_.QueryFixed("R32", kSignalReplyBytes, &reply) && reply.size() == kSignalReplyBytes)
    Control<QRadioButton>(reply[kOffAt] == '1' ? kOff : kOn)->setChecked(true);
  // the edge the limits reply carries for these coders: 0 falling, 1 rising
  if (WithEdge()) Control<QRadioButton>(link_.Replies().orientation == 1 ? kRising : kFalling)->setChecked(true);
  link_.Close();
  return true;
}

void CoderPrintSignalDialog::OnCommand(int id, int) {
  if (id == kCancel) reject();
  if (id != kOk) return;
  if (!link_.Open()) return;
  const int rising = Control<QRadioButton>(kRising)->isChecked() ? 1 : 0;
  const int off = Control<QRadioButton>(kOff)->isChecked() ? 1 : 0;
  if (link_.Replies().extendedStatus)
    link_.SendSetting("X08" + std::to_string(rising));
  else if (WithEdge())
    link_.SendSetting("ZP" + std::to_string(rising));
  link_.SendSetting("X14" + std::to_string(off));
  const bool read = link_.Query("ZRE", kCoderReplyLimits);
  link_.Close();
  if (read) accept();  // else the dialog stays
}

CoderDateFormatDialog::CoderDateFormatDialog(QWidget* parent, CoderServiceLink& link)
    : DriverDialog(parent, "DATEFORMAT"), link_(link) {
  setWindowTitle(CoderScreenText(IDS_DATEFORMAT_HEADING));
  auto* layout = new QVBoxLayout(this);
  auto group = [&](int title, int firstId, std::initializer_list<int> texts) {
    auto* box = new QGroupBox(CoderScreenText(title), this);
    auto* inner = new QVBoxLayout(box);
    int id = firstId;
    for (int t : texts) inner->addWidget(Add(new QRadioButton(CoderScreenText(t), box), id++));
    layout->addWidget(box);
    return box;
  };
  group(IDS_GRPMONTHTYPE, kFirstMonth, {IDS_MONTH_NUMERIC, IDS_MONTH_ALPHANUMERIC, IDS_MONTH_ALPHANUMYEAR, IDS_MONTH_JULIAN});
  group(IDS_GRPDATETYPE, kFirstOrder, {IDS_DATETYPE_DDMMYY, IDS_DATETYPE_MMDDYY, IDS_DATETYPE_YYMMDD});
  QGroupBox* year = group(IDS_GROUPYEARFORMAT, kTwoDigitYear, {IDS_YEARTYPE_YY, IDS_YEARTYPE_YYYY});
  year->setObjectName(QString::number(kYearGroup));
  const SendCancel buttons = OkCancel(this);
  Add(buttons.send, kOk);
  Add(buttons.cancel, kCancel);
  layout->addWidget(buttons.box);
}

bool CoderDateFormatDialog::OnInitDialog() {
  const bool tt53 = link_.LongForm();
  Control<QWidget>(kYearGroup)->setVisible(tt53);
  Control<QWidget>(kJulian)->setVisible(tt53);
  const CoderReplyValues& r = link_.Replies();
  const int month = r.monthType >= 1 && r.monthType <= 4 ? r.monthType : 1;
  Control<QRadioButton>(kFirstMonth + month - 1)->setChecked(true);
  if (r.dateOrder >= 0 && r.dateOrder <= 2) Control<QRadioButton>(kFirstOrder + r.dateOrder)->setChecked(true);
  Control<QRadioButton>(r.yearFormat == 1 ? kFourDigitYear : kTwoDigitYear)->setChecked(true);
  return true;
}

int CoderDateFormatDialog::Checked(int first, int count, int fallback) const {
  for (int i = 0; i < count; ++i)
    if (Control<QRadioButton>(first + i)->isChecked()) return i;
  return fallback;
}

void CoderDateFormatDialog::OnCommand(int id, int) {
  if (id == kCancel) reject();
  if (id != kOk) return;
  const int month = Checked(kFirstMonth, 4, 0) + 1, order = Checked(kFirstOrder, 3, 0),
            year = Checked(kTwoDigitYear, 2, 0);
  if (!link_.Open()) return;  // the dialog stays
  const bool extended = link_.Replies().extendedStatus;
  if (link_.LongForm() && !extended) link_.SendSetting("ZD" + std::to_string(year));
  if (!extended) {
    link_.SendSetting("ZC" + std::to_string(order));
    link_.SendSetting("ZY" + std::to_string(month));
  }
  link_.Close();
  accept();
}
