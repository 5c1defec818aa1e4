// A label of 600 by 300 tenths of a millimetre bound to the ZPL driver of printer slot 3 in a
// temporary setup folder, the slot naming the given port (a file or a printer peer's).
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/util/WideText.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "testsupport/TestPaths.h"

namespace printjobtest {

struct ZplSlotJob {
  explicit ZplSlotJob(const std::string& port) : setup({{3, u"DrvZpl"}}) {
    setup.Slot(3)->SetPort(labeltest::W(port));
    b.emplace(&setup.ws, &setup.setup);
    b->host.printer.SetDriverFolder(testsupport::BinDir());
    tagLABEL_NEW& r = b->label->Record();
    ovn::CopyStringW(r.printerName, u"DrvZpl", kPrinterNameChars);
    r.printerNumber = 3;
    r.width = 600;
    r.height = 300;
    r.horPitch = 600;
    r.verPitch = 300;
  }
  CLabel& Label() { return *b->label; }
  // The driver loaded as the print command loads it.
  void Load() { ASSERT_EQ(Label().LoadPrinterDriverIfNeeded(nullptr, u"DrvZpl", u"", nullptr, 0), 1); }
  void Print(int quantity) {
    Load();
    Label().Data().job.quantity = quantity;
    Label().DoPrintCommand(0, nullptr, nullptr, 1);
  }
  labeltest::SetupFolder setup;
  std::optional<labeltest::BoundLabel> b;
};

}  // namespace printjobtest
