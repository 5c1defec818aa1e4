#include "PrinterDrivers/drvepl/EplDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace {

struct CheckRow {
  int id;
  const char* text;
};

constexpr CheckRow kChecks[] = {
    {EplParamsPage::kOptimize, "Optimize Variable Data"},
    {EplParamsPage::kDirectThermal, "Direct Thermal Only"},
    {EplParamsPage::kNoFormat, "Do Not Use Format"},
    {EplParamsPage::kNoSensor, "Do Not Set Sensor"},
    {EplParamsPage::kTearOff, "Tear Off Mode"},
    {EplParamsPage::kClock, "Real Time Clock"},
    {EplParamsPage::kNoLength, "Do Not Send Label Length"},
    {EplParamsPage::kMonochrome, "Print Color Graphics As Monochrome"},
    {EplParamsPage::kNoNonEmbedded, "Do Not Download Non Embedded Fields"},
    {EplParamsPage::kDirectGraphics, "Direct Graphics Download Mode"},
    {EplParamsPage::kCutter, "Cutter"},
    {EplParamsPage::kBackfeed, "Backfeed When Cutting"},
    {EplParamsPage::kPlus, "LP+ Model (TLP Model Default)"},
    {EplParamsPage::kNoMemory, "Do Not Configure Memory"},
    {EplParamsPage::kFlash, "Use Flash Memory For Graphics"},
};

QStringList Items(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* t : texts) list << QString::fromLatin1(t);
  return list;
}

QString Latin(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// Tenths of a millimetre as millimetres with one decimal, its sign kept below 1 mm too.
std::string Millimetres(int tenths) {
  return std::string(tenths < 0 ? "-" : "") + std::to_string(std::abs(tenths) / 10) + "." +
         std::to_string(std::abs(tenths) % 10);
}

}  // namespace

EplParamsPage::EplParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (const CheckRow& c : kChecks) grid->addWidget(Add(new QCheckBox(QString::fromLatin1(c.text), this), c.id), row++, 0, 1, 2);
  auto list = [&](const char* label, int id, const QStringList& items) {
    grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
    auto* c = Add(new QComboBox(this), id);
    c->addItems(items);
    grid->addWidget(c, row++, 1);
    return c;
  };
  pitch_ = list("Vertical Pitch (0.1 mm)", kPitch, Items({"0", "127", "254", "Custom"}));
  pitchEdit_ = Add(new QLineEdit(this), kPitchEdit);
  grid->addWidget(pitchEdit_, row++, 1);
  headWidth_ = list("Print Head Width", kHeadWidth, Items({"Default", "2 inch", "4 inch"}));
  memory_ = list("Extra Memory Installed", kMemory, Items({"Default (or 128 kb)", "256 kb", "384 kb", "512 kb"}));
  country_ = list("Country Code", kCountry, {});
  for (const EplCountry& c : EplCountries()) country_->addItem(QString::fromLatin1(c.name), c.code);
  codePage_ = list("Character Encoding (Code Page)", kCodePage, {});
  for (const char* name : EplCodePageNames()) codePage_->addItem(QString::fromLatin1(name));
  grid->addWidget(new QLabel(QStringLiteral("Level Command"), this), row, 0);
  level_ = Add(new QLineEdit(this), kLevel);
  grid->addWidget(level_, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Options Command"), this), row, 0);
  options_ = Add(new QLineEdit(this), kOptions);
  grid->addWidget(options_, row++, 1);
  grid->addWidget(Add(new QPushButton(QStringLiteral("Change"), this), kChange), row++, 1);
  // the focus leaving the custom pitch composes the text as it then stands
  connect(pitchEdit_, &QLineEdit::editingFinished, this, [this] {
    if (!IsFilling()) OnCommand(kPitchEdit, kNotifyEditChange);
  });
}

QCheckBox* EplParamsPage::Check(int id) const { return Control<QCheckBox>(id); }

bool EplParamsPage::OnInitDialog() {
  Show();
  SetParameterText(Latin(EplComposeValues(Values())));
  Show();
  return true;
}

EplPageValues EplParamsPage::Values() const {
  EplPageValues v;
  v.optimize = Check(kOptimize)->isChecked();
  v.directThermal = Check(kDirectThermal)->isChecked();
  v.noFormat = Check(kNoFormat)->isChecked();
  v.noSensor = Check(kNoSensor)->isChecked();
  v.tearOff = Check(kTearOff)->isChecked();
  v.clock = Check(kClock)->isChecked();
  v.noLabelLength = Check(kNoLength)->isChecked();
  v.monochrome = Check(kMonochrome)->isChecked();
  v.noNonEmbedded = Check(kNoNonEmbedded)->isChecked();
  v.directGraphics = Check(kDirectGraphics)->isChecked();
  v.cutter = Check(kCutter)->isChecked();
  v.backfeed = Check(kBackfeed)->isChecked();
  v.plusModel = Check(kPlus)->isChecked();
  v.noMemory = Check(kNoMemory)->isChecked();
  v.flash = Check(kFlash)->isChecked();
  v.pitch = pitch_->currentIndex();
  v.pitchText = pitchEdit_->text().toStdString();
  v.pitchFocused = pitchEdit_->hasFocus();
  v.pitchVisible = !pitchEdit_->isHidden();
  v.headWidth = headWidth_->currentIndex();
  v.memory = memory_->currentIndex();
  v.country = country_->currentIndex();
  v.codePage = codePage_->currentIndex();
  v.level = level_->text().toStdString();
  v.options = options_->text().toStdString();
  return v;
}

void EplParamsPage::SetValues(const EplPageValues& v) {
  Filling filling(this);
  const bool checks[] = {v.optimize,       v.directThermal, v.noFormat, v.noSensor,  v.tearOff,
                         v.clock,          v.noLabelLength, v.monochrome, v.noNonEmbedded, v.directGraphics,
                         v.cutter,         v.backfeed,      v.plusModel, v.noMemory,  v.flash};
  for (std::size_t i = 0; i < std::size(kChecks); ++i) Check(kChecks[i].id)->setChecked(checks[i]);
  pitch_->setCurrentIndex(v.pitch);
  if (!v.pitchFocused && pitchEdit_->text().toStdString() != v.pitchText) pitchEdit_->setText(Latin(v.pitchText));
  pitchEdit_->setVisible(v.pitch == EplPageValues::kPitchCustom);
  headWidth_->setCurrentIndex(v.headWidth);
  memory_->setCurrentIndex(v.memory);
  country_->setCurrentIndex(v.country);
  codePage_->setCurrentIndex(v.codePage);
  level_->setText(Latin(v.level));
  options_->setText(Latin(v.options));
}

void EplParamsPage::Show() {
  const std::string text = ParameterText().toStdString();
  if (text.empty()) SetParameterText(Latin(EplHostText(text)));
  EplPageValues v = Values();
  EplShowValues(Model().toStdString(), EplHostText(text), CodePageText().toStdString(), v);
  SetValues(v);
}

void EplParamsPage::OnCommand(int id, int notify) {
  if (id == kCodePage) {
    SetCodePageText(QString::number(codePage_->currentIndex()));
    return;
  }
  if (id == kChange) {
    EplVerifierDialog dialog(this, level_->text().toStdString(), options_->text().toStdString());
    const int accepted = runVerifier ? runVerifier(dialog) : (dialog.Start(), dialog.exec());
    if (accepted == QDialog::Accepted) {
      Filling filling(this);
      level_->setText(Latin(dialog.Level()));
      options_->setText(Latin(dialog.Options()));
    }
  } else if (id == kLevel || id == kOptions) {
    return;  // the texts go into the host's text with the next change
  }
  (void)notify;
  SetParameterText(Latin(EplComposeValues(Values())));
  Show();
}

EplVerifierDialog::EplVerifierDialog(QWidget* parent, std::string level, std::string options)
    : DriverDialog(parent, QStringLiteral("BARCODEVERIFIEROPTIONS")), level_(std::move(level)), options_(std::move(options)) {
  setWindowTitle(QStringLiteral("Barcode Verifier Options"));
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto check = [&](const char* text, int id) { grid->addWidget(Add(new QCheckBox(QString::fromLatin1(text), this), id), row++, 0, 1, 2); };
  auto list = [&](const char* label, int id, const QStringList& items) {
    grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
    auto* c = Add(new QComboBox(this), id);
    c->addItems(items);
    grid->addWidget(c, row++, 1);
  };
  check("Enable Barcode Verifier", kEnable);
  check("Recognize WARNINGS as error", kWarnings);
  check("Recognize REJECTS as error", kRejects);
  list("Minimum acceptable ANSI (Scan Profile) grade", kGrade,
       Items({"Ignore (off)", "Grade A", "Grade B", "Grade C", "Grade D", "Grade F"}));
  grid->addWidget(new QLabel(QStringLiteral("No. of consecutive warnings before voiding"), this), row, 0);
  grid->addWidget(Add(new QLineEdit(this), kConsecutive), row++, 1);
  QStringList timer = {QStringLiteral("Timer disabled")};
  for (int t = 1; t <= 10; ++t) timer << QStringLiteral("%1.%2 sec").arg(t / 10).arg(t % 10);
  list("Maximum time to complete analysis", kTimer, timer);
  QStringList voids = {QStringLiteral("Disabled")};
  for (int n = 1; n <= 10; ++n) voids << QString::number(n);
  list("Number of consecutive voids before printer stops", kVoids, voids);
  list("Verification Standard", kStandard, Items({"USS", "ANSI"}));
  check("Data match", kDataMatch);
  check("Verification Status output", kStatus);
  grid->addWidget(Add(new QPushButton(QStringLiteral("OK"), this), kOk), row, 0);
  grid->addWidget(Add(new QPushButton(QStringLiteral("Cancel"), this), kCancel), row, 1);
}

bool EplVerifierDialog::OnInitDialog() {
  const EplVerifierValues v = EplReadVerifier(level_, options_);
  Filling filling(this);
  Control<QCheckBox>(kEnable)->setChecked(v.enabled);
  Control<QCheckBox>(kWarnings)->setChecked(v.warnings);
  Control<QCheckBox>(kRejects)->setChecked(v.rejects);
  Control<QComboBox>(kGrade)->setCurrentIndex(v.grade);
  Control<QLineEdit>(kConsecutive)->setText(Latin(v.consecutive));
  Control<QComboBox>(kTimer)->setCurrentIndex(v.timer);
  Control<QComboBox>(kVoids)->setCurrentIndex(v.voids);
  Control<QComboBox>(kStandard)->setCurrentIndex(v.standard);
  Control<QCheckBox>(kDataMatch)->setChecked(v.dataMatch);
  Control<QCheckBox>(kStatus)->setChecked(v.statusOutput);
  Enable();
  return true;
}

EplVerifierValues EplVerifierDialog::Values() const {
  EplVerifierValues v;
  v.enabled = Control<QCheckBox>(kEnable)->isChecked();
  v.warnings = Control<QCheckBox>(kWarnings)->isChecked();
  v.rejects = Control<QCheckBox>(kRejects)->isChecked();
  v.grade = Control<QComboBox>(kGrade)->currentIndex();
  v.consecutive = Control<QLineEdit>(kConsecutive)->text().toStdString();
  v.timer = Control<QComboBox>(kTimer)->currentIndex();
  v.voids = Control<QComboBox>(kVoids)->currentIndex();
  v.standard = Control<QComboBox>(kStandard)->currentIndex();
  v.dataMatch = Control<QCheckBox>(kDataMatch)->isChecked();
  v.statusOutput = Control<QCheckBox>(kStatus)->isChecked();
  return v;
}

void EplVerifierDialog::Enable() {
  const bool on = Control<QCheckBox>(kEnable)->isChecked();
  for (int id : {kWarnings, kRejects, kGrade, kConsecutive, kTimer, kVoids, kStandard, kDataMatch, kStatus})
    Control<QWidget>(id)->setEnabled(on);
  Control<QPushButton>(kOk)->setEnabled(!on || EplVerifierAccepts(Values()));
}

void EplVerifierDialog::OnCommand(int id, int) {
  if (id == kEnable || id == kConsecutive) return Enable();
  if (id == kCancel) return reject();
  if (id != kOk) return;
  std::tie(level_, options_) = EplComposeVerifier(Values());
  accept();
}

EplServiceDialog::EplServiceDialog(QWidget* parent, int positionTenths, int factor,
                                   std::function<bool(const std::string&)> send)
    : DriverDialog(parent, QStringLiteral("SERVICE")), position_(positionTenths), factor_(factor), send_(std::move(send)) {
  setWindowTitle(QStringLiteral("Eltron Service Menu"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Print position (mm)"), this), 0, 0);
  grid->addWidget(Add(new QLineEdit(this), kPosition), 0, 1);
  grid->addWidget(Add(new QPushButton(QStringLiteral("Set Print Position"), this), kSetPosition), 1, 1);
  grid->addWidget(Add(new QPushButton(QStringLiteral("Calibrate printer"), this), kCalibrate), 2, 1);
  grid->addWidget(Add(new QPushButton(QStringLiteral("Quit"), this), kQuit), 3, 1);
}

bool EplServiceDialog::OnInitDialog() {
  Filling filling(this);
  Control<QLineEdit>(kPosition)->setText(Latin(Millimetres(position_)));
  Control<QPushButton>(kSetPosition)->setEnabled(EplPrintPosition(Control<QLineEdit>(kPosition)->text().toStdString()).has_value());
  return true;
}

void EplServiceDialog::Send(const std::string& command) {
  if (!send_ || !send_(command)) {
    HostAsk({"EplServicePort", "OK", "Could not open port", "", HostButtons::Ok});
    return;
  }
  HostAsk({"EplServiceDone", "OK", "Completed", "", HostButtons::Ok});
}

void EplServiceDialog::OnCommand(int id, int) {
  const std::optional<int> position = EplPrintPosition(Control<QLineEdit>(kPosition)->text().toStdString());
  if (id == kPosition) {
    Control<QPushButton>(kSetPosition)->setEnabled(position.has_value());
  } else if (id == kSetPosition && position) {
    const std::string question = "Setting print position to: " + Millimetres(*position);
    if (HostAsk({"EplSetPosition", "Stop", question, "", HostButtons::YesNo}) != 1) return;
    position_ = *position;
    Send(EplPositionCommand(position_, factor_));
  } else if (id == kCalibrate) {
    if (HostAsk({"EplCalibrate", "Stop", "Calibrate printer", "", HostButtons::YesNo}) != 1) return;
    Send(kEplCalibrationCommand);
  } else if (id == kQuit) {
    accept();
  }
}
