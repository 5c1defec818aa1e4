// The rules of the barcode option and information dialogs that need no widget: the option
// bits each dialog writes, the control states of the DataBar dialog, the add-on link, the
// boxes of the printer-counting reasons and the structured data text.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/language/EngineTextIds.h"

namespace designer::barcodeoptions {

// Codabar: bit 5 chooses "Modulus 10 Double" over "Modulus 16 Check Digit". Only that bit
// changes: the byte's other bits belong to other settings of the field.
bool ReadCodabarMod10Double(std::uint8_t options);
std::uint8_t CodabarOptions(std::uint8_t before, bool mod10Double);

// MSI: the four check digit bits; the byte's other bits stay.
struct MsiChoice {
  bool twoCheckDigits = false;  // bit 2
  bool mod11 = false;           // bit 3, clear: "IBM Modulus 10 checksum"
  bool oneFor10 = false;        // bit 4, "Use '1' for Modulus 11 '10' check digit"
  bool hideMod10 = false;       // bit 5, "Do not display Modulus 10 check digit"
  bool operator==(const MsiChoice&) const = default;
};
MsiChoice ReadMsi(std::uint8_t options);
std::uint8_t MsiOptions(std::uint8_t before, const MsiChoice& choice);

// UPC-A/UPC-E positions: 0, 1 or 2 (none, bottom, middle). EAN 128 and AI EAN-128 take
// no positions and get the option byte 0.
inline constexpr int kUpcPositionTexts[] = {engtext::IDS_NONE, engtext::IDSR_ALIGN_BOTTOM, engtext::IDS_POS_MIDDLE};
bool UpcTakesPositions(int barType);

// GS1 DataBar.
enum DataBarVariant : int {
  kRss14Normal = 0,
  kRss14Truncated = 1,
  kRss14Stacked = 2,
  kRss14StackedOmni = 3,
  kRssLimited = 4,
  kRssExpanded = 5,
  kRssExpandedStacked = 6,
};
constexpr int kDataBarVariants = 7;
constexpr int kSeparatorHeights = 7;  // "1X" to "7X"
constexpr int kSegmentChoices = 10;   // "2" to "20": index n is 2 (n + 1) segments
constexpr std::uint16_t kDefaultTextPoints = 12;
constexpr int kMaxTextPoints = 255;  // the label file keeps the size in one byte

struct DataBarChoice {
  int variant = kRss14Normal;
  bool twoDComponent = false;  // bit 3
  bool uccEan = true;          // bit 4 clear
  bool parenthesis = true;     // bit 5 clear
  bool spaces = false;         // bit 6
  bool aboveBars = false;      // bit 7
  bool operator==(const DataBarChoice&) const = default;
};
DataBarChoice ReadDataBar(std::uint8_t options);
std::uint8_t DataBarOptions(const DataBarChoice& choice);

struct DataBarStates {
  bool humanReadables = false;  // the group with "Above bars" and "Show parenthesis"
  bool spaces = false;
  bool separator = false;
  bool segments = false;
  bool uccEan = false;          // enabled; when not, "UCC/EAN Standard" is checked
  bool operator==(const DataBarStates&) const = default;
};
DataBarStates DataBarControlStates(int variant, bool humanReadableShown, bool parenthesisChecked);
// The choice as the dialog stores it: a variant without a choice of standard is always the
// standard.
DataBarChoice DataBarChoiceStored(DataBarChoice choice);

// The typed size in points: empty or 0 is 12; a size the file cannot keep, or no number,
// is refused (nothing).
std::optional<std::uint16_t> DataBarTextPoints(std::u16string_view typed);

// The add-on link: ">" and the mother field's name.
struct AddOnLink {
  bool enabled = false;  // there is a mother candidate
  bool linked = false;
  int selected = -1;     // the candidate shown
  bool operator==(const AddOnLink&) const = default;
};
AddOnLink ReadAddOnLink(std::span<const std::u16string> candidates, std::u16string_view name);
std::u16string AddOnNameAfterOk(std::u16string_view name, bool linked, std::u16string_view mother);

// Printer-counting reasons: each bit of the label's reason mask and the box it checks.
struct CountingReason {
  std::uint32_t bits;
  int box;
  int text;  // the box's language text
};
constexpr int kBoxNoAutoField = 3100;
constexpr int kBoxPrinterCounts = 3101;
constexpr int kBoxSoftwareCounts = 3102;
std::span<const CountingReason> CountingReasons();
// The boxes of a mask, each once, in the table's order.
std::vector<int> ReasonBoxes(std::uint32_t mask);

// A two-dimensional symbol's data as an ISO/IEC 15434 message of format "05" to read: EOT
// and RS as " {04} " and " {30} ", GS as " {29} " and a line break, "[" followed by a blank;
// at most 65,535 characters.
constexpr std::size_t kStructuredTextChars = 65535;
std::u16string StructuredDataText(std::u16string_view data);

}  // namespace designer::barcodeoptions
