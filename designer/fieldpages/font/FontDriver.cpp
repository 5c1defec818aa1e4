#include "designer/fieldpages/font/FontDriver.h"

#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "engine/label/model/Label.h"

namespace designer {
namespace {
constexpr int kFontNameChars = 64;
constexpr int kMostFonts = 4096;  // a list that never ends is cut here
}  // namespace

LabelPrinter FontDriver::Printer() const { return LabelPrinter(label_); }

int FontDriver::Ask(Question question, std::intptr_t parameter) const { return (Printer().*question)(nullptr, parameter); }

int FontDriver::AskMenu(Question question, IDriverMenu& menu, int font) const {
  PRNIO_MENUVALUE record{DriverWindowWord(&menu), font};
  return Ask(question, reinterpret_cast<std::intptr_t>(&record));
}

std::vector<std::uint8_t> FontDriver::List(Question question, int font) const {
  // the driver replaces the font number in the word with a pointer to its list
  PrnWord word = font;
  const int count = Ask(question, reinterpret_cast<std::intptr_t>(&word));
  std::vector<std::uint8_t> out;
  if (count <= 0 || word == font || word == 0) return out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(word);
  out.assign(bytes, bytes + count);
  return out;
}

std::uint32_t FontDriver::Capabilities() const { return static_cast<std::uint32_t>(Printer().Capabilities()); }
int FontDriver::DefaultFont() const { return Printer().DefaultFont(); }
bool FontDriver::Scalable(int font) const { return Printer().ScalableFont(font) != 0; }
int FontDriver::DefaultSpacing(IDriverMenu& menu, int font) const { return AskMenu(&PrinterQuestions::DefaultSpacing, menu, font); }
void FontDriver::SpacingStyleChanged(IDriverMenu& menu, int font) const { AskMenu(&PrinterQuestions::FontStyleMenu, menu, font); }
void FontDriver::AdjustStyleMenu(IDriverMenu& menu, int font) const { AskMenu(&PrinterQuestions::StyleMenu, menu, font); }

FontSizeLimits FontDriver::SizeLimits(int) const {
  std::uint16_t words[4] = {0, 0, 0, 0};
  Printer().VectorLimits(reinterpret_cast<std::intptr_t>(words));
  return FontSizeLimits{words[0], words[1], words[2], words[3]};
}

int FontDriver::Multipliers(int font) const { return Printer().FontMultipliers(font); }
std::vector<std::uint8_t> FontDriver::SpacingList(int font) const { return List(&PrinterQuestions::FontSizeList, font); }
int FontDriver::LargestSpacing(int font) const { return Printer().LargestSpacing(font); }
bool FontDriver::Aligns(int font) const { return Printer().DriverAligns(font) != 0; }
bool FontDriver::NoSpacingEntry(int font) const { return Printer().HasSpacing(font) != 0; }
int FontDriver::SmallestSpacing(int font) const { return Printer().SmallestSpacing(font); }
bool FontDriver::OneFixedSize(int font) const { return Printer().FixedSizeFont(font) != 0; }
bool FontDriver::PlainSpacing(int font) const { return Printer().PlainSpacing(font) != 0; }
bool FontDriver::PointSized(int font) const { return Printer().PointSizedHeight(font) != 0; }
int FontDriver::FontNameCodePage() const { return Printer().CodePage(); }
bool FontDriver::CannotCountInGroups() const { return Printer().NoGroupCounting() != 0; }

std::vector<std::uint8_t> FontDriver::PointSizes(int font) const {
  if (!Printer().PointSizes(font)) return {};
  return List(&PrinterQuestions::PointSizeList, font);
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
