#include "PrinterDrivers/drvze4000/Ze4000Texts.h"

#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "modules/langstrings/LangStrings.h"
#include "platform/ini/Profile.h"

namespace {

constexpr tagTEXTTABLE kIds[] = {
#include "PrinterDrivers/drvze4000/Ze4000TextIds.inc"
    {-1, nullptr},
};
constexpr const char* kProgram = "Quorvex";
constexpr const char* kFallbackLanguage = "eng";

}  // namespace

LANGTEXTTABLE* LoadZe4000Texts(const std::filesystem::path& folder) {
  char language[64] = {};
  plat::GetPrivateProfileStringA("Language", "CountryDLL", "", language, sizeof language,
                                 (folder / "label.ini").string().c_str());
  const std::string file = (folder / "DrvZe4000.atx").string();
  const std::string chosen = std::string(language).substr(0, 3);
  LANGTEXTTABLE* table = nullptr;
  if (!chosen.empty()) table = LangStrings_LoadMultiLanguageFile(file.c_str(), kProgram, kIds, chosen.c_str());
  if (!table) table = LangStrings_LoadMultiLanguageFile(file.c_str(), kProgram, kIds, kFallbackLanguage);
  return table;
}

void UnloadZe4000Texts(LANGTEXTTABLE* table) {
  if (table) LangStrings_UnloadLanguageFile(table);
}

std::string Ze4000TextOf(const LANGTEXTTABLE* table, int number) {
  if (!table) return {};
  char buffer[1024] = {};
  const int n = LangStrings_LoadString(table, number, buffer, int(sizeof buffer) - 1);
  return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

std::string Ze4000Text(const Ze4000State& z, int number) { return Ze4000TextOf(z.texts, number); }
