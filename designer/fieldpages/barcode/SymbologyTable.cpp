#include "designer/fieldpages/barcode/SymbologyTable.h"

#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"

namespace designer::barcodepage {
namespace {

using enum CheckBox;
using enum CheckClick;
using enum MaskCompare;
using enum LiveCheck;

// In menu order. Types whose ratio is fixed hide the ratio combo; MS7 shows it when a field
// opens with it and hides it once it is chosen.
constexpr Symbology kTable[] = {
    {.id = 100, .menuText = "Codabar", .checkBox = kShown, .checkClick = kToggle, .advanced = true,
     .checkedAtApply = true},
    {.id = 101, .menuText = "Code 39", .checkBox = kShown, .checkClick = kToggle, .hibc = true,
     .checkedAtApply = true},
    {.id = 118, .menuText = "Code 39 Modulus 10", .checkDefault = true, .checkBox = kHiddenOn, .checkClick = kOn,
     .checkedAtApply = true},
    {.id = 116, .menuText = "Code 32 (Paraf)", .inResource = false, .mask = u"^^^^^^^^^", .checkDefault = true,
     .checkBox = kHiddenOn, .maskCompare = kOnlyOtherFields, .checkedAtApply = true},
    {.id = 114, .menuText = "Code 93", .checkClick = kOn, .ratioShown = false, .ratioShownAtOpening = false,
     .placeholder = u'?', .live = kValidityOnly},
    {.id = 103, .menuText = "EAN 13", .mask = u"^^^^^^^^^^^^^", .checkDefault = true, .checkBox = kHiddenOn,
     .alignment = false, .ratioShown = false, .ratioShownAtOpening = false, .maskCompare = kNever,
     .checkedAtApply = true},
    {.id = 104, .menuText = "EAN 8", .mask = u"^^^^^^^^", .checkDefault = true, .checkBox = kHiddenOn,
     .checkClick = kToggle, .alignment = false, .ratioShown = false, .ratioShownAtOpening = false,
     .maskCompare = kNever, .checkedAtApply = true},
    {.id = 109, .menuText = "UPC-A", .mask = u"^^^^^^^^^^^^", .checkDefault = true, .checkBox = kHiddenOn,
     .checkClick = kOn, .alignment = false, .advanced = true, .ratioShown = false, .ratioShownAtOpening = false,
     .maskCompare = kNever, .checkedAtApply = true, .special = Special::kUpcA},
    {.id = 110, .menuText = "UPC-E", .mask = u"^^^^^^^", .checkDefault = true, .checkBox = kHiddenOn,
     .checkClick = kOn, .alignment = false, .advanced = true, .ratioShown = false, .ratioShownAtOpening = false,
     .maskCompare = kNever, .special = Special::kUpcE},
    {.id = 111, .menuText = "Add-On-2", .mask = u"^^", .checkClick = kOn, .alignment = false, .advanced = true,
     .ratioShown = false, .ratioShownAtOpening = false, .maskCompare = kNever, .live = kValidityOnly},
    {.id = 112, .menuText = "Add-On-5", .mask = u"^^^^^", .checkClick = kOn, .alignment = false, .advanced = true,
     .ratioShown = false, .ratioShownAtOpening = false, .maskCompare = kNever, .live = kValidityOnly},
    {.id = 102, .menuText = "Interleaved 2/5", .mask = u"", .checkBox = kShown, .checkClick = kToggle, .hibc = true,
     .maskCompare = kNever, .checkedAtApply = true},
    {.id = 105, .menuText = "Industrial 2/5", .mask = u"", .checkBox = kShown, .checkClick = kToggle,
     .maskCompare = kOnlyOtherFields, .checkedAtApply = true},
    {.id = 124, .menuText = "2/5 5 Bar", .inResource = false, .checkBox = kShown, .checkClick = kToggle,
     .checkedAtApply = true},
    {.id = 115, .menuText = "ITF (DUN14)", .mask = u"^^^^^^^^^^^^^^", .checkDefault = true, .checkBox = kHiddenOn,
     .alignment = false, .ratioShown = false, .ratioShownAtOpening = false, .maskCompare = kOnlyOtherFields,
     .checkedAtApply = true, .special = Special::kItf14},
    {.id = 106, .menuText = "Matrix 2/5", .mask = u"", .checkBox = kShown, .checkClick = kToggle,
     .maskCompare = kOnlyOtherFields, .checkedAtApply = true},
    {.id = 117, .menuText = "MSI", .inResource = false, .mask = u"", .checkBox = kShown, .checkClick = kToggle,
     .advanced = true, .ratioShown = false, .ratioShownAtOpening = false, .checkedAtApply = true,
     .special = Special::kMsi},
    {.id = 119, .menuText = "MS7", .inResource = false, .mask = u"^^^^^^^^", .checkDefault = true,
     .checkBox = kShown, .alignment = false, .ratioShown = false, .quiet = QuietZones::kForcedOn,
     .maskCompare = kNever, .checkedAtApply = true, .special = Special::kMs7},
    {.id = 108, .menuText = "Code 128", .checkClick = kOn, .hibc = true, .ratioShown = false,
     .ratioShownAtOpening = false, .placeholder = u'?', .commandKeys = true, .live = kValidityOnly},
    {.id = 113, .menuText = "EAN 128", .checkBox = kHiddenKept, .checkClick = kOn, .hibc = true, .ratioShown = false,
     .ratioShownAtOpening = false, .placeholder = u'?', .commandKeys = true, .live = kOnlyWithSscc,
     .checkedAtApply = true, .special = Special::kEan128},
    {.id = 120, .menuText = "AI EAN-128", .checkClick = kOn, .advanced = true, .ratioShown = false,
     .ratioShownAtOpening = false, .placeholder = u'?', .commandKeys = true, .live = kValidityOnly,
     .checkedAtApply = true, .special = Special::kAiEan128},
    {.id = 121, .menuText = "RSS", .inResource = false, .mask = kDataBarMask, .checkDefault = true,
     .checkClick = kOn, .advanced = true, .ratioShown = false, .ratioShownAtOpening = false, .placeholder = u'?',
     .commandKeys = true, .checkedAtApply = true, .special = Special::kDataBar},
    {.id = 122, .menuText = "Pharma Code", .inResource = false, .appended = true, .alignment = false,
     .quiet = QuietZones::kForcedOff, .humanReadable = false},
    {.id = 123, .menuText = "IMB", .inResource = false, .appended = true, .alignment = false,
     .quiet = QuietZones::kForcedOff, .humanReadable = false},
};

constexpr const char* kRatioTexts[] = {"1/3", "2/5", "1/2"};

std::u16string Wide(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

std::shared_ptr<DriverMenuValues> PopupOf(std::u16string caption, DriverMenuValues& menu) {
  DriverMenuValues::Item item;
  item.text = std::move(caption);
  item.submenu = std::make_shared<DriverMenuValues>();
  menu.items.push_back(item);
  return item.submenu;
}

}  // namespace

std::span<const Symbology> Symbologies() { return kTable; }

const Symbology* FindSymbology(int id) {
  for (const Symbology& s : kTable)
    if (s.id == id) return &s;
  return nullptr;
}

std::u16string WithDigitChar(std::u16string_view mask, char16_t digit) {
  std::u16string out(mask);
  for (char16_t& c : out)
    if (c == u'^') c = digit;
  return out;
}

bool IsDefaultMask(std::u16string_view format, char16_t digit) {
  if (format.empty()) return true;
  const auto equal = [&](const char16_t* mask) { return mask && *mask && WithDigitChar(mask, digit) == format; };
  if (equal(kSsccMask)) return true;
  for (const Symbology& s : kTable)
    if (s.special != Special::kDataBar && equal(s.mask)) return true;
  return false;
}

std::unique_ptr<DriverMenuValues> MakeBarcodeMenu(const Modules& modules, const std::u16string& typeCaption,
                                                  const std::u16string& ratioCaption,
                                                  const std::u16string& widthCaption) {
  auto menu = std::make_unique<DriverMenuValues>();
  auto types = PopupOf(typeCaption, *menu);
  for (const Symbology& s : kTable) {
    if (s.appended && !(s.id == 122 ? modules.pharmacode : modules.intelligentMail)) continue;
    types->Append(s.id, Wide(s.menuText));
    types->Enable(s.id, s.inResource);
  }
  auto ratios = PopupOf(ratioCaption, *menu);
  for (int id = kRatioFirst; id <= kRatioLast; ++id) ratios->Append(id, Wide(kRatioTexts[id - kRatioFirst]));
  auto widths = PopupOf(widthCaption, *menu);
  for (int id = kWidthFirst; id <= kWidthLast; ++id) widths->Append(id, Wide(std::to_string(id - 300).c_str()));
  return menu;
}

DriverMenuValues& Popup(DriverMenuValues& menu, int position) { return *menu.items.at(std::size_t(position)).submenu; }
const DriverMenuValues& Popup(const DriverMenuValues& menu, int position) {
  return *menu.items.at(std::size_t(position)).submenu;
}

void EnableAll(DriverMenuValues& menu, const Modules& modules) {
  for (int id = kWidthFirst; id <= kWidthLast; ++id) menu.Enable(id, true);
  // the ids are fixed: each module's own type goes by whether that module is there
  for (int id = kTypeFirst; id <= 123; ++id) {
    const bool module = id == 121 ? modules.dataBar : id == 122 ? modules.pharmacode : id == 123 ? modules.intelligentMail
                                                                                               : true;
    if (module) menu.Enable(id, true);
  }
  for (int id = kRatioFirst; id <= kRatioLast; ++id) menu.Enable(id, true);
}

}  // namespace designer::barcodepage
