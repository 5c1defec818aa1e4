#include "designer/fieldpages/barcode/BarcodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/Lengths.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldNameCombo.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/Label.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "platform/text/Codepage.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/LengthStepper.h"
#include "ui/widgets/SwatchButton.h"

namespace designer {

using namespace barcodepage;
using ui::Named;

namespace {

constexpr int kNameChars = 100;
constexpr int kTextLength = 300;
constexpr int kContent = 1461;

// Captions by control, the page's own caption first.
constexpr tagDIALOGTEXT kTexts[] = {{1483, engtext::IDS_APPEARANCEGROUP},
                                    {1020, engtext::IDS_TXTYPE},
                                    {1024, engtext::IDS_WIDTH},
                                    {1023, engtext::IDS_RATIO},
                                    {1783, engtext::IDS_HEIGHT},
                                    {5999, engtext::IDS_ADVANCED},
                                    {1604, engtext::IDS_USEPRINTERBARCODES},
                                    {1601, engtext::IDS_HUMANREADABLES},
                                    {1599, engtext::IDS_INVERSE},
                                    {1453, engtext::IDS_MIRROR},
                                    {1158, engtext::IDS_SKIPEANBARDESCENDERS},
                                    {1607, engtext::IDS_BCKEEPSIZE},
                                    {1606, engtext::IDS_BCSHOWQUIETZONES},
                                    {1612, engtext::IDS_BCSCC_14},
                                    {1602, engtext::IDS_BCHECKDIGIT},
                                    {1609, engtext::IDS_HIBC},
                                    {1610, engtext::IDS_HIBC},
                                    {1487, engtext::IDS_FIELD},
                                    {1480, engtext::IDS_TXNAME},
                                    {1115, engtext::IDS_CHKPRINTERVARIABLE},
                                    {3800, engtext::IDS_COLOR},
                                    {1479, engtext::IDS_TXTYPE},
                                    {1481, engtext::IDS_FIELDNAME},
                                    {1573, engtext::IDS_DATABASEGETDATA},
                                    {1482, engtext::IDS_TXSTARTPOS},
                                    {1587, engtext::IDS_FORMULANUMDECIMALSTXT},
                                    {1788, engtext::IDS_BCWITHDECIMALPOINT},
                                    {1468, engtext::IDS_FIXEDLENGTH},
                                    {1464, engtext::IDS_ALIGNMENTGROUP},
                                    {1561, engtext::IDSR_ALIGN_LEFT},
                                    {1562, engtext::IDS_CENTER},
                                    {1563, engtext::IDSR_ALIGN_RIGHT},
                                    {1485, engtext::IDS_CONTENT},
                                    {1467, engtext::IDS_DATESTIME},
                                    {1471, engtext::IDS_USEFORMAT},
                                    {1069, engtext::IDS_CHKLOGDATA},
                                    {1486, engtext::IDS_LENGTH},
                                    {1476, engtext::IDS_FORMAT},
                                    {1473, engtext::IDS_PLUS},
                                    {1462, engtext::IDS_INFORMATION},
                                    {1477, engtext::IDS_LENGTH},
                                    {0, 0}};

// The hidden database number 1572 with its spin 9703: up raises it while below 3, down
// lowers it while at 2 or more.
class DatabaseNumberSpin : public QSpinBox {
 public:
  explicit DatabaseNumberSpin(QWidget* parent) : QSpinBox(parent) { setRange(0, 3); }
  void stepBy(int steps) override {
    const int v = value();
    if (steps > 0 && v < 3) setValue(v + 1);
    if (steps < 0 && v >= 2) setValue(v - 1);
  }
};

template <class W>
W* Add(QGridLayout* grid, W* w, int row, int column, int span = 1) {
  grid->addWidget(w, row, column, 1, span);
  return w;
}

}  // namespace

CPrpFldBarcodePage::CPrpFldBarcodePage(FieldEditSession& session, const DialogHost& host,
                                       const BarcodeDialogs& dialogs, Modules modules)
    : OvnPage(kDialogId, ui::ApplyWhen::Always),
      session_(session),
      host_(host),
      dialogs_(dialogs),
      modules_(modules),
      ownRecords_(std::make_unique<LabelRecordSource>(session.Label())),
      records_(ownRecords_.get()) {
  messages = [this](const TaskMessage& m) { return host_.Message(m, this); };
  Build();
  ConnectControls();
}

CPrpFldBarcodePage::~CPrpFldBarcodePage() {
  // a sheet cancelled or closed in Intelligent Mail mode takes the module's panel with it
  if (imbMode_) symbols::Encoders().mail.IMB_Deactivate();
}

void CPrpFldBarcodePage::Build() {
  auto* grid = new QGridLayout(this);
  // Field
  auto* field = Named(new QGroupBox(host_.QText(engtext::IDS_FIELD), this), 1487);
  auto* f = new QGridLayout(field);
  Add(f, Named(new QLabel(host_.QText(engtext::IDS_TXNAME), field), 1480), 0, 0);
  name_ = Add(f, Named(new ui::CEditFieldName(field), 1451), 0, 1, 2);
  name_->setMaxLength(kNameChars);
  printerVariable_ = Add(f, Named(new QCheckBox(host_.QText(engtext::IDS_CHKPRINTERVARIABLE), field), 1115), 0, 3);
  Add(f, Named(new QLabel(host_.QText(engtext::IDS_TXTYPE), field), 1479), 1, 0);
  source_ = Add(f, Named(new DataSourceCombo(datasource::TextCodec(), field), 1068), 1, 1, 2);
  colourGroup_ = Add(f, Named(new QGroupBox(host_.QText(engtext::IDS_COLOR), field), 3800), 1, 3);
  colour_ = Named(new ui::SwatchButton(colourGroup_), 3801);
  (new QGridLayout(colourGroup_))->addWidget(colour_, 0, 0);
  namesCaption_ = Add(f, Named(new QLabel(host_.QText(engtext::IDS_FIELDNAME), field), 1481), 2, 0);
  names_ = Add(f, Named(new OtherFieldsCombo(field), kFieldNameComboId), 2, 1, 2);
  getData_ = Add(f, Named(new QPushButton(host_.QText(engtext::IDS_DATABASEGETDATA), field), 1573), 2, 3);
  startCaption_ = Add(f, Named(new QLabel(host_.QText(engtext::IDS_TXSTARTPOS), field), 1482), 3, 0);
  start_ = Add(f, Named(new QSpinBox(field), 1571), 3, 1);
  start_->setRange(0, 255);
  decimalsCaption_ = Add(f, Named(new QLabel(host_.QText(engtext::IDS_FORMULANUMDECIMALSTXT), field), 1587), 3, 2);
  decimals_ = Add(f, Named(new QSpinBox(field), 1584), 3, 3);
  decimals_->setRange(0, 99);
  decimalPoint_ = Add(f, Named(new QCheckBox(host_.QText(engtext::IDS_BCWITHDECIMALPOINT), field), 1788), 4, 0);
  fixedLength_ = Add(f, Named(new QCheckBox(host_.QText(engtext::IDS_FIXEDLENGTH), field), 1468), 4, 1);
  databaseNumber_ = Named(new DatabaseNumberSpin(field), 1572);
  databaseNumber_->hide();
  notUsed_ = Named(new QLabel(host_.QText(engtext::IDS_TXNOTUSED), field), 1605);
  notUsed_->hide();
  grid->addWidget(field, 0, 0);

  // Appearance
  auto* look = Named(new QGroupBox(host_.QText(engtext::IDS_APPEARANCEGROUP), this), 1483);
  auto* a = new QGridLayout(look);
  Add(a, Named(new QLabel(host_.QText(engtext::IDS_TXTYPE), look), 1020), 0, 0);
  type_ = Add(a, Named(new QComboBox(look), kTypeCombo), 0, 1);
  Add(a, Named(new QLabel(host_.QText(engtext::IDS_WIDTH), look), 1024), 0, 2);
  width_ = Add(a, Named(new QComboBox(look), kWidthCombo), 0, 3);
  ratioCaption_ = Add(a, Named(new QLabel(host_.QText(engtext::IDS_RATIO), look), 1023), 1, 0);
  ratio_ = Add(a, Named(new QComboBox(look), kRatioCombo), 1, 1);
  Add(a, Named(new QLabel(host_.QText(engtext::IDS_HEIGHT), look), 1783), 1, 2);
  height_ = Add(a, Named(new ui::LengthStepper(look), 1600), 1, 3);
  heightUnit_ = Add(a, Named(new QLabel(look), 5000), 1, 4);
  advanced_ = Add(a, Named(new QPushButton(host_.QText(engtext::IDS_ADVANCED), look), 5999), 2, 0);
  printerBarcode_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_USEPRINTERBARCODES), look), 1604), 2, 1);
  humanReadable_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_HUMANREADABLES), look), 1601), 2, 2);
  inverse_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_INVERSE), look), 1599), 2, 3);
  mirror_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_MIRROR), look), 1453), 3, 0);
  skipDescenders_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_SKIPEANBARDESCENDERS), look), 1158), 3, 1);
  keepSize_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_BCKEEPSIZE), look), 1607), 3, 2);
  quietZones_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_BCSHOWQUIETZONES), look), 1606), 3, 3);
  applicationIds_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_BCAICODES), look), 1611), 4, 0);
  sscc_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_BCSCC_14), look), 1612), 4, 1);
  checkDigit_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_BCHECKDIGIT), look), 1602), 4, 2);
  hibc_ = Add(a, Named(new QCheckBox(host_.QText(engtext::IDS_HIBC), look), 1609), 5, 0);
  hibcData_ = Add(a, Named(new QPushButton(host_.QText(engtext::IDS_BTNHIBC), look), 1610), 5, 1);
  alignment_ = Add(a, Named(new QGroupBox(host_.QText(engtext::IDS_ALIGNMENTGROUP), look), 1464), 6, 0, 4);
  auto* al = new QHBoxLayout(alignment_);
  const int alignTexts[] = {engtext::IDS_ALIGNLEFT, engtext::IDS_ALIGNCENTER, engtext::IDS_ALIGNRIGHT};
  for (int i = 0; i < 3; ++i)
    al->addWidget(align_[i] = Named(new QRadioButton(host_.QText(alignTexts[i]), alignment_), 1561 + i));
  grid->addWidget(look, 0, 1);

  // Content
  auto* content = Named(new QGroupBox(host_.QText(engtext::IDS_CONTENT), this), 1485);
  auto* c = new QGridLayout(content);
  content_ = Add(c, Named(CreateMaskedEdit(content), kContent), 0, 0, 3);
  content_->setMinimumHeight(fontMetrics().height() + 8);  // the field control has no size hint of its own
  dates_ = Add(c, Named(new QPushButton(host_.QText(engtext::IDS_DATESTIME), content), 1467), 1, 0);
  specify_ = Add(c, Named(new QCheckBox(host_.QText(engtext::IDS_USEFORMAT), content), 1471), 1, 1);
  logData_ = Add(c, Named(new QCheckBox(content), 1494), 2, 0);
  Add(c, Named(new QLabel(host_.QText(engtext::IDS_CHKLOGDATA), content), 1069), 2, 1);
  Add(c, Named(new QLabel(host_.QText(engtext::IDS_LENGTH), content), 1486), 3, 0);
  contentLength_ = Add(c, Named(new QLabel(content), 1475), 3, 1);
  grid->addWidget(content, 1, 0);
  // the Intelligent Mail module's panel takes the place of the content
  imbFrame_ = Named(new QWidget(this), 1167);
  imbFrame_->hide();
  grid->addWidget(imbFrame_, 1, 0);

  // Format
  formatGroup_ = Named(new QGroupBox(host_.QText(engtext::IDS_FORMAT), this), 1476);
  auto* m = new QGridLayout(formatGroup_);
  format_ = Add(m, Named(new QLineEdit(formatGroup_), 1460), 0, 0, 4);
  format_->setMaxLength(kTextLength);
  plus_ = Add(m, Named(new QPushButton("+", formatGroup_), 1473), 1, 0);
  minus_ = Add(m, Named(new QPushButton("-", formatGroup_), 1474), 1, 1);
  formatChars_ = Add(m, Named(new QComboBox(formatGroup_), 1478), 1, 2);
  info_ = Add(m, Named(new QPushButton(host_.QText(engtext::IDS_BTNINFO), formatGroup_), 1462), 1, 3);
  fnc1_ = Add(m, Named(new QPushButton(host_.QText(engtext::IDS_BTNFNC1), formatGroup_), 1116), 2, 0);
  Add(m, Named(new QLabel(host_.QText(engtext::IDS_LENGTH), formatGroup_), 1477), 2, 1);
  formatLength_ = Add(m, Named(new QLabel(formatGroup_), 1472), 2, 2);
  grid->addWidget(formatGroup_, 1, 1);
  grid->setRowStretch(2, 1);
}

void CPrpFldBarcodePage::ConnectControls() {
  const auto whenIdle = [this](auto f) {
    return [this, f](auto&&...) {
      if (!opening_ && !Initialising()) f();
    };
  };
  connect(type_, &QComboBox::activated, this, whenIdle([this] { ChooseInCombo(kTypeCombo); }));
  connect(ratio_, &QComboBox::activated, this, whenIdle([this] { ChooseInCombo(kRatioCombo); }));
  connect(width_, &QComboBox::activated, this, whenIdle([this] { ChooseInCombo(kWidthCombo); }));
  connect(printerBarcode_, &QCheckBox::clicked, this, [this] { SwitchPrinterBarcode(); });
  connect(quietZones_, &QCheckBox::clicked, this, [this](bool on) { Bar().Bar().showQuietZones = on ? 1 : 0; });
  connect(humanReadable_, &QCheckBox::clicked, this, [this](bool on) {
    Bar().SetBarHumanReadable(on ? 1 : 0);
    DescenderRule();
  });
  connect(fixedLength_, &QCheckBox::clicked, this, [this](bool on) {
    auto& flags = Bar().Bar().counterFlags;
    flags = on ? (flags | kCntFixedLength) : (flags & ~kCntFixedLength);
  });
  connect(inverse_, &QCheckBox::clicked, this, [this](bool on) {
    if (on && quietZones_) {
      Bar().Bar().showQuietZones = 1;
      quietZones_->setChecked(true);
    }
  });
  connect(keepSize_, &QCheckBox::clicked, this, [this](bool on) {
    auto& d = Bar().Bar().displayFlags;
    d = on ? (d | kDispKeepSize) : (d & ~kDispKeepSize);
  });
  connect(mirror_, &QCheckBox::clicked, this, [this](bool on) {
    auto& d = Bar().Bar().displayFlags;
    d = on ? (d | kDispMirror) : (d & ~kDispMirror);
  });
  connect(logData_, &QCheckBox::clicked, this, [this](bool on) {
    auto& flags = Bar().Bar().counterFlags;
    flags = on ? (flags | kCntLogData) : (flags & ~kCntLogData);
  });
  connect(specify_, &QCheckBox::clicked, this, [this] {
    FormatRefresh(false);
    RefreshImbMode();
  });
  connect(decimalPoint_, &QCheckBox::clicked, this, whenIdle([this] { ClickDecimalPoint(); }));
  connect(info_, &QPushButton::clicked, this, [this] { host_.ShowDialogHelp(363); });
  connect(plus_, &QPushButton::clicked, this, [this] { ChangeFormatLength(true); });
  connect(minus_, &QPushButton::clicked, this, [this] { ChangeFormatLength(false); });
  connect(checkDigit_, &QCheckBox::clicked, this, [this] { ClickCheckDigit(); });
  connect(hibc_, &QCheckBox::clicked, this, [this] { ClickHibc(); });
  connect(hibcData_, &QPushButton::clicked, this, [this] { HibcData(); });
  connect(advanced_, &QPushButton::clicked, this, [this] { Advanced(); });
  connect(applicationIds_, &QCheckBox::clicked, this, [this] { ClickApplicationIds(); });
  connect(sscc_, &QCheckBox::clicked, this, [this] { ClickSscc(); });
  connect(fnc1_, &QPushButton::clicked, this, [this] { InsertFnc1(); });
  connect(colour_, &QPushButton::clicked, this, [this] { PickColour(); });
  connect(getData_, &QPushButton::clicked, this, [this] { GetData(); });
  connect(dates_, &QPushButton::clicked, this, [this] { RunDates(); });
  connect(decimals_, &QSpinBox::valueChanged, this, whenIdle([this] { ChangeDecimals(decimals_->value()); }));
  for (int i = 0; i < 3; ++i)
    connect(align_[i], &QRadioButton::clicked, this, [this, i] {
      Bar().Bar().alignment = std::uint16_t(i);
      AlignmentRule();
    });
  connect(format_, &QLineEdit::editingFinished, this, [this] { LeaveFormat(); });
  connect(format_, &QLineEdit::textChanged, this, [this] {
    if (guards_[kFormatGuard] != 0) return;
    // typing a format over another field's value shows the content it makes as it goes
    if (format_->hasFocus() && Code() == kDataOtherFields && !opening_ && !Initialising())
      ContentFromSourceValue(false);
    ShowLengths();
  });
  connect(height_, &QAbstractSpinBox::editingFinished, this, [this] { LeaveHeight(); });
  height_->onStep = [this] { LeaveHeight(); };
  connect(printerVariable_, &QCheckBox::clicked, this, [this] { PrinterVariableRule(); });
  connect(start_, &QSpinBox::valueChanged, this, whenIdle([this] {
            const Reentry guard(guards_[kStartGuard]);
            if (!guard.first) return;
            if (start_->value() == 0) start_->setValue(1);
            RebuildFromStart();
            ShowLengths();
          }));
  source_->onChosen = [this](int entry) {
    if (!opening_ && !Initialising()) ChooseDataType(entry);
  };
  names_->onChanged = [this](const std::u16string& text, bool chosen) {
    if (opening_ || Initialising()) return;
    ChooseSourceName(text, chosen);
    if (chosen) SendContentToImbModule();
  };
  content_->installEventFilter(this);
  start_->installEventFilter(this);
  format_->installEventFilter(this);
  // after the handlers of the controls that may change the content: the module hears of it
  const auto toModule = [this](auto&&...) { SendContentToImbModule(); };
  connect(format_, &QLineEdit::textChanged, this, [this] {
    if (Code() == kDataOtherFields) SendContentToImbModule();
  });
  connect(start_, &QSpinBox::valueChanged, this, [this] {
    if (Code() == kDataOtherFields) SendContentToImbModule();
  });
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{plus_, minus_, getData_, decimalPoint_})
    connect(b, &QAbstractButton::clicked, this, toModule);
  connect(databaseNumber_, &QSpinBox::valueChanged, this, toModule);
  connect(decimals_, &QSpinBox::valueChanged, this, toModule);
  if (auto* control = dynamic_cast<fieldctl::LabFieldControl*>(content_)) {
    control->setNotify([this](int code) {
      if (opening_ || Initialising()) return;
      if (code == fieldctl::kChange) LiveCheck();
      if (code == fieldctl::kKillFocus) LeaveContent();
    });
  } else {
    OnMaskedEditChange(content_, [this] {
      if (!opening_ && !Initialising()) LiveCheck();
    });
  }
}

bool CPrpFldBarcodePage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched == start_) FocusStart();
  if (event->type() == QEvent::FocusIn && watched == format_) FocusFormat();
  if (watched == content_ && event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const Symbology* s = Current();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12 && s && s->commandKeys) {
      event->accept();
      return true;
    }
  }
  return OvnPage::eventFilter(watched, event);
}

CFld1DBar& CPrpFldBarcodePage::Bar() const { return static_cast<CFld1DBar&>(session_.Copy()); }

const Symbology* CPrpFldBarcodePage::Current() const { return FindSymbology(Bar().Bar().barType); }
int CPrpFldBarcodePage::TypeId() const { return Bar().Bar().barType; }
char16_t CPrpFldBarcodePage::DigitChar() const { return host_.FormatCharacters()[4]; }
char16_t CPrpFldBarcodePage::Code() const {
  return static_cast<char16_t>(static_cast<unsigned char>(Bar().Bar().dataSource));
}
barcheck::Context CPrpFldBarcodePage::Context() const { return Bar().CheckContext(); }
bool CPrpFldBarcodePage::Bitmap() const { return Bar().Bar().printAsBitmap != 0; }

LabelPrinter CPrpFldBarcodePage::Printer() const { return LabelPrinter(session_.Label()); }

std::intptr_t CPrpFldBarcodePage::MenuWord() {
  return reinterpret_cast<std::intptr_t>(static_cast<IDriverMenu*>(menu_.get()));
}

void CPrpFldBarcodePage::TellRecord() { Printer().BarcodeRecord(reinterpret_cast<std::intptr_t>(&Bar().Bar())); }

// The driver answers with what the printer draws and sets the page's controls to match.
int CPrpFldBarcodePage::Inverts() {
  if (!controls_) controls_ = std::make_unique<QtDriverControls>(this, &ui::ControlName);
  return Printer().RatioMenu(DriverWindowWord<IDriverControls>(controls_.get())) & 0x2;
}

std::u16string CPrpFldBarcodePage::ContentText() const { return MaskedEditText(content_); }

void CPrpFldBarcodePage::Fill() {
  CFld1DBar& field = Bar();
  tagLABEL_BARCODE& bar = field.Bar();
  opening_ = true;
  SetDialogItemTexts(this, kTexts, host_);
  source_->Fill(host_);
  {
    char16_t name[kNameChars + 1] = {};
    field.GetFieldName(name);
    name_->setText(QString::fromUtf16(name));
  }
  menu_ = MakeBarcodeMenu(modules_, host_.Text(engtext::IDS_TXTYPE), host_.Text(engtext::IDS_RATIO),
                          host_.Text(engtext::IDS_WIDTH));
  if (Bitmap()) EnableAll(*menu_, modules_);
  if (const QString ai = host_.QText(engtext::IDS_BCAICODES); !ai.isEmpty()) applicationIds_->setText(ai);
  advancedCaption_ = advanced_->text().toStdU16String();
  ShowHeight();
  menu_->Enable(307, false);
  menu_->Enable(308, false);
  mirror_->setChecked(Bitmap() && (bar.displayFlags & kDispMirror));
  inverse_->setChecked(bar.displayFlags & kDispInverse);
  FixedLengthRule();
  if (inverse_->isChecked()) bar.showQuietZones = 1;
  if (Bitmap()) {
    menu_->Enable(307, true);
    menu_->Enable(308, true);
    menu_->Enable(124, true);
  }
  FixWidthMenu(field.IsAutonum());
  if (!Bitmap()) {
    TellRecord();
    Printer().BarcodeMenu(MenuWord());
    inverse_->setVisible(Inverts());
  }
  if (Printer().Capabilities2() & prncap::k2NoLinearBarcodes) {
    bar.printAsBitmap = 1;
    printerBarcode_->hide();
    EnableAll(*menu_, modules_);
  }
  printerBarcode_->setChecked(!Bitmap());
  if (auto* control = dynamic_cast<fieldctl::LabFieldControl*>(content_)) {
    control->setCommandKeys(false);
    control->setShowControlChars(true);
  }
  MakeHumanReadableText(bar.format, bar.content, false, Code() != kDataOtherFields);
  humanReadable_->setChecked(field.CheckIfBarHasHumanReadable());
  checkDigit_->setChecked(bar.includeCheckDigit != 0);
  keepSize_->setChecked(field.CheckIfKeepSize());
  source_->Show({Code(), bar.databaseNumber});
  menu_->Check(bar.barType, true);
  menu_->Check(bar.moduleWidth, true);
  menu_->Check(bar.ratio, true);
  FillCombos();
  AdvancedRule();
  CheckDigitRule();
  const Symbology* s = Current();
  SetCommandKeys(s && s->commandKeys);
  ColourRefresh();
  if (bar.barType == bartypes::kEan128) {
    applicationIds_->setChecked(bar.options & barcheck::kOptApplicationId);
    sscc_->setChecked(!applicationIds_->isChecked() && (bar.options & barcheck::kOptSscc18));
  }
  skipDescenders_->setChecked(bartypes::IsEanUpc(bar.barType) && !humanReadable_->isChecked() &&
                              (bar.options & barcheck::kOptSkipDescenders));
  ShowSource();
  RatioRule(true);
  QuietZoneRule();
  if (bar.barType == bartypes::kAiEan128) {
    contentCopy_ = bar.content;
    MakeHumanReadableText(bar.format, bar.content, false, true);
  }
  AlignmentRule();
  if (s && !s->humanReadable) {
    humanReadable_->setChecked(false);
    humanReadable_->hide();
  }
  hibcChecked_ = (bar.hibcFlags & kHibcData) != 0;
  hibc_->setChecked(hibcChecked_);
  HibcRule(true);
  if (!Bitmap()) {
    mirror_->hide();
    inverse_->hide();
    bar.displayFlags &= ~(kDispMirror | kDispInverse);
    inverse_->setChecked(false);
  } else {
    mirror_->show();
    inverse_->show();
  }
  logData_->setChecked(bar.counterFlags & kCntLogData);
  keepSize_->setChecked(false);
  keepSize_->hide();
  FormatRefresh(true);
  ShowLengths();
  Synchronise(0);
  DescenderRule();
  if (bar.barType != bartypes::kAiEan128) ShowContent(format_->text().toStdU16String(), bar.content);
  printerVariable_->setChecked(field.GetPrinterVariable());
  PrinterVariableRule();
}

void CPrpFldBarcodePage::AfterFill() {
  // the Intelligent Mail refresh and the end of the opening run once the sheet is up, as
  // the posted commands did
  QTimer::singleShot(0, this, [this] { RefreshImbMode(); });
  if (TypeId() == bartypes::kIntelligentMail) {
    ShowContent(format_->text().toStdU16String(), Bar().Bar().content);
    if (imbMode_) symbols::Encoders().mail.IMB_UpdateData(plat::Utf16ToAnsi(ContentText().substr(0, 200)).c_str());
  }
  QTimer::singleShot(0, this, [this] { DeferredEnd(); });
}

void CPrpFldBarcodePage::DeferredEnd() {
  CFld1DBar& field = Bar();
  tagLABEL_BARCODE& bar = field.Bar();
  const std::u16string savedName = names_->Text();
  if (Code() == kDataOtherFields) start_->setValue(std::max<int>(1, bar.startPos));
  const std::u16string content = ContentText();
  if (FindSymbology(bar.barType)) ChooseInCombo(kTypeCombo, true);
  ShowContent(format_->text().toStdU16String(), content);
  opening_ = false;
  names_->SetText(savedName);
  if (!content.empty() && bar.barType != bartypes::kAiEan128) {
    std::u16string fixed = content;
    barcheck::FixupBarcodeCheckAndLg(fixed, 500, bar.barType, bar.includeCheckDigit, bar.options, bar.format,
                                     Context());
    format_->setText(QString::fromStdU16String(bar.format));
    ShowContent(bar.format, fixed);
  }
  ShowLengths();
}

void CPrpFldBarcodePage::ShowHeight() {
  const bool metric = host_.IsMetric();
  height_->SetDecimals(metric ? 1 : 2);
  SetStepperLength(*height_, Bar().Bar().barHeight, metric);
  heightUnit_->setText(host_.QText(metric ? engtext::IDS_MM : engtext::IDS_INCH));
}

void CPrpFldBarcodePage::LeaveHeight() {
  const auto height = StepperLength(*height_, host_.IsMetric());
  if (!height) return;
  Bar().Bar().barHeight = std::uint16_t(std::clamp(*height, 0, 0xFFFF));
  if (*height == 0) Say(engtext::IDS_INVALIDBARHEIGHT, engtext::IDS_ERROR, kIconError, kButtonsOk);
}

int CPrpFldBarcodePage::Say(int text, int caption, int icon, int buttons) {
  return SayText(host_.Text(text), caption, icon, buttons);
}

int CPrpFldBarcodePage::SayText(const std::u16string& text, int caption, int icon, int buttons) {
  TaskMessage m;
  m.text = text;
  m.caption = host_.Text(caption);
  m.icon = icon;
  m.buttons = buttons;
  return messages ? messages(m) : kResultOk;
}

}  // namespace designer
