// The rules of the TEC options page: the page's values read from the host's option text and
// code-page number, and the option text composed from them, in the page's order.
#pragma once
#include <string>
#include <string_view>

struct TecPageValues {
  bool optimize = true, fast = false, reset = false, rfid = false, brace = false;
  int merge = 0;  // 0 default (AND), 1 AND, 2 OR
  bool formStop = false;
  std::string formStopText;  // at most 4 digits
  int codePage = 0;          // 0 "850 English", 1 "Danish/Norwegian"
};

inline constexpr int kTecDanishCodePage = 5;

// An empty option text is "nv".
std::string TecHostText(std::string_view text);
TecPageValues TecShowValues(std::string_view text, std::string_view codePage);
std::string TecComposeValues(const TecPageValues& v);
// The code-page number the host keeps for the page's choice.
std::string TecCodePageNumber(const TecPageValues& v);
