// The tag encoder module's EPC panel inside the RFID page: the real module loaded by name
// from the program folder, its composed data checked with epc-tds, and a module whose
// panel cannot be shown.
#include <QComboBox>
#include <QPushButton>

#include <regex>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "designer/fieldpages/media/MediaPages.h"
#include "designer/fieldpages/media/tests/MediaFixture.h"
#include "designer/shell/TagEncoderBinding.h"
#include "engine/fields/FldText.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/epc/EpcTds.h"
#include "ui/sheet/Refusal.h"

namespace {

using namespace mediatest;

// 24 hex digits, that is 96 bits. The tests store the same text in their tags, so a decoded result
// can be compared with what went in.
constexpr char kSgtin[] = "3074257BF7194E4000001A85";

// Searches all descendants of the sheet, at whatever depth the module put its window. A widget
// without the property reads as 0 and never matches. Null means no panel exists; a panel that
// exists may still be hidden, so visibility is checked separately.
QWidget* Panel(QWidget& sheet) {
  for (QWidget* w : sheet.findChildren<QWidget*>())
    if (w->property("controlId").toInt() == 1000) return w;
  return nullptr;
}

TEST(EpcPanel, ShownOverTheContentVariableDataMergedAndTheComposedDataStored) {
  Fixture f;
  designer::TagEncoderBinding epc;
  ASSERT_TRUE(epc.Bind(testsupport::BinDir(), f.d.state->language.get()));
  RegisterTextFieldTypes();
  auto* other = new CFldText(f.labels.label.get());
  other->SetFieldName(u"Serial");
  other->SetFieldContent(u"4711", nullptr);
  f.labels.label->AddFieldEx(other, 0, 0);
  ASSERT_EQ(std::u16string(other->GetFieldContent()), u"4711");
  // The fixture gives this type blocks 2 to 7 of 2 bytes: 6 * 2 = 12 bytes from block 2 on, or 24
  // hex digits, exactly the length of the EPC data.
  CFldRfID* tag = f.Tag(kEpcType, u"");
  // Opens as hex digits, so that the switch to index 2 below is what brings up the panel.
  tag->Rf().dataFormat = 1;
  tag->SetContent(u"3074257BF7194E4000001A85");
  tag->Rf().epcVariableFields = 16;  // the serial is the variable part
  f.Edit(*tag, designer::RfidPages(*f.d.host, &epc), [&](CPrpFldGeneralSheet& s) {
    auto* format = C<QComboBox>(s, 1050);
    auto* content = C<QLineEdit>(s, 8177);
    EXPECT_EQ(Panel(s), nullptr);
    format->setCurrentIndex(2);
    QWidget* panel = Panel(s);
    // Leaves only the lambda when it fails; the checks after Edit still run.
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(content->isVisible());
    // other fields' data go into the panel, not into the hidden edit
    C<QComboBox>(s, 8174)->setCurrentIndex(1);
    // Every key changes the name box, and only the whole word names the field, so the refusal is
    // looked at after the last letter.
    Type(C<QComboBox>(s, 8176)->lineEdit(), "Serial");
    EXPECT_TRUE(ui::RefusalOf(content).isEmpty()) << ui::RefusalOf(content).toStdString();
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  epc.Unbind();
  const std::u16string content = tag->Content();
  // Copying unit by unit narrows correctly only because hex digits are ASCII.
  const std::string hex(content.begin(), content.end());
  EXPECT_EQ(hex.size(), 24u);
  EXPECT_EQ(tag->Rf().dataFormat, 2);
  // The skip ends the test here; length and format have been checked by then, the meaning of the
  // digits has not.
  if (!epctest::Tds().Started()) GTEST_SKIP() << "epc-tds is not installed";
  const std::string uri = epctest::Tds().Decode(hex);
  EXPECT_EQ(uri.rfind("ok urn:epc:tag:sgtin-96:", 0), 0u) << uri;
  EXPECT_NE(uri.find(".4711"), std::string::npos) << uri;
  // the same company and item as before the merge
  const std::string before = epctest::Tds().Decode(kSgtin);
  // The serial follows the last dot, so cutting there leaves the parts before it: "a.b.4711" and
  // "a.b.9" both give "a.b".
  EXPECT_EQ(uri.substr(0, uri.rfind('.')), before.substr(0, before.rfind('.')));
}

TEST(EpcPanel, AModuleThatCannotShowItLeavesThePageUsableWithTheReason) {
  Fixture f;
  designer::TagEncoderBinding epc;
  // Bind succeeds, since this module has its entry points and opens a session; the failure comes
  // only when the panel is activated.
  ASSERT_TRUE(epc.Bind(std::filesystem::path(testsupport::BinDir()).parent_path() / "tests" / "tagencoder-fails",
                       f.d.state->language.get()));
  CFldRfID* tag = f.Tag(kEpcType, u"3034");
  tag->Rf().dataFormat = 1;
  f.Edit(*tag, designer::RfidPages(*f.d.host, &epc), [&](CPrpFldGeneralSheet& s) {
    auto* content = C<QLineEdit>(s, 8177);
    C<QComboBox>(s, 1050)->setCurrentIndex(2);
    EXPECT_EQ(Panel(s), nullptr);
    EXPECT_TRUE(content->isVisible());
    EXPECT_TRUE(ui::RefusalOf(content).contains("-3")) << ui::RefusalOf(content).toStdString();
    Type(content, "303400");
    EXPECT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
  });
  epc.Unbind();
  EXPECT_EQ(tag->Content(), u"303400");
  // The format stays EPC although no panel appeared; the digits typed into the content edit are
  // what is stored.
  EXPECT_EQ(tag->Rf().dataFormat, 2);
}

// The page on a label whose printer is the ZPL driver of an RFID model: the types, blocks
// and EPC offer are the driver's, and the printed label writes the stored EPC data.
TEST(EpcPanel, TheLabelPrintedThroughTheZplDriverWritesTheComposedData) {
  dialogtest::Designer d;
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  const std::u16string params = u"R402";  // a model with an RFID encoder
  // The model must be set before the page opens, because the page takes its types and blocks from
  // the driver. The call gets the address of the text, so params has to be alive during it.
  zpl.host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params.c_str()), subcode::DriverParameters, 0);
  CLabel& label = *zpl.label;
  RegisterRfidFieldType();
  auto* tag = new CFldRfID(&label);
  tag->SetFieldName(u"Tag");
  // The character '0' is 48, the same number as kEpcType.
  tag->Rf().transponderType = '0';
  tag->Rf().dataFormat = 1;
  tag->SetContent(u"3074257BF7194E4000001A85");
  label.AddFieldEx(tag, 0, 0);
  designer::TagEncoderBinding epc;
  ASSERT_TRUE(epc.Bind(testsupport::BinDir(), d.state->language.get()));
  designer::EditFieldProperties(*tag, false, *d.host, designer::RfidPages(*d.host, &epc), nullptr,
                                [&](CPrpFldGeneralSheet& s) {
                                  s.show();
                                  auto* types = C<QComboBox>(s, 8179);
                                  EXPECT_EQ(types->currentData().toInt(), '0');
                                  C<QComboBox>(s, 1050)->setCurrentIndex(2);
                                  EXPECT_NE(Panel(s), nullptr);
                                  s.OkButton()->click();
                                  // A sheet still visible after OK has refused its data, which
                                  // counts as Rejected; result() is read only once it has closed.
                                  const int result = s.isVisible() ? QDialog::Rejected : s.result();
                                  s.hide();
                                  return result;
                                });
  epc.Unbind();
  const std::u16string stored = tag->Content();
  ASSERT_EQ(stored.size(), 24u);
  ASSERT_EQ(tag->Rf().dataFormat, 2);

  const testsupport::LoopbackPrint printed =
      testsupport::PrintLabelToLoopback(zpl.host.printer, [&] { return tag->Print(nullptr, nullptr, 0) == 1; });
  ASSERT_TRUE(printed.ok) << printed.error;
  EXPECT_EQ(printed.passes, 2);
  const std::string& stream = printed.stream;
  // The group captures the digits between ^FD and ^FS. [^\^]* accepts whatever parameters follow H
  // but stops at the next caret, so the data must belong to this very write command.
  const std::regex write(R"(\^RFW,H,[^\^]*\^FD([0-9A-F]+)\^FS)");
  std::smatch m;
  // The match points into stream, which must outlive m.
  ASSERT_TRUE(std::regex_search(stream, m, write)) << stream;
  EXPECT_EQ(m[1], std::string(stored.begin(), stored.end()));
}

}  // namespace
