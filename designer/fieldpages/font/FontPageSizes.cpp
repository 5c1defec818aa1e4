// The font page's printer fonts, style menu and size entries, and its commit.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/Lengths.h"
#include "designer/fieldpages/font/FontDriver.h"
#include "designer/fieldpages/font/FontPage.h"
#include "designer/fieldpages/font/FontSizeWord.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/WindowUtils.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/LengthUnits.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "ui/widgets/FontCombo.h"

namespace designer {

using namespace fontctl;
namespace fw = fontword;

namespace {

constexpr int kSizeList[] = {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  12,  14,  16,  18,  20,  22,  24,  30,  36,  42,
                             48, 54, 60, 70, 80, 90, 100, 120, 140, 160, 180, 200, 250, 300, 350, 400, 450, 500, 600, 640};
constexpr int kSpacingList[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  11,  12,  13,  14,
                                15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 125};
constexpr int kLabelsMultipliers = 1000, kLabelsUnits = 1001, kLabelsSpacingList = 1002;
constexpr int kNoWidthEntry = 0xFFFF;

DriverMenuValues* Popup(DriverMenuValues& menu, int position) {
  if (position < 0 || position >= int(menu.items.size())) return nullptr;
  return menu.items[std::size_t(position)].submenu.get();
}

QString Number(int n) { return QString::number(n); }

void SetCombo(QComboBox* c, const QString& text) {
  const int at = c->findText(text, Qt::MatchExactly);
  if (at >= 0) {
    c->setCurrentIndex(at);
    if (c->isEditable()) c->setEditText(text);
  } else if (c->isEditable()) {
    c->setCurrentIndex(-1);
    c->setEditText(text);
  }
}

QString ComboText(const QComboBox* c) { return c->isEditable() ? c->currentText() : c->currentText(); }

}  // namespace

QString CDlgXFont::UnitText(int tenths) const { return QString::fromStdU16String(LengthText(tenths, Metric())); }

// --- the hidden style menu ---

void CDlgXFont::SetMenuTexts() {
  if (menu_->items.size() < 2 || !menu_->items[1].submenu) return;
  const std::u16string caption = host_.Text(engtext::IDS_MENU_TEXT_POPUP_STYLE);
  if (!caption.empty()) menu_->items[1].text = caption;
  const std::pair<int, int> texts[] = {{kStyleNormal, engtext::IDS_NORMAL},
                                       {kStyleBoldItem, engtext::IDS_MENU_TEXT_FBOLD},
                                       {kStyleItalicItem, engtext::IDS_MENU_TEXT_FITALIC},
                                       {kStyleUnderlineItem, engtext::IDS_MENU_TEXT_FUNDERLINE},
                                       {kStyleProportionalItem, engtext::IDS_MENU_TEXT_PROPORTIONAL},
                                       {kStyleFixedItem, engtext::IDS_MENU_TEXT_FIXEDSPACING}};
  for (auto [id, text] : texts) {
    const std::u16string t = host_.Text(text);
    if (t.empty()) continue;
    for (auto& item : menu_->items[1].submenu->items)
      if (!item.separator && item.id == id) item.text = t;
  }
}

std::uint16_t CDlgXFont::SetStyleChecks(std::uint16_t style) {
  bold_ = italic_ = underline_ = false;
  if (style == kStyleBase) {
    menu_->Check(kStyleNormal, true);
    return style;
  }
  menu_->Check(kStyleNormal, false);
  const std::pair<std::uint16_t, int> bits[] = {
      {kStyleBoldBits, kStyleBoldItem}, {kStyleItalicBits, kStyleItalicItem}, {kStyleUnderlineBits, kStyleUnderlineItem}};
  bool* states[] = {&bold_, &italic_, &underline_};
  for (int i = 0; i < 3; ++i) {
    const bool on = (style & bits[i].first) == bits[i].first;
    menu_->Check(bits[i].second, on);
    *states[i] = on;
  }
  return style;
}

void CDlgXFont::SetTrueTypeStyleMenu() {
  for (int id : {kStyleProportionalItem, kStyleFixedItem}) {
    menu_->Check(id, false);
    menu_->Enable(id, false);
  }
  for (int id : {kStyleNormal, kStyleBoldItem, kStyleItalicItem, kStyleUnderlineItem}) menu_->Enable(id, true);
}

void CDlgXFont::RefreshStyleMenu() {
  for (int id : {kStyleProportionalItem, kStyleFixedItem}) {
    menu_->Check(id, false);
    menu_->Enable(id, false);
  }
  for (int id : {kStyleNormal, kStyleBoldItem, kStyleItalicItem, kStyleUnderlineItem}) menu_->Enable(id, true);
  if (printerMode_) driver_->AdjustStyleMenu(*menu_, fields_.FontId());
  if ((driver_->Capabilities() & FontDriver::kFreeSizes) || !printerMode_)
    for (int id : {kStyleProportionalItem, kStyleFixedItem}) menu_->Enable(id, false);
  RefreshStyleButtons();
  SetStyleChecks(fields_.Style());
  RedrawButtons();
}

void CDlgXFont::SelectSpacingStyle(std::uint16_t style, int font) {
  if (!(driver_->Capabilities() & FontDriver::kFreeSizes))
    for (int id : {kStyleNormal, kStyleBoldItem, kStyleItalicItem, kStyleUnderlineItem}) menu_->Enable(id, false);
  for (int id : {kStyleProportionalItem, kStyleFixedItem}) menu_->Enable(id, true);
  const bool fixed = style == kStyleFixedItem;
  menu_->Check(kStyleProportionalItem, !fixed);
  menu_->Check(kStyleFixedItem, fixed);
  driver_->SpacingStyleChanged(*menu_, font);
  SetStyleChecks(style);
  for (int id : {kStyleProportionalItem, kStyleFixedItem})
    if (const auto* item = menu_->Find(id); item && !item->enabled) menu_->Check(id, false);
  RefreshStyleButtons();
  SetStyleChecks(fields_.Style());
  RedrawButtons();
}

bool CDlgXFont::RefreshStyleButtons() {
  canBold_ = canItalic_ = canUnderline_ = false;
  DriverMenuValues* style = Popup(*menu_, printerPopup_ < 0 ? 0 : printerPopup_ + 1);
  bool any = false;
  if (style) {
    const QString names[] = {host_.QText(engtext::IDS_MENU_TEXT_FBOLD), host_.QText(engtext::IDS_MENU_TEXT_FITALIC),
                             host_.QText(engtext::IDS_MENU_TEXT_FUNDERLINE)};
    bool* flags[] = {&canBold_, &canItalic_, &canUnderline_};
    for (const auto& item : style->items) {
      if (item.separator || !item.enabled) continue;
      any = true;
      const QString text = QString::fromStdU16String(item.text);
      for (int i = 0; i < 3; ++i)
        if (!names[i].isEmpty() && text.compare(names[i], Qt::CaseInsensitive) == 0) *flags[i] = true;
    }
  }
  EnableStyleButtons(any);
  return any;
}

void CDlgXFont::EnableStyleButtons(bool any) {
  boldButton_->setEnabled(any && canBold_);
  italicButton_->setEnabled(any && canItalic_);
  underlineButton_->setEnabled(any && canUnderline_);
}

// --- printer fonts ---

void CDlgXFont::LoadPrinterFonts(int select) {
  for (int id : {kStyleProportionalItem, kStyleFixedItem}) menu_->Enable(id, false);
  // the driver's font names are in this code page; the label keeps it
  label_.Data().codePage = driver_->FontNameCodePage();
  const std::vector<PrinterFont> fonts = driver_->Fonts();
  if (fonts.empty()) {
    if (printerPopup_ >= 0 && printerPopup_ < int(menu_->items.size()))
      menu_->items.erase(menu_->items.begin() + printerPopup_);
    printerPopup_ = -1;
    faces_->hide();
    return;
  }
  auto popup = std::make_shared<DriverMenuValues>();
  popup->Append(kPlaceholderItem, host_.Text(engtext::IDS_SPECIALFONT));
  // every font in the order the driver lists them; the first five (numbered below the
  // placeholder) come before it, the others after a separator
  std::vector<DriverMenuValues::Item> before, after;
  bool below = fonts.front().number < kPlaceholderItem, separatorAbove125 = false;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    DriverMenuValues::Item item;
    item.id = fonts[i].number;
    item.text = fonts[i].name;
    if (!below) {
      (i == 0 ? before : after).push_back(item);
      continue;
    }
    if (i < 5) {
      before.push_back(item);
      continue;
    }
    if (after.empty()) {
      DriverMenuValues::Item separator;
      separator.separator = true;
      after.push_back(separator);
    }
    if (!separatorAbove125 && fonts[i].number > 125) {
      DriverMenuValues::Item separator;
      separator.separator = true;
      after.push_back(separator);
      separatorAbove125 = true;
    }
    after.push_back(item);
  }
  std::vector<DriverMenuValues::Item> items = before;
  items.push_back(popup->items.front());
  items.insert(items.end(), after.begin(), after.end());
  popup->items = items;
  if (printerPopup_ < 0) {
    printerPopup_ = 0;
    menu_->items.insert(menu_->items.begin(), DriverMenuValues::Item{});
  }
  auto& slot = menu_->items[std::size_t(printerPopup_)];
  slot.text = host_.Text(engtext::IDS_FONT);
  slot.submenu = popup;
  driver_->AdjustStyleMenu(*menu_, 0);
  popup->Remove(kPlaceholderItem);
  QString selectName;
  faces_->SetItemFont(false, &font());
  faces_->show();
  faces_->clear();
  for (const auto& item : popup->items) {
    if (item.separator || !item.enabled) continue;
    faces_->addItem(QString::fromStdU16String(item.text), item.id);
    if (item.id == select) selectName = QString::fromStdU16String(item.text);
  }
  EnableStyleButtons(faces_->count() > 0);
  rememberedFace_ = selectName;
  int at = -1;
  for (int i = 0; i < faces_->count() && at < 0; ++i)
    if (!selectName.isEmpty() && faces_->itemText(i).startsWith(selectName)) at = i;
  faces_->setCurrentIndex(at >= 0 ? at : (faces_->count() ? 0 : -1));
  currentFace_ = faces_->currentText();
  ApplyFontFace();
}

bool CDlgXFont::CacheFontAnswers(int font) {
  const std::array<int, 7> now{driver_->Multipliers(font),      driver_->OneFixedSize(font) ? 1 : 0,
                               driver_->PointSized(font) ? 1 : 0,   driver_->PlainSpacing(font) ? 1 : 0,
                               driver_->LargestSpacing(font),    driver_->SmallestSpacing(font),
                               driver_->Scalable(font) ? 1 : 0};
  const bool changed = now != cached_;
  cached_ = now;
  return changed;
}

void CDlgXFont::SetupFixedPrinterFont(int font) {
  RefreshStyleMenu();
  const int previous = fields_.FontId();
  const bool bothScalable = driver_->Scalable(previous) && driver_->Scalable(font);
  const bool bothPoints = driver_->PointSized(previous) && driver_->PointSized(font);
  if (previous == 0 || switchUsed_ || (previous != font && !bothScalable && !bothPoints && driver_->SpacingList(0).empty())) {
    switchUsed_ = false;
    fields_.SetSizeInPoints(false);
    fields_.SetWidth(fw::WidthMultiplier(1));
    fields_.SetHeight(fw::HeightMultiplier(1));
    const int spacing = driver_->DefaultSpacing(*menu_, font);
    fields_.SetSpacing(fw::Spacing(spacing == 0 ? 1 : spacing));
    fields_.SetStyle(kStyleBase);
    bold_ = italic_ = underline_ = false;
    for (int id : {int(fields_.Width()), int(fields_.Height()), int(fields_.Spacing())})
      if (const auto* item = menu_->Find(id); item && item->enabled) menu_->Check(id, true);
  }
  fields_.SetFontId(font);
  RefreshAlignment();
  RefreshSizeControls();
  driver_->AdjustStyleMenu(*menu_, font);
  if (!(driver_->Capabilities() & FontDriver::kInverseFonts)) {
    inverseBox_->setChecked(false);
    inverseBox_->hide();
  }
}

void CDlgXFont::SetupScalablePrinterFont(int font, int previous) {
  fields_.SetSizeInPoints(false);
  bold_ = italic_ = underline_ = false;
  RedrawButtons();
  std::uint16_t style = fields_.Style();
  if (previous != 0 && !driver_->Scalable(previous)) {
    fields_.SetWidth(fw::Direct(80));
    fields_.SetHeight(fw::Direct(80));
    style = kStyleProportionalItem;
    fields_.SetStyle(style);
  }
  SelectSpacingStyle(style, previous);
  if (Popup(*menu_, printerPopup_ + 1)) menu_->items[std::size_t(printerPopup_ + 1)].enabled = true;
  for (int id : {int(fields_.Width()), int(fields_.Height())})
    if (const auto* item = menu_->Find(id); item && item->enabled) menu_->Check(id, true);
  fields_.SetFontId(font);
  RefreshSizeControls();
  if ((driver_->Capabilities() & FontDriver::kFreeSizes) &&
      (fields_.Width() == kSizeMark || fields_.Width() == kWidthStep))
    fields_.SetWidth(fw::Direct(fw::HeightValue(fields_.Height()) / 2));
  driver_->AdjustStyleMenu(*menu_, font);
  if (!(driver_->Capabilities() & FontDriver::kInverseFonts)) {
    inverseBox_->setChecked(false);
    inverseBox_->hide();
  }
}

// --- sizes ---

void CDlgXFont::RefreshSizeControls() {
  pointSizes_->hide();
  bool showPoints = points_->isVisible() || !points_->isHidden();
  if (printerMode_) {
    const int font = fields_.FontId();
    const std::vector<std::uint8_t> list = driver_->PointSizes(font);
    if (!list.empty()) {
      sizeInPointsBox_->show();
      sizeInPointsBox_->setEnabled(false);
      sizeInPointsBox_->setChecked(true);
      pointSizes_->show();
      if (!pointListLoaded_) {
        pointListLoaded_ = true;
        pointSizes_->clear();
        for (std::uint8_t p : list) pointSizes_->addItem(Number(p));
      }
      const int at = pointSizes_->findText(Number(fields_.PrinterFontPoints()), Qt::MatchExactly);
      pointSizes_->setCurrentIndex(at >= 0 ? at : 0);
    } else {
      pointSizes_->hide();
      sizeInPointsBox_->hide();
    }
    mirror_->hide();
    mirror_->setChecked(false);
    underline69Box_->hide();
    if (driver_->PointSized(font)) {
      sizeInPointsBox_->show();
      underline69Box_->setVisible(fields_.Field().SupportUnderline69());
      sizeInPointsBox_->setChecked(true);
      fields_.SetSizeInPoints(true);
      int pts = ovn::MM10ToPoints(fw::HeightValue(fields_.Height()));
      if (fw::HeightValue(fields_.Height()) < 2) pts = 42;
      SelectComboString(points_, Number(pts));
      sizeInPoints_ = true;
      showPoints = true;
    } else {
      fields_.SetSizeInPoints(false);
      showPoints = false;
    }
  } else {
    sizeInPointsBox_->show();
    sizeInPointsBox_->setEnabled(true);
    mirror_->setVisible(fields_.Field().TextFontCanMirror());
    underline69Box_->setVisible(fields_.Field().SupportUnderline69());
    if (fields_.SizeInPoints()) {
      SelectComboString(points_, Number(ovn::MM10ToPoints(fw::HeightValue(fields_.Height()))));
      sizeInPointsBox_->setChecked(true);
      sizeInPoints_ = true;
      showPoints = true;
    } else {
      sizeInPointsBox_->setChecked(false);
      sizeInPoints_ = false;
      showPoints = false;
    }
  }
  const bool charsets = !printerMode_ && host_.State().setup.Data().AllowFontCharsets;
  charsetLabel_->setVisible(charsets);
  charsets_->setVisible(charsets);
  RefreshPrinterFontSizes();
  points_->setVisible(showPoints);
  if (const int position = printerPopup_ < 0 ? 1 : printerPopup_ + 2; position < int(menu_->items.size()))
    menu_->items[std::size_t(position)].enabled = !showPoints;
}

void CDlgXFont::RefreshPrinterFontSizes() {
  if (!sizeInPoints_) points_->setCurrentIndex(-1);
  points_->setVisible(sizeInPoints_);
  if (!sizeInPoints_) {
    for (QWidget* w : std::initializer_list<QWidget*>{widthLabel_, width_, height_, spacingLabel_, spacing_}) w->show();
  } else {
    for (QWidget* w : std::initializer_list<QWidget*>{height_, spacingLabel_, spacing_}) w->hide();
    const bool maxEntry = fit_->isChecked() && autoSize_->isChecked() && !heightMaxFont_->isChecked();
    width_->setVisible(maxEntry);
    widthLabel_->setVisible(maxEntry);
  }
  const int font = fields_.FontId();
  if (printerMode_ && !driver_->Scalable(font)) {
    int w = fw::WidthValue(fields_.Width()), h = fw::HeightValue(fields_.Height());
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    const int s = fw::SpacingValue(fields_.Spacing());
    spacing_->clear();
    height_->clear();
    width_->clear();
    const std::vector<std::uint8_t> list = driver_->SpacingList(font);
    radioPoints_->setVisible(!list.empty());
    radioMm_->setVisible(!list.empty());
    if (driver_->OneFixedSize(font)) {
      for (QWidget* wgt : std::initializer_list<QWidget*>{width_, widthLabel_, height_, heightLabel_}) wgt->hide();
      LayoutSizeColumns(true);
    } else {
      width_->show();
      widthLabel_->show();
      height_->setVisible(list.empty());
      heightLabel_->setVisible(list.empty());
      LayoutSizeColumns(false);
      int counts = driver_->Multipliers(font);
      widthMultipliers_ = counts ? (counts & 0xFF) : 12;
      heightMultipliers_ = counts ? ((counts >> 8) & 0xFF) : 12;
      if (widthMultipliers_ >= 2) {
        for (int i = 1; i <= widthMultipliers_; ++i) width_->addItem(Number(i));
      } else {
        widthLabel_->hide();
        width_->hide();
      }
      if (heightMultipliers_ >= 2) {
        for (int i = 1; i <= heightMultipliers_; ++i) height_->addItem(Number(i));
      } else {
        heightLabel_->hide();
        height_->hide();
      }
      SetCombo(height_, Number(h));
      SetCombo(width_, Number(w));
    }
    largestSpacing_ = driver_->LargestSpacing(font);
    if (largestSpacing_ == 0) largestSpacing_ = 15;
    smallestSpacing_ = driver_->SmallestSpacing(font);
    for (int v = smallestSpacing_; v <= largestSpacing_; ++v) spacing_->addItem(QStringLiteral("%1").arg(v, 4));
    SetCombo(spacing_, QStringLiteral("%1").arg(s, 4));
    SetSizeLabels(kLabelsMultipliers);
    if (!list.empty()) {
      SetSizeLabels(kLabelsSpacingList);
      FillSpacingList(s, list);
    } else {
      radioPoints_->hide();
      radioMm_->hide();
    }
    if (driver_->NoSpacingEntry(font) || largestSpacing_ == 0) {
      spacing_->hide();
      spacingLabel_->hide();
    }
    return;
  }
  if (fields_.SizeInPoints()) return;
  SetSizeLabels(kLabelsUnits);
  width_->clear();
  width_->setEditText(QString());
  FontSizeLimits limits;
  bool widthEntry = true;
  if (printerMode_) {
    limits = driver_->SizeLimits(font);
    if (limits.minWidth == kNoWidthEntry) {
      widthLabel_->hide();
      width_->hide();
      widthEntry = false;
    } else if (limits.minWidth != 0) {
      width_->addItem(UnitText(limits.minWidth));
    }
  }
  auto fillSizes = [&](QComboBox* c, int smallest, int largest) {
    int last = -1;
    for (int v : kSizeList) {
      const int shown = ToDisplayUnits(v, Metric());
      if (shown == 0 || shown == last) continue;
      last = shown;
      if (smallest && v < smallest) continue;
      if (largest && v > largest) break;
      c->addItem(UnitText(v));
    }
  };
  if (widthEntry) fillSizes(width_, limits.minWidth, limits.maxWidth);
  height_->clear();
  if (limits.minHeight) height_->addItem(UnitText(limits.minHeight));
  fillSizes(height_, limits.minHeight, limits.maxHeight);
  spacing_->clear();
  int largest = 0, smallest = 0;
  plainSpacing_ = false;
  if (printerMode_) {
    plainSpacing_ = driver_->PlainSpacing(font);
    if (plainSpacing_) {
      spacingLabel_->hide();
      spacing_->hide();
    }
    largest = driver_->LargestSpacing(font);
    smallest = driver_->SmallestSpacing(font);
  }
  int lastAdded = 0;
  for (int v : kSpacingList) {
    if (printerMode_ && ((largest && v > largest) || v < smallest)) continue;
    const QString text = plainSpacing_ ? Number(v) : UnitText(v);
    if (spacing_->findText(text, Qt::MatchExactly) >= 0) continue;
    spacing_->addItem(text);
    lastAdded = v;
  }
  largestSpacing_ = largest ? largest : lastAdded;
  smallestSpacing_ = smallest;
  const int w = std::max(fw::WidthValue(fields_.Width()), 1), h = std::max(fw::HeightValue(fields_.Height()), 1);
  const bool trueTypeWidthZero = !printerMode_ && fw::WidthValue(fields_.Width()) == 0;
  SetCombo(width_, trueTypeWidthZero ? QStringLiteral("0") : UnitText(w));
  SetCombo(height_, UnitText(h));
  const int s = fw::SpacingValue(fields_.Spacing());
  SetCombo(spacing_, plainSpacing_ ? Number(std::clamp(s, smallestSpacing_, std::max(largestSpacing_, smallestSpacing_)))
                                   : UnitText(s));
  if (printerMode_ && driver_->NoSpacingEntry(font)) {
    spacing_->hide();
    spacingLabel_->hide();
  }
  LayoutSizeColumns(false);
}

void CDlgXFont::OnSizeInPoints() {
  sizeInPoints_ = !sizeInPoints_;
  sizeInPointsBox_->setChecked(sizeInPoints_);
  if (!sizeInPoints_) {
    fields_.SetSizeInPoints(false);
    autoSize_->setChecked(false);
  } else {
    fields_.SetSizeInPoints(true);
    fields_.SetWidth(kSizeMark);
  }
  SizeInPointsFollowUp();
}

void CDlgXFont::SizeInPointsFollowUp() {
  RefreshSizeControls();
  fit_->setEnabled(true);
  RefreshFitControls();
  if (!sizeInPoints_)
    for (QWidget* w : std::initializer_list<QWidget*>{heightLabel_, widthLabel_, width_}) w->show();
}

void CDlgXFont::RefreshSpacingDisplay() {
  const int s = fw::SpacingValue(fields_.Spacing());
  if (printerMode_) {
    const std::vector<std::uint8_t> list = driver_->SpacingList(fields_.FontId());
    if (!list.empty()) {
      FillSpacingList(s, list);
      return;
    }
    radioPoints_->hide();
    SetCombo(spacing_, plainSpacing_ ? Number(s) : QStringLiteral("%1").arg(s, 4));
    return;
  }
  SetCombo(spacing_, UnitText(s));
}

void CDlgXFont::FillSpacingList(int s, const std::vector<std::uint8_t>& list) {
  if (s < 0 || s >= int(list.size())) s = 0;
  spacing_->clear();
  if (radioPoints_->isChecked() == radioMm_->isChecked()) {
    radioPoints_->setChecked(true);
    radioMm_->setChecked(false);
  }
  for (std::uint8_t b : list)
    spacing_->addItem(radioPoints_->isChecked() ? Number(b) : UnitText(ovn::PointsToMM10(b)));
  spacing_->setCurrentIndex(s);
}

void CDlgXFont::FillPointSizes(QComboBox* combo, int smallest) {
  combo->clear();
  if (!smallest) {
    for (int p = 3; p <= 89; ++p) combo->addItem(Number(p));
    return;
  }
  combo->addItem(QStringLiteral("0"));
  for (int p = std::max(3, smallest); p <= 254; ++p) combo->addItem(Number(p));
}

void CDlgXFont::SetSizeLabels(int mode) {
  int texts[3];
  if (mode == kLabelsMultipliers) {
    texts[0] = engtext::IDS_WIDTH, texts[1] = engtext::IDS_HEIGHT, texts[2] = engtext::IDS_TEXTSPACINGTEXT;
  } else if (mode == kLabelsUnits) {
    if (Metric())
      texts[0] = engtext::IDS_TEXTWIDTHMM, texts[1] = engtext::IDS_TEXTHEIGHTMM, texts[2] = engtext::IDS_TEXTSPACINGMM;
    else
      texts[0] = engtext::IDS_TEXTWIDTHINCH, texts[1] = engtext::IDS_TEXTHEIGHTINCH,
      texts[2] = engtext::IDS_TEXTSPACINGINCH;
  } else {
    texts[0] = engtext::IDS_WIDTH, texts[1] = engtext::IDS_TEXTHEIGHTPTS, texts[2] = engtext::IDS_SIZE;
  }
  QLabel* labels[] = {widthLabel_, heightLabel_, spacingLabel_};
  for (int i = 0; i < 3; ++i)
    if (const QString t = host_.QText(texts[i]); !t.isEmpty()) labels[i]->setText(t);
}

void CDlgXFont::LayoutSizeColumns(bool shifted) {
  if (!printerMode_) {
    radioPoints_->hide();
    radioMm_->hide();
  }
  if (shifted == shifted_) return;
  // the interspacing column takes the width column's place, and goes back
  auto* grid = static_cast<QGridLayout*>(fontGroup_->layout());
  const int column = shifted ? 1 : 2;
  grid->addWidget(spacingLabel_, 2, column);
  grid->addWidget(spacing_, 3, column);
  grid->addWidget(radioPoints_, 2, column + 1);
  grid->addWidget(radioMm_, 3, column + 1);
  shifted_ = shifted;
}

// --- commit ---

std::optional<ui::Refusal> CDlgXFont::Commit() {
  std::optional<ui::Refusal> refused;
  fields_.SetPrinterFontPoints(pointSizes_->isHidden() ? 0 : GetComboNumber(pointSizes_));
  fields_.SetFit(!printerMode_ && fit_->isChecked());
  fields_.SetInverse(inverse_);
  fields_.SetFitFlags(FitFlags());
  fields_.SetMaxFont(maxFont_);
  const int font = fields_.FontId();
  const bool scalable = !printerMode_ || driver_->Scalable(font);
  const bool points = fields_.SizeInPoints();
  if (points && !printerMode_) {
    // a size in points is the face's own proportions: no width of its own
    if (const int p = GetComboNumber(points_); p > 0) fields_.SetHeight(fw::Direct(ovn::PointsToMM10(p)));
    fields_.SetWidth(kSizeMark);
  } else if (scalable && !points) {
    const std::optional<int> w = width_->isHidden() && printerMode_ ? std::optional<int>(fw::WidthValue(fields_.Width()))
                                                                   : fw::ReadUnitLength(ComboText(width_).toStdU16String(), Metric());
    const std::optional<int> h = fw::ReadUnitLength(ComboText(height_).toStdU16String(), Metric());
    std::optional<int> s;
    if (plainSpacing_) {
      bool ok = false;
      const int n = ComboText(spacing_).trimmed().toInt(&ok);
      if (ok) s = std::clamp(n, smallestSpacing_, std::max(largestSpacing_, smallestSpacing_));
    } else {
      s = fw::ReadUnitLength(ComboText(spacing_).trimmed().toStdU16String(), Metric());
    }
    const bool widthZeroAllowed = !printerMode_ && w == 0;
    if (!w || !h || !s || *h == 0 || (*w == 0 && !widthZeroAllowed)) {
      QComboBox* entry = !w || (*w == 0 && !widthZeroAllowed) ? width_ : !h || *h == 0 ? height_ : spacing_;
      refused = ui::Refusal{host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": \"" + ComboText(entry) + "\"", entry};
    } else {
      int wv = *w, hv = *h;
      if (printerMode_) {
        const FontSizeLimits l = driver_->SizeLimits(font);
        if (l.minWidth && l.minWidth != kNoWidthEntry) wv = std::max(wv, l.minWidth);
        if (l.maxWidth) wv = std::min(wv, l.maxWidth);
        if (l.minHeight) hv = std::max(hv, l.minHeight);
        if (l.maxHeight) hv = std::min(hv, l.maxHeight);
      }
      const bool direct = (driver_->Capabilities() & FontDriver::kFreeSizes) || !printerMode_;
      fields_.SetWidth(direct || wv > 12 ? fw::Direct(wv) : fw::WidthMultiplier(wv));
      fields_.SetHeight(direct || hv > 12 ? fw::Direct(hv) : fw::HeightMultiplier(hv));
      fields_.SetSpacing(fw::Spacing(*s));
    }
  } else if (printerMode_ && !scalable && !autoSize_->isChecked()) {
    if (!height_->isHidden() || height_->count()) {
      if (const int h = GetComboNumber(height_); h > 0) fields_.SetHeight(fw::HeightMultiplier(h));
    }
    if (!width_->isHidden() || width_->count()) {
      if (const int w = GetComboNumber(width_); w > 0) fields_.SetWidth(fw::WidthMultiplier(w));
    }
    if (!spacing_->isHidden()) {
      if (!driver_->SpacingList(font).empty()) {
        fields_.SetSpacing(fw::Spacing(std::max(spacing_->currentIndex(), 0)));
      } else {
        bool ok = false;
        const int n = ComboText(spacing_).trimmed().toInt(&ok);
        if (ok) fields_.SetSpacing(fw::Spacing(n));
      }
    }
  }
  fields_.SetNoAutoSize(!noAutosize_->isHidden() && noAutosize_->isChecked());
  if (!strikeImpossible_) fields_.Field().SetStrikeThrough(!printerMode_ && strike_->isChecked() ? 1 : 0);
  if (!printerMode_) {
    const QString face = faces_->currentText();
    const std::u16string name = face.toStdU16String();
    if (!name.empty())
      fields_.SetTrueTypeName(charset_ == storedCharset_ ? storedPrefix_ + name
                              : charset_ == 0            ? name
                                                         : CTTfont::PrefixCodePageInfo(charset_, name));
  }
  return refused;
}

}  // namespace designer
