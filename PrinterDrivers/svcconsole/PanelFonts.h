// TrueType fonts for the XL models: the names a font takes in the printer, the printer's
// font list and free font memory as it answers them.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace svc {

inline constexpr std::size_t kFontShortName = 22;
inline constexpr std::size_t kFontPrinterName = 36;

// "B" when bold, "I" when italic, "_" when either, then the family; cut to 22 characters,
// blanks and commas becoming "_".
std::string FontShortName(const std::string& family, bool bold, bool italic);
// The family cut to 36 characters, blanks and commas becoming "_".
std::string FontPrinterName(const std::string& family);

struct PrinterFont {
  std::string name, shortName;
};
// The reply to "<YL>": the count, then a name and a short name for each font.
std::vector<PrinterFont> ParsePrinterFonts(const std::string& reply);
// The reply to "<Y?>": the number after the first "<" (0 when none).
long ParseFreeFontMemory(const std::string& reply);

}  // namespace svc
