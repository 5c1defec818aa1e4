// The spooler driver driven through the engine's driver host, as the print pass drives it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"

class WinDriverTest : public testing::Test {
 protected:
  void SetUp() override { Load(u"DrvWindows"); }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  // The module under another of its file names, from a folder of its own.
  void Load(const std::u16string& name) {
    label.printer.FreeLabelDriver(nullptr);
    if (name == u"DrvWindows") {
      label.printer.SetDriverFolder(testsupport::BinDir());
    } else {
      const std::filesystem::path file = folder.path() / (std::string(name.begin(), name.end()) + ".d32");
      if (!std::filesystem::exists(file))
        std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / "DrvWindows.d32", file);
      label.printer.SetDriverFolder(folder.path());
    }
    loaded = label.printer.LoadLabelDriver(name.c_str(), nullptr);
  }
  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  PrnWord Params(const std::u16string& text) {
    return Function(subcode::DriverParameters, reinterpret_cast<PrnWord>(text.c_str()));
  }
  PrnWord Port(const std::u16string& text) { return Function(subcode::PortText, reinterpret_cast<PrnWord>(text.c_str())); }

  testsupport::TempFolder folder;
  testsupport::TestPrinterLabel label;
  int loaded = 0;
};
