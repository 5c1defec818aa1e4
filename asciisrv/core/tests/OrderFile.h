// An orders data file written by Python (a header line "Name ;Price  ;Qty", values with "|"
// and with the separator in quotes, empty and non-numeric quantities), read by the
// server's record reader, with Python's csv reading and quantity sum as the reference.
#pragma once
#include <gtest/gtest.h>

#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"

namespace asciitest {

struct OrderFile {
  testsupport::TempFolder dir;
  asciisrv::DataFileSetup setup;
  std::vector<std::u16string> lines;             // the records, the header line dropped
  std::vector<std::vector<std::string>> python;  // csv's records, header dropped
  int pythonQtySum = 0;

  explicit OrderFile(int records) {
    int status = -1;
    const std::string out = RunPython(
        "make_order_records.py", testsupport::ShellQuote(dir.path().string()) + " " + std::to_string(records), &status);
    EXPECT_EQ(status, 0) << out;
    python = PythonRecords(testsupport::ReadAll(dir / "orders.ref"));
    if (!python.empty()) python.erase(python.begin());
    pythonQtySum = std::stoi(testsupport::ReadAll(dir / "qty.sum"));
    setup.dataDir = W(dir.path());
    setup.dataFile = u"orders.txt";
    setup.charEncoding = static_cast<std::int32_t>(asciisrv::CharEncoding::Utf8);
    setup.separator = u';';
    setup.dataFieldCount = 3;
    setup.fields = {asciisrv::FieldSetup{u"Name"}, asciisrv::FieldSetup{u"Price"},
                    asciisrv::FieldSetup{u"Qty", asciisrv::FieldKind::NoLabels}};
    asciisrv::DataFileLines read = asciisrv::ReadDataFile(dir / "orders.txt", asciisrv::CharEncoding::Utf8, 0);
    EXPECT_TRUE(read.ok());
    lines = std::move(read.lines);
    if (!lines.empty()) lines.erase(lines.begin());
  }
};

}  // namespace asciitest
