// The labeller's query and set commands and the fixed sequences that read a record from
// it and send the record back. Values a command cannot carry are refused, not cut.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "tools/etipackutil/core/LabellerLink.h"
#include "tools/etipackutil/core/PrinterRecord.h"

namespace etipack {

// Why a send stopped.
enum class SendResult { kSent, kOutOfRange, kLinkError };

// ">" letter, sub-address and value: six characters behind the letter. A three-character
// sub-address leaves three value digits, otherwise four; a value that does not fit gives nothing.
std::optional<std::string> ValueCommand(char letter, std::string_view subAddress, int value);
std::optional<std::string> TimerCommand(int timer, std::int64_t milliseconds);
std::string AlarmEnableCommand(int group, const PrinterRecord& r);
std::string AlarmResetCommand(int group, int bit);

class LabellerCommands {
 public:
  LabellerCommands(LabellerLink& link) : link_(link) {}

  bool ReadPrinterSettings(PrinterRecord& r);
  bool ReadWorkingParameters(PrinterRecord& r);
  bool ReadCountersAndAlarmMasks(PrinterRecord& r, bool withFirmware);

  // `builtInWindow`: the setup's configuration program is the panel's own window, which
  // sends the whole configuration; otherwise only mode, foil saver and labels between cut.
  SendResult SendConfiguration(const PrinterRecord& r, bool builtInWindow);
  SendResult SendWorkingParameters(const PrinterRecord& r, bool withMode);
  SendResult SendCountersAndAlarmMasks(const PrinterRecord& r);
  bool ResetAlarm(int group, int bit) { return link_.SendCommand(AlarmResetCommand(group, bit)); }

 private:
  std::optional<std::string> Ask(std::string_view query, unsigned timeoutMs);
  // "?E": the mode and the foil saver, with `all` also the stop mode, consent and accessory.
  bool ReadModes(PrinterRecord& r, bool all);
  LabellerLink& link_;
};

}  // namespace etipack
