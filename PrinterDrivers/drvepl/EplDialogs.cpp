#include "PrinterDrivers/drvepl/EplDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PrinterDrivers/drvepl/EplTexts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

using namespace epltext;

namespace {

struct CheckRow {
  int id;
  int text;
};

constexpr CheckRow kChecks[] = {
    {EplParamsPage::kOptimize, IDS_EPL_OPTIMIZE_VARIABLE_DATA},
    {EplParamsPage::kDirectThermal, IDS_EPL_DIRECT_THERMAL_ONLY},
    {EplParamsPage::kNoFormat, IDS_EPL_DO_NOT_USE_FORMAT},
    {EplParamsPage::kNoSensor, IDS_EPL_DO_NOT_SET_SENSOR},
    {EplParamsPage::kTearOff, IDS_EPL_TEAR_OFF_MODE},
    {EplParamsPage::kClock, IDS_EPL_REAL_TIME_CLOCK},
    {EplParamsPage::kNoLength, IDS_EPL_DO_NOT_SEND_LABEL_LENGTH},
    {EplParamsPage::kMonochrome, IDS_EPL_PRINT_COLOR_GRAPHICS_AS_MONOCHROME},
    {EplParamsPage::kNoNonEmbedded, IDS_EPL_DO_NOT_DOWNLOAD_NON_EMBEDDED_FIELDS},
    {EplParamsPage::kDirectGraphics, IDS_EPL_DIRECT_GRAPHICS_DOWNLOAD_MODE},
    {EplParamsPage::kCutter, IDS_EPL_CUTTER},
    {EplParamsPage::kBackfeed, IDS_EPL_BACKFEED_WHEN_CUTTING},
    {EplParamsPage::kPlus, IDS_EPL_LP_MODEL_TLP_MODEL_DEFAULT},
    {EplParamsPage::kNoMemory, IDS_EPL_DO_NOT_CONFIGURE_MEMORY},
    {EplParamsPage::kFlash, IDS_EPL_USE_FLASH_MEMORY_FOR_GRAPHICS},
};

QStringList Items(std::initializer_list<int> texts) { return EplTextList(texts); }

// a word for the host's boxes, which read the local 8-bit form
std::string Word(int id) { return EplText(id).toLocal8Bit().toStdString(); }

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
  for (const CheckRow& c : kChecks) grid->addWidget(Add(new QCheckBox(EplText(c.text), this), c.id), row++, 0, 1, 2);
  auto list = [&](int label, int id, const QStringList& items) {
    grid->addWidget(new QLabel(EplText(label), this), row, 0);
    auto* c = Add(new QComboBox(this), id);
    c->addItems(items);
    grid->addWidget(c, row++, 1);
    return c;
  };
  pitch_ =
      list(IDS_EPL_VERTICAL_PITCH_0_1_MM, kPitch,
           QStringList{QStringLiteral("0"), QStringLiteral("127"), QStringLiteral("254"), EplText(IDS_EPL_CUSTOM)});
  pitchEdit_ = Add(new QLineEdit(this), kPitchEdit);
  grid->addWidget(pitchEdit_, row++, 1);
  headWidth_ = list(IDS_EPL_PRINT_HEAD_WIDTH, kHeadWidth, Items({IDS_EPL_DEFAULT, IDS_EPL_2_INCH, IDS_EPL_4_INCH}));
  memory_ = list(IDS_EPL_EXTRA_MEMORY_INSTALLED, kMemory,
                 Items({IDS_EPL_DEFAULT_OR_128_KB, IDS_EPL_256_KB, IDS_EPL_384_KB, IDS_EPL_512_KB}));
  country_ = list(IDS_EPL_COUNTRY_CODE, kCountry, {});
  for (const EplCountry& c : EplCountries()) country_->addItem(EplText(c.text), c.code);
  codePage_ = list(IDS_EPL_CHARACTER_ENCODING_CODE_PAGE, kCodePage, {});
  for (int name : EplCodePageNames()) codePage_->addItem(EplText(name));
  grid->addWidget(new QLabel(EplText(IDS_EPL_LEVEL_COMMAND), this), row, 0);
  level_ = Add(new QLineEdit(this), kLevel);
  grid->addWidget(level_, row++, 1);
  grid->addWidget(new QLabel(EplText(IDS_EPL_OPTIONS_COMMAND), this), row, 0);
  options_ = Add(new QLineEdit(this), kOptions);
  grid->addWidget(options_, row++, 1);
  grid->addWidget(Add(new QPushButton(EplText(IDS_EPL_CHANGE), this), kChange), row++, 1);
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
  const bool checks[] = {v.optimize, v.directThermal, v.noFormat,   v.noSensor,      v.tearOff,
                         v.clock,    v.noLabelLength, v.monochrome, v.noNonEmbedded, v.directGraphics,
                         v.cutter,   v.backfeed,      v.plusModel,  v.noMemory,      v.flash};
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
    : DriverDialog(parent, QStringLiteral("BARCODEVERIFIEROPTIONS")),
      level_(std::move(level)),
      options_(std::move(options)) {
  setWindowTitle(EplText(IDS_EPL_BARCODE_VERIFIER_OPTIONS));
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto check = [&](int text, int id) { grid->addWidget(Add(new QCheckBox(EplText(text), this), id), row++, 0, 1, 2); };
  auto list = [&](int label, int id, const QStringList& items) {
    grid->addWidget(new QLabel(EplText(label), this), row, 0);
    auto* c = Add(new QComboBox(this), id);
    c->addItems(items);
    grid->addWidget(c, row++, 1);
  };
  check(IDS_EPL_ENABLE_BARCODE_VERIFIER, kEnable);
  check(IDS_EPL_RECOGNIZE_WARNINGS_AS_ERROR, kWarnings);
  check(IDS_EPL_RECOGNIZE_REJECTS_AS_ERROR, kRejects);
  list(
      IDS_EPL_MINIMUM_GRADE, kGrade,
      Items({IDS_EPL_IGNORE_OFF, IDS_EPL_GRADE_A, IDS_EPL_GRADE_B, IDS_EPL_GRADE_C, IDS_EPL_GRADE_D, IDS_EPL_GRADE_F}));
  grid->addWidget(new QLabel(EplText(IDS_EPL_WARNINGS_BEFORE_VOIDING), this), row, 0);
  grid->addWidget(Add(new QLineEdit(this), kConsecutive), row++, 1);
  QStringList timer = {EplText(IDS_EPL_TIMER_DISABLED)};
  for (int t = 1; t <= 10; ++t) timer << EplText(IDS_EPL_SECONDS).arg(t / 10).arg(t % 10);
  list(IDS_EPL_MAXIMUM_TIME_TO_COMPLETE_ANALYSIS, kTimer, timer);
  QStringList voids = {EplText(IDS_EPL_DISABLED)};
  for (int n = 1; n <= 10; ++n) voids << QString::number(n);
  list(IDS_EPL_VOIDS_BEFORE_STOP, kVoids, voids);
  list(IDS_EPL_VERIFICATION_STANDARD, kStandard, Items({IDS_EPL_STANDARD_USS, IDS_EPL_STANDARD_ANSI}));
  check(IDS_EPL_DATA_MATCH, kDataMatch);
  check(IDS_EPL_VERIFICATION_STATUS_OUTPUT, kStatus);
  grid->addWidget(Add(new QPushButton(EplText(IDS_EPL_OK), this), kOk), row, 0);
  grid->addWidget(Add(new QPushButton(EplText(IDS_EPL_CANCEL), this), kCancel), row, 1);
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
    : DriverDialog(parent, QStringLiteral("SERVICE")),
      position_(positionTenths),
      factor_(factor),
      send_(std::move(send)) {
  setWindowTitle(EplText(IDS_EPL_ELTRON_SERVICE_MENU));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(EplText(IDS_EPL_PRINT_POSITION_MM), this), 0, 0);
  grid->addWidget(Add(new QLineEdit(this), kPosition), 0, 1);
  grid->addWidget(Add(new QPushButton(EplText(IDS_EPL_SET_PRINT_POSITION), this), kSetPosition), 1, 1);
  grid->addWidget(Add(new QPushButton(EplText(IDS_EPL_CALIBRATE_PRINTER), this), kCalibrate), 2, 1);
  grid->addWidget(Add(new QPushButton(EplText(IDS_EPL_QUIT), this), kQuit), 3, 1);
}

bool EplServiceDialog::OnInitDialog() {
  Filling filling(this);
  Control<QLineEdit>(kPosition)->setText(Latin(Millimetres(position_)));
  Control<QPushButton>(kSetPosition)
      ->setEnabled(EplPrintPosition(Control<QLineEdit>(kPosition)->text().toStdString()).has_value());
  return true;
}

void EplServiceDialog::Send(const std::string& command) {
  if (!send_ || !send_(command)) {
    HostAsk({"EplServicePort", Word(IDS_EPL_OK), Word(IDS_EPL_COULD_NOT_OPEN_PORT), "", HostButtons::Ok});
    return;
  }
  HostAsk({"EplServiceDone", Word(IDS_EPL_OK), Word(IDS_EPL_COMPLETED), "", HostButtons::Ok});
}

void EplServiceDialog::OnCommand(int id, int) {
  const std::optional<int> position = EplPrintPosition(Control<QLineEdit>(kPosition)->text().toStdString());
  if (id == kPosition) {
    Control<QPushButton>(kSetPosition)->setEnabled(position.has_value());
  } else if (id == kSetPosition && position) {
    const std::string question = Word(IDS_EPL_SETTING_PRINT_POSITION_TO) + Millimetres(*position);
    if (HostAsk({"EplSetPosition", Word(IDS_EPL_STOP), question, "", HostButtons::YesNo}) != 1) return;
    position_ = *position;
    Send(EplPositionCommand(position_, factor_));
  } else if (id == kCalibrate) {
    if (HostAsk({"EplCalibrate", Word(IDS_EPL_STOP), Word(IDS_EPL_CALIBRATE_PRINTER), "", HostButtons::YesNo}) != 1)
      return;
    Send(kEplCalibrationCommand);
  } else if (id == kQuit) {
    accept();
  }
}
