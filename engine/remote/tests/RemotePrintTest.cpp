// A print command from a pipe client reaches a ZPL printer: the label prints without a
// host through its own print entry, a loopback capture takes the stream, an independent
// renderer draws it and zxing reads each label's barcode back.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/util/WideText.h"
#include "engine/fields/FldText.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/tests/RequestTest.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/label/TestPrintFields.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplRender.h"

namespace {

using testsupport::TestPrintField;

TEST(RemotePrint, LowerCasePrintOverThePipePrintsThatManyLabels) {
  testsupport::RuntimeFolder runtime;
  testsupport::ZplPrinterPeer printer;
  labeltest::SetupFolder setup({{3, u"DrvZpl"}});
  ASSERT_TRUE(setup.opened);
  setup.Slot(3)->SetPort(labeltest::W("IP:127.0.0.1:" + std::to_string(printer.Port())));

  labeltest::BoundLabel b(&setup.ws, &setup.setup);
  b.host.printer.SetDriverFolder(testsupport::BinDir());
  CLabel& label = *b.label;
  tagLABEL_NEW& r = label.Record();
  ovn::CopyStringW(r.printerName, u"DrvZpl", kPrinterNameChars);
  r.printerNumber = 3;
  r.columns = r.rows = 1;
  r.width = 400;
  r.height = 300;
  ASSERT_EQ(label.LoadPrinterDriverIfNeeded(nullptr, u"DrvZpl", u"", nullptr, 0), 1);
  auto* code = new TestPrintField(&label, TestPrintField::kCode128, u"L", RECT{40, 60, 360, 240});
  code->counter = 1;  // numbered per label
  code->serialOk = 0;
  label.AddField(code, 0, 0);

  CAppIf app(&setup.ws, &setup.setup);  // no host: the label prints at once
  CExternProg ep;
  ep.SetAppIf(&app);
  ep.SetLabelContext(&label);
  ASSERT_EQ(ep.OpenNamedPipe(), 1);
  int status = -1;
  const std::string out = remotetest::RunPipeClient(
      runtime.Sockets() / ep.PipeName(), {"r:" + remotetest::Hex(std::string("0print 3", 8) + '\0')}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "3100\n");  // "1" and its zero byte

  const std::string stream = printer.WaitFor(1 << 20, 5000);

  EXPECT_EQ(printer.RefusalText(), "") << stream;
  const std::vector<std::string> formats = testsupport::ZplFormats(stream);
  ASSERT_EQ(formats.size(), 3u) << stream;
  for (int n = 0; n < 3; ++n) {
    const testsupport::ZplRendering rendering = testsupport::RenderZpl(formats[n], 50, 40, 6);
    ASSERT_TRUE(rendering.ok) << rendering.error;
    testsupport::ZxingOptions options;
    options.formats = "Code128";
    const testsupport::Decoded d = testsupport::ReadWithZxing(rendering.image.WithMargin(20), options);
    EXPECT_TRUE(d.ok) << "label " << n + 1 << ": " << d.error;
    EXPECT_EQ(d.text, "L" + std::to_string(n + 1));
  }
  ep.CloseNamedPipe();
}


// A client's text field set to printer font 102 through its property text (the TrueType
// sizes left in it), and a counter text made without a format, printed over the pipe: the
// text goes as its own data in that font at a size the font has, never as a printer serial
// (the counter's numbering record of the driver's first pass is not left for it); the
// counter counts the digits of its content.
TEST(RemotePrint, PrinterFontTextAndACounterWithoutFormat) {
  testsupport::RuntimeFolder runtime;
  testsupport::ZplPrinterPeer printer;
  labeltest::SetupFolder setup({{3, u"DrvZpl"}});
  ASSERT_TRUE(setup.opened);
  setup.Slot(3)->SetPort(labeltest::W("IP:127.0.0.1:" + std::to_string(printer.Port())));
  RegisterTextFieldTypes();
  labeltest::BoundLabel b(&setup.ws, &setup.setup);
  b.host.printer.SetDriverFolder(testsupport::BinDir());
  CLabel& label = *b.label;
  tagLABEL_NEW& r = label.Record();
  ovn::CopyStringW(r.printerName, u"DrvZpl", kPrinterNameChars);
  r.printerNumber = 3;
  r.columns = r.rows = 1;
  r.width = 800;
  r.height = 500;
  ASSERT_EQ(label.LoadPrinterDriverIfNeeded(nullptr, u"DrvZpl", u"", nullptr, 0), 1);

  CAppIf app(&setup.ws, &setup.setup);  // no host: the label prints at once
  CExternProg ep;
  ep.SetAppIf(&app);
  ep.SetLabelContext(&label);
  ASSERT_EQ(remotetest::Request(ep, "ADDNEWFIELD 1 20 20 500 70 T 1 Article-4711").reply, "0");
  ASSERT_EQ(remotetest::Request(ep, "ADDNEWFIELD 3 20 100 500 150 C 1 N0010").reply, "1");
  for (const char* name : {"T", "C"}) {
    std::string block = remotetest::Request(ep, std::string("STRINGGETLABELFIELD ") + name).block;
    ASSERT_FALSE(block.empty()) << name;
    block = block.substr(1, block.find('\0') - 1);
    block = std::regex_replace(block, std::regex("TEXTFONTID=\\d+"), "TEXTFONTID=102");
    ASSERT_EQ(remotetest::Request(ep, "STRINGSETFIELDPROPS " + block).reply, "1") << block;
  }
  ASSERT_EQ(ep.OpenNamedPipe(), 1);
  int status = -1;
  const std::string out = remotetest::RunPipeClient(
      runtime.Sockets() / ep.PipeName(), {"r:" + remotetest::Hex(std::string("0print 2", 8) + '\0')}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "3100\n");
  const std::string stream = printer.WaitFor(1 << 20, 5000);
  ep.CloseNamedPipe();
  EXPECT_EQ(printer.RefusalText(), "") << stream;
  const std::vector<std::string> formats = testsupport::ZplFormats(stream);
  ASSERT_FALSE(formats.empty()) << stream;
  // the static text: its own data, in the printer font at the block's height of 28 (2.8 mm)
  // taken as the font's nearest magnification
  EXPECT_NE(stream.find("^FDArticle-4711^FS"), std::string::npos) << stream;
  EXPECT_EQ(stream.find("^SNArticle"), std::string::npos) << stream;
  std::smatch m;
  const std::regex fontAfter(R"(\^A([0-9A-Z])([NRIB]),(\d+),(\d+)[^X]*?\^FDArticle-4711)");
  ASSERT_TRUE(std::regex_search(stream, m, fontAfter)) << stream;
  EXPECT_EQ(m[1], "C");
  EXPECT_EQ(std::stoi(m[3]), 18) << stream;
  EXPECT_EQ(std::stoi(m[4]), 10) << stream;
  // the counter: its value, counted by the printer from N0010
  EXPECT_NE(stream.find("N0010"), std::string::npos) << stream;
  for (const std::string& f : formats) {
    const testsupport::ZplRendering rendering = testsupport::RenderZpl(f, 80, 50, 6);
    EXPECT_TRUE(rendering.ok) << rendering.error;
  }
}

}  // namespace
