// The program settings kept in the settings file "Ovn.ini": the set-up block, read and
// written through the key table, and the data formatting rules kept in the same file.
// Writes report failure: a value the file refused stays pending for the next write.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/formatting/FormattingRule.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/setup/SetupDialog.h"

class CSetupData {
 public:
  CSetupData();
  virtual ~CSetupData() = default;
  // The key table points into this object's own block: a copy would read and write the
  // original's settings.
  CSetupData(const CSetupData&) = delete;
  CSetupData& operator=(const CSetupData&) = delete;

  tagINIFILE_SETUPDATA& Data() { return m_SetupData; }
  const tagINIFILE_SETUPDATA& Data() const { return m_SetupData; }
  // The block as it was last read from or written to the file.
  const tagINIFILE_SETUPDATA& SavedData() const { return m_SavedData; }

  // Makes the object's own copy of the engine's key table, pointing into its own block.
  void MakeNewDynamicIniFileTable();
  const tagINIFILECONTROL* KeyTable() const { return table_.empty() ? nullptr : table_.data(); }

  int ReadSetupFromFile(const char16_t* file, const char16_t* setupFolder, int skipTable);
  // 1 when every changed key was written, 0 when the file refused one.
  int WriteSetupToFile(const char16_t* file);
  int MainTableWriteSetupData(const char16_t* file, const char* section);
  int TableReadSetupData(const char16_t* file, const tagINIFILECONTROL* table, const char* section);
  int TableWriteSetupData(const char16_t* file, const tagINIFILECONTROL* table, const char* section);
  int TableFillControlsFromSetupData(const char* section, ISetupDialog* dialog, const tagINIFILECONTROL* table);
  int TableGetSetupDataFromControls(const char* section, ISetupDialog* dialog, const tagINIFILECONTROL* table);

  // The number of rules read.
  int ReadDataFormattingRules(const char16_t* file);
  int ReadSingleFormattingRule(const char16_t* section, ADVANCED_FORMATTING_RULE& rule, const char16_t* file);
  // The number of rules written (all of them), -1 when the file refused a write.
  int WriteDataFormattingRules(const char16_t* file);
  int WriteSingleFormattingRule(const char16_t* section, const ADVANCED_FORMATTING_RULE& rule, const char16_t* file);
  // Formats with the first rule of that name (size counts the terminator); an unknown
  // name copies the input.
  int FormatDataFromRuleName(const char16_t* ruleName, const char16_t* input, char16_t* output, int size);
  std::vector<ADVANCED_FORMATTING_RULE>& GetRuleVector() { return rules_; }

  // The quoted form of a text for the settings file (size counts the terminator).
  static void EncloseStringInQuotes(char16_t* output, const char16_t* text, int size);
  // 1 when the escapes of a quoted form (without its quotes) are well formed; the text
  // without escapes goes to output when given.
  static int OkQuoteString(const char16_t* quoted, char16_t* output, int size);

  // The next moment (minutes since 1980, local time) at which global counters reset.
  std::uint32_t CalcNextTimeCounterShouldReset(int offsetMinutes) const;

  static std::uint32_t IniGetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer,
                                                  std::uint32_t size, const char* file);
  static int IniGetPrivateProfileInt(const char* section, const char* key, int def, const char* file);

 private:
  tagINIFILE_SETUPDATA m_SetupData{};
  tagINIFILE_SETUPDATA m_SavedData{};
  std::vector<tagINIFILECONTROL> table_;
  std::vector<ADVANCED_FORMATTING_RULE> rules_;
};
