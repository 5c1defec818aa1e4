#include "PrinterDrivers/drvcoder/CoderSetupPage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <string>

#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

constexpr int kLongestDelay = 2000;
constexpr std::size_t kDelayReplyBytes = 8, kDelayFrom = 4;
constexpr int kPasswordChars = 10;

std::string StdText(const QString& s) { return s.toStdString(); }

QDialogButtonBox* OkCancel(DriverDialog* d, QWidget* parent) {
  auto* buttons = new QDialogButtonBox(parent);
  buttons->addButton(CoderScreenText(IDS_SENDTOPRINTER), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("1"));
  buttons->addButton(CoderScreenText(IDS_CANCEL), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("2"));
  (void)d;
  return buttons;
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
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_SETPRINTDELAY), this), kSetDelay));
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_DATEFORMAT), this), kDateFormat));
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
    case kChangePassword: {
      // the coder's password is changed only with the service credential, asked again
      if (!state_.access.FullAccess()) {
        CoderPasswordDialog gate(this, state_.access, true);
        if (RunCentred(gate) != QDialog::Accepted) break;
      }
      CoderChangePasswordDialog d(this, state_.link);
      RunCentred(d);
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
  auto* buttons = OkCancel(this, this);
  ok_ = Add(static_cast<QPushButton*>(buttons->buttons().at(0)), kOk);
  Add(static_cast<QPushButton*>(buttons->buttons().at(1)), kCancel);
  layout->addWidget(buttons);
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
  auto* buttons = OkCancel(this, this);
  Add(static_cast<QPushButton*>(buttons->buttons().at(0)), kOk);
  Add(static_cast<QPushButton*>(buttons->buttons().at(1)), kCancel);
  layout->addWidget(buttons);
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
  auto* buttons = OkCancel(this, this);
  Add(static_cast<QPushButton*>(buttons->buttons().at(0)), kOk);
  Add(static_cast<QPushButton*>(buttons->buttons().at(1)), kCancel);
  layout->addWidget(buttons);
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
