// A field that prints through the label's driver calls, for tests of the print job: a
// printer text or a Code 128 barcode at its box, optionally numbered per label and
// counting like a counter field that needs a printer counter.
#pragma once
#include <string>
#include <vector>

#include "testsupport/label/TestFields.h"

namespace testsupport {

class TestPrintField : public TestTextField {
 public:
  enum Kind { kText, kCode128 };
  TestPrintField(CLabel* label, Kind kind, std::u16string content, RECT box);

  int Print(HDC dc, RECT* rect, int pageFull) override;
  int RefreshField(HDC) override {
    ++refreshes;
    return 1;
  }
  int pCheckSerial(tagLABEL_NEW* record, int mode) override;
  int IsCountField() override { return counter; }
  int UpdateCounter(int step, int) override;
  BYTE GetDatabaseNumber() override { return databaseNumber; }
  // A copy (a cell of a multi-up page) prints the text its field printed when the copy
  // took its content, and logs its prints with the field's.
  CField* CloneField(CLabel* label) override;
  int CopyContentAndDataObjects(CField* from) override;
  // The text printed for the label being drawn: the content, and the label's number in
  // the job when the field is a counter.
  std::u16string PrintedText();

  Kind kind;
  int counter = 0;        // needs a printer counter and steps after printing
  int failPrint = 0;      // Print answers 0
  int serialOk = 1;       // the printer can number it itself
  std::u16string column;  // prints this column of the label's current record
  int refreshes = 0;
  BYTE databaseNumber = 255;
  std::vector<int> steps;               // UpdateCounter's steps that moved it
  std::vector<RECT> printed;            // boxes of every print, in printer dots
  std::vector<std::u16string> texts;    // texts of every print
  std::vector<std::u16string>* log = nullptr;  // a copy's prints go to its field's texts
};

}  // namespace testsupport
