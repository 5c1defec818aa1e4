// What a port text names for the labeller: a network or device link or a numbered COM port
// can answer (two-way); the driver drives a numbered COM port itself.
#pragma once
#include <string>

struct Rs485PortKind {
  bool twoWay = false, directCom = false;
  int comIndex = 0;  // n - 1 for COMn
};
Rs485PortKind ClassifyRs485Port(const std::string& text);
