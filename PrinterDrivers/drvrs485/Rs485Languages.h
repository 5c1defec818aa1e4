// The labeller driver's six languages: files compiled into the module, one chosen by the
// engine's language (Italian without an engine), read into the session's text table.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/Rs485TextTable.h"

struct Rs485Language {
  std::string name;  // "ENG", "DEM", "FRE", "ITA", "POL", "SPA"; empty before the first load
  std::optional<Rs485TextTable> table;
};

// The file of an engine's two-letter code (first letter in the low byte); without an
// engine (nullopt) Italian.
std::string Rs485LanguageFor(std::optional<int> engineCode);
// Reads the named file into the language unless it is the one already loaded; false when
// the name has no file (the language then has no texts).
bool Rs485LoadLanguage(Rs485Language& language, const std::string& name);
// Each language's own name from its file, in the order the driver numbers them (Italian,
// English, French, German, Spanish, Polish).
std::vector<std::u16string> Rs485LanguageNames();
// The text of a number in the loaded language; empty without one.
std::u16string Rs485LanguageText(const Rs485Language& language, int number);
