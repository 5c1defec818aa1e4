// A temporary driver folder with copies of the fake driver plug-ins, and a test label.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/TempFolder.h"
#include "testsupport/driver/FakeDriverSink.h"
#include "testsupport/driver/TestPrinterLabel.h"

class DriverHostTest : public testing::Test {
 protected:
  void SetUp() override {
    sink().Reset();
    label.printer.SetDriverFolder(folder.path());
  }
  void TearDown() override {
    label.printer.FreeLabelDriver(nullptr);
    sink().Reset();
  }
  static testsupport::FakeDriverSink& sink() { return testsupport::FakeDriverSink::Instance(); }

  // Copies a plug-in into the driver folder under the name.
  std::filesystem::path Install(const std::string& name, bool ordinalOnly = false) {
    auto target = folder / name;
    std::filesystem::copy_file(ordinalOnly ? testsupport::FakeOrdinalDriverPlugin() : testsupport::FakeDriverPlugin(),
                               target, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(target, std::filesystem::perms(0755));
    return target;
  }
  // The file that took the first call of the log; empty when none did.
  std::string LoadedModule() {
    auto calls = sink().Calls();
    return calls.empty() ? std::string() : calls.front().module;
  }
  int Load(const char16_t* name, void* menu = nullptr) { return label.printer.LoadLabelDriver(name, menu); }

  testsupport::TempFolder folder;
  testsupport::TestPrinterLabel label;
};
