// The label's GS1-128 data: SSCC numbering (AI 00) from one print to the next with its
// set-up in section "EAN128" of the settings file, the language texts and kinds of AIs, and
// the table of the AIs in a field's data for the composer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/label/model/LabelMembers.h"

struct tagAIDEFINITION;
class CDates;

struct tagAITABLE {
  std::int32_t aiIndex = 0;                 // position in the barcode module's AI table
  const tagAIDEFINITION* record = nullptr;  // that table entry
  std::int32_t variable = 0;                // entered at print time
  std::string data;                         // 8-bit, as long as the AI's data may be
  std::int32_t isDate = 0;                  // given as a date expression (the print date)
  std::int32_t dateValue = 0;               // that date in minutes (CDates::time2min)
  std::int32_t dayOffset = 0;               // days the expression moves the print date
};

class CEan128 : public CLabelMember {
 public:
  static constexpr int kMaxIlnChars = 9;
  static constexpr int kMaxSerialChars = 10;
  static constexpr int kTableEntries = 50;

  using CLabelMember::CLabelMember;
  ~CEan128() override;

  // The settings file; by default the workspace's.
  void SetSettingsFile(std::u16string file) { settingsFile_ = std::move(file); }
  std::u16string SettingsFile() const;

  void StartAiSerialNumbering(int* step);
  void StopAiSerialNumbering() { WriteAiSetupToFile(); }
  void ReadAiSetupFromFile();
  int WriteAiSetupToFile();
  int ResetGroupCounter();

  // Counts a printed label of a field whose data holds AI 00 and, when its group is
  // complete, gives the data the next serial and check digit. The next serial is taken and
  // stored under an exclusive lock of the settings file before the label goes out, so
  // processes that share the file never issue the same serial. 0 (data unchanged) when the
  // data has no complete AI 00 field or the settings cannot be written.
  int NextAiSerialNumber(std::u16string& data);
  // The serial of the AI 00 field (cut short by the end of the data); empty without AI 00.
  std::u16string GetAI00SerialNumber(const std::u16string& data) const;
  // Writes the serial (null: the stored one) into the AI 00 field; 0 without a complete
  // AI 00 field.
  int PutAI00SerialNumber(const char16_t* serial, std::u16string& data) const;
  static int GetAiSerialNumberLength(const std::u16string& iln);
  static std::u16string AiInsertLeadingZeros(const std::u16string& text, int length);
  void SaveAiSerialNumber(const std::u16string& serial);
  std::u16string UnsaveAiSerialNumber();

  // The composer's table. Date expressions in the data ("<<d" ... ">>") are expanded on a
  // copy of the date object given here (none: their data stays empty).
  void SetDates(const CDates* dates) { dates_ = dates; }
  int InitAiEan128();
  void ExitAiEan128();
  // Data and mask as 8-bit text widened byte by byte.
  int BuildAiEanTable(std::u16string data, std::u16string mask);
  const tagAITABLE* GetAItableEntry(int aiIndex) const;
  int TableCount() const { return static_cast<int>(table_.size()); }
  const std::vector<tagAITABLE>& Table() const { return table_; }
  // "(AI)" filled with blanks to six characters, " = " and the entry's data.
  static std::u16string BuildSelEntryFromTable(const tagAITABLE& entry);
  static std::u16string BuildSelectedItemEntry(const std::u16string& aiText, const std::u16string& description);

  static int GetTextIdFromAInumber(const char16_t* aiText);
  static int IsDateField(const char16_t* aiText);
  static int Has_ISO_IEC_646_Charset(const char16_t* aiText);

  // The SSCC set-up as a dialog took it; WriteAiSetupToFile stores it.
  void SetAiSetup(std::u16string iln, std::u16string serial, int step, std::uint32_t group);
  const std::u16string& Iln() const { return iln_; }
  const std::u16string& Serial() const { return serial_; }
  int Step() const { return step_; }
  std::uint32_t Group() const { return group_; }
  int GroupCounter() const { return groupCounter_; }

 private:
  // Index of the serial's first character in the data, or npos without a complete AI 00.
  std::size_t SerialPosition(const std::u16string& data) const;

  std::u16string settingsFile_;
  int groupCounter_ = 0;
  int step_ = 1;
  std::uint32_t group_ = 1;
  std::u16string iln_ = u"0000000";
  std::u16string serial_ = u"000000000";
  std::u16string storedSerial_;  // the serial NextAiSerialNumber last stored
  const CDates* dates_ = nullptr;
  std::vector<tagAITABLE> table_;
  bool tableReady_ = false;
  int savedGroupCounter_ = 0;
  std::u16string savedSerial_;
};
