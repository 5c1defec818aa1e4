// What a port text names for the labeller: a network or device link or a numbered COM port
// can answer (two-way); the driver drives a numbered COM port itself.
#pragma once
#include <string>

struct Rs485PortKind {
  bool twoWay = false, directCom = false;
  int comIndex = 0;  // n - 1 for COMn
};
Rs485PortKind ClassifyRs485Port(const std::string& text);
// A port text as the session keeps it: upper case, but a file path as it was written (the
// system's paths tell case apart).
std::string Rs485PortText(std::string text);
