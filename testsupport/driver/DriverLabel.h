// A label bound to a real driver module of the program folder through the driver host, as
// the tests that print through a driver set it up: the host, the binding, a recording
// window host, and the label (1000 x 600 tenths of a millimetre, its format defined),
// which goes first when the fixture ends.
#pragma once
#include <memory>
#include <string>

#include "engine/core/hostif/GuiIf.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/host/RecordingHost.h"

namespace testsupport {

struct DriverLabel {
  // The driver from the program folder, or from `folder`.
  explicit DriverLabel(const char16_t* driver, const std::string& folder = BinDir()) {
    host.printer.SetDriverFolder(folder);
    loaded = host.printer.LoadLabelDriver(driver, nullptr) == 1;
    label = std::make_unique<CLabel>(new CGuiIf(RecordingHost::Function(), gui.UserValue()), nullptr, nullptr, nullptr);
    label->SetDriver(&binding);
    label->Data().formatDefined = 1;
    label->Record().width = 1000;
    label->Record().height = 600;
  }
  // A box of the label in the driver's printer dots.
  RECT ToPrinter(const RECT& in) {
    RECT out{};
    binding.ActualToPrinter(&in, &out);
    return out;
  }
  // Dots of the driver's printer in one millimetre.
  int DotsPerMm() { return ToPrinter(RECT{0, 0, 1000, 1000}).right / 100; }
  TestPrinterLabel host;
  CPrinterBinding binding{host.printer};
  RecordingHost gui;
  bool loaded = false;
  std::unique_ptr<CLabel> label;
};

}  // namespace testsupport
