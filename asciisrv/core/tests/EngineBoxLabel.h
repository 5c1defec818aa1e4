// The label the engine tests print: "Box.lblu" saved in the engine's label folder, and what
// the ZPL printer model received read back by the independent ZPL renderer and zxing-cpp.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printserver/tests/ClientFields.h"
#include "printserver/tests/FramedClient.h"
#include "testsupport/PropLines.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"

namespace asciitest {

using printservertest::FramedClient;

inline constexpr int kWidth = 800, kLength = 500;  // the label (0.1 mm)

// "Box.lblu" in the engine's label folder: a text in the printer's first font and a Code 128
// symbol below it. Poked: the fields are named ITEM and CODE and take the values of the
// record's data fields of those names. Else they are database fields T1 and B1 of the
// columns Item and Code, filled from the label's data link.
inline void SaveBoxLabel(int port, bool poked) {
  FramedClient c(port);
  ASSERT_TRUE(c.Connected());
  ASSERT_EQ(c.Request("CREATELABEL Box.lblu 1 DrvZpl 1 " + std::to_string(kWidth) + " " + std::to_string(kLength) +
                      " 1 1 0 0 0 0"),
            "1");
  const std::string text = poked ? "ITEM" : "T1", symbol = poked ? "CODE" : "B1", kind = poked ? " 1 " : " 4 ";
  printservertest::AddFields(c, {"ADDNEWFIELD 1 20 20 500 90 " + text + kind + "x"});
  if (poked) printservertest::AddFields(c, {"SETFIELDCONTENT ITEM PRINTER x"});
  const std::string block = c.Request("STRINGGETLABELFIELD " + text).value_or("");
  ASSERT_EQ(block.substr(0, 1), "1") << block;
  printservertest::AddFields(
      c,
      {"STRINGSETFIELDPROPS " + testsupport::WithPropLines(block.substr(1), {{"TEXTFONTID", "101"}}),
       "ADDNEWFIELD 2 20 150 780 400 " + symbol + kind + "- 0000", "DEFINE1DBARCODE " + symbol + " 9 100 2 1 0 0 0 0"});
  if (!poked) printservertest::AddFields(c, {"SETDBFIELDNAME T1 Item", "SETDBFIELDNAME B1 Code"});
  ASSERT_EQ(c.Request("SAVELABELWAIT 0 Box.lblu"), "1");
}

// What one printed format carries: the text's data (the printer font has capitals only), the symbol as zxing-cpp reads
// it from the renderer's drawing, and its quantity.
struct Printed {
  std::string text, symbol;
  int quantity = 0;
};

inline std::vector<Printed> ReadBack(testsupport::ZplPrinterPeer& peer, int dots) {
  std::vector<Printed> out;
  for (const testsupport::ZplPrintedFormat& f : peer.Printed()) {
    Printed p;
    p.quantity = f.quantity;
    for (const std::string& d : f.fieldData)
      if (p.text.empty() && d.rfind('>', 0) != 0) p.text = d;  // the symbol's data opens with its subset
    const testsupport::ZplRendering r = testsupport::RenderZpl(f.renderable, kWidth / 10.0, kLength / 10.0, dots / 10);
    EXPECT_TRUE(r.ok) << r.error;
    testsupport::ZxingOptions o;
    o.formats = "Code128";
    const testsupport::Decoded d = testsupport::ReadWithZxing(r.image, o);
    EXPECT_TRUE(d.ok) << d.error << "\n" << f.received;
    p.symbol = d.text;
    out.push_back(p);
  }
  return out;
}

}  // namespace asciitest
