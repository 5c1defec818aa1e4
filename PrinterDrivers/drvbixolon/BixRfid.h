// The RFID tag commands of a label's RFID field: the data checked before a command is built.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BixRfidRecord {
  bool hex = true;
  int startBlock = 0;    // the first 16-bit word of the EPC memory
  int writeProtect = 0;  // 0 none, 1 lock after, 2 unlock before, 3 both
  std::uint32_t accessPassword = 0, killPassword = 0;
  std::string content;
};

struct BixRfidCommands {
  std::vector<std::string> lines;  // without line ends
  std::string error;               // why the record was refused (then no lines)
};

// The lines ">RFZ", ">RFUL", ">RFW", ">RFLK" of the record, or the reason it is refused:
// hex content with a character other than a hex digit or a separator (blank, '-', ':'), an odd count of
// hex digits, a quote or line end in ASCII content, or data past the EPC memory.
BixRfidCommands BuildRfidCommands(const BixRfidRecord& record);
