#include "PrinterDrivers/framework/util/DriverTexts.h"

#include <utility>

#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace drvutil {
namespace {

constexpr std::size_t kLanguageChars = 3;
constexpr std::size_t kCountryChars = 200;
constexpr int kTextChars = 999;  // the longest text a language file holds

}  // namespace

std::string DriverLanguage(const std::filesystem::path& folder) {
  std::string country = plat::ini::Get((folder / "label.ini").string(), "Language", "CountryDLL");
  if (country.size() > kCountryChars) country.resize(kCountryChars);
  return country.substr(0, kLanguageChars);
}

DriverTexts::DriverTexts(const std::filesystem::path& folder, std::string_view driver, const tagTEXTTABLE* ids,
                         std::string_view programName, std::string_view languageAsked) {
  const std::string program(programName.empty() ? driver : programName);
  const std::string file = plat::Utf8ToAnsi((folder / (std::string(driver) + ".atx")).string());
  const std::string language = languageAsked.empty() ? DriverLanguage(folder) : std::string(languageAsked);
  if (!language.empty()) table_ = LangStrings_LoadMultiLanguageFile(file.c_str(), program.c_str(), ids, language.c_str());
  if (!table_) table_ = LangStrings_LoadMultiLanguageFile(file.c_str(), program.c_str(), ids, kDriverTextsFallback);
}

DriverTexts::~DriverTexts() {
  if (table_) LangStrings_UnloadLanguageFile(table_);
}

DriverTexts::DriverTexts(DriverTexts&& other) noexcept : table_(std::exchange(other.table_, nullptr)) {}

DriverTexts& DriverTexts::operator=(DriverTexts&& other) noexcept {
  if (this != &other) {
    if (table_) LangStrings_UnloadLanguageFile(table_);
    table_ = std::exchange(other.table_, nullptr);
  }
  return *this;
}

std::string DriverTexts::Text(int number) const {
  if (!table_) return {};
  char buffer[kTextChars + 1] = {};
  const int length = LangStrings_LoadString(table_, number, buffer, kTextChars);
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace drvutil
