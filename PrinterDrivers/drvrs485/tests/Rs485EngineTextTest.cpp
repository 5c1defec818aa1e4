// A TrueType text field of a real label bound to the labeller driver: the engine lays it out
// with the size the driver measures in the face the labeller holds, and prints it to the
// labeller on a pseudo-terminal as a TrueType record at the box's corner, in dots.
#include <gtest/gtest.h>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldText.h"
#include "platform/serial/PortTable.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TempFolder.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/etipack/LabellerLinePeer.h"

namespace rs485enginetexttest {

class Rs485EngineTextTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(bound.loaded);
    tables.Write("OvnPorts.ini", "[devices]\nCOM1=" + peer.TerminalPath() + "\n[ports]\nCOM1:=38400,n,8,2\n");
    plat::serial::SetPortTableFile(tables.path() / "OvnPorts.ini");
    peer.Change([](testsupport::LabellerModel& m) { m.fonts = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}; });
    Text(subcode::PortText, u"COM1");
    Text(subcode::DriverParameters, u"nd F tt");
    RegisterTextFieldTypes();
  }
  void TearDown() override {
    bound.host.printer.FreeLabelDriver(nullptr);
    plat::serial::SetPortTableFile({});
  }
  void Text(int subCode, const std::u16string& text) {
    bound.host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(text.c_str()), subCode, 0);
  }

  bool screen = (EnsureDialogTestApp(), true);
  testsupport::RuntimeFolder runtime;
  testsupport::TempFolder tables;
  testsupport::LabellerLinePeer peer;
  testsupport::DriverLabel bound{u"DrvRs485"};
};

TEST_F(Rs485EngineTextTest, ATrueTypeFieldIsLaidOutAndPrintedInTheLabellersFace) {
  CLabel& label = *bound.label;
  // the engine's measure of a text in a face: the driver answers for the face the labeller holds
  const int height = 0x4000 | 50, width = 0x4000;
  POINT size{};
  label.textFieldCharStep(nullptr, 0, height, width, 0, &size, u"Label 4711", 400, 0, u"DejaVu Sans", 0, 0, 0, 0);
  // the size the driver gives for the face at 5 mm (its own test's golden), 0.1 mm
  EXPECT_EQ(size.x, 278);
  EXPECT_EQ(size.y, 58);
  EXPECT_NE(peer.Received().find("\x1b?NAME_FONT_TTF\r\n"), std::string::npos) << "the labeller's list was asked";

  auto* field = new CFldText(&label);
  field->SetFieldName(u"Lot");
  field->SetFieldContent(u"Label 4711", nullptr);
  field->Record().box = RECT{100, 200, 100 + size.x, 200 + size.y};
  field->Text().fontId = 0;
  fixedtext::Store(field->Text().ttFontName, u"DejaVu Sans");
  field->Text().sizeHeight = height;
  field->Text().sizeWidth = width;
  label.AddFieldEx(field, 0, 0);

  RECT rect = bound.ToPrinter(field->Record().box);
  bound.host.printer.IO_GetPrinterName(500, subcode::PaperSize, 0);
  ASSERT_NE(bound.host.printer.IO_StartPrintLabel(u"COM1", u"/labels/Face.lbl", 1, 500, 400, 0, 0, 0, 0), 0);
  ASSERT_EQ(field->Print(nullptr, &rect, 0), 1);
  ASSERT_EQ(bound.host.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  const testsupport::LabellerModel m = peer.Model();
  for (const std::string& r : m.refusals) ADD_FAILURE() << r;
  ASSERT_EQ(m.printed.at(0).fields.size(), 1u);
  const testsupport::LabellerField& f = m.printed[0].fields[0];
  EXPECT_EQ(f.kind, 3);
  EXPECT_EQ(f.face, "DejaVu Sans");
  EXPECT_EQ(f.data, "Label 4711");
  // 8 dots a millimetre: the box from 10 mm across and 20 mm along, the text's line at its
  // bottom, 40 dots high
  ASSERT_GE(f.numbers.size(), 3u);
  EXPECT_EQ(rect.left, 80);
  EXPECT_EQ(f.numbers[1], 832 - rect.left - 2);
  EXPECT_NEAR(f.numbers[0], rect.bottom, 1);
  EXPECT_EQ(f.numbers[2], -40);
}

}  // namespace rs485enginetexttest
