// The Intelligent Mail module's pictures: their bars against libzint's for a table of
// mail pieces, and the session's data and checks.
#include <gtest/gtest.h>

#include <zint.h>

#include "modules/barcode/1DBarDll/MailCodeUi/MailCodeUi.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/zint/ZintReference.h"

namespace {

using testsupport::ImbBarLetters;

// The same letters read from a picture of 3-pixel units, bars 2 wide with 2 between.
std::string PictureBars(HBITMAP picture) {
  testsupport::DcImage image(300, 20);
  HDC memory = CreateCompatibleDC(image.dc());
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(image.dc(), 0, 0, 300, 9, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  const testsupport::GreyImage g = image.Grey();
  std::string out;
  for (int i = 0; i < 65; ++i) {
    const int x = i * 4;
    const bool up = g.at(x, 1) < 128, down = g.at(x, 7) < 128;
    out += up ? (down ? 'F' : 'A') : (down ? 'D' : 'T');
  }
  return out;
}

}  // namespace

TEST(MailCodeUi, PicturesEqualLibzint) {
  struct Case {
    const char* tracking;
    const char* routing;
  } cases[] = {{"01234567094987654321", ""},
               {"01234567094987654321", "01234"},
               {"01234567094987654321", "012345678"},
               {"01234567094987654321", "01234567891"},
               {"00040123456200800001", "987654321"},
               {"53379777234994544928", "51135759461"}};
  ImbUiSession* s = IMB_OpenSession(nullptr);
  ASSERT_NE(s, nullptr);
  for (const Case& c : cases) {
    const std::string data = std::string(c.tracking) + c.routing;
    SCOPED_TRACE(data);
    EXPECT_EQ(IMB_CheckifOkBarcodeData(s, data.c_str()), 1);
    int error = 0;
    HBITMAP picture = IMB_GetBitmapFromData(s, data.c_str(), 9, 2, 2, &error);
    ASSERT_NE(picture, nullptr) << error;
    BITMAP bm{};
    GetObject(picture, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 65 * 4 - 2);
    EXPECT_EQ(bm.bmHeight, 9);
    EXPECT_EQ(PictureBars(picture), ImbBarLetters(c.tracking, c.routing));
    DeleteObject(picture);
  }
  EXPECT_EQ(IMB_CloseSession(s), 1);
}

TEST(MailCodeUi, SessionDataAndRefusals) {
  ImbUiSession* s = IMB_OpenSession(nullptr);
  ASSERT_NE(s, nullptr);
  char out[64] = {};
  EXPECT_EQ(IMB_GetImbData(s, out, 64), 0);
  EXPECT_EQ(IMB_UpdateData(s, "01234567094987654321"), 1);
  EXPECT_EQ(IMB_GetImbData(s, out, 64), 20);
  EXPECT_STREQ(out, "01234567094987654321");
  EXPECT_EQ(IMB_GetImbData(s, out, 5), 4);
  for (const char* bad : {"", "0123456709498765432", "012345670949876543210", "0123456709498765432A",
                          "61234567094987654321"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(IMB_CheckifOkBarcodeData(s, bad), 0);
    int error = 0;
    EXPECT_EQ(IMB_GetBitmapFromData(s, bad, 9, 2, 2, &error), nullptr);
    EXPECT_NE(error, 0);
  }
  EXPECT_EQ(IMB_Activate(s, nullptr, "", nullptr, nullptr), 0) << "no frame";
  EXPECT_EQ(IMB_CloseSession(s), 1);
  EXPECT_EQ(IMB_CheckifOkBarcodeData(nullptr, "01234567094987654321"), 0);
}
