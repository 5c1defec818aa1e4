// A printer binding for tests of the label model: answers printer-function sub-codes from
// a table, keeps a colour table, and records every query.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/printing/driver/LabelDriver.h"
#include "platform/WinTypes.h"

namespace testsupport {

class TestDriver : public ILabelDriver {
 public:
  int PrinterFunction(char16_t* buffer, int subCode, std::intptr_t parameter) override;
  SIZE PrintableSize() override { return printable; }
  void ActualToPrinter(const RECT* in, RECT* out) override { *out = *in; }
  void PrinterToActual(const RECT* in, RECT* out) override { *out = *in; }
  // The fonts of `fonts` in their order, each after the one numbered `index` (0: the first),
  // its name in the buffer; without a list, `firstPrinterFont`.
  int PrinterEnumFonts(char16_t* buffer, int size, int index) override;

  // Colours as red, green, blue triples.
  void SetColors(std::vector<BYTE> triples) { colors = std::move(triples); }

  std::map<int, int> answers;  // by sub-code
  // Sub-codes answered by a function of the buffer and the parameter (before `answers`).
  std::map<int, std::function<int(char16_t*, std::intptr_t)>> handlers;
  std::vector<BYTE> colors;
  SIZE printable{0, 0};
  int firstPrinterFont = 0;
  std::vector<std::pair<int, std::u16string>> fonts;  // number and name
  std::vector<std::pair<int, std::intptr_t>> calls;
};

}  // namespace testsupport
