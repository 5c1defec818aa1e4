// A test label of the driver host that measures symbols for the driver (server code 1) with
// the barcode module, as the label does, so that a symbol printed as a bitmap gets its box.
#pragma once
#include <string>

#include "engine/label/barcode/BarTypes.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace testsupport {

struct MeasuringPrinterLabel : TestPrinterLabel {
  int BarcodeLength(int type, int moduleWidth, int value, int, int, const std::u16string& data) override {
    const bartypes::BarType* t = bartypes::Find(type);
    if (!t) return 0;
    const std::string narrow(data.begin(), data.end());
    return OVBar_CalcBarcodeLength(unsigned(t->family), value, moduleWidth, narrow.c_str(), 0, 0, 0, 0);
  }
};

}  // namespace testsupport
