// The options of the TEC driver parameter text ("B-EX4T1_203 S35 BBC").
#pragma once
#include <string_view>

struct TecSettings {
  int model = 13;
  bool optimize = true;   // "V" / "NV"
  bool fastBitmap = false;  // "F"
  bool reset = false;       // "HR"
  bool rfid = false;        // "RF"
  bool brace = false;       // "BBC": "{" starts a command
  bool mergeChosen = false;  // "GM0" / "GM1"
  int mergeMode = 0;         // 0 AND, 4 OR
  bool formStop = false;     // "S" and digits
  int formStopLength = 0;    // label units
};

// Resets every option, then reads the blank-separated words without regard to case.
void ParseTecParams(std::string_view text, TecSettings& out);
// The option words of sub-code 139, ending with an empty word.
const char* const* TecOptionWords();
