// The label's output calls against the recording fake driver: starting a label (printing
// to a file named after the label), the drawing calls and their print status counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/label/TestFields.h"

#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace {

using labeltest::BoundLabel;
using testsupport::DriverCall;

// A bound label whose driver is already loaded, so a test starts directly with the output call it
// is about.
struct LoadedLabel : BoundLabel {
  LoadedLabel() {
    Install("LOUT.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"LOUT", nullptr), 1);
    // Cleared last, so calls the load itself made are not counted as part of a test's output.
    sink().ClearLog();
  }
  // Hands back copies in call order, so a result stays usable after the log is cleared or grows.
  std::vector<DriverCall> Of(int code) {
    std::vector<DriverCall> out;
    for (auto& c : sink().Calls())
      if (c.code == code) out.push_back(c);
    return out;
  }
  // Keeps the first word of each host notification with this code, in order, so a test can check
  // how many came and what they carried.
  std::vector<HostWord> Gui(int code) {
    std::vector<HostWord> out;
    for (auto& [c, w0] : guiCodes)
      if (c == code) out.push_back(w0);
    return out;
  }
  std::u16string Folder() { return labeltest::W(folder.path().string()); }
};

}  // namespace

TEST(LabelOutput, PrintToFileIsNamedAfterTheLabelInItsFolder) {
  LoadedLabel b;
  b.label->SetLabelFileName((b.Folder() + u"/Shelf.lbl").c_str());
  // The star stands for the label file's folder and base name: Shelf.lbl with *.prn gives
  // Shelf.prn beside it.
  EXPECT_EQ(b.label->OVNStartPrintLabel(u"*.prn", nullptr, 1, 0, 0, 0, 0, 0, 0), 0);
  auto starts = b.Of(PRNIO_StartPrintLabel);
  ASSERT_EQ(starts.size(), 1u);
  // The recorded text joins output and label name with a bar; the null second argument leaves
  // nothing after it.
  EXPECT_EQ(starts[0].text, b.folder.path().string() + "/Shelf.prn|");
}

TEST(LabelOutput, PrintToFileRefusesNamesThatLeaveTheFolder) {
  // Three of these put a path separator behind the star; the last has only dots and is refused all
  // the same.
  const char16_t* outputs[] = {u"*./../escape", u"*.x/y", u"*.x\\y", u"*..."};
  for (const char16_t* output : outputs) {
    // A new label per name, so the empty log checked below belongs to this name alone.
    LoadedLabel b;
    b.label->SetLabelFileName((b.Folder() + u"/Shelf.lbl").c_str());
    EXPECT_EQ(b.label->OVNStartPrintLabel(output, nullptr, 1, 0, 0, 0, 0, 0, 0), 1223);
    EXPECT_TRUE(b.Of(PRNIO_StartPrintLabel).empty());
  }
}

TEST(LabelOutput, PrintToAFolderThatCannotBeWrittenAnswers1223WithAMessage) {
  LoadedLabel b;
  b.label->SetLabelFileName((b.Folder() + u"/missing/Shelf.lbl").c_str());
  EXPECT_EQ(b.label->OVNStartPrintLabel(u"*.prn", nullptr, 1, 0, 0, 0, 0, 0, 0), 1223);
  EXPECT_EQ(b.ErrorTexts().size(), 1u);
  EXPECT_TRUE(b.Of(PRNIO_StartPrintLabel).empty());
}

TEST(LabelOutput, OtherOutputsGoToTheDriverAsTheyStand) {
  LoadedLabel b;
  b.label->SetPrintObjectsExpected(5);
  b.label->OVNStartPrintLabel(u"/dev/usb/lp0", u"/labels/a.lbl", 3, 0, 0, 0, 0, 0, 0);
  auto starts = b.Of(PRNIO_StartPrintLabel);
  ASSERT_EQ(starts.size(), 1u);
  // Without a star the output is passed on unchanged, and so is the label name given with it.
  EXPECT_EQ(starts[0].text, "/dev/usb/lp0|/labels/a.lbl");
  EXPECT_EQ(starts[0].args[2], 3);
  EXPECT_EQ(b.Gui(guiif::kNotifyPrintStart), std::vector<HostWord>{5});
}

TEST(LabelOutput, DrawingCallsCountTheObjectsForTheStatusWindow) {
  LoadedLabel b;
  b.label->SetPrintObjectsExpected(3);
  RECT box{0, 0, 10, 10};
  b.label->pRectangle(&box, 2, 0);
  b.label->pLine(&box, 0, 0);
  b.label->pCircle(&box, 1, 0, 0, 0, 0);
  // Each drawing call reports the running count, not the expected total.
  EXPECT_EQ(b.Gui(30), (std::vector<HostWord>{1, 2, 3}));
  // no object drawn yet is false now: the start is not announced again
  b.label->OVNStartPrintLabel(u"FILE:", u"/labels/a.lbl", 1, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(b.Gui(guiif::kNotifyPrintStart).empty());
  // Set before the end call, because code 28 is put to the host during it. With 3 of 3 objects
  // drawn, 28 and 29 each go out once.
  b.guiAnswers[28] = 1;
  b.label->EndPrintLabel(0);
  EXPECT_EQ(b.Gui(28).size(), 1u);
  EXPECT_EQ(b.Gui(29).size(), 1u);
  EXPECT_EQ(b.Of(PRNIO_EndPrintLabel).size(), 1u);
}

TEST(LabelOutput, EndBeforeEveryObjectIsDrawnKeepsTheStatusWindow) {
  LoadedLabel b;
  b.label->SetPrintObjectsExpected(2);
  RECT box{0, 0, 10, 10};
  b.label->pRectangle(&box, 2, 0);
  // The host would answer 1 here too, but with 1 of 2 objects drawn neither code is sent.
  b.guiAnswers[28] = 1;
  b.label->EndPrintLabel(0);
  EXPECT_TRUE(b.Gui(28).empty());
  EXPECT_TRUE(b.Gui(29).empty());
}

TEST(LabelOutput, BarcodeTypesAndStyleBytesAreMappedForTheDriver) {
  struct Case {
    // The first three types are renumbered for a driver that has not reported kItf; 104 passes
    // unchanged.
    int type, sent;
  } cases[] = {{115, 102}, {120, 113}, {118, 101}, {104, 104}};
  for (auto c : cases) {
    LoadedLabel b;
    RECT box{0, 0, 100, 50};
    b.label->pBarCode(&box, c.type, 0, 0, 0, 0, 0, u"123", 0);
    auto calls = b.Of(PRNIO_pBarCode);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[1], c.sent) << c.type;
  }
  LoadedLabel b;
  // With kItf reported, type 115 keeps its number instead of becoming 102 as in the loop above.
  b.sink().Answer(subcode::Capabilities, prncap::kItf);
  RECT box{0, 0, 100, 50};
  b.label->pBarCode(&box, 115, 0, 0, 0, 0, 0, u"123", 0);
  b.label->pText(&box, u"Hi", 0, 0x02, 0x4000, 0x4000, 0, 0, 400, 0, 0x11);
  EXPECT_EQ(b.Of(PRNIO_pBarCode).at(0).args[1], 115);
  auto text = b.Of(PRNIO_pText);
  ASSERT_EQ(text.size(), 1u);
  // The last argument becomes the high byte over the fourth one: 0x11 << 8 | 0x02 = 0x1102.
  EXPECT_EQ(text[0].args[3], 0x1102);
  EXPECT_EQ(text[0].text, "Hi");
}

TEST(LabelOutput, WithoutADriverNothingIsSentAndTheAnswersAreZero) {
  // No driver can be reached from this label, and the refused rectangle must not raise the drawn
  // count either.
  CLabel bare(nullptr, nullptr, nullptr, nullptr);
  RECT box{0, 0, 1, 1};
  EXPECT_EQ(bare.OVNStartPrintLabel(u"FILE:", nullptr, 1, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(bare.pRectangle(&box, 1, 0), 0);
  EXPECT_EQ(bare.GetPrintMaxWidth(), 0);
  EXPECT_EQ(bare.GetPrintObjectsDrawn(), 0);
}

namespace {
// A 4 x 2 picture whose top-left pixel is red, the rest white.
HBITMAP RedCorner() {
  plat::gdi::EnsureGuiApplication();
  // The bitmap takes its colour format from the screen; a new memory context holds a monochrome
  // bitmap, and one made to match it would lose the red.
  HDC screen = GetDC(nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, 4, 2);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  PatBlt(dc, 0, 0, 4, 2, WHITENESS);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  // Deselected before the context goes, since GDI lets a bitmap be selected into only one context
  // at a time. The caller owns the result and deletes it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return b;
}
// Needs a bitmap that is not selected into another context at that moment.
COLORREF PixelOf(HBITMAP b, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}
}  // namespace

// A field's bitmap goes to the driver under the field's name, then through the print job to
// the driver's bitmap output (mirrored on a copy).
TEST(LabelOutput, FieldBitmapNamedThenSent) {
  LoadedLabel b;
  testsupport::RegisterTestFieldTypes();
  auto* field = new testsupport::TestTextField(b.label.get(), u"Logo");
  b.label->AddFieldEx(field, 0, 0);
  HBITMAP picture = RedCorner();
  // Filled inside the hook, while the driver call is running, so the test does not depend on the
  // sent bitmap outliving that call.
  COLORREF corners[2] = {};
  b.sink().OnCall([&](const DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
    if (call.code == PRNIO_pBitBlt) {
      HBITMAP sent = FromPrnWord<plat::gdi::Bitmap>(args[2]);
      corners[0] = PixelOf(sent, 0, 0);
      // Column 3 is the last of 4: mirroring moves x to 3 - x, so the red pixel from column 0
      // turns up here.
      corners[1] = PixelOf(sent, 3, 0);
      return PrnWord(1);
    }
    return std::nullopt;
  });
  b.sink().ClearLog();
  // The rectangle is 4 x 2 like the picture, so no scaling blurs the corner pixels.
  EXPECT_EQ(field->Field_SendBitmapToPrinter(RECT{40, 16, 44, 18}, picture, nullptr, 0, 1, 0, 0, 0, u"A"), 1);
  // Other driver calls are left out; what counts is that the name arrives before the bitmap, once
  // each.
  std::vector<int> order;
  for (const auto& c : b.sink().Calls())
    if ((c.code == PRNIO_GetPrinterName && c.subCode == subcode::BitmapName) || c.code == PRNIO_pBitBlt)
      order.push_back(c.code);
  ASSERT_EQ(order, (std::vector<int>{PRNIO_GetPrinterName, PRNIO_pBitBlt}));
  for (const auto& c : b.sink().Calls())
    if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::BitmapName) {
      // Going through c_str() ends the text at its first zero character, so anything recorded
      // after that does not affect the comparison.
      EXPECT_EQ(std::string(c.text.c_str()), "Logo");
    }
  const auto blits = b.Of(PRNIO_pBitBlt);
  EXPECT_EQ(blits[0].args[0], PrnWord(40));
  EXPECT_EQ(blits[0].args[1], PrnWord(16));
  EXPECT_EQ(corners[0], RGB(255, 255, 255));
  EXPECT_EQ(corners[1], RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(picture, 0, 0), RGB(255, 0, 0));  // the caller's bitmap as it was
  DeleteObject(picture);
}
