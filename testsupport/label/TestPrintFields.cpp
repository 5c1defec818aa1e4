#include "testsupport/label/TestPrintFields.h"

#include <vector>

#include "engine/label/model/Label.h"

namespace testsupport {

TestPrintField::TestPrintField(CLabel* label, Kind k, std::u16string text, RECT box)
    : TestTextField(label, u"", u"", std::move(text)), kind(k) {
  Record().box = box;
}

std::u16string TestPrintField::PrintedText() {
  if (!column.empty()) {
    std::vector<char16_t> value(16385, 0);
    GetLabel()->Db_GetTextData(column.c_str(), value.data());
    return content + value.data();
  }
  if (!counter) return content;
  const int n = GetLabel()->Data().printState.printedCount + 1;
  const std::string digits = std::to_string(n);
  return content + std::u16string(digits.begin(), digits.end());
}

int TestPrintField::Print(HDC, RECT* rect, int) {
  if (failPrint) return 0;
  RECT box = *rect;
  printed.push_back(box);
  const std::u16string text = PrintedText();
  (log ? *log : texts).push_back(text);
  if (kind == kText)
    GetLabel()->pText(&box, text.c_str(), 0, 0, 302, 353, 102, 0, 0, 0, 0);
  else
    GetLabel()->pBarCode(&box, 108, 0, 2, 100, 0, 0, text.c_str(), 0);
  return 1;
}

CField* TestPrintField::CloneField(CLabel* label) {
  auto* copy = new TestPrintField(label, kind, content, Record().box);
  copy->log = log ? log : &texts;
  copy->failPrint = failPrint;
  return copy;
}

int TestPrintField::CopyContentAndDataObjects(CField* from) {
  if (auto* field = dynamic_cast<TestPrintField*>(from)) {
    content = field->PrintedText();
    column.clear();
  }
  return 1;
}

int TestPrintField::pCheckSerial(tagLABEL_NEW*, int) {
  if (counter) ++GetLabel()->Data().job.printerCounters;
  return serialOk;
}

int TestPrintField::UpdateCounter(int step, int) {
  if (!counter || step == 0) return 0;
  steps.push_back(step);
  return 1;
}

}  // namespace testsupport
