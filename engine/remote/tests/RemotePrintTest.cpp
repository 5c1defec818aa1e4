// A print command from a pipe client reaches a ZPL printer: the label prints without a
// host through its own print entry, a loopback capture takes the stream, an independent
// renderer draws it and zxing reads each label's barcode back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/util/WideText.h"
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

}  // namespace
