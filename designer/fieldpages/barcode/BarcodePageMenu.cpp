// The barcode page's symbology menu, the combos that mirror it, the choice of a symbology,
// width or ratio, the printer-barcode switch and the visibility rules.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/barcode/BarcodePage.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/model/Label.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "ui/widgets/SwatchButton.h"
#include "ui/QtText.h"

namespace designer {

using namespace barcodepage;

namespace {

constexpr int kPopupOf[] = {CPrpFldBarcodePage::kTypeCombo, CPrpFldBarcodePage::kRatioCombo,
                            CPrpFldBarcodePage::kWidthCombo};
// Menu items a printer barcode never offers, whatever the driver says.
constexpr int kNotOnPrinters[] = {116, 124, 117, 119, 121};

using ui::Q;

// The Type combo keeps its entries sorted; the others in menu order.
void InsertEntry(QComboBox* combo, const QString& text, bool sorted) {
  int at = combo->count();
  if (sorted)
    for (int i = 0; i < combo->count(); ++i)
      if (QString::compare(combo->itemText(i), text, Qt::CaseInsensitive) > 0) {
        at = i;
        break;
      }
  combo->insertItem(at, text);
}

}  // namespace

void CPrpFldBarcodePage::FillCombos() {
  QComboBox* combos[] = {type_, ratio_, width_};
  for (int p = 0; p < 3; ++p) {
    const QSignalBlocker blocker(combos[p]);
    combos[p]->clear();
    for (const auto& item : Popup(*menu_, p).items) InsertEntry(combos[p], Q(item.text), p == 0);
    for (const auto& item : Popup(*menu_, p).items)
      if (item.checked) combos[p]->setCurrentIndex(combos[p]->findText(Q(item.text)));
  }
  listsFilled_ = true;
}

void CPrpFldBarcodePage::Synchronise(int comboId) {
  QComboBox* combos[] = {type_, ratio_, width_};
  const int from = comboId == kTypeCombo ? 1 : comboId == kRatioCombo ? 2 : comboId == kWidthCombo ? 3 : 0;
  for (int p = from; p < 3; ++p) {
    QComboBox* combo = combos[p];
    const QSignalBlocker blocker(combo);
    bool selected = false;
    for (const auto& item : Popup(*menu_, p).items) {
      const QString text = Q(item.text);
      if (const int at = combo->findText(text, Qt::MatchFixedString); at >= 0) combo->removeItem(at);
      if (!item.enabled) continue;
      InsertEntry(combo, text, p == 0);
      if (item.checked) {
        combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
        selected = true;
      }
    }
    if (selected) continue;
    int at = combo->count() > 0 ? 0 : -1;
    if (p == 0)
      if (const Symbology* d = FindSymbology(host_.State().setup.Data().DefaultBarcode))
        if (const int found = combo->findText(d->menuText, Qt::MatchFixedString); found >= 0) at = found;
    combo->setCurrentIndex(at);
  }
}

void CPrpFldBarcodePage::EnableItem(int id, bool enable) {
  menu_->Enable(id, enable);
  Synchronise(0);
}

void CPrpFldBarcodePage::FixWidthMenu(int counter) {
  CFld1DBar& field = Bar();
  tagBARWIDTH_MENU items;
  for (int w = 1; w <= kBarWidthItems; ++w) items.widthText[w] = std::u16string(1, u' ') + char16_t(u'0' + w % 10);
  field.FixBarwidthMenu(static_cast<IDriverCommands*>(this), static_cast<IDriverMenu*>(menu_.get()), counter, items);
  for (int w = 1; w <= kBarWidthItems; ++w) {
    // the engine's rule narrows what the driver left; a bitmap takes the engine's alone
    if (Bitmap()) menu_->Enable(300 + w, items.widthEnabled[w]);
    else if (!items.widthEnabled[w]) menu_->Enable(300 + w, false);
  }
  if (items.width >= 1 && items.width <= kBarWidthItems && items.width != field.ModuleDots()) {
    menu_->Check(field.Bar().moduleWidth, false);
    field.Bar().moduleWidth = std::uint16_t(300 + items.width);
    menu_->Check(field.Bar().moduleWidth, true);
  }
}

void CPrpFldBarcodePage::ChooseInCombo(int comboId, bool opening) {
  const Reentry guard(guards_[kSymbologyGuard]);
  if (!guard.first) return;
  QComboBox* combo = comboId == kTypeCombo ? type_ : comboId == kRatioCombo ? ratio_ : width_;
  const int popup = comboId == kTypeCombo ? 0 : comboId == kRatioCombo ? 1 : 2;
  int id = 0;
  for (const auto& item : Popup(*menu_, popup).items)
    if (!id && QString::compare(Q(item.text), combo->currentText(), Qt::CaseInsensitive) == 0) id = item.id;
  if (!id) return;
  CFld1DBar& field = Bar();
  tagLABEL_BARCODE& bar = field.Bar();
  if (id >= kTypeFirst && id <= kTypeLast) {
    const Symbology& s = *FindSymbology(id);
    menu_->Check(bar.barType, false);
    bar.barType = std::uint16_t(id);
    menu_->Check(id, true);
    if (s.hibc) {
      hibc_->show();
      HibcRule(opening);
    } else {
      hibc_->setChecked(false);
      bar.hibcFlags &= ~kHibcData;
      hibc_->hide();
      hibcData_->hide();
    }
    AlignmentRule();
    AdvancedRule();
    CheckDigitRule();
    const std::uint8_t savedOptions = bar.options;
    if (!opening) bar.options = 0;
    notUsed_->clear();
    SetCommandKeys(false);
    content_->setEnabled(true);
    SetFormatGroupVisible(!hibc_->isChecked());
    // the GS1 kinds keep the options they had
    if (s.special == Special::kEan128 || s.special == Special::kAiEan128 || s.special == Special::kDataBar)
      bar.options = savedOptions;
    ApplyTypeDefaults(s, opening);
    TellRecord();
    if (!Bitmap()) Printer().BarcodeDialog(reinterpret_cast<std::intptr_t>(this));
    FixWidthMenu(field.IsAutonum());
    RatioRule(opening);
    MaskComparison();
    QuietZoneRule();
    if (s.special == Special::kAiEan128 && format_->text().isEmpty() && ContentText().empty() && !opening)
      QTimer::singleShot(0, this, [this] { Advanced(); });
    if (!s.humanReadable) {
      humanReadable_->setChecked(false);
      field.SetBarHumanReadable(0);
      humanReadable_->hide();
      checkDigit_->setChecked(false);
      checkDigit_->hide();
    } else {
      humanReadable_->show();
    }
    TellRecord();
    Printer().BarcodeMenu(MenuWord());
    if (!Bitmap()) inverse_->setVisible(Inverts());
  } else if (id >= kRatioFirst && id <= kRatioLast) {
    menu_->Check(bar.ratio, false);
    bar.ratio = std::uint16_t(id);
    menu_->Check(id, true);
    FixWidthMenu(field.IsAutonum());
  } else if (id >= kWidthFirst && id <= kWidthLast) {
    SetWidth(id);
  }
  Synchronise(comboId);
  TellRecord();
  InverseRule();
  if (id < kWidthFirst) {
    RefreshImbMode();
    ShowLengths();
  }
}

void CPrpFldBarcodePage::SetWidth(int id) {
  tagLABEL_BARCODE& bar = Bar().Bar();
  menu_->Check(bar.moduleWidth, false);
  bar.moduleWidth = std::uint16_t(id);
  menu_->Check(id, true);
}

void CPrpFldBarcodePage::Post(int command) {
  QTimer::singleShot(0, this, [this, command] { ChooseWidth(command); });
}

void CPrpFldBarcodePage::ChooseWidth(int id) {
  if (id < kWidthFirst || id > kWidthLast) return;
  SetWidth(id);
  Synchronise(kRatioCombo);  // the width combo follows
  TellRecord();
  InverseRule();
}

void CPrpFldBarcodePage::ApplyTypeDefaults(const Symbology& s, bool opening) {
  tagLABEL_BARCODE& bar = Bar().Bar();
  const bool ownData = Code() != kDataOtherFields;
  if (s.mask && ownData && s.special != Special::kDataBar) SetFormatMask(s.mask, opening);
  switch (s.special) {
    case Special::kEan128:
      ShowContent(format_->text().toStdU16String(), {});
      if (bar.options & barcheck::kOptSscc18) SetFormatMask(kSsccMask, opening);
      break;
    case Special::kAiEan128:
      content_->setEnabled(false);
      ShowContent(format_->text().toStdU16String(), {});
      SetFormatGroupVisible(false);
      format_->show();
      if (Code() == kDataDatabase) FixedDataStep(kDataFixed);
      break;
    case Special::kDataBar: {
      const int kind = bar.options & bartypes::kDataBarTypeMask;
      if (!ownData) break;
      if (kind == bartypes::kDataBarExpanded || kind == bartypes::kDataBarExpandedStacked) {
        SetFormatMask(u"", opening);
      } else if (!opening || session_.IsNew()) {
        SetFormatMask(kDataBarMask, opening);
        ShowContent(format_->text().toStdU16String(), kDataBarContent);
      }
      break;
    }
    case Special::kItf14:
      menu_->Check(bar.ratio, false);
      bar.ratio = kRatio5to2;
      menu_->Check(bar.ratio, true);
      break;
    case Special::kUpcA:
    case Special::kUpcE:
      // a field opening with its own UPC options keeps them
      if (!opening) {
        bar.upcNumberSystemPos = s.special == Special::kUpcA ? 1 : 0;
        bar.upcCheckDigitPos = 1;
      }
      break;
    case Special::kMs7:
      bar.showQuietZones = 1;
      break;
    default:
      break;
  }
  SetCommandKeys(s.commandKeys);
  if (!opening) {
    bar.includeCheckDigit = s.checkDefault ? 1 : 0;
    checkDigit_->setChecked(s.checkDefault);
  }
  CheckDigitRule();
}

void CPrpFldBarcodePage::SwitchPrinterBarcode() {
  CFld1DBar& field = Bar();
  tagLABEL_BARCODE& bar = field.Bar();
  bar.printAsBitmap = bar.printAsBitmap ? 0 : 1;
  printerBarcode_->setChecked(!Bitmap());
  keepSize_->setChecked(false);
  keepSize_->hide();
  ColourRefresh();
  if (Bitmap()) {
    humanReadable_->show();
    for (int id = kRatioFirst; id <= kRatioLast; ++id) menu_->Check(id, false);
    menu_->Enable(124, true);
    EnableAll(*menu_, modules_);
    menu_->Check(bar.ratio, true);
    AdvancedRule();
    mirror_->show();
    inverse_->show();
  } else {
    for (int id : kNotOnPrinters) menu_->Enable(id, false);
    TellRecord();
    Printer().BarcodeDialog(reinterpret_cast<std::intptr_t>(this));
    if (modules_.pharmacode) menu_->Enable(122, (Printer().Capabilities2() & prncap::k2Pharmacode) != 0);
    if (modules_.intelligentMail) menu_->Enable(123, (Printer().Capabilities() & prncap::kIntelligentMail) != 0);
    menu_->Enable(307, false);
    menu_->Enable(308, false);
    TellRecord();
    Printer().BarcodeMenu(MenuWord());
    FixWidthMenu(field.IsAutonum());
    mirror_->hide();
    inverse_->setVisible(Inverts());
  }
  if (bar.barType == bartypes::kPharmacode) humanReadable_->hide();
  QuietZoneRule();
  FixWidthMenu(0);
  PrinterVariableRule();
  Synchronise(0);
  // the same symbology chosen again keeps the data typed for it
  const int before = bar.barType;
  const std::u16string content = ContentText();
  const std::uint8_t options = bar.options, check = bar.includeCheckDigit;
  ChooseInCombo(kTypeCombo);
  if (bar.barType == before) {
    bar.options = options;
    bar.includeCheckDigit = check;
    checkDigit_->setChecked(check != 0);
    CheckDigitRule();
    ShowContent(format_->text().toStdU16String(), content);
  }
}

void CPrpFldBarcodePage::CheckDigitRule() {
  const Symbology* s = Current();
  tagLABEL_BARCODE& bar = Bar().Bar();
  const CheckBox rule = s ? s->checkBox : CheckBox::kShown;
  switch (rule) {
    case CheckBox::kShown:
      checkDigit_->show();
      break;
    case CheckBox::kHiddenOn:
      checkDigit_->hide();
      checkDigit_->setChecked(true);
      bar.includeCheckDigit = 1;
      break;
    case CheckBox::kHiddenOff:
      checkDigit_->hide();
      checkDigit_->setChecked(false);
      bar.includeCheckDigit = 0;
      break;
    case CheckBox::kHiddenKept:
      checkDigit_->hide();
      break;
  }
  if (hibc_->isChecked()) checkDigit_->hide();
}

void CPrpFldBarcodePage::AlignmentRule() {
  const Symbology* s = Current();
  const bool shown = Code() != kDataFixed && (!s || s->alignment);
  alignment_->setVisible(shown);
  const int at = std::clamp<int>(Bar().Bar().alignment, 0, 2);
  for (int i = 0; i < 3; ++i) align_[i]->setChecked(i == at);
}

void CPrpFldBarcodePage::AdvancedRule() {
  const Symbology* s = Current();
  const int type = TypeId();
  advanced_->setVisible(s && s->advanced);
  bool offered = false;
  switch (type) {
    case bartypes::kCodabar:
      offered = bool(dialogs_.codabar);
      break;
    case bartypes::kUpcA:
    case bartypes::kUpcE:
      offered = bool(dialogs_.upcAdvanced);
      break;
    case bartypes::kAddOn2:
    case bartypes::kAddOn5:
      offered = bool(dialogs_.addOn);
      break;
    case bartypes::kMsi:
      offered = bool(dialogs_.msi);
      break;
    case bartypes::kDataBar:
      offered = bool(dialogs_.dataBar);
      break;
    case bartypes::kAiEan128:
      offered = bool(dialogs_.gs1Composer);
      break;
    default:
      break;
  }
  advanced_->setEnabled(offered);
  advanced_->setText(Q(advancedCaption_));
  const bool ean128 = type == bartypes::kEan128;
  applicationIds_->setVisible(ean128);
  sscc_->setVisible(ean128);
  fnc1_->setVisible(ean128 && applicationIds_->isChecked());
  content_->setEnabled(type != bartypes::kAiEan128);
}

void CPrpFldBarcodePage::QuietZoneRule() {
  const Symbology* s = Current();
  tagLABEL_BARCODE& bar = Bar().Bar();
  const QuietZones rule = s ? s->quiet : QuietZones::kPrinterRule;
  if (rule != QuietZones::kPrinterRule) {
    bar.showQuietZones = rule == QuietZones::kForcedOn ? 1 : 0;
    quietZones_->hide();
  } else if (Bitmap()) {
    quietZones_->show();
  } else if (Printer().PrinterQuietZones() == 0) {
    quietZones_->hide();
    bar.showQuietZones = 0;
  } else {
    const std::intptr_t state = std::intptr_t((bar.showQuietZones ? 1 : 0) + 2 * (humanReadable_->isChecked() ? 1 : 0));
    // quiet zones and human readable in the high word, the type letter in the low: 0 free,
    // 1 forced on, other forced off
    const int answer = Printer().QuietZoneClass((state << 16) | bar.barType);
    if (answer != 0) {
      bar.showQuietZones = answer == 1 ? 1 : 0;
      quietZones_->hide();
    } else {
      quietZones_->show();
    }
  }
  quietZones_->setChecked(bar.showQuietZones != 0);
}

void CPrpFldBarcodePage::HibcRule(bool opening) {
  tagLABEL_BARCODE& bar = Bar().Bar();
  const bool on = hibc_->isChecked() && !hibc_->isHidden();
  if (on) {
    bar.hibcFlags |= kHibcData;
    hibcData_->show();
    hibcData_->setEnabled(bool(dialogs_.hibcComposer));
    checkDigit_->setChecked(false);
    checkDigit_->hide();
    bar.includeCheckDigit = 0;
    SetFormatGroupVisible(false);
    format_->hide();
  } else {
    bar.hibcFlags &= ~kHibcData;
    hibcData_->hide();
    if (hibcChecked_ && !opening) {
      bar.includeCheckDigit = 0;
      checkDigit_->setChecked(false);
    }
    if (TypeId() != bartypes::kAiEan128) {
      SetFormatGroupVisible(true);
      format_->show();
    }
    CheckDigitRule();
  }
  hibcChecked_ = on;
}

void CPrpFldBarcodePage::ClickHibc() { HibcRule(false); }

void CPrpFldBarcodePage::InverseRule() {
  if (Bitmap()) {
    inverse_->show();
    mirror_->show();
  } else {
    mirror_->hide();
    inverse_->setVisible(Inverts());
  }
}

void CPrpFldBarcodePage::PrinterVariableRule() {
  const bool offered = !Bitmap() && Printer().PrinterVariablesFor(Bar().GetFieldTypeID()) != 0;
  if (!offered) printerVariable_->setChecked(false);
  printerVariable_->setVisible(offered);
}

void CPrpFldBarcodePage::RatioRule(bool opening) {
  const Symbology* s = Current();
  const bool shown = !s || (opening ? s->ratioShownAtOpening : s->ratioShown);
  ratio_->setVisible(shown);
  ratioCaption_->setVisible(shown);
}

void CPrpFldBarcodePage::DescenderRule() {
  skipDescenders_->setVisible(!humanReadable_->isChecked() && bartypes::IsEanUpc(TypeId()));
}

void CPrpFldBarcodePage::MaskComparison() {
  const Symbology* s = Current();
  if (!s || s->maskCompare == MaskCompare::kNever) return;
  if (s->maskCompare == MaskCompare::kOnlyOtherFields && Code() != kDataOtherFields) return;
  if (!IsDefaultMask(format_->text().toStdU16String(), DigitChar())) return;
  const std::u16string content = ContentText();
  format_->clear();
  ShowContent({}, content);
}

void CPrpFldBarcodePage::SetCommandKeys(bool on) {
  if (auto* control = dynamic_cast<fieldctl::LabFieldControl*>(content_)) control->setCommandKeys(on);
}

void CPrpFldBarcodePage::SetFormatGroupVisible(bool visible) {
  for (QWidget* w : std::initializer_list<QWidget*>{formatGroup_, plus_, minus_, formatChars_, info_})
    w->setVisible(visible);
}

QColor CPrpFldBarcodePage::ButtonColour() {
  CFld1DBar& field = Bar();
  if (field.IsColorGivenInRGB()) {
    const COLORREF c = field.GetRGBcolor(0);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
  }
  CLabel& label = session_.Label();
  if (label.IsDoubleSidedLabel()) {
    const int side = field.Record().backSide ? 1 : 0;
    if (side != lastPaletteSide_) label.SelectDriverSide(side);
    lastPaletteSide_ = side;
  }
  const std::vector<Rgb> palette = LabelPrinter(label).Palette();
  const std::size_t n = palette.size();
  if (n > 15 || (n >= 1 && !label.Data().smallColorTable)) {
    const std::size_t index = field.Record().headNumber < n ? field.Record().headNumber : 0;
    return QColor(palette[index].red, palette[index].green, palette[index].blue);
  }
  return QApplication::palette().color(QPalette::WindowText);
}

void CPrpFldBarcodePage::ColourRefresh() {
  CFld1DBar& field = Bar();
  session_.SetColourContext(Bitmap() ? 1 : 0);
  const bool colours = LabelPrinter(session_.Label()).Palette().size() > 1;
  colourGroup_->setVisible(colours);
  colour_->setVisible(colours);
  if (!field.CanFieldHaveColorValueAsRGB()) field.Record().colorMarker = 0;
  colour_->SetFill(ButtonColour());
}

}  // namespace designer
