// The commands of one recorded label, in plain or template form.
#pragma once
#include <string>

#include "PrinterDrivers/drvbixolon/BixDriver.h"

class BixLabelWriter {
 public:
  BixLabelWriter(BixState& z, bool templateForm);
  void CounterCommand(const BixEntry& e);
  void Field(const BixEntry& e);
  // The value line of a counter or variable entry after the recall ("?").
  std::string Value(const BixEntry& e);
  // Whether the stored template prints the entry's data as it stands now: the parts it
  // holds fixed are the data's, and the changing part has room in it.
  bool FitsTemplate(const BixEntry& e);

 private:
  bool Variable(const BixEntry& e) const;
  std::string DataArgument(const BixEntry& e, const std::string& data, const std::string& pattern);
  void Text(const BixEntry& e);
  void Barcode(const BixEntry& e);
  void Graphic(const BixEntry& e);
  void Line(const BixEntry& e);
  void Box(const BixEntry& e);

  BixState& z_;
  bool template_;
  int variableNumber_ = 0;
};

// The MaxiCode parameters after the mode, from the engine's blank-separated text
// (two skipped words, mode, postal code, country, service class, message).
std::string BixMaxiCodeData(const std::string& text);
