// The rules of the EZPL options page: its two boxes read from the host's option text, and
// the option text composed from them ("v" or "nv", then "cb").
#pragma once
#include <string>
#include <string_view>

struct EzplPageValues {
  bool optimize = false;     // "Optimize Variable Data": "V" rather than "NV"
  bool clearBuffer = false;  // "Clear buffer": "CB"
};

// An empty option text is "nv".
std::string EzplHostText(std::string_view text);
EzplPageValues EzplShowValues(std::string_view text);
std::string EzplComposeValues(const EzplPageValues& v);
