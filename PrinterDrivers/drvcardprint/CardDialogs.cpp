#include "PrinterDrivers/drvcardprint/CardDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "PrinterDrivers/cardencoder/RfidEncoder.h"
#include "PrinterDrivers/drvcardprint/CardTexts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace {

constexpr int kRibbonMono = 0, kRibbonYmcko = 1, kRibbonHalf = 2, kRibbonNoBlack = 3, kRibbonSix = 4;
// The ribbon list's words by entry.
constexpr const char* kRibbonWords[] = {"m", "c0 br", "c1 br", "c0", "c2 br"};
// The colour list: its words and the ribbon code each shows.
struct MonoColour {
  int text;
  const char* word;
  int ribbon;
};
constexpr MonoColour kMonoColours[] = {
    {IDS_CARD_MONO_BLACK, "", cardribbon::kBlack},
    {IDS_CARD_MONO_WHITE, " mc-w", cardribbon::kWhite},
    {IDS_CARD_MONO_RED, " mc-r", cardribbon::kRed},
    {IDS_CARD_MONO_BLUE, " mc-bl", cardribbon::kBlue},
    {IDS_CARD_MONO_GREEN, " mc-gr", cardribbon::kGreen},
    {IDS_CARD_MONO_GOLD, " mc-go", cardribbon::kGold},
    {IDS_CARD_MONO_SILVER, " mc-sv", cardribbon::kSilver},  // its own word: "mc-si" is the signature ribbon
    {IDS_CARD_MONO_SCRATCH, " mc-sc", cardribbon::kScratch},
    {IDS_CARD_MONO_THERMAL, " mc-tc", cardribbon::kThermal},
    {IDS_CARD_MONO_THERMAL_PAPER, " mc-tp", cardribbon::kThermalPaper},
    {IDS_CARD_MONO_SIGNATURE, " mc-si", cardribbon::kSignature},
};
struct EjectEntry {
  int text;
  char letter;
};
constexpr EjectEntry kEjectEntries[] = {
    {IDS_CARD_EJECT_NONE, 0}, {IDS_CARD_EJECT_D, 'd'}, {IDS_CARD_EJECT_M, 'm'}, {IDS_CARD_EJECT_R, 'r'},
    {IDS_CARD_EJECT_N, 'n'},  {IDS_CARD_EJECT_I, 'i'}, {IDS_CARD_EJECT_K, 'k'}, {IDS_CARD_EJECT_L, 'l'},
};
constexpr std::size_t kHostTextRoom = 199;

bool EjectShown(CardModel m) {
  return m == CardModel::Tattoo || m == CardModel::Dualys || m == CardModel::Primacy || m == CardModel::Quantum2;
}

void ShowChecked(QCheckBox* box, bool shown, bool checked) {
  box->setVisible(shown);
  box->setChecked(shown && checked);
}

}  // namespace

CardParamsPage::CardParamsPage(const PRNIO_DRIVERPARAMS& record, std::function<void(const std::string&)> parsed)
    : DriverParamsPage(record), parsed_(std::move(parsed)) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto list = [&](int labelId, int label, int id, QLabel** labelOut) {
    auto* l = Add(new QLabel(CardText(label), this), labelId);
    grid->addWidget(l, row, 0);
    auto* c = Add(new QComboBox(this), id);
    grid->addWidget(c, row++, 1);
    if (labelOut) *labelOut = l;
    return c;
  };
  ribbon_ = list(kRibbonLabel, IDS_CARD_RIBBON, kRibbon, nullptr);
  ribbon_->addItems(CardTextList({IDS_CARD_RIBBON_MONO, IDS_CARD_RIBBON_YMCKO, IDS_CARD_RIBBON_HALF,
                                  IDS_CARD_RIBBON_NO_BLACK, IDS_CARD_RIBBON_SIX}));
  colour_ = list(kColourLabel, IDS_CARD_MONO_COLOUR, kColour, &colourLabel_);
  for (const MonoColour& c : kMonoColours) colour_->addItem(CardText(c.text));
  eject_ = list(kEjectLabel, IDS_CARD_EJECT, kEject, &ejectLabel_);
  for (const EjectEntry& e : kEjectEntries) eject_->addItem(CardText(e.text));
  lock_ = list(kLockLabel, IDS_CARD_LOCK_SYSTEM, kLock, nullptr);
  lock_->addItems(CardTextList({IDS_CARD_LOCK_VISION, IDS_CARD_LOCK_TIMELOX}));
  grid->addWidget(Add(new QCheckBox(CardText(IDS_CARD_DOUBLE_SIDED), this), kDoubleSided), row++, 0, 1, 2);
  grid->addWidget(Add(new QCheckBox(CardText(IDS_CARD_RFID), this), kRfid), row++, 0, 1, 2);
  rfidGroup_ = Add(new QGroupBox(CardText(IDS_CARD_RFID_GROUP), this), kRfidGroup);
  auto* rfid = new QVBoxLayout(rfidGroup_);
  rfid->addWidget(Add(new QCheckBox(CardText(IDS_CARD_EXPANSION), rfidGroup_), kExpansion));
  rfid->addWidget(Add(new QCheckBox(CardText(IDS_CARD_BATCH), rfidGroup_), kBatch));
  rfid->addWidget(Add(new QCheckBox(CardText(IDS_CARD_SWAP_READER), rfidGroup_), kSwapReader));
  // the magnetic group takes the place of the RFID group when that one is hidden
  auto* mag = Add(new QGroupBox(CardText(IDS_CARD_MAG_GROUP), this), kMagGroup);
  auto* magLayout = new QVBoxLayout(mag);
  magLayout->addWidget(Add(new QCheckBox(CardText(IDS_CARD_LOW_COERCIVITY), mag), kLowCoercivity));
  magLayout->addWidget(Add(new QCheckBox(CardText(IDS_CARD_HIGH_COERCIVITY), mag), kHighCoercivity));
  auto* groups = new QHBoxLayout;
  groups->addWidget(rfidGroup_);
  groups->addWidget(mag);
  grid->addLayout(groups, row++, 0, 1, 2);
  grid->addWidget(Add(new QCheckBox(CardText(IDS_CARD_PEBBLE_V4), this), kPebbleV4), row++, 0, 1, 2);
}

QCheckBox* CardParamsPage::Check(int id) const { return Control<QCheckBox>(id); }

bool CardParamsPage::OnInitDialog() {
  Show();
  Build();
  return true;
}

void CardParamsPage::Show() {
  Filling filling(this);
  std::string text = ParameterText().toStdString().substr(0, kHostTextRoom);
  if (text.empty()) {
    text = kCardDefaultParameters;
    SetParameterText(QString::fromLatin1(kCardDefaultParameters));
  }
  const std::string all = Model().toStdString() + " " + text;
  if (parsed_) parsed_(all);
  const CardOptions o = ParseCardOptions(all);
  const bool eject = EjectShown(o.model);
  eject_->setVisible(eject);
  ejectLabel_->setVisible(eject);
  if (o.monochrome) {
    ribbon_->setCurrentIndex(kRibbonMono);
    int entry = 0;
    for (std::size_t i = 0; i < std::size(kMonoColours); ++i)
      if (kMonoColours[i].ribbon == o.ribbon) entry = int(i);
    colour_->setCurrentIndex(entry);
  } else {
    const int entry = o.ribbon == cardribbon::kYmcko ? (o.blackResin ? kRibbonYmcko : kRibbonNoBlack)
                      : o.ribbon == cardribbon::kYmckos ? kRibbonHalf
                                                        : kRibbonSix;
    ribbon_->setCurrentIndex(entry);
  }
  colour_->setVisible(o.monochrome);
  colourLabel_->setVisible(o.monochrome);
  Check(kRfid)->setChecked(o.rfidEnabled);
  int ejectEntry = 0;
  for (std::size_t i = 0; i < std::size(kEjectEntries); ++i)
    if (kEjectEntries[i].letter == o.ejectMode) ejectEntry = int(i);
  eject_->setCurrentIndex(ejectEntry);
  rfidGroup_->setVisible(o.rfidEnabled);
  ShowChecked(Check(kExpansion), o.rfidEnabled, o.expansionBoard);
  ShowChecked(Check(kBatch), o.rfidEnabled && !o.expansionBoard, o.batchOptimization);
  ShowChecked(Check(kSwapReader), o.rfidEnabled && !o.expansionBoard, o.readerIndex != 0);
  Check(kLowCoercivity)->setChecked(!o.highCoercivity);
  Check(kHighCoercivity)->setChecked(o.highCoercivity);
  lock_->setCurrentIndex(o.timeLox ? 1 : 0);
  ShowChecked(Check(kDoubleSided), o.duplexCapable, o.doubleSided);
  ShowChecked(Check(kPebbleV4), o.model == CardModel::Pebble, o.firmwareV4);
}

void CardParamsPage::Build() {
  const int ribbon = ribbon_->currentIndex();
  std::string text = kRibbonWords[std::clamp(ribbon, 0, int(std::size(kRibbonWords)) - 1)];
  if (ribbon == kRibbonMono)
    text += kMonoColours[std::size_t(std::clamp(colour_->currentIndex(), 0, int(std::size(kMonoColours)) - 1))].word;
  if (const int e = eject_->currentIndex(); e > 0 && e < int(std::size(kEjectEntries)) && !eject_->isHidden())
    text += std::string(" ej") + kEjectEntries[std::size_t(e)].letter;
  if (Check(kRfid)->isChecked()) {
    if (Check(kExpansion)->isChecked()) {
      text += " madx";
    } else {
      text += " mad";
      if (Check(kSwapReader)->isChecked()) text += " rf2";
      if (Check(kBatch)->isChecked()) text += " rlc";
    }
    if (lock_->currentIndex() == 1) text += " tl";
  }
  if (Check(kHighCoercivity)->isChecked()) text += " hico";
  if (Check(kDoubleSided)->isChecked()) text += " ds";
  if (Check(kPebbleV4)->isChecked()) text += " v4";
  SetParameterText(QString::fromLatin1(text.c_str()));
  Show();
}

void CardParamsPage::OnCommand(int id, int notify) {
  switch (id) {
    case kRibbon:
      if (notify != kNotifySelChange) return;
      if (ribbon_->currentIndex() != kRibbonMono) {
        Filling filling(this);
        colour_->setCurrentIndex(0);
      }
      Build();
      return;
    case kLock:
    case kColour:
    case kEject:
      if (notify == kNotifySelChange) Build();
      return;
    case kLowCoercivity:
    case kHighCoercivity: {
      // the pair: one of them is always checked
      Filling filling(this);
      const bool high = id == kHighCoercivity ? Check(kHighCoercivity)->isChecked() : !Check(kLowCoercivity)->isChecked();
      Check(kHighCoercivity)->setChecked(high);
      Check(kLowCoercivity)->setChecked(!high);
    }
      Build();
      return;
    case kRfid:
    case kExpansion:
    case kSwapReader:
    case kBatch:
    case kDoubleSided:
    case kPebbleV4:
      Build();
      return;
    default:
      return;
  }
}

CardServiceDialog::CardServiceDialog(QWidget* parent, const std::string& port,
                                     std::function<bool(const std::string&)> send)
    : DriverDialog(parent, QStringLiteral("SERVICE")), send_(std::move(send)) {
  setWindowTitle(CardText(IDS_CARD_SERVICE_TITLE) + QStringLiteral(" (") + QString::fromStdString(port) +
                 QStringLiteral(")"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(Add(new QPushButton(CardText(IDS_CARD_SOFTWARE_RESET), this), kSoftwareReset));
  column->addWidget(Add(new QPushButton(CardText(IDS_CARD_BUSY_ON_ERROR), this), kBusyOnError));
  column->addWidget(Add(new QPushButton(CardText(IDS_CARD_NO_BUSY_ON_ERROR), this), kNoBusyOnError));
  column->addWidget(Add(new QPushButton(CardText(IDS_CARD_QUIT), this), kQuit));
}

void CardServiceDialog::OnCommand(int id, int notify) {
  if (notify != kNotifyClicked) return;
  if (id == kQuit) return reject();
  const char* command = id == kSoftwareReset   ? kCardSoftwareReset
                        : id == kBusyOnError   ? kCardBusyOnError
                        : id == kNoBusyOnError ? kCardNoBusyOnError
                                               : nullptr;
  if (!command) return;
  const std::string caption = Control<QPushButton>(id)->text().toStdString();
  if (HostAsk({.id = "CardServiceCommand", .title = "", .text = caption, .detail = {}, .buttons = HostButtons::YesNo}) !=
      1)
    return;
  if (send_ && send_(command)) QApplication::beep();
}

CardReaderDialog::CardReaderDialog(QWidget* parent) : DriverDialog(parent, QStringLiteral("READERTEST")) {
  setWindowTitle(CardText(IDS_CARD_READER_TITLE));
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto field = [&](int label, int id) {
    grid->addWidget(new QLabel(CardText(label), this), row, 0);
    auto* e = Add(new QLineEdit(this), id);
    grid->addWidget(e, row++, 1);
    return e;
  };
  grid->addWidget(new QLabel(CardText(IDS_CARD_READER_LIST), this), row, 0);
  readers_ = Add(new QComboBox(this), kReaders);
  grid->addWidget(readers_, row++, 1);
  grid->addWidget(Add(new QPushButton(CardText(IDS_CARD_READER_OPEN), this), kOpen), row, 0);
  grid->addWidget(Add(new QPushButton(CardText(IDS_CARD_READER_WATCH), this), kWatch), row++, 1);
  type_ = field(IDS_CARD_READER_TYPE, kType);
  id_ = field(IDS_CARD_READER_ID, kId);
  sector_ = field(IDS_CARD_READER_SECTOR, kSector);
  block_ = field(IDS_CARD_READER_BLOCK, kBlock);
  key_ = field(IDS_CARD_READER_KEY, kKey);
  key_->setEchoMode(QLineEdit::Password);  // a key is not shown
  grid->addWidget(Add(new QPushButton(CardText(IDS_CARD_READER_READ), this), kRead), row++, 1);
  blockText_ = Add(new QLineEdit(this), kBlockText);
  blockText_->setReadOnly(true);
  grid->addWidget(blockText_, row++, 0, 1, 2);
  type_->setReadOnly(true);
  id_->setReadOnly(true);
}

CardReaderDialog::~CardReaderDialog() {
  if (encoder_) cRfidEncoder_Free(encoder_);
}

int CardReaderDialog::Readers() const { return readers_->count(); }

bool CardReaderDialog::OnInitDialog() {
  encoder_ = cRfidEncoder_Create();
  char name[200];
  for (int at = 0; encoder_ && at >= 0;) {
    at = cRfidEncoder_ListReaders(encoder_, at, name, sizeof name);
    if (at >= 0) readers_->addItem(QString::fromLatin1(name));
  }
  if (readers_->count() == 0) {
    const std::string title = CardText(IDS_CARD_ERROR).toStdString(), text = CardText(IDS_CARD_READER_NONE).toStdString();
    HostAsk({.id = "CardReaderNone", .title = title, .text = text, .detail = {}});
  }
  return true;
}

bool CardReaderDialog::LookForCard() {
  if (!encoder_ || cRfidEncoder_PollCard(encoder_) != 1) {
    type_->setText(CardText(IDS_CARD_READER_NO_CARD));
    id_->clear();
    return false;
  }
  char text[200] = {};
  cRfidEncoder_GetCardType(encoder_, text, sizeof text);
  type_->setText(QString::fromLatin1(text));
  cRfidEncoder_GetCardId(encoder_, text, sizeof text);
  id_->setText(QString::fromLatin1(text));
  return true;
}

void CardReaderDialog::OnCommand(int id, int notify) {
  if (notify != kNotifyClicked || !encoder_) return;
  if (id == kOpen) {
    cRfidEncoder_CloseReader(encoder_);
    cRfidEncoder_OpenReaderByName(encoder_, readers_->currentText().toLatin1().constData());
  } else if (id == kWatch) {
    // looks a few times a second until a card comes or the dialog goes
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer] {
      if (LookForCard()) timer->deleteLater();
    });
    timer->start(200);
    LookForCard();
  } else if (id == kRead) {
    char text[64] = {};
    std::uint32_t status = 0;
    const int sector = sector_->text().toInt(), block = block_->text().toInt();
    const bool read = cRfidEncoder_SetSectorKey(encoder_, 1, key_->text().toLatin1().constData(), sector) == 1 &&
                      cRfidEncoder_ReadBlock(encoder_, sector, block, text, sizeof text, &status) == 1;
    blockText_->setText(read ? QString::fromLatin1(text) : CardText(IDS_CARD_READER_FAILED));
  }
}
