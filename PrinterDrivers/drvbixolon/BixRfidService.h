// What the RFID service panel reads from the printer: its RFID settings (">RFI,1" to
// ">RFI,7") and a tag (">RFR"), over a port that can answer, with the time-outs measured on
// the platform's tick clock.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PORT_RECORD;

class BixRfidReader {
 public:
  // Waits about that many milliseconds; a screen's pause handles its events meanwhile.
  using Pause = std::function<void(unsigned ms)>;
  // `usb`: the answer comes in one block; `cancel`: the wait dialog's Cancel, read at each
  // byte; `pause`: how the reader waits between bytes (a plain sleep without one).
  BixRfidReader(PORT_RECORD* port, bool usb, const volatile bool* cancel = nullptr, Pause pause = {});
  // The answer line of a query, nothing when no byte came within 8 seconds or on Cancel.
  std::optional<std::string> Query(std::string_view command);
  // The hex characters of a tag's answer (nothing when none came within 20 seconds);
  // in write mode the command alone is sent.
  std::optional<std::string> ReadTag(bool writeMode);
  // The commands that answer nothing, each followed by the printer's 100 ms: the coding
  // position calibration (with a label written when `write`), the tag counters cleared, and
  // new settings (tag type code 5, read/write retries, label retries, power).
  bool Calibrate(bool write);
  bool ClearCounters();
  bool WriteSettings(int retries, int labelRetries, int power);

 private:
  void Drain();
  bool Send(const std::string& command, unsigned waitMs);
  void Wait(unsigned ms);
  int ReadByte();  // -1 when none is waiting
  std::string UsbBlock();
  bool Cancelled() const { return cancel_ && *cancel_; }

  PORT_RECORD* port_;
  bool usb_;
  const volatile bool* cancel_;
  Pause pause_;
};

// The seven settings lines ("label\tanswer"), empty when one query found no answer.
std::vector<std::string> BixReadRfidSettings(BixRfidReader& reader, int factor);
// A coding position answer in dots with its millimetres: "120" at factor 80 is "120 (15.0 mm)".
std::string BixCodingPositionText(const std::string& answer, int factor);
// What Quit with "Copy Coding position to Label Data" stores: the third line's value up to
// the first blank or "(" as dots, in label units; nothing with fewer than three lines or
// no number there.
std::optional<int> BixCodingPositionUnits(const std::vector<std::string>& lines, int factor);
// The tag lines of an answer: "HEX data\t..." and, when a pair is printable, "ASCII data\t...".
std::vector<std::string> BixTagLines(const std::string& answer);
