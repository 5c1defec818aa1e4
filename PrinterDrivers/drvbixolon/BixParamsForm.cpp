#include "PrinterDrivers/drvbixolon/BixParamsForm.h"

#include <cctype>
#include <string>

#include "PrinterDrivers/drvbixolon/BixModels.h"
#include "PrinterDrivers/drvbixolon/BixSettings.h"
#include "PrinterDrivers/shared/FieldTexts.h"

BixPageValues BixShowValues(std::string_view model, std::string_view text, std::string_view codePage) {
  std::string all(model);
  if (!text.empty()) all += " " + std::string(text);
  BixSettings s;
  ParseBixolonParameters(all, s);
  BixPageValues v;
  v.flash = s.flash;
  v.rf = s.rfid;
  v.buffering = !s.bufferingChosen ? 0 : s.doubleBuffering ? 1 : 2;
  v.country = s.countryChosen ? s.country + 1 : 0;
  const std::string digits(codePage);
  bool number = !digits.empty() && digits.size() < 4;
  for (char c : digits) number = number && std::isdigit(static_cast<unsigned char>(c));
  const int entry = number ? std::stoi(digits) : 0;
  v.codePage = entry < int(BixCodePages().size()) ? entry : 0;
  return v;
}

std::string BixComposeValues(const BixPageValues& v) {
  std::string text;
  if (v.flash) AppendWordWithSpace(text, "flash");
  if (v.rf) AppendWordWithSpace(text, "rf");
  if (v.buffering == 1) AppendWordWithSpace(text, "db");
  if (v.buffering == 2) AppendWordWithSpace(text, "sb");
  if (v.country > 0) AppendWordWithSpace(text, ("ct" + std::to_string(v.country - 1)).c_str());
  return text;
}
