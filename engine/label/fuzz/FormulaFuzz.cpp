// Feeds arbitrary bytes to the formula parser as a formula (one byte, one character), with
// no label, so that every name is a constant or an unknown field.
#include <cstdint>
#include <string>

#include "engine/label/content/Formula.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i < size && i < 4096; ++i) text.push_back(data[i] ? data[i] : u'0');
  static CFormula formula;
  double value = 0;
  char16_t decimal = 0, thousands = 0;
  FormulaError error = FormulaError::kNone;
  const int ok = formula.Formula_GetValue(nullptr, 1, text.c_str(), &value, &decimal, &thousands, &error);
  if (ok != (error == FormulaError::kNone)) __builtin_trap();
  formula.Formula_IsValid(nullptr, 1, text.c_str());
  CFormula::Formula_IsDependentOn(text.c_str(), u"A");
  formula.Formula_GetNoDecimalsInNumber(text.c_str(), &decimal, &thousands);
  std::u16string copy = text;
  CFormula::Formula_InsertThousandDelimitters(copy, u'.', u',');
  return 0;
}
