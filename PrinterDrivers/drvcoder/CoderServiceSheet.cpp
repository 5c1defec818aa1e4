#include "PrinterDrivers/drvcoder/CoderServiceSheet.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "PrinterDrivers/drvcoder/CoderKoderParams.h"
#include "PrinterDrivers/drvcoder/CoderRibbonPage.h"
#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "PrinterDrivers/drvcoder/CoderSetupPage.h"
#include "PrinterDrivers/drvcoder/CoderSheetTexts.h"
#include "PrinterDrivers/drvcoder/CoderStatusDialog.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "modules/portwizard/PortWizard.h"
#include "platform/module/Module.h"
#include "platform/module/Export.h"
#include "platform/secret/Credential.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

constexpr int kTypedChars = 13;
constexpr int kTt53SpeedStep = 20, kOtherSpeedStep = 5;
constexpr int kLanguages = 7;

std::string Std(const QString& s) { return s.toStdString(); }

// A refusal: a beep, then the reason under the error caption; the dialog stays open.
void Refuse(const char* id, const QString& text) {
  QApplication::beep();
  HostAsk({id, Std(CoderScreenText(IDS_ERRORMSG)), Std(text), {}, HostButtons::Ok});
}
bool Confirm(const char* id, int text) {
  return HostAsk({id, Std(CoderScreenText(IDS_OBS)), Std(CoderScreenText(text)), {}, HostButtons::YesNo}) == 1;
}
// The number typed, or nothing for a text that is not one.
std::optional<int> Number(const QLineEdit* edit) {
  bool ok = false;
  const int n = edit->text().trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

std::int32_t PortWizardText(std::intptr_t user, std::int32_t flag, portwizard::TextRequest* request) {
  if (!user || flag != 0 || !request) return 0;
  const int id = request->textId;
  const int text = id >= portwizard::kTextSettings && id <= portwizard::kTextHardware ? id
                   : id == portwizard::kTextOk                                       ? int(IDS_OK)
                   : id == portwizard::kTextCancel                                   ? int(IDS_CANCEL)
                                                                                     : 0;
  if (!text) return 0;
  QByteArray bytes = CoderScreenText(text).toUtf8().left(portwizard::kTextChars);
  std::memcpy(request->text, bytes.constData(), std::size_t(bytes.size()));
  request->text[bytes.size()] = '\0';
  return std::int32_t(bytes.size());
}

}  // namespace

CoderPasswordDialog::CoderPasswordDialog(QWidget* parent, CoderAccess& access, bool strict)
    : DriverDialog(parent, "SYSPASSWORD"), access_(access), strict_(strict) {
  const QString caption = CoderScreenText(strict ? IDS_SYSTEMPASSWORD : IDS_PASSWORD);
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(caption, this);
  label->setObjectName(QString::number(kLabel));
  layout->addWidget(label);
  password_ = Add(new QLineEdit(this), kPassword);
  password_->setMaxLength(kTypedChars);
  password_->setEchoMode(QLineEdit::Password);  // never shown
  layout->addWidget(password_);
  auto* buttons = new QDialogButtonBox(this);
  Add(buttons->addButton(CoderScreenText(IDS_OK), QDialogButtonBox::AcceptRole), kOk);
  Add(buttons->addButton(CoderScreenText(IDS_CANCEL), QDialogButtonBox::RejectRole), kCancel);
  layout->addWidget(buttons);
}

void CoderPasswordDialog::OnCommand(int id, int) {
  if (id == kCancel) reject();
  if (id != kOk) return;
  const CoderAccessAnswer answer = access_.Try(Std(password_->text()), strict_);
  password_->clear();
  switch (answer) {
    case CoderAccessAnswer::kFull:
    case CoderAccessAnswer::kSheetOnly:
      accept();
      return;
    case CoderAccessAnswer::kNotSet:
      HostAsk({"CoderServiceNotSet", Std(CoderScreenText(IDS_ERRORMSG)),
               Std(CoderScreenText(IDS_SERVICE_NOTSET).arg(QString::fromLatin1(plat::kServiceCredentialCommand))), {},
               HostButtons::Ok});
      break;
    case CoderAccessAnswer::kLockedOut:
      HostAsk({"CoderServiceLocked", Std(CoderScreenText(IDS_ERRORMSG)),
               Std(CoderScreenText(IDS_SERVICE_LOCKED).arg(access_.LockedSeconds())), {}, HostButtons::Ok});
      break;
    case CoderAccessAnswer::kRefused:
      HostAsk({"CoderBadPassword", Std(CoderScreenText(IDS_ERRORMSG)), Std(CoderScreenText(IDS_BADPASSORD)), {},
               HostButtons::Ok});
      break;
  }
  reject();
}

CoderParametersPage::CoderParametersPage(QWidget* parent, CoderSheetState& state)
    : DriverDialog(parent, "PS_PARAMETERS"), state_(state) {
  auto* grid = new QGridLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName(QString::number(kStatusLine));
  grid->addWidget(status_, 0, 0, 1, 3);
  speed_ = Add(new QLineEdit(this), kSpeed);
  setSpeed_ = Add(new QPushButton(CoderScreenText(IDS_SETPRINTSPEED), this), kSetSpeed);
  grid->addWidget(speed_, 1, 0);
  grid->addWidget(setSpeed_, 1, 2);
  density_ = Add(new QLineEdit(this), kDensity);
  densityUnit_ = Add(new QPushButton(this), kDensityUnit);
  setDensity_ = Add(new QPushButton(CoderScreenText(IDS_SETDENSITY), this), kSetDensity);
  grid->addWidget(density_, 2, 0);
  grid->addWidget(densityUnit_, 2, 1);
  grid->addWidget(setDensity_, 2, 2);
  grid->addWidget(Add(new QPushButton(CoderScreenText(IDS_SHOWPRINTERSTATUS), this), kStatus), 3, 2);
  grid->addWidget(new QLabel(CoderScreenText(IDS_TXPRINTCOUNT), this), 3, 0);
  printCount_ = new QLabel(this);
  printCount_->setObjectName(QString::number(kPrintCount));
  grid->addWidget(printCount_, 3, 1);
  portSetup_ = Add(new QPushButton(this), kPortSetup);
  grid->addWidget(portSetup_, 4, 0, 1, 3);
  grid->addWidget(Add(new QPushButton(CoderScreenText(IDS_RESETPRINTCOUNT), this), kResetCount), 6, 0);
  grid->addWidget(Add(new QPushButton(CoderScreenText(IDS_SETDATETIME), this), kSetClock), 6, 1);
  grid->addWidget(Add(new QPushButton(CoderScreenText(IDS_SHOWPRINTERCLOCK), this), kGetClock), 6, 2);
  clockLine_ = new QLabel(this);
  clockLine_->setObjectName(QString::number(kClockLine));
  grid->addWidget(clockLine_, 8, 0, 1, 3);
  // the PC's clock, every half second while the page lives
  constexpr int kClockMs = 500;
  clock_ = new QTimer(this);
  clock_->setInterval(kClockMs);
  connect(clock_, &QTimer::timeout, this, [this] { clockLine_->setText(CoderPcClock()); });
  printerTime_ = new QLabel(this);
  printerTime_->setObjectName(QString::number(kPrinterTime));
  grid->addWidget(printerTime_, 7, 0, 1, 3);
  pcTime_ = new QLabel(this);
  pcTime_->setObjectName(QString::number(kPcTime));
  grid->addWidget(pcTime_, 5, 0, 1, 3);
  // the status line and the clock lines in red, on the sheet's own background
  QPalette red = status_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  status_->setPalette(red);
  pcTime_->setPalette(red);
  printerTime_->setPalette(red);
}

CoderParametersPage::~CoderParametersPage() = default;

bool CoderParametersPage::OnInitDialog() {
  state_.access.ClearFullAccess();
  portWizard_ = plat::Module::Open(state_.link.ModuleFolder() / plat::ModuleFileName("PortWizard.dll"));
  changeSettings_ = portWizard_ ? portWizard_->Get<void*>("ComSetup_ChangeSettings") : nullptr;
  UpdatePortSetup();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ReadCoder();
  QApplication::restoreOverrideCursor();
  return true;
}

void CoderParametersPage::UpdatePortSetup() {
  std::string& port = state_.link.PortName();
  const bool com = port.size() > 3 && port.compare(0, 3, "COM") == 0 &&
                   std::all_of(port.begin() + 3, port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  portSetup_->setEnabled(com && changeSettings_);
  portSetup_->setText(QString::fromStdString(port) + QLatin1Char(' ') + CoderScreenText(IDS_PORTSETUP));
}

void CoderParametersPage::ReadCoder() {
  CoderServiceLink& link = state_.link;
  if (!link.Open()) {
    const QString text = CoderScreenText(IDS_CANNOTOPENPORT).arg(QString::fromStdString(link.PortName()));
    status_->setText(text);
    state_.statusLine = text;
    pcTime_->setText(CoderScreenText(IDS_PCTIME) + QLatin1Char(' ') + CoderPcClock());
    HostAsk({"CoderCannotOpenPort", Std(CoderScreenText(IDS_ERRORMSG)), Std(text), {}, HostButtons::Ok});
    return;
  }
  const bool started = link.StartSession();
  // a coder whose configuration cannot be read still tells its status
  if (!started) {
    percent_ = false;
    ShowStatus();
  }
  QString line = CoderTypeText(link);
  if (link.LongForm() && link.Replies().continuousMotion)
    line += QStringLiteral(" (") + CoderScreenText(IDS_CONTMOTION) + QLatin1Char(')');
  status_->setText(line);
  state_.statusLine = line;
  densityUnit_->setText(CoderDensityRangeText(link));
  if (link.LongForm() && link.Settings().continuousMotion) {
    setSpeed_->setText(CoderScreenText(IDS_KODERPARAMS));
    speed_->hide();
  }
  if (started) {
    struct Read {
      const char* query;
      int type;
    };
    const Read reads[] = {{"ZRS", kCoderReplyStatus}, {"ZRC", kCoderReplyConfig}, {"ZRE", kCoderReplyLimits},
                          {"ZRT", kCoderReplyClock},  {"ZRB", kCoderReplyPassword}, {"ZRM", kCoderReplyMaintenance}};
    for (const Read& r : reads)
      if (!link.Query(r.query, r.type)) break;
    if (link.LongForm()) link.Query("ZRI", kCoderReplyHistory);
  }
  ShowValues();
  clock_->start();
  link.Close();
}

void CoderParametersPage::ShowValues() {
  const CoderReplyValues& r = state_.link.Replies();
  const bool longForm = state_.link.LongForm();
  Filling filling(this);
  speed_->setText(QString::number(CoderSpeedToUser(r.speed, longForm)));
  density_->setText(QString::number(CoderDensityShown(r, CoderDensityToUser(r.density, longForm), percent_)));
  printCount_->setText(QString::number(r.printNumber));
}

void CoderParametersPage::SetDensity() {
  const CoderReplyValues& r = state_.link.Replies();
  const bool longForm = state_.link.LongForm();
  const std::optional<int> typed = Number(density_);
  const std::optional<int> d = typed ? CoderDensityTyped(r, *typed, percent_, longForm) : std::nullopt;
  if (!d) {
    Refuse("CoderBadDensity", CoderScreenText(IDS_BADDENSITY) + CoderDensityRangeWords(r, percent_));
    return;
  }
  if (!Confirm("CoderSetDensity", IDS_QSETDENSITY)) return;
  if (!state_.link.Open()) return;
  // the coder takes the density as its step
  const int step = longForm ? *d : *d / 50 - 3;
  char command[16];
  std::snprintf(command, sizeof command, "D%02d", step);
  state_.link.SendSetting(command);
  if (state_.link.Query("ZRC", kCoderReplyConfig)) ShowValues();
  state_.link.Close();
}

void CoderParametersPage::SetSpeed() {
  if (state_.link.Settings().continuousMotion) {
    // a continuous-motion coder prints at the line's speed: its delay and signals instead
    CoderKoderParamsDialog koder(this, state_.link, state_.link.ModuleFolder() / "CoderSvc.ini");
    koder.Start();
    ui::CenterWindowInWorkArea(&koder);
    koder.exec();
    return;
  }
  const CoderReplyValues& r = state_.link.Replies();
  const bool longForm = state_.link.LongForm();
  const int low = r.rangeSpeedMin, high = r.rangeSpeedMax;
  const int step = longForm ? kTt53SpeedStep : kOtherSpeedStep;
  const std::optional<int> s = Number(speed_);
  if (!s || *s < low || *s > high || *s % step != 0) {
    Refuse("CoderBadSpeed", CoderScreenText(IDS_BADSPEED) + QStringLiteral("%1-%2").arg(low).arg(high) +
                                CoderScreenText(IDS_INSTEPSOF) + QString::number(step));
    return;
  }
  if (!Confirm("CoderSetSpeed", IDS_QSETPRINTSPEED)) return;
  if (!state_.link.Open()) return;
  const int value = longForm ? (*s - 60) / kTt53SpeedStep : (*s - 40) / kOtherSpeedStep;
  char command[16];
  std::snprintf(command, sizeof command, "S%03d", value);
  state_.link.SendSetting(command);
  if (state_.link.Query("ZRC", kCoderReplyConfig)) ShowValues();
  state_.link.Close();
}

void CoderParametersPage::FlipDensityUnit() {
  if (!state_.link.Open()) return;
  state_.link.Close();
  const CoderReplyValues& r = state_.link.Replies();
  const std::optional<int> typed = Number(density_);
  const std::optional<int> d = typed ? CoderDensityTyped(r, *typed, percent_, state_.link.LongForm()) : std::nullopt;
  if (!d) {
    Refuse("CoderBadDensity", CoderScreenText(IDS_BADDENSITY) + CoderDensityRangeWords(r, percent_));
    return;
  }
  percent_ = !percent_;
  densityUnit_->setText(percent_ ? QStringLiteral("%") : CoderDensityRangeText(state_.link));
  Filling filling(this);
  density_->setText(QString::number(CoderDensityShown(r, *d, percent_)));
  speed_->setFocus();
}

void CoderParametersPage::ResetCount() {
  if (!Confirm("CoderResetCount", IDS_QRESETPRINTCOUNT)) return;
  if (!state_.link.Open()) return;
  state_.link.SendSetting("ZQ");
  if (state_.link.Query("ZRS", kCoderReplyStatus)) ShowValues();
  state_.link.Close();
}

void CoderParametersPage::SetClock() {
  if (!Confirm("CoderSetClock", IDS_SETPRNDATETIME)) return;
  if (!state_.link.Open()) return;
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  char command[32];
  std::snprintf(command, sizeof command, "ZT%02d%02d%02d%02d%02d%02d", t.hour(), t.minute(), t.second(), d.day(),
                d.month(), d.year() % 100);
  std::string text = command;
  // a coder that told its type also takes the weekday, 1 Monday to 7 Sunday
  if (state_.link.Replies().printerType != 0) text += std::to_string(d.dayOfWeek());
  state_.link.SendSetting(text);
  const bool read = state_.link.Query("ZRT", kCoderReplyClock);
  state_.link.Close();
  if (read) HostAsk({"CoderClockSet", Std(CoderScreenText(IDS_OK)), Std(CoderScreenText(IDS_SETPCCLOCK)), {}, HostButtons::Ok});
}

void CoderParametersPage::GetClock() {
  if (!state_.link.Open()) return;
  const bool read = state_.link.Query("ZRT", kCoderReplyClock);
  state_.link.Close();
  const CoderClock& c = state_.link.Replies().clock;
  printerTime_->setText(read ? CoderScreenText(IDS_PRINTERTIME) +
                                   QString::asprintf(" %d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                                                     c.minute, c.second)
                             : QString());
  pcTime_->setText(CoderScreenText(IDS_PCTIME) + QLatin1Char(' ') + CoderPcClock());
}

void CoderParametersPage::PortSetup() {
  if (!portSetup_->isEnabled()) {
    QApplication::beep();
    return;
  }
  using Change = int (*)(std::intptr_t, void*, portwizard::TextCallback, char*);
  char name[portwizard::kPortNameChars + 1] = {};
  std::string& port = state_.link.PortName();
  std::strncpy(name, port.c_str(), portwizard::kPortNameChars);
  reinterpret_cast<Change>(changeSettings_)(std::intptr_t(&state_), window(), &PortWizardText, name);
  port = name;
  UpdatePortSetup();
}

void CoderParametersPage::ShowStatus() {
  CoderStatusDialog status(this, state_.link, percent_);
  status.Start();
  ui::CenterWindowInWorkArea(&status);
  status.exec();
}

void CoderParametersPage::OnCommand(int id, int) {
  switch (id) {
    case kSetDensity: SetDensity(); break;
    case kSetSpeed: SetSpeed(); break;
    case kPortSetup: PortSetup(); break;
    case kDensityUnit: FlipDensityUnit(); break;
    case kResetCount: ResetCount(); break;
    case kSetClock: SetClock(); break;
    case kGetClock: GetClock(); break;
    case kStatus:
      clock_->stop();
      ShowStatus();
      clock_->start();
      break;
    default: break;
  }
}

CoderLanguagePage::CoderLanguagePage(QWidget* parent, CoderSheetState& state)
    : DriverDialog(parent, "PS_LANGUAGE"), state_(state) {
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName(QString::number(kStatusLine));
  layout->addWidget(status_);
  for (int i = 0; i < kLanguages; ++i)
    layout->addWidget(Add(new QRadioButton(CoderScreenText(IDS_LANG_ENGLAND + i), this), kFirstLanguage + i));
  layout->addWidget(Add(new QPushButton(CoderScreenText(IDS_SENDTOPRINTER), this), kSend));
}

bool CoderLanguagePage::OnInitDialog() {
  status_->setText(state_.statusLine);
  const int n = state_.link.Replies().language;
  if (auto* b = Control<QRadioButton>(kFirstLanguage + n - 1)) b->setChecked(true);
  return true;
}

void CoderLanguagePage::OnCommand(int id, int) {
  if (id != kSend) return;
  int n = 1;  // none checked counts as the first
  for (int i = 0; i < kLanguages; ++i)
    if (Control<QRadioButton>(kFirstLanguage + i)->isChecked()) {
      n = i + 1;
      break;
    }
  if (!state_.link.Open()) return;
  state_.link.SendSetting("ZU" + std::to_string(n));
  state_.link.Close();
}

CoderServiceSheet::CoderServiceSheet(QWidget* parent, CoderSheetState& state) : QDialog(parent) {
  setObjectName(QStringLiteral("SERVICESHEET"));
  setWindowTitle(CoderScreenText(IDS_SERVICEMENU).remove(QLatin1Char('&')));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  auto* parameters = new CoderParametersPage(tabs_, state);
  auto* ribbon = new CoderRibbonPage(tabs_, state);
  auto* setup = new CoderSetupPage(tabs_, state);
  auto* language = new CoderLanguagePage(tabs_, state);
  const std::pair<DriverDialog*, int> pages[] = {
      {parameters, IDS_PARAMETERS}, {ribbon, IDS_RIBBON}, {setup, IDS_CONFIGURATION}, {language, IDS_LANGUAGE}};
  for (const auto& [page, title] : pages) {
    page->setWindowFlags(Qt::Widget);
    tabs_->addTab(page, CoderScreenText(title));
    page->Start();
  }
  layout->addWidget(tabs_);
  auto* buttons = new QDialogButtonBox(this);
  auto* quit = buttons->addButton(CoderScreenText(IDS_QUIT), QDialogButtonBox::RejectRole);
  quit->setObjectName(QStringLiteral("2"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool RunCoderServiceSheet(QWidget* owner, CoderServiceLink& link, std::optional<std::filesystem::path> gateFile) {
  CoderSheetState state{link, CoderAccess(std::move(gateFile), link.Replies()), {}};
  // the printer's password, read before it is asked for
  if (link.Open()) {
    if (link.StartSession()) link.Query("ZRB", kCoderReplyPassword);
    link.Close();
  }
  {
    CoderPasswordDialog password(owner, state.access, false);
    password.Start();
    ui::CenterWindowInWorkArea(&password);
    if (password.exec() != QDialog::Accepted) return false;
  }
  CoderServiceSheet sheet(owner, state);
  sheet.exec();
  return true;
}

// `language`: the words of the sheet ("DEM" for the German texts), empty for label.ini's.
OVN_EXPORT void CoderDialogs_ServiceSheet(QWidget* owner, CoderServiceLink* link, const char* language) {
  if (!link) return;
  SetCoderScreenLanguage(language ? language : "");
  RunCoderServiceSheet(owner ? owner : QApplication::activeWindow(), *link, plat::ServiceGate::DefaultFile());
  SetCoderScreenLanguage({});
}
