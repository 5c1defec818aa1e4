// The field data the labeller takes in its own forms: GS1 check digits it computes while a
// counter of its own runs in the data, and Code 128 data lines in its byte codes.
#include <cstdlib>
#include <string>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485FieldData.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace {

// The digits of the first counter "{N<n>}" in the data, from its definition ",start,+step,digits,...".
int CounterWidth(const Rs485State& z, const std::string& data) {
  const std::size_t at = data.find("{N");
  if (at == std::string::npos || at + 3 >= data.size()) return 0;
  const int number = data[at + 2] - '0';
  if (number < 0 || number >= int(z.counterDefs.size())) return 0;
  const std::string& d = z.counterDefs[std::size_t(number)];
  std::size_t from = 0;
  for (int comma = 0; comma < 3 && from != std::string::npos; ++comma) from = d.find(',', from + (comma ? 1 : 0));
  if (from == std::string::npos) return 0;
  return std::atoi(d.c_str() + from + 1);
}

}  // namespace

std::string Rs485BarcodeCheckDigits(const Rs485State& z, int type, std::string data) {
  if (!z.settings.millennium || type != bartype::Ean128 || data.find("{N") == std::string::npos) return data;
  Rs485InsertCheckDigits(data, false, CounterWidth(z, data));
  return data;
}

bool Rs485TextCheckDigits(const Rs485State& z, std::string& text) {
  return Rs485InsertCheckDigits(text, true, CounterWidth(z, text), z.dateFieldValue1 < 0 ? -1 : z.dateFieldValue1,
                                z.dateFieldValue2);
}

std::string Rs485Code128DataLine(Rs485State& z, int type, const std::string& text) {
  if (type != bartype::Code128 && type != bartype::Ean128) return text;
  const bool gs1 = type == bartype::Ean128;
  const std::optional<std::vector<Code128Token>> tokens = AskCode128Tokens(z.session, text, gs1);
  return tokens ? Rs485Code128Bytes(*tokens, gs1) : text;
}
