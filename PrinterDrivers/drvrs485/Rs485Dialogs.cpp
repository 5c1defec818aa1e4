#include "PrinterDrivers/drvrs485/Rs485Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "PrinterDrivers/drvrs485/Rs485PageTexts.h"

using namespace rs485text;
using Page = Rs485ParamsPage;

namespace {

struct CheckRow {
  int id, text;
  bool Rs485PageValues::*value;
};
constexpr CheckRow kChecks[] = {
    {Page::kOptimize, IDS_CHKOPTIMIZEVARDATA, &Rs485PageValues::optimize},
    {Page::kMillennium, IDS_CHKMILLENNIUM, &Rs485PageValues::millennium},
    {Page::kNoDelay, IDS_CHKNODELAY, &Rs485PageValues::noDelay},
    {Page::kVarDataDelay, IDS_CHKDELAYBEFOREVARDATA, &Rs485PageValues::varDataDelay},
    {Page::kSkipReady, IDS_CHKSKIPCHECKREADY, &Rs485PageValues::skipReady},
    {Page::kSilent, IDS_CHKSILENTMODE, &Rs485PageValues::silent},
    {Page::kRfid, IDS_CHKRFID, &Rs485PageValues::rfid},
    {Page::kTrueType, IDS_CHKTTFONT, &Rs485PageValues::trueType},
    {Page::kNoBarcodeTable, IDS_CHKNOBARCODEWIDTHFROMTABLE, &Rs485PageValues::noBarcodeTable},
    {Page::kNoCounters, IDS_CHKNOCOUNTERS, &Rs485PageValues::noCounters},
    {Page::kDayOffset, IDS_CHKDAYOFFSET, &Rs485PageValues::dayOffset},
    {Page::kResetJob, IDS_CHKRESETJOB, &Rs485PageValues::resetJob},
    {Page::kJobInfo, IDS_CHKENABLEJOBINFO, &Rs485PageValues::jobInfo},
    {Page::kSimulate, IDS_CHKSIMULAPRINTERRESPONSE, &Rs485PageValues::simulate},
};
constexpr CheckRow kGraphicChecks[] = {
    {Page::kRle, IDS_CHKRLE, &Rs485PageValues::rle},
    {Page::kNoAckWait, IDS_CHKNOACKWAIT, &Rs485PageValues::noAckWait},
    {Page::kMono, IDS_CHKSUPPORTCOLORGRAPPHIC, &Rs485PageValues::mono},
};

struct DelayRow {
  int check, edit, unit, text;
  bool Rs485PageValues::*on;
  std::string Rs485PageValues::*value;
  int preset;  // put into the edit when the box is checked; 0: none
};
constexpr DelayRow kDelays[] = {
    {Page::kLabelDelay, Page::kLabelDelayEdit, Page::kLabelDelayMs, IDS_CHKDELAYBETWEENLABELS,
     &Rs485PageValues::labelDelay, &Rs485PageValues::labelDelayText, 3000},
    {Page::kFormatDelay, Page::kFormatDelayEdit, Page::kFormatDelayMs, IDS_CHKDELAYBEFOREFORMAT,
     &Rs485PageValues::formatDelay, &Rs485PageValues::formatDelayText, 1000},
    {Page::kIpConnect, Page::kIpConnectEdit, Page::kIpConnectMs, IDS_CHKIPCONNECTIONTIMEOUT,
     &Rs485PageValues::ipConnect, &Rs485PageValues::ipConnectText, 0},
    {Page::kIpStatus, Page::kIpStatusEdit, Page::kIpStatusMs, IDS_CHKIPSTATUSTIMEOUT, &Rs485PageValues::ipStatus,
     &Rs485PageValues::ipStatusText, 0},
};
constexpr int kEditDigits = 5;
constexpr char kUnknownModel = '?';

QString Latin(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

}  // namespace

Rs485ParamsPage::Rs485ParamsPage(const PRNIO_DRIVERPARAMS& record, char detected)
    : DriverParamsPage(record), detected_(detected) {
  Build();
}

void Rs485ParamsPage::Build() {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto label = [&](int id, int text, int column) {
    auto* l = Add(new QLabel(Rs485PageText(text), this), id);
    grid->addWidget(l, row, column);
    return l;
  };
  auto list = [&](int id, const QStringList& items, int column) {
    auto* c = Add(new QComboBox(this), id);
    c->addItems(items);
    grid->addWidget(c, row, column);
    return c;
  };
  label(kModelLabel, IDS_TXPRINTERMODEL, 0);
  QStringList models = Rs485PageTextList({IDS_LIST_NOT_SPECIFIED});
  for (int i = 0; i < kRs485PageModels; ++i) models << Rs485PageText(IDS_MODEL_A + i);
  list(kModel, models, 1);
  // the letter the last job found; the text for none comes whole from the file
  if (detected_ && detected_ != kUnknownModel)
    label(kDetected, IDS_TXPRINTERMODEL, 2)
        ->setText(Rs485PageText(IDS_TXPRINTERMODEL) + QStringLiteral(": ") + QString(QChar(detected_)));
  else
    label(kDetected, IDS_TXMODELUNKNOWN, 2);
  ++row;
  label(kPortLabel, IDS_TXCOMPORTPARAMS, 0);
  static_assert(std::size(kRs485PortItems) == 3);  // one text per fixed line
  const QStringList ports =
      Rs485PageTextList({IDS_LIST_NOT_SPECIFIED, IDS_LIST_38400, IDS_LIST_19200, IDS_LIST_9600, IDS_LIST_CUSTOM});
  list(kPort, ports, 1);
  ++row;
  QStringList speeds;
  for (int speed : kRs485Speeds) speeds << QString::number(speed);
  label(kSpeedLabel, IDS_TXSPEED, 0);
  list(kSpeed, speeds, 1);
  label(kParityLabel, IDS_TXPARITY, 2);
  list(kParity, Rs485PageTextList({IDS_LIST_NONE, IDS_LIST_EVEN, IDS_LIST_ODD}), 3);
  ++row;
  label(kDataLabel, IDS_TXNOBITS, 0);
  list(kData, {QString::number(7), QString::number(8)}, 1);
  label(kStopLabel, IDS_TXSTOPBITS, 2);
  list(kStop, {QString::number(1), QString::number(2)}, 3);
  ++row;
  for (const DelayRow& d : kDelays) {
    grid->addWidget(Add(new QCheckBox(Rs485PageText(d.text), this), d.check), row, 0, 1, 2);
    auto* edit = Add(new QLineEdit(this), d.edit);
    edit->setMaxLength(kEditDigits);
    grid->addWidget(edit, row, 2);
    label(d.unit, IDS_TXMS1, 3);
    ++row;
  }
  for (const CheckRow& c : kChecks)
    grid->addWidget(Add(new QCheckBox(Rs485PageText(c.text), this), c.id), row++, 0, 1, 4);
  auto* graphics = Add(new QGroupBox(Rs485PageText(IDS_GRPGRAPHICS), this), kGraphics);
  auto* inner = new QGridLayout(graphics);
  int g = 0;
  for (const CheckRow& c : kGraphicChecks)
    inner->addWidget(Add(new QCheckBox(Rs485PageText(c.text), graphics), c.id), g++, 0);
  grid->addWidget(graphics, row++, 0, 1, 4);
}

QCheckBox* Rs485ParamsPage::Check(int id) const { return Control<QCheckBox>(id); }
QLineEdit* Rs485ParamsPage::Edit(int id) const { return Control<QLineEdit>(id); }

bool Rs485ParamsPage::OnInitDialog() {
  Show();
  SetParameterText(Latin(Rs485PageLine(Values())));
  Show();
  return true;
}

Rs485PageValues Rs485ParamsPage::Values() const {
  Rs485PageValues v;
  v.model = Control<QComboBox>(kModel)->currentIndex();
  v.port = Control<QComboBox>(kPort)->currentIndex();
  v.speed = Control<QComboBox>(kSpeed)->currentIndex();
  v.parity = Control<QComboBox>(kParity)->currentIndex();
  v.data = Control<QComboBox>(kData)->currentIndex();
  v.stop = Control<QComboBox>(kStop)->currentIndex();
  for (const DelayRow& d : kDelays) {
    v.*d.on = Check(d.check)->isChecked();
    v.*d.value = Edit(d.edit)->text().toStdString();
  }
  for (const CheckRow& c : kChecks) v.*c.value = Check(c.id)->isChecked();
  for (const CheckRow& c : kGraphicChecks) v.*c.value = Check(c.id)->isChecked();
  return v;
}

void Rs485ParamsPage::SetValues(const Rs485PageValues& v) {
  Filling filling(this);
  Control<QComboBox>(kModel)->setCurrentIndex(v.model);
  Control<QComboBox>(kPort)->setCurrentIndex(v.port);
  const bool custom = v.port == kRs485CustomPortItem;
  const int details[][2] = {{kSpeed, v.speed}, {kParity, v.parity}, {kData, v.data}, {kStop, v.stop}};
  for (const auto& [id, value] : details) {
    Control<QComboBox>(id)->setCurrentIndex(value);
    Control<QComboBox>(id)->setVisible(custom);
  }
  for (int id : {kSpeedLabel, kParityLabel, kDataLabel, kStopLabel}) Control<QLabel>(id)->setVisible(custom);
  for (const DelayRow& d : kDelays) {
    const bool on = v.*d.on;
    Check(d.check)->setChecked(on);
    QLineEdit* edit = Edit(d.edit);
    // a control the user types in is never overwritten
    if (!edit->hasFocus()) edit->setText(Latin(v.*d.value));
    edit->setVisible(on);
    Control<QLabel>(d.unit)->setVisible(on);
  }
  for (int id : {kLabelDelay, kFormatDelay}) Check(id)->setEnabled(!v.noDelay);
  for (const CheckRow& c : kChecks) Check(c.id)->setChecked(v.*c.value);
  for (const CheckRow& c : kGraphicChecks) Check(c.id)->setChecked(v.*c.value);
}

void Rs485ParamsPage::Show() {
  std::string text = ParameterText().toStdString();
  if (text.empty()) text = kRs485EmptyPageLine;
  SetValues(Rs485PageFromSettings(ParseRs485Settings(text)));
}

void Rs485ParamsPage::OnCommand(int id, int) {
  if (IsFilling()) return;
  if (id == kPort && Control<QComboBox>(kPort)->currentIndex() == kRs485CustomPortItem) {
    Filling filling(this);
    const int presets[][2] = {{kSpeed, 7}, {kParity, 0}, {kData, 1}, {kStop, 0}};
    for (const auto& [control, value] : presets) Control<QComboBox>(control)->setCurrentIndex(value);
  }
  for (const DelayRow& d : kDelays)
    if (id == d.check && d.preset && Check(d.check)->isChecked()) {
      Filling filling(this);
      Edit(d.edit)->setText(QString::number(d.preset));
    }
  Rs485PageValues v = Values();
  SetParameterText(Latin(Rs485PageLine(v)));
  // the edits keep their own text while the user types
  if (id != kLabelDelayEdit && id != kFormatDelayEdit && id != kIpConnectEdit && id != kIpStatusEdit) {
    if (v.port == kRs485CustomPortItem) {
      // a custom line that equals a listed one stays "Custom" while it is being chosen
      Rs485PageValues shown = Rs485PageFromSettings(ParseRs485Settings(Rs485PageLine(v)));
      shown.port = v.port;
      SetValues(shown);
    } else {
      Show();
    }
  }
}
