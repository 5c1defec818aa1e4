// RFID fields printed through the ZPL driver of the program folder (an RFID model) to a
// loopback printer: the tag commands of the stream checked against the printer language's
// documented syntax (^RFo,f,... with field data for EPC tags; ^RSt, then ^WTb,r,m,w,f,v with
// field data for the other tag types).
#include <gtest/gtest.h>

#include <regex>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/fields/FldRfid.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/LoopbackPrint.h"

TEST(RfidZpl, TagCommandsFollowTheLanguage) {
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  CLabel& label = *zpl.label;
  RegisterRfidFieldType();
  auto* epc = new CFldRfID(&label);
  epc->Rf().transponderType = '0';
  epc->SetContent(u"3034257BF7194E4000001A85");
  label.AddFieldEx(epc, 0, 0);
  auto* hf = new CFldRfID(&label);
  hf->Rf().transponderType = 2;
  hf->Rf().firstBlock = 3;
  hf->Rf().writeProtect = 1;
  hf->SetContent(u"LOT42");
  label.AddFieldEx(hf, 0, 0);

  const std::u16string params = u"R402";  // a model with an RFID encoder
  zpl.host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params.c_str()), subcode::DriverParameters, 0);
  const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(zpl.host.printer, [&] {
    for (CFldRfID* f : {epc, hf})
      if (f->Print(nullptr, nullptr, 0) != 1) return false;
    return true;
  });
  ASSERT_TRUE(printed.ok) << printed.error;
  EXPECT_EQ(printed.passes, 2);
  const std::string& stream = printed.stream;
  ASSERT_NE(stream.find("^XZ"), std::string::npos) << stream;
  // ^RF: operation W(rite), format H(ex); the tag data as the field data, once per label
  const std::regex write(R"(\^RFW,H,[^\^]*\^FD([0-9A-F]+)\^FS)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(stream, m, write)) << stream;
  EXPECT_EQ(m[1], "3034257BF7194E4000001A85");
  // ^RS with the tag type, ^WT with block, retries, motion, write protection, format, then data
  const std::regex tag(R"(\^RS(\d+)\s*\^WT(\d+),(\d+),(\d+),([01]),(\d+)\^FD([^\^]*)\^FS)");
  ASSERT_TRUE(std::regex_search(stream, m, tag)) << stream;
  EXPECT_EQ(m[5], "1") << "write protected";
  EXPECT_EQ(m[7], "LOT42");
  EXPECT_EQ(std::stoi(m[2]), 3) << "the field's first block goes out unchanged, counted from 0";
  const auto count = [&](const std::string& s) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = stream.find(s, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(count("^RFW"), 1u) << "the scan pass writes nothing";
  EXPECT_EQ(count("^WT"), 1u);
}
