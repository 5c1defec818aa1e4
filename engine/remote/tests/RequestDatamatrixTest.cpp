// DEFINEDATAMATRIX over the request interpreter: the six numbers stored in the field, read
// back, and the field sized to its symbol.
#include <gtest/gtest.h>

#include <string>

#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/remote/RequestHandlers.h"
#include "engine/remote/tests/RequestTest.h"
#include "testsupport/TestPaths.h"

using namespace remotetest;

namespace {

struct DmRequests : RemoteFixture {
  DmRequests() {
    symbols::BindEncoderModules(testsupport::BinDir());
    RegisterDatamatrixField();
  }
  ~DmRequests() { symbols::BindEncoderModules({}); }
};

}  // namespace

TEST(RequestDatamatrix, SixNumbersStoredReadBackAndSized) {
  DmRequests f;
  ASSERT_EQ(Request(f.ep, "ADDNEWFIELD 11 100 100 300 300 D 1 ABC").reply, "1");
  auto* dm = dynamic_cast<CFldDatamatrix*>(f.label->FindFieldFromName(u"D"));
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dm->Content(), u"ABC");
  dm->Dm().agencyCodeSet = 0;
  struct Case {
    const char* numbers;
    const char* readBack;
    int autoSizeOff;
  } cases[] = {
      {"1 4 0 13 0 0", "1 4 0 13 0 0", 0},
      {"0 6 1 12 0 0", "0 6 1 12 0 0", 0},
      {"1 3 0 13 18 18", "1 3 0 13 18 18", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers);
    dm->Dm().autoSizeOff = 0;
    auto r = Request(f.ep, std::string("DEFINEDATAMATRIX D ") + c.numbers);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.reply, "1");
    EXPECT_EQ(remotereq::GetLabelIOPropDatamatrixField(dm), c.readBack);
    EXPECT_EQ(dm->Dm().moduleHeight, dm->Dm().moduleWidth) << "one number, both directions";
    EXPECT_EQ(dm->Dm().autoSizeOff, c.autoSizeOff);
    EXPECT_EQ(dm->Dm().agencyCodeSet, kDmAgencyCodeSet);
    EXPECT_EQ(std::string(dm->Dm().agencyCode), "05");
  }
  // the box is the symbol's for the field's data: 18 x 18 modules of 3 dots, one dot a unit here
  const RECT box = dm->Record().box;
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.right - box.left, 54);
  EXPECT_EQ(box.bottom - box.top, 54);

  // without data the sample data sizes the symbol
  dm->SetContent(u"");
  ASSERT_EQ(Request(f.ep, "DEFINEDATAMATRIX D 1 5 0 13 0 0").reply, "1");
  POINT sample{};
  symbols::Encoders().dataMatrix.DatamatrixCalcSizeEx(&sample, 0, 5, 5, 13, 0, 0, u"1234567890", 0, 0, u"05", 0, 0,
                                                      nullptr);
  EXPECT_EQ(dm->Record().box.right - dm->Record().box.left, sample.x);

  for (const char* text : {"DEFINEDATAMATRIX D 1 4 0 14 0 0", "DEFINEDATAMATRIX D 1 0 0 13 0 0",
                           "DEFINEDATAMATRIX D 1 4 0 13 70000 0", "DEFINEDATAMATRIX D 1 4 0 13 0",
                           "DEFINEDATAMATRIX D 1 x 0 13 0 0", "DEFINEDATAMATRIX NAME 1 4 0 13 0 0",
                           "DEFINEDATAMATRIX none 1 4 0 13 0 0"}) {
    auto r = Request(f.ep, text);
    EXPECT_EQ(r.result, 1) << text;
    EXPECT_EQ(r.reply, "0") << text;
  }
  EXPECT_EQ(remotereq::GetLabelIOPropDatamatrixField(f.name), "0");
}
