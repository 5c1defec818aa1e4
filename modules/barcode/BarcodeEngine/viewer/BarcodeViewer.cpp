#include "modules/barcode/BarcodeEngine/viewer/BarcodeViewer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/Registry.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

namespace bce::viewer {
namespace {

constexpr int kMm = 520, kInch = 521, kPoint = 522;
constexpr int kMaxContent = 79;
constexpr int kScreenDpi = 96;
// Type list position -> symbology code.
constexpr unsigned kCodes[19] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 14, 15, 16, 17};

std::string ToAnsi(const QString& s) {
  return plat::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), s.size()));
}
QString FromAnsi(const std::string& s) {
  std::u16string w = plat::AnsiToUtf16(s);
  return QString::fromUtf16(w.data(), qsizetype(w.size()));
}

QImage ToImage(HBITMAP bitmap) {
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  std::vector<unsigned char> bits(std::size_t(bm.bmWidthBytes) * bm.bmHeight);
  GetBitmapBits(bitmap, LONG(bits.size()), bits.data());
  QImage image(bm.bmWidth, bm.bmHeight, QImage::Format_RGB32);
  for (int y = 0; y < bm.bmHeight; ++y)
    std::memcpy(image.scanLine(y), bits.data() + std::size_t(y) * bm.bmWidthBytes, std::size_t(bm.bmWidth) * 4);
  return image;
}

}  // namespace

void ContentEdit::keyPressEvent(QKeyEvent* event) {
  // F1 to F12: FNC1, FNC2, FNC3, FNC4, SHIFT, CODE A, CODE B, CODE C, START A, START B,
  // START C and the escape.
  static constexpr unsigned char kCodes128[12] = {170, 171, 172, 174, 175, 176, 177, 178, 185, 186, 187, 188};
  int key = event->key();
  if (code128Keys_ && key >= Qt::Key_F1 && key <= Qt::Key_F12) {
    insert(QString(QChar(char16_t(kCodes128[key - Qt::Key_F1]))));
    return;
  }
  QLineEdit::keyPressEvent(event);
}

const QStringList& BarcodeViewer::TypeNames() {
  static const QStringList names = [] {
    QStringList l;
    for (unsigned code : kCodes) l << QString::fromLatin1(FindSymbology(code)->name);
    return l;
  }();
  return names;
}

unsigned BarcodeViewer::CodeOfPosition(int position) { return position >= 0 && position < 19 ? kCodes[position] : 0; }

BarcodeViewer::BarcodeViewer(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Bar Code Viewer");
  prompts_.error = [this](const QString& m) { QMessageBox::critical(this, "ERROR", m); };
  prompts_.yesNo = [this](const QString& m) {
    return QMessageBox::question(this, "ERROR", m, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  prompts_.oddInterleaved = [this] {
    QMessageBox box(QMessageBox::Warning, "Interleave 2/5 WARNING", "Interleave 2/5 needs an even number of digits.",
                    QMessageBox::NoButton, this);
    QPushButton* zero = box.addButton("Insert Zero Digit", QMessageBox::AcceptRole);
    QPushButton* dummy = box.addButton("Insert Dummy Digit", QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == zero ? 0 : box.clickedButton() == dummy ? 1 : 2;
  };

  types_ = new QComboBox;
  types_->addItems(TypeNames());
  ratios_ = new QComboBox;
  ratios_->addItems({"1/3", "2/5", "1/2"});
  moduleWidth_ = new QSpinBox;
  moduleWidth_->setRange(1, 40);
  moduleWidth_->setValue(state_.moduleWidth);
  height_ = new QDoubleSpinBox;
  unitLabel_ = new QLabel;
  units_ = new QButtonGroup(this);
  auto* unitRow = new QHBoxLayout;
  for (int unit : {kMm, kInch, kPoint}) {
    auto* b = new QRadioButton(unit == kMm ? "mm" : unit == kInch ? "inch" : "point");
    units_->addButton(b, unit);
    unitRow->addWidget(b);
  }
  units_->button(kMm)->setChecked(true);
  rotations_ = new QButtonGroup(this);
  auto* rotationRow = new QHBoxLayout;
  for (int r = 0; r < 4; ++r) {
    auto* b = new QRadioButton(QString::number(90 * r));
    rotations_->addButton(b, r);
    rotationRow->addWidget(b);
  }
  rotations_->button(0)->setChecked(true);
  humanReadables_ = new QCheckBox("Human readables");
  humanReadables_->setChecked(true);
  checkDigit_ = new QCheckBox("Check digit");
  copied_ = new QCheckBox("Copied to Clipboard");
  copied_->setEnabled(false);
  content_ = new ContentEdit;
  content_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  legalLength_ = new QLabel;
  currentLength_ = new QLabel("0");
  hint_ = new QLabel("(Fx-key=Code128 functions)");
  advanced_ = new QPushButton("Advanced ..");
  view_ = new QPushButton("View");
  copy_ = new QPushButton("Copy");
  copyExit_ = new QPushButton("Copy && exit");
  auto* quit = new QPushButton("Quit");

  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(new QLabel("Bar type:"), row, 0);
  grid->addWidget(types_, row++, 1);
  grid->addWidget(new QLabel("Ratio:"), row, 0);
  grid->addWidget(ratios_, row++, 1);
  grid->addWidget(new QLabel("Module width:"), row, 0);
  grid->addWidget(moduleWidth_, row++, 1);
  grid->addWidget(new QLabel("Height:"), row, 0);
  auto* heightRow = new QHBoxLayout;
  heightRow->addWidget(height_);
  heightRow->addWidget(unitLabel_);
  grid->addLayout(heightRow, row++, 1);
  grid->addLayout(unitRow, row++, 1);
  grid->addWidget(new QLabel("Rotation:"), row, 0);
  grid->addLayout(rotationRow, row++, 1);
  grid->addWidget(humanReadables_, row, 0);
  grid->addWidget(checkDigit_, row++, 1);
  grid->addWidget(new QLabel("Content:"), row, 0);
  grid->addWidget(content_, row++, 1);
  auto* lengths = new QHBoxLayout;
  lengths->addWidget(new QLabel("Legal length:"));
  lengths->addWidget(legalLength_);
  lengths->addWidget(new QLabel("Length:"));
  lengths->addWidget(currentLength_);
  lengths->addWidget(hint_);
  grid->addLayout(lengths, row++, 1);
  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{advanced_, view_, copy_, copyExit_, quit}) buttons->addWidget(w);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(copied_);
  layout->addLayout(buttons);

  connect(types_, &QComboBox::currentIndexChanged, this, [this](int i) { ChooseType(i); });
  connect(units_, &QButtonGroup::idClicked, this, [this](int unit) { SetUnit(unit); });
  connect(content_, &QLineEdit::textChanged, this, [this] { ContentChanged(); });
  connect(advanced_, &QPushButton::clicked, this, [this] { Advanced(); });
  connect(view_, &QPushButton::clicked, this, [this] { View(); });
  connect(copy_, &QPushButton::clicked, this, [this] { Copy(); });
  connect(copyExit_, &QPushButton::clicked, this, [this] {
    if (Copy()) accept();
  });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);

  // A new state: Code39, ratio 1/3, 15.0 mm, module width 2, human readables on.
  ShowHeight();
  types_->setCurrentIndex(1);
  ChooseType(1);
  ContentChanged();
}

void BarcodeViewer::ChooseType(int position) {
  if (position < 0 || position >= 19) return;
  if (types_->currentIndex() != position) types_->setCurrentIndex(position);
  state_.type = 100 + position;
  unsigned code = kCodes[position];
  const Symbology* s = FindSymbology(code);
  if (s->checkLocked) {
    checkDigit_->setChecked(true);
    checkDigit_->setEnabled(false);
  } else {
    checkDigit_->setEnabled(true);
  }
  ratios_->setEnabled(s->twoWidths && code != OVBAR_ITF);
  advanced_->setEnabled(s->advanced);
  int length = Bar_GetDataLengthFromType(code);
  legalLength_->setText(length ? QString::number(length) : "*");
  content_->setMaxLength(length ? length : 80);
  bool code128 = code == OVBAR_CODE128 || code == OVBAR_EAN128;
  hint_->setVisible(code128);
  content_->SetCode128Keys(code128);
  if (code == OVBAR_UPCA || code == OVBAR_UPCE)
    state_.options = state_.options ? state_.options : 0x3333;
  else
    state_.options = 0;
}

QString BarcodeViewer::LegalLength() const { return legalLength_->text(); }
bool BarcodeViewer::ViewEnabled() const { return view_->isEnabled(); }

void BarcodeViewer::ContentChanged() {
  currentLength_->setText(QString::number(content_->text().size()));
  bool any = !content_->text().isEmpty();
  view_->setEnabled(any);
  copy_->setEnabled(any);
  copyExit_->setEnabled(any);
}

void BarcodeViewer::ReadHeight() {
  double v = height_->value();
  switch (state_.unit) {
    case kInch:
      state_.height = int(v * 100 * 254 / 100 + 0.5);
      break;
    case kPoint:
      state_.height = int(v * 254 / 72 + 0.5);
      break;
    default:
      state_.height = int(v * 10 + 0.5);
      break;
  }
  state_.height = std::max(state_.height, 4);  // not below 0.4 mm
}

void BarcodeViewer::ShowHeight() {
  int t = state_.height;
  QSignalBlocker block(height_);
  switch (state_.unit) {
    case kInch:
      height_->setDecimals(2);
      height_->setSingleStep(0.10);
      height_->setRange(0.01, 100);
      height_->setValue((t * 100 / 254) / 100.0);
      unitLabel_->setText("inch");
      break;
    case kPoint:
      height_->setDecimals(0);
      height_->setSingleStep(10);
      height_->setRange(1, 7200);
      height_->setValue(t * 72 / 254);
      unitLabel_->setText("point");
      break;
    default:
      height_->setDecimals(1);
      height_->setSingleStep(1.0);
      height_->setRange(0.4, 2540);
      height_->setValue(t / 10.0);
      unitLabel_->setText("mm");
      break;
  }
}

void BarcodeViewer::SetUnit(int unit) {
  if (unit != kMm && unit != kInch && unit != kPoint) return;
  ReadHeight();
  state_.unit = unit;
  if (units_->checkedId() != unit) units_->button(unit)->setChecked(true);
  ShowHeight();
}

bool BarcodeViewer::ReadAndCheck() {
  int position = types_->currentIndex();
  if (position < 0) {
    prompts_.error("No bartype selected");
    return false;
  }
  unsigned code = kCodes[position];
  int module = moduleWidth_->value();
  if (module < 1 || module > 40) {
    prompts_.error("Bad barcode module width");
    return false;
  }
  std::string content = ToAnsi(content_->text()).substr(0, kMaxContent);
  int fixed = Bar_GetDataLengthFromType(code);
  if (fixed && int(content.size()) != fixed) {
    prompts_.error("Invalid barcode length!");
    return false;
  }
  // The content check refuses a wrong check digit; where the viewer offers to correct it,
  // the data is checked with the digit it would write.
  std::string checked = content;
  const bool correctable = checkDigit_->isChecked() && Bar_IsCheckDigitPossible(code);
  if (correctable) {
    char buffer[kMaxContent + 4] = {};
    std::memcpy(buffer, content.data(), content.size());
    Bar_MakeChkDigitsInData(code, state_.options, buffer, sizeof buffer);
    checked = buffer;
  }
  if (!Bar_CheckOKbarcodeContent(code, checked.c_str(), state_.options)) {
    prompts_.error("Barcode contains invalid data");
    return false;
  }
  if (code == OVBAR_MS7) humanReadables_->setChecked(true);
  if (code == OVBAR_INTERLEAVED25 && content.size() % 2) {
    int choice = prompts_.oddInterleaved();
    if (choice == 0) content_->setText("0" + content_->text());
    if (choice != 1) return false;
  }
  if (correctable && !Bar_DataHasOkChkDigit(code, content.c_str(), state_.options)) {
    if (prompts_.yesNo("Invalid check digit! Automatic correction?")) {
      char buffer[kMaxContent + 4] = {};
      std::memcpy(buffer, content.data(), content.size());
      if (!Bar_MakeChkDigitsInData(code, state_.options, buffer, sizeof buffer) && code == OVBAR_MSI) {
        prompts_.error("Cannot calculate IBM modulus 11 checksum!");
        return false;
      }
      content_->setText(FromAnsi(buffer));
      return false;
    }
  }
  static constexpr int kRatios[3] = {30, 25, 20};
  state_.ratio = kRatios[std::clamp(ratios_->currentIndex(), 0, 2)];
  state_.moduleWidth = module;
  state_.humanReadables = humanReadables_->isChecked();
  state_.checkDigit = checkDigit_->isChecked();
  state_.rotation = std::max(rotations_->checkedId(), 0);
  state_.content = content;
  ReadHeight();
  return true;
}

bool BarcodeViewer::MakeBitmap(QImage& image) {
  if (!ReadAndCheck()) return false;
  unsigned code = kCodes[types_->currentIndex()];
  int barHeight = state_.height * kScreenDpi / 254;
  int width = 0, height = 0;
  Bar_CalcBarcodeRectangle(code, state_.rotation, barHeight, state_.ratio, state_.moduleWidth, state_.content.c_str(),
                           state_.humanReadables, state_.options, 0, 0, &width, &height);
  int options = state_.options;
  if (code == OVBAR_MS7) options = 8 * kScreenDpi / 254;  // the frame, 0.8 mm
  const plat::gdi::OwnedBitmap bitmap(Bar_BarToBitmap(code, nullptr, width, height, state_.ratio, barHeight,
                                                      state_.humanReadables, state_.rotation, state_.content.c_str(),
                                                      options, 0, 0, 0));
  if (!bitmap) {
    prompts_.error("Could not create barcode bitmap!");
    return false;
  }
  image = ToImage(bitmap);
  return true;
}

void BarcodeViewer::View() {
  QImage image;
  if (!MakeBitmap(image)) return;
  QDialog window(this);
  QString title = types_->currentText();
  if (!state_.humanReadables && state_.rotation % 2 == 0) title += " - " + FromAnsi(state_.content);
  window.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&window);
  auto* picture = new QLabel;
  picture->setPixmap(QPixmap::fromImage(image));
  layout->addWidget(picture);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(ok, &QDialogButtonBox::accepted, &window, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  window.exec();
}

bool BarcodeViewer::Copy() {
  QImage image;
  if (!MakeBitmap(image)) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    prompts_.error("Could not open clipboard!");
    return false;
  }
  clipboard->setImage(image);
  copied_->setChecked(true);
  state_.result = 1;
  return true;
}

void BarcodeViewer::Advanced() {
  unsigned code = kCodes[std::max(types_->currentIndex(), 0)];
  QDialog d(this);
  auto* layout = new QVBoxLayout(&d);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  if (code == OVBAR_UPCA || code == OVBAR_UPCE) {
    d.setWindowTitle("Advanced UPCA/UPCE barcode setup");
    QComboBox* lists[2];
    const char* labels[2] = {"Number system position:", "Check digit position:"};
    for (int i = 0; i < 2; ++i) {
      lists[i] = new QComboBox;
      lists[i]->addItems({"none", "bottom", "middle"});
      lists[i]->setCurrentIndex(std::min((state_.options >> (8 * i)) & 0xFF, 2));
      layout->addWidget(new QLabel(labels[i]));
      layout->addWidget(lists[i]);
    }
    layout->addWidget(buttons);
    if (d.exec() == QDialog::Accepted)
      state_.options = (state_.options & ~0xFFFF) | lists[0]->currentIndex() | (lists[1]->currentIndex() << 8);
  } else if (code == OVBAR_EAN128) {
    d.setWindowTitle("EAN 128 advanced barcode setup");
    auto* show = new QCheckBox("Show application identifiers");
    show->setChecked(state_.options & 0x02);
    layout->addWidget(show);
    layout->addWidget(buttons);
    if (d.exec() == QDialog::Accepted)
      state_.options = show->isChecked() ? state_.options | 0x02 : state_.options & ~0x02;
  } else if (code == OVBAR_MSI) {
    d.setWindowTitle("MSI advanced barcode setup");
    auto* mod10 = new QRadioButton("IBM Modulus 10 checksum");
    auto* mod11 = new QRadioButton("IBM Modulus 11 checksum");
    (state_.options & 0x10 ? mod11 : mod10)->setChecked(true);
    auto* two = new QCheckBox("Two checkdigits");
    two->setChecked(state_.options & 0x08);
    layout->addWidget(mod10);
    layout->addWidget(mod11);
    layout->addWidget(two);
    layout->addWidget(buttons);
    if (d.exec() == QDialog::Accepted) {
      state_.options = (state_.options & ~0x18) | (mod11->isChecked() ? 0x10 : 0) | (two->isChecked() ? 0x08 : 0);
      if (two->isChecked()) checkDigit_->setChecked(true);
    }
  }
}

}  // namespace bce::viewer
