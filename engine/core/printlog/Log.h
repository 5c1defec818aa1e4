// The print log: a text file that the settings name, with one line of comma-separated,
// double-quoted values for each start and stop of the engine, each print job and each
// logged field. Lines are 8-bit text in the ANSI code page ending in CR LF. Quotes
// inside values are doubled, and each record is appended under an exclusive file lock,
// so writers in several threads or processes never lose or mix records.
#pragma once
#include <string>
#include <vector>

class ILabel;
struct tagINIFILE_SETUPDATA;

class CLog {
 public:
  // A log file named without a folder lies in the data folder.
  CLog(tagINIFILE_SETUPDATA* setup, std::u16string dataFolder) : setup_(setup), dataFolder_(std::move(dataFolder)) {}
  CLog(const CLog&) = delete;
  CLog& operator=(const CLog&) = delete;

  void SetSetupBlock(tagINIFILE_SETUPDATA* setup) { setup_ = setup; }
  void SetDataFolder(const std::u16string& folder) { dataFolder_ = folder; }

  // 1 for the start line, 0 for the stop line.
  void LogStartOrStop(int start);
  // The print line (numbers in the order number2, number3, number1) and the label's
  // logged fields.
  void LogPrinting(const ILabel* label, int number1, const char16_t* labelFile, const char16_t* driverName,
                   const char16_t* secondText, int number2, int number3);

  // Whether a print line names the printer's driver: only then is the driver asked for it.
  bool NamesPrintDriver() const;

  // The log file's full path; empty when no log file is set.
  std::u16string LogFilePath() const;

 private:
  bool WritesPrintLines() const;
  void LogVariableFields(const ILabel* label, std::vector<std::u16string>& lines) const;
  static std::u16string MakeLogTimeString();
  bool Append(const std::vector<std::u16string>& lines) const;

  tagINIFILE_SETUPDATA* setup_;
  std::u16string dataFolder_;
};
