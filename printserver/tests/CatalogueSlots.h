// The printer slots a user sets up from the shipped printer catalogue.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace printservertest {

// The driver parameters the printer set-up stores for a row of the shipped catalogue: its
// model word, one blank, its parameters.
inline std::string CatalogueSlotParameters(const std::string& row, const std::string& driverFile = "DrvZpl.d32") {
  int status = -1;
  std::string out = testsupport::RunCommand(
      "/usr/bin/python3 -c \"import sqlite3,sys; r=sqlite3.connect(sys.argv[1]).execute("
      "'select OvDriverModel, OvDriverParams from PRINTERMODEL where ModelName=? and OvDriverFile=?', "
      "(sys.argv[2], sys.argv[3])).fetchone(); print(r[0] + ' ' + r[1] if r else '')\" " +
          testsupport::ShellQuote(testsupport::SourceDir() + "/data/setup/OvnPrinters.dta") + " " +
          testsupport::ShellQuote(row) + " " + testsupport::ShellQuote(driverFile),
      &status);
  EXPECT_EQ(status, 0);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace printservertest
