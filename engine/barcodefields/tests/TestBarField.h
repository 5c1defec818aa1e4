// A linear barcode field that the tests can make: the base with the operations of the
// concrete classes answered plainly.
#pragma once
#include "engine/barcodefields/Fld1DBar.h"

namespace barcodetest {

class TestBar : public CFld1DBar {
 public:
  explicit TestBar(CLabel* label, bool counter = false) : CFld1DBar(label) {
    if (counter) rec_.fieldType = kFieldAutonumBarcode;
  }
  int Draw(HDC, int) override { return 1; }
  int Print(HDC, RECT*, int) override { return 1; }
  void UpdateStatusWindow() override {}
  int RefreshField(HDC) override { return 1; }
  int GetFieldListBitmapID() override { return 0; }
  int GetFieldTypeID() override { return rec_.fieldType; }
};

}  // namespace barcodetest
