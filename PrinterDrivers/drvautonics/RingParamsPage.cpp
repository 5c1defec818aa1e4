#include "PrinterDrivers/drvautonics/RingParamsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PrinterDrivers/drvautonics/RingCaptions.h"
#include "PrinterDrivers/drvautonics/RingTexts.h"

namespace {

using namespace ringpage;

constexpr int kNumberChars = 5;

// The check boxes in their screen order, with their captions.
struct Box {
  int id;
  const char* caption;
};
constexpr Box kBoxes[] = {
    {kOptimise, "Optimize Variable Data"},
    {kMillimetres, "Set Field Position In mm"},
    {kTopMargin, "Use Top Margin"},
    {kIgnoreRepeat, "Ignore Horizontat/Vertical repeat"},
    {kMod103, "Modulus 103 Code 128 Barcode Check Digit"},
    {kNoDelay, "No Communication Delay"},
    {kNoHeatPrintCut, "Disable Heat, Print && Cut Position Settings"},
    {kNoWidthTolerance, "No Label Width Tolerance"},
    {kNoCounterDisplay, "No Counter Display"},
    {kNoCode39Stars, "No * in Code 39 Barcode Human Readable"},
    {kOutlineFont, "Outline Font"},
    {kSmallFonts, "Small Font Size"},
    {kNoRle, "No Bitmap Compression"},
    {kNoKanji, "Kanji Not Supported"},
    {kBinary, "Binary Graphics Format (default)"},
    {kMonochrome, "Print Color Graphics As Monochrome"},
    {kNoColour, "Color Bitmaps Not Supported"},
    {kColour, "Color Bitmaps Supported"},
    {kSpooler, "Always Print using Printer Driver"},
    {kNoReset, "Disable Printer Reset"},
    {kFieldNames, "Replace Field Data with Field Name (NB: For documenation purposes only)"},
};

}  // namespace

RingParamsPage::RingParamsPage(const PRNIO_DRIVERPARAMS& record, int languageOffset, const std::string& prefix,
                               std::filesystem::path settingsFolder)
    : DriverParamsPage(record, QString::fromLatin1((prefix + "DRIVERPARAMS").c_str())),
      languageOffset_(languageOffset),
      folder_(std::move(settingsFolder)) {
  auto* grid = new QGridLayout(this);
  const auto inVariant = [&prefix](const char* english) { return RingCaption(prefix, english); };
  int row = 0;
  // head down and up: a check box, its value and its unit on one row
  auto head = [&](int id, const char* caption, int valueId, QLineEdit** edit, QLabel** unit) {
    boxes_[id] = Add(new QCheckBox(inVariant(caption), this), id);
    grid->addWidget(boxes_[id], row, 0);
    *edit = Add(new QLineEdit(this), valueId);
    grid->addWidget(*edit, row, 1);
    *unit = new QLabel(QStringLiteral("0.1 mm"), this);
    grid->addWidget(*unit, row++, 2);
  };
  head(kHeadDown, "Head Down Before", kHeadDownValue, &headDown_, &headDownUnit_);
  head(kHeadUp, "Head Up After", kHeadUpValue, &headUp_, &headUpUnit_);
  for (const Box& b : kBoxes) {
    boxes_[b.id] = Add(new QCheckBox(inVariant(b.caption), this), b.id);
    grid->addWidget(boxes_[b.id], row++, 0, 1, 3);
  }
  auto list = [&](int id, const char* caption, std::initializer_list<int> texts) {
    grid->addWidget(new QLabel(inVariant(caption), this), row, 0);
    auto* c = new QComboBox(this);
    for (int text : texts) c->addItem(QString::fromStdU16String(RingLoadTextW(languageOffset_, text)));
    grid->addWidget(c, row++, 1, 1, 2);
    return Add(c, id);
  };
  codePage_ = list(kCodePage, "Character Encoding (Code Page)", {1080, 1081, 1082});
  eprom_ = list(kEprom, "Eprom Version", {1083, 1084, 1085});
  drawMode_ = list(kDrawMode, "Graphics Merge Operations", {1086, 1087, 1088, 1089, 1090, 1091});
  bitmapDrawMode_ = list(kBitmapDrawMode, "Bitmap Graphics Merge Operations", {1092, 1087, 1088, 1089, 1090, 1091});
  auto button = [&](int id, const char* caption) {
    auto* b = Add(new QPushButton(inVariant(caption), this), id);
    grid->addWidget(b, row++, 0, 1, 3);
    return b;
  };
  button(kHeadColours, "Edit Printer Ribbon Color(s)");
  button(kDownloadedFonts, "Downloaded Fonts");
}

bool RingParamsPage::OnInitDialog() {
  headDown_->setMaxLength(kNumberChars);
  headUp_->setMaxLength(kNumberChars);
  Show();
  SetParameterText(Compose());
  Show();
  return true;
}

RingPageValues RingParamsPage::Values() const {
  RingPageValues v;
  for (const auto& [id, box] : boxes_) v.checked[id] = box->isChecked();
  v.noColourEnabled = boxes_.at(kNoColour)->isEnabled();
  v.colourEnabled = boxes_.at(kColour)->isEnabled();
  v.headDownText = headDown_->text().toStdString();
  v.headUpText = headUp_->text().toStdString();
  v.headDownFocused = headDown_->hasFocus();
  v.headUpFocused = headUp_->hasFocus();
  v.codePage = codePage_->currentIndex();
  v.eprom = eprom_->currentIndex();
  v.drawMode = drawMode_->currentIndex();
  v.bitmapDrawMode = bitmapDrawMode_->currentIndex();
  v.headsInUse = headsInUse_;
  v.maxHeads = maxHeads_;
  return v;
}

void RingParamsPage::SetValues(const RingPageValues& v) {
  Filling filling(this);
  for (const auto& [id, box] : boxes_) {
    const auto it = v.checked.find(id);
    box->setChecked(it != v.checked.end() && it->second);
  }
  boxes_.at(kNoColour)->setEnabled(v.noColourEnabled);
  boxes_.at(kColour)->setEnabled(v.colourEnabled);
  if (headDown_->text().toStdString() != v.headDownText) headDown_->setText(QString::fromStdString(v.headDownText));
  if (headUp_->text().toStdString() != v.headUpText) headUp_->setText(QString::fromStdString(v.headUpText));
  const bool down = boxes_.at(kHeadDown)->isChecked(), up = boxes_.at(kHeadUp)->isChecked();
  headDown_->setVisible(down);
  headDownUnit_->setVisible(down);
  headUp_->setVisible(up);
  headUpUnit_->setVisible(up);
  codePage_->setCurrentIndex(v.codePage);
  eprom_->setCurrentIndex(v.eprom);
  drawMode_->setCurrentIndex(v.drawMode);
  bitmapDrawMode_->setCurrentIndex(v.bitmapDrawMode);
  headsInUse_ = v.headsInUse;
  maxHeads_ = v.maxHeads;
}

void RingParamsPage::Show() {
  const std::string model = Model().toStdString(), text = ParameterText().toStdString();
  RingPageValues v = Values();
  RingShowValues(model, text, RingPageHeads(folder_, model, text), v);
  SetValues(v);
}

QString RingParamsPage::Compose() const { return QString::fromStdString(RingComposeValues(Values())); }

void RingParamsPage::OnCommand(int id, int) {
  if (id == kHeadColours) {
    // the heads in use as the editor left them (its colours are read again by the show step)
    const int heads = editHeadColours ? editHeadColours() : 0;
    if (heads <= 0) return;
    headsInUse_ = heads;
  } else if (id == kDownloadedFonts) {
    if (editDownloadedFonts) editDownloadedFonts();
    return;
  }
  RingPageValues v = Values();
  RingPageTicked(v, id);
  SetValues(v);
  SetParameterText(Compose());
  Show();
}
