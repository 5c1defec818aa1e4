#include "PrinterDrivers/drvfgl/FglServicePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PrinterDrivers/cardencoder/HexText.h"
#include "PrinterDrivers/drvfgl/FglRfidCoder.h"
#include "PrinterDrivers/drvfgl/FglTexts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace {

using namespace fgltext;

constexpr int kSerialWaitMs = 2000;
constexpr int kUltralightRows = 12, kUltralightPages = 48, kFirstWritablePage = 4;

struct ErrorRow {
  char letter;
  int text;
};
constexpr ErrorRow kErrors[] = {{'C', IDS_FGL_PANEL_ERR_C}, {'R', IDS_FGL_PANEL_ERR_R}, {'S', IDS_FGL_PANEL_ERR_S},
                                {'T', IDS_FGL_PANEL_ERR_T}, {'W', IDS_FGL_PANEL_ERR_W}, {'Z', IDS_FGL_PANEL_ERR_Z}};

bool HexOf(const QString& text, int digits) {
  return text.size() == digits && cardenc::IsHexOfLength(text.toStdString(), std::size_t(digits));
}

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

FglServicePanel::FglServicePanel(QWidget* parent, FglRfidCoder& coder, const QString& address, const QString& cardType,
                                 bool askPrinter)
    : DriverDialog(parent, QStringLiteral("RFIDSERVICEPANEL")),
      coder_(coder),
      address_(address),
      cardTypeText_(cardType),
      askPrinter_(askPrinter) {
  setWindowTitle(FglText(IDS_FGL_PANEL_CAPTION));
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto field = [&](int label, int id, bool readOnly) {
    grid->addWidget(new QLabel(FglText(label), this), row, 0);
    auto* edit = Add(new QLineEdit(this), id);
    edit->setReadOnly(readOnly);
    grid->addWidget(edit, row++, 1, 1, 4);
    return edit;
  };
  field(IDS_FGL_PANEL_ADDRESS, kAddress, true);
  field(IDS_FGL_PANEL_PRESENT, kPresent, true);
  field(IDS_FGL_PANEL_UID, kUid, true);
  for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(FglText(IDS_FGL_PANEL_BLOCK).arg(c), this), row, c + 1);
  ++row;
  for (int r = 0; r < kRows; ++r, ++row) {
    grid->addWidget(Add(new QLabel(QString::number(r), this), kFirstRowLabel + r), row, 0);
    for (int c = 0; c < 4; ++c) {
      auto* cell = Add(new QLineEdit(this), kFirstCell + 4 * r + c);
      cell->installEventFilter(this);
      grid->addWidget(cell, row, c + 1);
    }
  }
  Cell(0)->setReadOnly(true);  // the maker's block
  field(IDS_FGL_PANEL_SECTOR, kSector, false);
  field(IDS_FGL_PANEL_SELECTED_BLOCK, kBlock, false);
  grid->addWidget(new QLabel(FglText(IDS_FGL_PANEL_KEY_TYPE), this), row, 0);
  auto* keyType = Add(new QComboBox(this), kKeyType);
  keyType->addItems(FglTextList({IDS_FGL_PANEL_KEY_A, IDS_FGL_PANEL_KEY_B}));
  grid->addWidget(keyType, row++, 1, 1, 4);
  auto* key = field(IDS_FGL_PANEL_KEY_VALUE, kKeyValue, false);
  key->setMaxLength(12);
  auto* authenticated = Add(new QCheckBox(FglText(IDS_FGL_PANEL_AUTHENTICATED), this), kAuthenticated);
  authenticated->setEnabled(false);
  grid->addWidget(authenticated, row++, 0, 1, 5);
  auto* buttons = new QHBoxLayout;
  for (auto [id, text] : {std::pair{int(kAuthenticate), int(IDS_FGL_PANEL_AUTHENTICATE)},
                          std::pair{int(kRead), int(IDS_FGL_PANEL_READ)}, std::pair{int(kWrite), int(IDS_FGL_PANEL_WRITE)},
                          std::pair{int(kReadAll), int(IDS_FGL_PANEL_READ_ALL)}, std::pair{int(kFeed), int(IDS_FGL_PANEL_FEED)}})
    buttons->addWidget(Add(new QPushButton(FglText(text), this), id));
  buttons->addWidget(Add(new QCheckBox(FglText(IDS_FGL_PANEL_CUT), this), kCut));
  buttons->addWidget(Add(new QPushButton(FglText(IDS_FGL_PANEL_QUIT), this), kQuit));
  grid->addLayout(buttons, row++, 0, 1, 5);
}

QLineEdit* FglServicePanel::Cell(int index) const { return Control<QLineEdit>(kFirstCell + index); }
bool FglServicePanel::Ultralight() const { return FglIsUltralight(cardType_); }
QString FglServicePanel::KeyValue() const { return Control<QLineEdit>(kKeyValue)->text(); }

bool FglServicePanel::OnInitDialog() {
  Filling filling(this);
  Control<QLineEdit>(kAddress)->setText(address_);
  Control<QComboBox>(kKeyType)->setCurrentIndex(0);
  Control<QLineEdit>(kKeyValue)->setText(QStringLiteral("FFFFFFFFFFFF"));
  {
    WaitCursor wait;
    Control<QLineEdit>(kUid)->setText(QString::fromStdString(coder_.CardSerial(kSerialWaitMs)));
  }
  coder_.SetFglCardType(0);
  if (askPrinter_) {
    if (const int code = coder_.AskCardType()) {
      cardType_ = code;
      cardTypeText_ = QString::fromLatin1(FglCardTypeNameOf(code));
    }
  }
  coder_.SetFglCardType(cardType_);
  Refresh();
  return true;
}

bool FglServicePanel::Selection(int* sector, int* block) const {
  bool a = false, b = false;
  *sector = Control<QLineEdit>(kSector)->text().toInt(&a);
  *block = Control<QLineEdit>(kBlock)->text().toInt(&b);
  return a && b && *sector >= 0 && *sector < kRows && *block >= 0 && *block < 4;
}

void FglServicePanel::Refresh() {
  Filling filling(this);
  Control<QLineEdit>(kPresent)->setText(Control<QLineEdit>(kUid)->text().isEmpty() ? FglText(IDS_FGL_PANEL_NO_CARD)
                                                                                    : cardTypeText_);
  const bool ultralight = Ultralight();
  for (int id : {int(kKeyType), int(kKeyValue), int(kAuthenticated), int(kAuthenticate)})
    findChild<QWidget*>(QString::number(id))->setVisible(!ultralight);
  const int rows = ultralight ? kUltralightRows : kRows;
  for (int r = 0; r < kRows; ++r) {
    findChild<QWidget*>(QString::number(kFirstRowLabel + r))->setVisible(r < rows);
    for (int c = 0; c < 4; ++c) {
      Cell(4 * r + c)->setVisible(r < rows);
      Cell(4 * r + c)->setMaxLength(ultralight ? 8 : 32);
    }
  }
  int sector = 0, block = 0;
  const bool valid = Selection(&sector, &block);
  const bool keyOk = HexOf(KeyValue(), 12);
  auto* authenticate = Control<QPushButton>(kAuthenticate);
  auto* write = Control<QPushButton>(kWrite);
  auto* box = Control<QCheckBox>(kAuthenticated);
  const QString text = valid ? Cell(4 * sector + block)->text() : QString();
  if (ultralight) {
    box->setChecked(true);
    const int page = 4 * sector + block;
    write->setEnabled(valid && page >= kFirstWritablePage && block != 3 && HexOf(text, 8));
  } else if (valid && authenticated_[std::size_t(sector)]) {
    box->setChecked(true);
    authenticate->setEnabled(false);
    write->setEnabled(HexOf(text, 32));
  } else {
    if (valid) authenticated_.fill(false);
    box->setChecked(false);
    authenticate->setEnabled(valid && keyOk);
    write->setEnabled(false);
  }
  Control<QPushButton>(kRead)->setEnabled(valid);
  Control<QPushButton>(kReadAll)->setEnabled(true);
}

bool FglServicePanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (int i = 0; i < kCells; ++i)
      if (watched == Cell(i)) Select(i);
  }
  return DriverDialog::eventFilter(watched, event);
}

void FglServicePanel::Select(int cell) {
  {
    Filling filling(this);
    Control<QLineEdit>(kSector)->setText(QString::number(cell / 4));
    Control<QLineEdit>(kBlock)->setText(QString::number(cell % 4));
  }
  Refresh();
}

void FglServicePanel::Message(int title, const QString& text) {
  const std::string t = FglText(title).toStdString(), body = text.toStdString();
  HostAsk({.id = "DrvFgl.ServicePanel", .title = t, .text = body, .detail = {}});
}

void FglServicePanel::OnAuthenticate() {
  bool number = false;
  Control<QLineEdit>(kSector)->text().toInt(&number);
  if (!number || KeyValue().size() != 12) {
    QApplication::beep();
    return;
  }
  const auto kind = Control<QComboBox>(kKeyType)->currentIndex() == 0 ? cardenc::KeyKind::A : cardenc::KeyKind::B;
  coder_.SetSectorKey(kind, KeyValue().toStdString(), 0);
  Refresh();
}

void FglServicePanel::OnRead() {
  coder_.SendRfc();
  int sector = 0, block = 0;
  if (!Selection(&sector, &block)) return;
  const int cell = 4 * sector + block;
  Cell(cell)->clear();
  std::string text;
  const bool ok = Ultralight() ? coder_.ReadBlockText(0, cell, &text) : coder_.ReadBlockText(sector, block, &text);
  coder_.TakeTransportError();
  if (ok) {
    if (!Ultralight()) authenticated_[std::size_t(sector)] = true;
    Filling filling(this);
    Cell(cell)->setText(QString::fromStdString(text));
  } else {
    int why = IDS_FGL_PANEL_ERR_OTHER;
    for (const ErrorRow& e : kErrors)
      if (e.letter == coder_.ErrorLetter()) why = e.text;
    Message(IDS_FGL_PANEL_READ_ERROR, FglText(why));
  }
  Refresh();
}

void FglServicePanel::OnWrite() {
  coder_.SendRfc();
  int sector = 0, block = 0;
  if (!Selection(&sector, &block)) return;
  const int cell = 4 * sector + block;
  const QString text = Cell(cell)->text();
  if (!Ultralight()) {
    if (KeyValue().size() != 12) {
      QApplication::beep();
      return;
    }
    const auto kind = Control<QComboBox>(kKeyType)->currentIndex() == 0 ? cardenc::KeyKind::A : cardenc::KeyKind::B;
    coder_.SetSectorKey(kind, KeyValue().toStdString(), sector);
  }
  const int digits = Ultralight() ? 8 : 32;
  if (text.size() != digits) {
    Message(IDS_FGL_PANEL_ERROR_CAPTION,
            FglText(IDS_FGL_PANEL_BAD_LENGTH).arg(text.size()).arg(digits) + QStringLiteral("\r\n\n") + text);
    return;
  }
  const bool ok = Ultralight() ? coder_.WriteBlockText(0, cell, text.toStdString())
                               : coder_.WriteBlockText(sector, block, text.toStdString());
  coder_.TakeTransportError();
  if (ok) Message(IDS_FGL_PANEL_OK, FglText(IDS_FGL_PANEL_WRITTEN));
  else Message(IDS_FGL_PANEL_ERROR_CAPTION, FglText(IDS_FGL_PANEL_NOT_WRITTEN));
  Refresh();
}

void FglServicePanel::OnReadAll() {
  coder_.SendRfc();
  if (Ultralight()) {
    for (int page = 0; page < kUltralightPages; ++page) {
      std::string text;
      Filling filling(this);
      Cell(page)->setText(coder_.ReadBlockText(0, page, &text) ? QString::fromStdString(text) : QString());
    }
    coder_.TakeTransportError();
    return;
  }
  if (KeyValue().size() != 12) {
    QApplication::beep();
    return;
  }
  {
    WaitCursor wait;
    Filling filling(this);
    authenticated_.fill(false);
    const auto kind = Control<QComboBox>(kKeyType)->currentIndex() == 0 ? cardenc::KeyKind::A : cardenc::KeyKind::B;
    coder_.SetSectorKey(kind, KeyValue().toStdString(), 0);
    for (int r = 0; r < kRows && !Cell(4 * r)->isHidden(); ++r) {
      for (int b = 0; b < 4; ++b) {
        Cell(4 * r + b)->clear();
        std::string text;
        if (!coder_.ReadBlockText(r, b, &text)) continue;
        authenticated_[std::size_t(r)] = true;
        Cell(4 * r + b)->setText(QString::fromStdString(text));
      }
    }
    coder_.TakeTransportError();
  }
  Refresh();
}

void FglServicePanel::OnFeed() {
  std::string serial;
  {
    WaitCursor wait;
    if (coder_.Feed(Control<QCheckBox>(kCut)->isChecked())) serial = coder_.CardSerial(kSerialWaitMs);
  }
  Control<QLineEdit>(kUid)->setText(QString::fromStdString(serial));
  Refresh();
}

void FglServicePanel::OnCommand(int id, int notify) {
  if (IsFilling()) return;
  switch (id) {
    case kQuit: accept(); return;
    case kAuthenticate: OnAuthenticate(); return;
    case kRead: OnRead(); return;
    case kWrite: OnWrite(); return;
    case kReadAll: OnReadAll(); return;
    case kFeed: OnFeed(); return;
    default:
      // a key value or a cell's text changed
      if (notify == kNotifyEditChange) Refresh();
      return;
  }
}
