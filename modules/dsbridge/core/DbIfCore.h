// The settings a DsBridge session keeps besides its definition, and its trace: a plain
// log file, switched on by a level and a file name, into which the ODBC layer writes one
// line per connection, statement, result and data transfer.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace dsbridge {

// The kinds of trace record, by the number that picks their label.
enum class TraceEvent : int { Query = 1, Fields = 2, Result = 3, OpenDB = 4, CloseDB = 5, GetData = 6, PutData = 7 };

// The marker of a trace line: which statement of a source it concerns.
enum TraceMarker : int { kMarkMain = 0, kMarkStandalone = 1, kMarkBinary = 2 };

// One trace line at the local time now, without its line end.
std::string TraceLine(std::uint32_t number, std::int64_t eventCode, std::uint32_t value, int marker,
                      std::string_view utf8Text);

class CDbIfCore {
 public:
  CDbIfCore() = default;
  CDbIfCore(const CDbIfCore&) = delete;
  CDbIfCore& operator=(const CDbIfCore&) = delete;

  // Level 0 switches the trace off, any other value on. The file name is at most 259
  // characters; a longer one is refused (false) and the settings stay.
  bool SetDebugLevel(std::int32_t level, std::u16string_view file);
  std::int32_t DebugLevel() const { return level_; }

  // Writes one line: 1 when the trace is off, else 0 (also when the file cannot be opened,
  // which drops the line).
  int Trace(int eventCode, std::uint32_t value, int marker, std::u16string_view text);
  int Trace(TraceEvent event, std::uint32_t value, int marker, std::u16string_view text) {
    return Trace(static_cast<int>(event), value, marker, text);
  }
  void NextTraceNumber() { ++number_; }
  std::uint32_t TraceNumber() const { return number_; }

  void SetWorkingFolder(std::u16string folder) { workingFolder_ = std::move(folder); }
  const std::u16string& GetWorkingFolder() const { return workingFolder_; }
  void SetWizardRunning(bool on) { wizardRunning_ = on ? 1 : 0; }
  std::uint32_t WizardRunning() const { return wizardRunning_; }

 private:
  std::u16string workingFolder_;
  std::uint32_t wizardRunning_ = 0;
  std::int32_t level_ = 0;
  std::u16string traceFile_;
  std::uint32_t number_ = 0;
  std::mutex traceLock_;
};

}  // namespace dsbridge
