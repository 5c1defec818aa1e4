// The words a driver shows, from a multi-language text file "<Driver>.atx" in the driver's
// folder. The folder's "label.ini" names the language: the first three characters of
// [Language] CountryDLL; a file without that language gives its English ("eng"). Texts are
// 8-bit in the ANSI code page; a text the table lacks, or any text without a table, is empty.
//
// A driver names its texts once in a list of (name, number) rows,
//   #define MY_TEXTS(X) X(IDS_MY_OPTIMIZE, 1000) X(IDS_MY_MEMORY, 1001)
// and makes from it the names (DRIVER_TEXT_NAME) and the id table of the file's keys
// (DRIVER_TEXT_ROW, ended by kDriverTextsEnd).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "modules/langstrings/LangStrings.h"

#define DRIVER_TEXT_NAME(name, number) name = number,
#define DRIVER_TEXT_ROW(name, number) {number, #name},

namespace drvutil {

inline constexpr tagTEXTTABLE kDriverTextsEnd{-1, nullptr};
inline constexpr const char* kDriverTextsFallback = "eng";

// The three-letter language of the folder's label.ini; empty without one.
std::string DriverLanguage(const std::filesystem::path& folder);

class DriverTexts {
 public:
  DriverTexts() = default;
  // Loads "<driver>.atx" from the folder; `driver` is also the program name the file has to
  // carry unless `program` names another. `ids` stays the caller's and has to outlive
  // nothing: the table keeps numbers. `language` (three letters) stands for the folder's
  // when given; the file's English still stands for a language it lacks.
  DriverTexts(const std::filesystem::path& folder, std::string_view driver, const tagTEXTTABLE* ids,
              std::string_view program = {}, std::string_view language = {});
  ~DriverTexts();
  DriverTexts(const DriverTexts&) = delete;
  DriverTexts& operator=(const DriverTexts&) = delete;
  DriverTexts(DriverTexts&& other) noexcept;
  DriverTexts& operator=(DriverTexts&& other) noexcept;

  bool Loaded() const { return table_ != nullptr; }
  std::string Text(int number) const;
  // For hosts that read the texts themselves through LangStrings; null without a table.
  const LANGTEXTTABLE* Table() const { return table_; }

 private:
  LANGTEXTTABLE* table_ = nullptr;
};

}  // namespace drvutil
