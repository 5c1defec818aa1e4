// The rules of the DRIVERPARAMS page: its values read from the model and the host's option
// text and code-page number, and the option text composed from them.
#pragma once
#include <string>
#include <string_view>

struct BixPageValues {
  bool flash = false, rf = false;
  int buffering = 0;  // 0 default, 1 double, 2 single
  int country = 0;    // 0 default, else the country code + 1
  int codePage = 0;   // the entry of the code-page list
};

BixPageValues BixShowValues(std::string_view model, std::string_view text, std::string_view codePage);
// "flash", "rf", "db" or "sb", "ct<n>", in this order, one blank between.
std::string BixComposeValues(const BixPageValues& v);
