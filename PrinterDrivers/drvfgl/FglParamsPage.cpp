#include "PrinterDrivers/drvfgl/FglParamsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "PrinterDrivers/drvfgl/FglModels.h"
#include "PrinterDrivers/drvfgl/FglTexts.h"

namespace {

using namespace fgltext;

constexpr std::size_t kHostTextRoom = 199;
constexpr int kMagBothEntry = 0, kMagBinaryEntry = 1, kMagAsciiEntry = 2;
constexpr const char* kGraphicsWords[] = {"", " g-hex", " g-pcx"};
constexpr const char* kLockWords[] = {"", " ls1", " ls2"};

}  // namespace

FglParamsPage::FglParamsPage(const PRNIO_DRIVERPARAMS& record, std::function<void(const std::string&)> parsed)
    : DriverParamsPage(record), parsed_(std::move(parsed)) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto list = [&](QWidget* owner, QGridLayout* layout, int& at, int labelId, int label, int id) {
    layout->addWidget(Add(new QLabel(FglText(label), owner), labelId), at, 0);
    auto* c = Add(new QComboBox(owner), id);
    layout->addWidget(c, at++, 1);
    return c;
  };
  grid->addWidget(Add(new QCheckBox(FglText(IDS_FGL_PAGE_RFID), this), kRfid), row++, 0, 1, 2);
  auto* rfid = Add(new QGroupBox(FglText(IDS_FGL_PAGE_RFID_GROUP), this), kRfidGroup);
  auto* rfidGrid = new QGridLayout(rfid);
  int r = 0;
  rfidGrid->addWidget(Add(new QCheckBox(FglText(IDS_FGL_PAGE_SMART), rfid), kSmartBoard), r++, 0, 1, 2);
  rfidGrid->addWidget(Add(new QCheckBox(FglText(IDS_FGL_PAGE_ASK_TYPE), rfid), kAskCardType), r++, 0, 1, 2);
  list(rfid, rfidGrid, r, kLockLabel, IDS_FGL_PAGE_LOCK, kLock)
      ->addItems(FglTextList({IDS_FGL_PAGE_LOCK_NONE, IDS_FGL_PAGE_LOCK_VISIONLINE, IDS_FGL_PAGE_LOCK_VISION}));
  list(rfid, rfidGrid, r, kCardTypeLabel, IDS_FGL_PAGE_CARD_TYPE, kCardType)
      ->addItems(FglTextList({IDS_FGL_PAGE_CT1, IDS_FGL_PAGE_CT2, IDS_FGL_PAGE_CT3, IDS_FGL_PAGE_CT4, IDS_FGL_PAGE_CT5,
                              IDS_FGL_PAGE_CT6}));
  grid->addWidget(rfid, row++, 0, 1, 2);
  grid->addWidget(Add(new QCheckBox(FglText(IDS_FGL_PAGE_MAG), this), kMag), row++, 0, 1, 2);
  auto* mag = Add(new QGroupBox(FglText(IDS_FGL_PAGE_MAG_GROUP), this), kMagGroup);
  auto* magGrid = new QGridLayout(mag);
  int m = 0;
  list(mag, magGrid, m, kMagOptionsLabel, IDS_FGL_PAGE_MAG_OPTIONS, kMagOptions)
      ->addItems(FglTextList({IDS_FGL_PAGE_MAG_BOTH, IDS_FGL_PAGE_MAG_BINARY, IDS_FGL_PAGE_MAG_ASCII}));
  magGrid->addWidget(Add(new QCheckBox(FglText(IDS_FGL_PAGE_NMC), mag), kNoMagConfig), m++, 0, 1, 2);
  grid->addWidget(mag, row++, 0, 1, 2);
  list(this, grid, row, kWidthLabel, IDS_FGL_PAGE_WIDTH, kWidth);
  list(this, grid, row, kGraphicsLabel, IDS_FGL_PAGE_GRAPHICS, kGraphics)
      ->addItems(FglTextList({IDS_FGL_PAGE_G_BIN, IDS_FGL_PAGE_G_HEX, IDS_FGL_PAGE_G_PCX}));
}

QCheckBox* FglParamsPage::Check(int id) const { return Control<QCheckBox>(id); }
QComboBox* FglParamsPage::List(int id) const { return Control<QComboBox>(id); }

bool FglParamsPage::OnInitDialog() {
  Show();
  Build();
  return true;
}

void FglParamsPage::Show() {
  Filling filling(this);
  const std::string text = ParameterText().toStdString().substr(0, kHostTextRoom);
  const std::string model = Model().toStdString();
  const std::string all = model.empty() ? text : model + " " + text;
  if (parsed_) parsed_(all);
  const FglOptions o = ParseFglOptions(all);
  const FglModelRow* row = FindFglModelByIndex(o.model.index);
  rfidModel_ = o.model.rfid;
  const int widths = row ? row->widthOptions : 0;
  if (widths != widthOptions_) {
    widthOptions_ = widths;
    List(kWidth)->clear();
    if (widths >= 2) {
      const QStringList names = FglTextList({IDS_FGL_PAGE_WIDTH_1, IDS_FGL_PAGE_WIDTH_2, IDS_FGL_PAGE_WIDTH_3});
      List(kWidth)->addItems(names.mid(0, widths));
    }
  }
  Check(kRfid)->setChecked(o.rfidEncoder && rfidModel_);
  Check(kSmartBoard)->setChecked(o.smartBoard && rfidModel_);
  Check(kAskCardType)->setChecked(o.printerSendsCardType);
  List(kLock)->setCurrentIndex(std::clamp(o.lockSystem, 0, 2));
  List(kCardType)->setCurrentIndex(std::clamp(o.cardType, 1, 6) - 1);
  Check(kMag)->setChecked(o.magEncoder);
  List(kMagOptions)->setCurrentIndex(o.magBoth ? kMagBothEntry : o.magAsciiOnly ? kMagAsciiEntry : kMagBinaryEntry);
  Check(kNoMagConfig)->setChecked(o.noMagConfig);
  List(kGraphics)->setCurrentIndex(std::clamp(o.graphicsMode, 0, 2));
  if (List(kWidth)->count() > 0) List(kWidth)->setCurrentIndex(std::clamp(o.widthOption, 0, List(kWidth)->count() - 1));

  Check(kRfid)->setEnabled(rfidModel_);
  const bool rfidShown = rfidModel_ && Check(kRfid)->isChecked();
  for (int id : {int(kRfidGroup), int(kSmartBoard), int(kAskCardType), int(kLockLabel), int(kLock), int(kCardTypeLabel),
                 int(kCardType)})
    findChild<QWidget*>(QString::number(id))->setVisible(rfidShown);
  const bool magShown = Check(kMag)->isChecked();
  for (int id : {int(kMagGroup), int(kMagOptionsLabel), int(kMagOptions), int(kNoMagConfig)})
    findChild<QWidget*>(QString::number(id))->setVisible(magShown);
  findChild<QWidget*>(QString::number(kWidthLabel))->setVisible(widthOptions_ >= 2);
  List(kWidth)->setVisible(widthOptions_ >= 2);
}

void FglParamsPage::Build() {
  std::string text;
  if (rfidModel_ && Check(kRfid)->isChecked()) {
    text += " rf";
    if (Check(kSmartBoard)->isChecked()) text += " rfs";
    if (Check(kAskCardType)->isChecked()) text += " rfa";
    text += kLockWords[std::clamp(List(kLock)->currentIndex(), 0, 2)];
    if (const int ct = List(kCardType)->currentIndex(); ct >= 0) text += " ct" + std::to_string(ct + 1);
  }
  const int graphics = List(kGraphics)->currentIndex();
  text += graphics < 0 ? " g-hex" : kGraphicsWords[std::clamp(graphics, 0, 2)];
  if (const int w = List(kWidth)->currentIndex(); w > 0 && List(kWidth)->count() >= 2) text += " w" + std::to_string(w + 1);
  if (Check(kMag)->isChecked()) {
    text += " m";
    const int entry = List(kMagOptions)->currentIndex();
    if (entry == kMagBinaryEntry) text += " m-hex";
    if (entry == kMagAsciiEntry) text += " m-asc";
    if (Check(kNoMagConfig)->isChecked()) text += " nmc";
  }
  if (!text.empty()) text.erase(0, 1);
  SetParameterText(QString::fromLatin1(text.c_str()));
  Show();
}

void FglParamsPage::OnCommand(int id, int notify) {
  if (IsFilling()) return;
  switch (id) {
    case kGraphics:
    case kMagOptions:
    case kLock:
    case kWidth:
    case kCardType:
      if (notify == kNotifySelChange) Build();
      return;
    case kNoMagConfig:
    case kRfid:
    case kMag:
    case kAskCardType:
      Build();
      return;
    default:
      // the smart board box enters the text with the next change of another control
      return;
  }
}
