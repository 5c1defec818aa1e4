// The symbologies of the barcode page, in the order of the Type popup of "MENU_BARCODE"
// (each menu id is the field's type letter), with what choosing one does and which of the
// page's controls it shows. The page's menu (Type, Ratio and Width popups) is built from it;
// the printer driver and the engine grey its items, and the page's combos mirror it.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class DriverMenuValues;

namespace designer::barcodepage {

// The "Check digit" box.
enum class CheckBox : std::uint8_t {
  kShown,
  kHiddenOn,   // hidden, the option on
  kHiddenOff,  // hidden, the option off
  kHiddenKept  // hidden, the option as it was
};
// What a click of "Check digit" makes of the option.
enum class CheckClick : std::uint8_t { kToggle, kOn, kOff };
enum class QuietZones : std::uint8_t { kPrinterRule, kForcedOn, kForcedOff };
// Whether a format equal to one of the default masks is cleared after a choice.
enum class MaskCompare : std::uint8_t { kAlways, kNever, kOnlyOtherFields };
// What the "Live check" does while the content is typed.
enum class LiveCheck : std::uint8_t { kCheckDigits, kValidityOnly, kOnlyWithSscc };
// The choice's special handling of content and mask.
enum class Special : std::uint8_t { kNone, kEan128, kAiEan128, kDataBar, kMsi, kItf14, kUpcA, kUpcE, kMs7 };

struct Symbology {
  int id = 0;                      // menu id = type letter
  const char* menuText = "";       // as the resource names it
  bool inResource = true;          // enabled in the resource menu; greyed otherwise
  bool appended = false;           // appended (greyed) at run time when its module is loaded
  const char16_t* mask = nullptr;  // default mask, '^' per digit; null: none written; u"": the empty mask
  bool checkDefault = false;       // the check-digit option after a choice
  CheckBox checkBox = CheckBox::kHiddenOff;
  CheckClick checkClick = CheckClick::kOff;
  bool alignment = true;  // the alignment group, for data that is not fixed
  bool advanced = false;  // "Advanced..."
  bool hibc = false;      // "HIBC"
  bool ratioShown = true;  // the ratio combo after a choice
  bool ratioShownAtOpening = true;
  QuietZones quiet = QuietZones::kPrinterRule;
  char16_t placeholder = u'0';  // what a "_" position of the content becomes when the format is left
  bool commandKeys = false;     // the content control takes barcode command codes from F1..F12
  bool humanReadable = true;    // "Human Readable" offered
  MaskCompare maskCompare = MaskCompare::kAlways;
  LiveCheck live = LiveCheck::kCheckDigits;
  bool checkedAtApply = false;  // apply asks the check-digit question for this type
  Special special = Special::kNone;
};

std::span<const Symbology> Symbologies();
// The row of a type letter, or null for a letter outside the menu.
const Symbology* FindSymbology(int id);

// The SSCC mask of EAN 128 (written with '^').
inline constexpr const char16_t* kSsccMask = u"001^^^^^^^^^^^^^^^";
// Sixteen digits of DataBar, with the content it starts with.
inline constexpr const char16_t* kDataBarMask = u"^^^^^^^^^^^^^^^^";
inline constexpr const char16_t* kDataBarContent = u"0100000000000000";

// A mask with each '^' replaced by the configured digit character.
std::u16string WithDigitChar(std::u16string_view mask, char16_t digit);
// Whether the format is empty or one of the table's default masks (the DataBar one aside).
bool IsDefaultMask(std::u16string_view format, char16_t digit);

// Menu ids of the Ratio and Width popups.
inline constexpr int kRatioFirst = 200, kRatioLast = 202;
inline constexpr int kWidthFirst = 301, kWidthLast = 340;
inline constexpr int kTypeFirst = 100, kTypeLast = 124;

// Which optional symbology modules are loaded (their items are appended and enabled only then).
struct Modules {
  bool pharmacode = false;
  bool intelligentMail = false;
  bool dataBar = false;
};

// The page's copy of "MENU_BARCODE": popups Type, Ratio and Width in this order, the popup
// captions given (the resource's where empty); Pharma Code and IMB appended greyed when their
// modules are loaded.
std::unique_ptr<DriverMenuValues> MakeBarcodeMenu(const Modules& modules, const std::u16string& typeCaption,
                                                  const std::u16string& ratioCaption,
                                                  const std::u16string& widthCaption);
// The popups of that menu by position (0 Type, 1 Ratio, 2 Width).
DriverMenuValues& Popup(DriverMenuValues& menu, int position);
const DriverMenuValues& Popup(const DriverMenuValues& menu, int position);
// Enables every item a bitmap barcode can take: widths, ratios, the types up to the last
// id the modules allow (DataBar only with its module).
void EnableAll(DriverMenuValues& menu, const Modules& modules);

}  // namespace designer::barcodepage
