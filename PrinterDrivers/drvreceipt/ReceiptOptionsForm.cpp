#include "PrinterDrivers/drvreceipt/ReceiptOptionsForm.h"

#include "PrinterDrivers/drvreceipt/ReceiptSettings.h"

ReceiptPageValues ReceiptShowValues(std::string_view model, std::string_view text) {
  const ReceiptSettings s = ParseReceiptParams(std::string(model) + " " + std::string(text));
  return {!s.countLabels, s.doubleStrike, s.type != kReceiptTypeSpp};
}

std::string ReceiptComposeValues(const ReceiptPageValues& v) {
  std::string text;
  if (v.skipCount) text = "nlc";
  if (v.doubleStrike) text += text.empty() ? "ds" : " ds";
  return text;
}
