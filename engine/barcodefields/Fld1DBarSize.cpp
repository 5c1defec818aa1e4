// Measuring a linear barcode symbol (width and height), aligning it in its box, sizing the
// box to new data, the module-width rules and the placement of add-on symbols.
#include <algorithm>
#include <cstdlib>

#include "engine/barcodefields/BarContent.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/barcodefields/BarSymbols.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/WinMath.h"
#include "platform/gdi/QuarterTurn.h"

using fixedtext::View;
using namespace bartypes;

namespace {

bool Vertical(int rotation) { return rotation == 1 || rotation == 3; }

}  // namespace

int CFld1DBar::CompatibleBarcodeType(int barType) {
  if (label_) return label_->CompatibleBarcodeType(barType);
  return barType == kAiEan128 ? kEan128 : barType == kItf14 ? kInterleaved25 : barType;
}

std::uint32_t CFld1DBar::GetBarExtraInfo() {
  std::uint32_t extra = 0;
  const bool noDescenders = bar_.displayFlags ? (bar_.displayFlags & kDispInverse) != 0 : (bar_.options & 1) != 0;
  switch (bar_.barType) {
    case kCodabar:
    case kEan128:
    case kAiEan128:
    case kMsi:
    case kDataBar:
      extra = bar_.options;
      break;
    case kEan13:
    case kEan8:
      extra = noDescenders ? 0x10000 : 0;
      break;
    case kUpcA:
    case kUpcE:
      extra = std::uint32_t(bar_.upcCheckDigitPos) * 256 + bar_.upcNumberSystemPos + (noDescenders ? 0x10000 : 0);
      break;
    default:
      break;
  }
  return extra | (bar_.options & 0x80);
}

int CFld1DBar::RatioTenths(int ratioCode) {
  return ratioCode == kRatio5to2 ? 25 : ratioCode == kRatio2to1 ? 20 : 30;
}

std::u16string CFld1DBar::VisibleContent() {
  std::u16string data(View(bar_.content));
  const tagINIFILE_SETUPDATA* setup = label_ ? label_->GetSetupBlock() : nullptr;
  barcontent::MergeSpecialFieldsWithData(data, View(bar_.format), barcontent::FormatChars::From(setup), CheckContext());
  return data;
}

// --- Width and height ---

int CFld1DBar::GetNormalBarCodeWidth(int barType, const std::u16string& content, int rotation) {
  std::u16string data = content;
  if (label_) {
    std::u16string buffer = data;
    buffer.resize(std::max<std::size_t>(data.size() + 1, 1000));
    label_->ExpandSpecialFields(buffer.data(), int(buffer.size()));
    data = buffer.c_str();
  }
  const int quiet = bar_.showQuietZones != 0;
  int humanReadable = CheckIfBarHasHumanReadable();
  if (quiet && (barType == kEan13 || barType == kUpcA || barType == kUpcE)) humanReadable = 0;
  int width = 0;
  const LabelPrinter printer = Printer();
  if (bar_.printAsBitmap || quiet || !printer.DriverLoaded()) {
    const int dots = PictureLengthDots(barType, data);
    width = label_ ? label_->ConvertBarlengthFromPrinterToMM10(dots, rotation) : dots;
  } else {
    printer.Rotation(rotation);
    width = printer.BarCodeWidth(barType, bar_.ratio, bar_.moduleWidth, humanReadable, data.c_str());
    if (width == 0) {
      const int dots = symbols::BarcodeLengthDots(*this, barType, data, humanReadable);
      width = label_->ConvertBarlengthFromPrinterToMM10(dots, rotation);
    }
    if (barType == kMs7) width += 20;
  }
  return width;
}

int CFld1DBar::PictureLengthDots(int barType, const std::u16string& data) {
  const int quiet = bar_.showQuietZones != 0;
  int humanReadable = CheckIfBarHasHumanReadable();
  if (quiet && (barType == kEan13 || barType == kUpcA || barType == kUpcE)) humanReadable = 0;
  if (quiet && barType == kMs7) humanReadable = 1;
  int dots = symbols::BarcodeLengthDots(*this, barType, data, humanReadable);
  if (quiet) {
    const int zones = symbols::QuietZones(*this, barType);
    dots += barType == kIntelligentMail ? 18 * ModuleDots() : ((zones & 0xFF) + ((zones >> 8) & 0xFF)) * ModuleDots();
  }
  if (barType == kMs7) dots += 20;
  return dots;
}

int CFld1DBar::CalcHeightOfBarcode(int eanFlag) {
  const int type = CompatibleBarcodeType(bar_.barType);
  int height = 0;
  const bool native = !bar_.printAsBitmap && Printer().DriverLoaded();
  if (!native) {
    if (type == kDataBar) {
      height = symbols::DataBarHeight(*this);
    } else if (type == kPharmacode || type == kIntelligentMail) {
      height = bar_.barHeight;
    } else {
      const BarType* t = Find(type);
      const int family = eanFlag ? 3 : (t ? t->family : 0);
      // the module width in 0.001 mm
      const int moduleThousandths =
          label_ ? label_->ConvertBarlengthFromPrinterToMM10(ModuleDots() * 100, rotation()) : ModuleDots() * 100;
      std::string narrow;
      barcheck::Narrow(View(bar_.content), CheckContext(), narrow);
      const int flags = (IsEanUpc(type) && (bar_.options & 1)) ? 0x10000 : 0;
      height = OVBar_CalcBarcodeHeight(unsigned(family), bar_.ratio, bar_.barHeight, CheckIfBarHasHumanReadable(),
                                       narrow.c_str(), moduleThousandths, flags);
      if (height <= 0) height = bar_.barHeight;
    }
  } else {
    height = label_->GetBarCodeHeight(bar_.barHeight, bar_.moduleWidth, CheckIfBarHasHumanReadable());
    if (height <= 0) height = bar_.barHeight;
  }
  if (type == kMs7) height += 20;
  return height;
}

void CFld1DBar::ModifyBarRectangleForAlignment(RECT* out, const RECT& box, int rot) {
  *out = box;
  if (bar_.alignment == 0) return;
  const int width = GetNormalBarCodeWidth(CompatibleBarcodeType(bar_.barType), VisibleContent(), rot);
  if (Vertical(rot)) {
    const int length = box.bottom - box.top;
    if (bar_.alignment == 1) {
      out->top += (length - width + 1) / 2;
      out->bottom -= (length - width + 1) / 2;
    } else {
      out->top = box.bottom - width;
    }
  } else {
    const int length = box.right - box.left;
    if (bar_.alignment == 1) {
      out->left += (length - width + 1) / 2;
      out->right -= (length - width + 1) / 2;
    } else {
      out->left = box.right - width;
    }
  }
}

// --- Sizing to new data ---

int CFld1DBar::ResizeModifiedBarField(int force, const char16_t* data) {
  if (data && !SetFieldContent(data, nullptr)) return 0;
  if (bar_.alignment != 0 && !force) return 1;
  std::u16string content = VisibleContent();
  int width = 0;
  if (content.empty()) {
    if (bar_.dataSource == kDataFixed) return 0;  // fixed data may not be empty
    content = u"00";
  } else {
    width = GetNormalBarCodeWidth(CompatibleBarcodeType(bar_.barType), content, rotation());
  }
  const int height = CalcHeightOfBarcode(0);
  quarterturn::SetLengthAlong(rec_.box, rotation(), width);
  quarterturn::SetDepthAcross(rec_.box, rotation(), height);
  if (!bar_.printAsBitmap && (bar_.barType == kUpcA || bar_.barType == kUpcE) && label_) {
    int positions[3] = {bar_.upcNumberSystemPos, bar_.upcCheckDigitPos, bar_.barType};
    if (label_->Printer().UpcPositions(reinterpret_cast<std::intptr_t>(positions))) {
      bar_.upcNumberSystemPos = std::uint8_t(positions[0]);
      bar_.upcCheckDigitPos = std::uint8_t(positions[1]);
    }
  }
  return 1;
}

int CFld1DBar::CheckIfBarcodeWillChangeSize(const char16_t* oldData, const char16_t* newData) {
  if (!CheckIfKeepSize()) return 1;
  const std::u16string a(oldData ? oldData : u""), b(newData ? newData : u"");
  switch (bar_.barType) {
    case kCodabar:
    case kCode39:
    case kInterleaved25:
    case kIndustrial25:
    case kMatrix25:
    case kCode93:
    case kCode32:
    case kMsi:
    case kCode39Mod10:
    case kPharmacode:
    case kIntelligentMail:
    case kTwoOfFive5Bar:
      return a.size() != b.size();
    case kCode128:
    case kEan128:
    case kAiEan128: {
      const int type = CompatibleBarcodeType(bar_.barType);
      return GetNormalBarCodeWidth(type, a, rotation()) != GetNormalBarCodeWidth(type, b, rotation());
    }
    default:
      return 0;
  }
}

// --- Module widths ---

namespace {
bool EvenOnlyWithFiveToTwo(int barType) {
  switch (barType) {
    case kCodabar:
    case kCode39:
    case kInterleaved25:
    case kIndustrial25:
    case kMatrix25:
    case kReserved:
    case kItf14:
    case kCode39Mod10:
    case kPharmacode:
    case kIntelligentMail:
    case kTwoOfFive5Bar:
      return true;
    default:
      return false;
  }
}
}  // namespace

int CFld1DBar::CheckOKoddBarWidth(int barType, int ratioCode) {
  return EvenOnlyWithFiveToTwo(barType) && ratioCode == kRatio5to2 ? 0 : 1;
}

int CFld1DBar::AdjustBarWidth(int width, int direction) {
  width = std::clamp(width, 1, 40);
  if (!CheckOKoddBarWidth(bar_.barType, bar_.ratio) && (width & 1)) {
    width += direction < 0 ? -1 : 1;
    if (width < 2) width = 2;
    if (width > 40) width = 40;
  }
  if (!bar_.printAsBitmap && label_) {
    // a width the menu does not offer: the widest offered, or the narrowest for width 1
    tagBARWIDTH_MENU menu;
    menu.width = width;
    AllowedBarWidths(menu);
    if (!menu.widthEnabled[width]) {
      int widest = 0, narrowest = 0;
      for (int w = 1; w <= kBarWidthItems; ++w)
        if (menu.widthEnabled[w]) {
          if (!narrowest) narrowest = w;
          widest = w;
        }
      if (widest) width = width > 1 ? widest : narrowest;
    }
  }
  return width;
}

void CFld1DBar::SizeBarHeightToSymbolHeight(int target) {
  const int old = bar_.barHeight;
  const int change = target - CalcHeightOfBarcode(0);
  int height = std::max(1, old + change);
  // the first guess, then at most ten corrections
  for (int round = 0;; ++round) {
    bar_.barHeight = std::uint16_t(std::clamp(height, 1, 0xFFFF));
    const int total = CalcHeightOfBarcode(0);
    if (std::abs(total - target) < 2 || round == 10) break;
    height += target - total;
  }
}

// --- Add-on symbols ---

int CFld1DBar::AllowBarcodeToBeLinked() { return bar_.barType == kAddOn2 || bar_.barType == kAddOn5; }

CFld1DBar* CFld1DBar::FindAddonMother() {
  if (!label_ || !AllowBarcodeToBeLinked() || rec_.name[0] != u'>') return nullptr;
  const std::u16string_view mother(rec_.name + 1);
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f)) {
    if (f == this || !f->IsValidField()) continue;
    const int type = f->Record().fieldType;
    if (type != kFieldBarcode && type != kFieldAutonumBarcode) continue;
    auto* bar = dynamic_cast<CFld1DBar*>(f);
    if (bar && mother == f->FieldName() && Find(bar->Bar().barType) && Find(bar->Bar().barType)->mother) return bar;
  }
  return nullptr;
}

int CFld1DBar::PositionAddonAfterEANUPC(RECT* box) {
  CFld1DBar* mother = FindAddonMother();
  if (!mother) return 0;
  const tagLABEL_BARCODE& m = mother->Bar();
  RECT mbox = mother->Record().box;
  const int rot = mother->rotation();
  bar_.moduleWidth = m.moduleWidth;
  rec_.rotation = std::int16_t(rot);
  bar_.barHeight = m.barHeight;
  int width = 0;
  if (CheckIfKeepSize()) {
    width = Vertical(rot) ? box->bottom - box->top : box->right - box->left;
  } else {
    const std::uint8_t quiet = bar_.showQuietZones, check = bar_.upcCheckDigitPos;
    bar_.showQuietZones = 0;
    bar_.upcCheckDigitPos = 0;
    width = GetNormalBarCodeWidth(bar_.barType, VisibleContent(), rot);
    bar_.showQuietZones = quiet;
    bar_.upcCheckDigitPos = check;
  }
  const int height = CalcHeightOfBarcode(0);
  int gap = 0;
  if (!m.showQuietZones) {
    // nine modules of the mother, measured on its symbol without text
    const int divisor = m.barType == kEan8 ? 67 : m.barType == kUpcE ? 48 : 95;
    const std::uint8_t flags = mother->Bar().displayFlags;
    mother->Bar().displayFlags = std::uint8_t(flags & ~kDispHumanReadable);
    const int motherWidth = mother->GetNormalBarCodeWidth(mother->CompatibleBarcodeType(m.barType),
                                                           mother->VisibleContent(), rot);
    mother->Bar().displayFlags = flags;
    gap = motherWidth * 9 / divisor;
  }
  // The add-on goes on along the mother's writing, the gap past its far edge, flush with the
  // edge the writing stands on (upright: the top; a quarter turn: the right).
  const int turn = quarterturn::OrUpright(rot);
  const POINT start =
      quarterturn::AlongFrom(quarterturn::StartCorner(mbox, turn), turn, quarterturn::Along(mbox, turn) + gap);
  CalcRealFieldRectangle(box, turn, start.x, start.y, width, height);
  return 1;
}

int CFld1DBar::DropLinkedFieldToMother() {
  if (!AllowBarcodeToBeLinked()) return 0;
  RECT box = rec_.box;
  if (!PositionAddonAfterEANUPC(&box)) return 0;
  rec_.box = box;
  return 1;
}

void CFld1DBar::UpdatePosOfLinkedFields() {
  if (!label_ || AllowBarcodeToBeLinked()) return;
  const std::u16string link = u">" + std::u16string(View(rec_.name));
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f)) {
    auto* bar = dynamic_cast<CFld1DBar*>(f);
    if (bar && f != this && f->IsValidField() && link == f->FieldName()) {
      bar->DropLinkedFieldToMother();
      return;
    }
  }
}

int CFld1DBar::SkipAddonBarcodeSendTogetherWithMother() {
  if (!label_ || !AllowBarcodeToBeLinked() || bar_.printAsBitmap) return 0;
  if (label_->Printer().AddonSelf()) return 0;
  if (!label_->Printer().AddonWithMain()) return 0;
  return FindAddonMother() != nullptr;
}

int CFld1DBar::SendAddonChildField() {
  if (!label_ || bar_.printAsBitmap || !rec_.name[0] || AllowBarcodeToBeLinked()) return 0;
  const BarType* type = Find(bar_.barType);
  if (!type || !type->mother || !label_->Printer().AddonWithMain()) return 0;
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f)) {
    auto* addon = dynamic_cast<CFld1DBar*>(f);
    // only an add-on that does not print by itself, so that it is sent once
    if (!addon || addon == this || !f->IsValidField() || addon->FindAddonMother() != this ||
        !addon->SkipAddonBarcodeSendTogetherWithMother())
      continue;
    const bool twoSided = (label_->Data().rec.flags & kLabelDoubleSided) != 0;
    const bool otherSide = twoSided && addon->IsFieldOnBackSide() != IsFieldOnBackSide();
    if (otherSide) label_->Printer().PageSide(addon->IsFieldOnBackSide() ? 1 : 0);
    std::u16string content(View(addon->Bar().content));
    content.push_back(0);
    label_->Printer().AddonData(content.data(), 0);
    if (otherSide) label_->Printer().PageSide(IsFieldOnBackSide() ? 1 : 0);
    return 1;
  }
  return 0;
}
