#include "designer/fieldpages/font/FontDriver.h"

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "engine/label/model/Label.h"

namespace designer {
namespace {
constexpr int kFontNameChars = 64;
constexpr int kMostFonts = 4096;  // a list that never ends is cut here
}  // namespace

int FontDriver::Ask(int code, std::intptr_t parameter) const {
  return LabelPrinter(label_).Ask(static_cast<subcode::Code>(code), parameter);
}

int FontDriver::AskMenu(int code, IDriverMenu& menu, int font) const {
  PRNIO_MENUVALUE record{DriverWindowWord(&menu), font};
  return Ask(code, reinterpret_cast<std::intptr_t>(&record));
}

std::vector<std::uint8_t> FontDriver::List(int code, int font) const {
  // the driver replaces the font number in the word with a pointer to its list
  PrnWord word = font;
  const int count = Ask(code, reinterpret_cast<std::intptr_t>(&word));
  std::vector<std::uint8_t> out;
  if (count <= 0 || word == font || word == 0) return out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(word);
  out.assign(bytes, bytes + count);
  return out;
}

std::uint32_t FontDriver::Capabilities() const { return static_cast<std::uint32_t>(Ask(subcode::Capabilities, 0)); }
int FontDriver::DefaultFont() const { return Ask(subcode::DefaultFont, 0); }
bool FontDriver::Scalable(int font) const { return Ask(subcode::ScalableFont, font) != 0; }
int FontDriver::DefaultSpacing(IDriverMenu& menu, int font) const { return AskMenu(subcode::DefaultSpacing, menu, font); }
void FontDriver::SpacingStyleChanged(IDriverMenu& menu, int font) const { AskMenu(subcode::FontStyleMenu, menu, font); }
void FontDriver::AdjustStyleMenu(IDriverMenu& menu, int font) const { AskMenu(subcode::StyleMenu, menu, font); }

FontSizeLimits FontDriver::SizeLimits(int) const {
  std::uint16_t words[4] = {0, 0, 0, 0};
  Ask(subcode::VectorLimits, reinterpret_cast<std::intptr_t>(words));
  return FontSizeLimits{words[0], words[1], words[2], words[3]};
}

int FontDriver::Multipliers(int font) const { return Ask(subcode::FontMultipliers, font); }
std::vector<std::uint8_t> FontDriver::SpacingList(int font) const { return List(subcode::FontSizeList, font); }
int FontDriver::LargestSpacing(int font) const { return Ask(subcode::LargestSpacing, font); }
bool FontDriver::Aligns(int font) const { return Ask(subcode::DriverAligns, font) != 0; }
bool FontDriver::NoSpacingEntry(int font) const { return Ask(subcode::HasSpacing, font) != 0; }
int FontDriver::SmallestSpacing(int font) const { return Ask(subcode::SmallestSpacing, font); }
bool FontDriver::OneFixedSize(int font) const { return Ask(subcode::FixedSizeFont, font) != 0; }
bool FontDriver::PlainSpacing(int font) const { return Ask(subcode::PlainSpacing, font) != 0; }
bool FontDriver::PointSized(int font) const { return Ask(subcode::PointSizedHeight, font) != 0; }
int FontDriver::FontNameCodePage() const { return Ask(subcode::CodePage, 0); }
bool FontDriver::CannotCountInGroups() const { return Ask(subcode::NoGroupCounting, 0) != 0; }

std::vector<std::uint8_t> FontDriver::PointSizes(int font) const {
  if (!Ask(subcode::PointSizes, font)) return {};
  return List(subcode::PointSizeList, font);
}

std::vector<PrinterFont> FontDriver::Fonts() const {
  std::vector<PrinterFont> out;
  char16_t name[kFontNameChars + 1] = {};
  int previous = 0;
  while (out.size() < kMostFonts) {
    name[0] = 0;
    const int number = label_.PrinterEnumFonts(name, kFontNameChars, previous);
    if (number == 0) break;
    name[kFontNameChars] = 0;
    out.push_back({number, name});
    previous = number;
  }
  return out;
}

}  // namespace designer
