// The printer's resolution as a client of the print server meets it: the dots per 10 mm of
// the label's printer slot come from the slot's model, the same before the first print as
// after it, and the label prints at its own size in those dots.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/CatalogueSlots.h"
#include "printserver/tests/FramedClient.h"
#include "testsupport/Eventually.h"
#include "testsupport/dpl/DplPrinterModel.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zpl/ZplRender.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;

bool Running(testsupport::ChildProcess& server) {
  while (auto line = server.ReadLine(std::chrono::seconds(60)))
    if (line->rfind("OvnPrintServer: running", 0) == 0) return true;
  return false;
}

std::string Command(const std::string& stream, const std::string& name) {
  std::smatch m;
  return std::regex_search(stream, m, std::regex("\\^" + name + "(-?[0-9]+)")) ? m[1].str() : std::string();
}

using printservertest::CatalogueSlotParameters;

}  // namespace

// A 100 x 50 mm label with a frame from 10 mm to 90 mm across and 10 mm to 40 mm along, on
// the slot the server makes and on slots set up from the catalogue's rows.
TEST(PrintServerResolution, ALabelPrintsAtItsSizeInTheDotsOfItsSlotsModel) {
  struct Case {
    const char* name;
    std::string parameters;  // slot 0's driver parameters; empty: the slot the server makes
    int dots;                // per 10 mm, as GETDOTSPR10MM answers
    int renderDotsPerMm;     // the renderer's nearest resolution
  };
  const Case cases[] = {
      {"the default slot", "", 80, 8},
      {"ZPL printer 203 dpi", CatalogueSlotParameters("ZPL printer 203 dpi"), 80, 8},
      {"ZPL printer 300 dpi", CatalogueSlotParameters("ZPL printer 300 dpi"), 118, 12},
      // a parameter text that is the model word alone names its model
      {"a model word alone", "ZT610_24", 236, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " [" + c.parameters + "]");
    Installation inst;
    const std::filesystem::path printed = inst.DataHome() / "orvane" / "printer0.zpl";
    if (!c.parameters.empty()) {
      std::filesystem::create_directories(printed.parent_path());
      inst.SetSlot(0, "DrvZpl", printed.string(), c.parameters);
    }
    auto server = inst.PrintServer();
    ASSERT_TRUE(Running(*server));
    FramedClient client(inst.port);
    ASSERT_TRUE(client.Connected());
    ASSERT_EQ(client.Request("CREATELABEL size.lblu 1 DrvZpl 0 1000 500 1 1 0 0 0 0"), "1");
    const std::string dots = std::to_string(c.dots) + " " + std::to_string(c.dots);
    EXPECT_EQ(client.Request("GETDOTSPR10MM"), dots);
    EXPECT_NE(client.Request("ADDNEWFIELD 8 100 100 900 400 Frame 1 x"), "-1");
    EXPECT_EQ(client.Execute("PRINT 1"), "1");
    EXPECT_TRUE(testsupport::Eventually([&] { return enginetest::ReadFile(printed).find("^XZ") != std::string::npos; }));
    EXPECT_EQ(client.Request("GETDOTSPR10MM"), dots);
    client.Close();
    ASSERT_TRUE(server->Signal(SIGTERM));
    EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);

    const std::string stream = enginetest::ReadFile(printed);
    EXPECT_EQ(Command(stream, "PW"), std::to_string(10 * c.dots)) << stream;
    EXPECT_EQ(Command(stream, "LL"), std::to_string(5 * c.dots)) << stream;
    // the printer reads the whole stream, and its label is the label's size in its dots
    testsupport::ZplPrinterModel printer;
    printer.Parse(stream);
    EXPECT_TRUE(printer.refusals.empty()) << printer.refusals.front();
    ASSERT_EQ(printer.printed.size(), 1u) << stream;
    EXPECT_EQ(printer.printed[0].printWidth, 10 * c.dots);
    EXPECT_EQ(printer.printed[0].labelLength, 5 * c.dots);
    EXPECT_EQ(printer.printed[0].orientation, 'N');
    const testsupport::ZplRendering r =
        testsupport::RenderZpl(printer.printed[0].renderable, 100, 50, c.renderDotsPerMm);
    ASSERT_TRUE(r.ok) << r.error;
    // the frame's outer edges, in the model's dots: a line of a dot or two may fall either side
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(r.image.DarkBounds(left, top, right, bottom));
    EXPECT_NEAR(left, c.dots, 2);
    EXPECT_NEAR(top, c.dots, 2);
    EXPECT_NEAR(right + 1, 9 * c.dots, 2);
    EXPECT_NEAR(bottom + 1, 4 * c.dots, 2);
  }
}

// The same frame on the catalogue's 203 dpi DPL row: the printer reads the stream whole, in
// the inch mode the stream sets, and prints one label with the frame 10 mm from its edge.
TEST(PrintServerResolution, TheCataloguesDplRowPrintsALabelThePrinterReads) {
  Installation inst;
  const std::filesystem::path printed = inst.DataHome() / "orvane" / "printer0.dpl";
  std::filesystem::create_directories(printed.parent_path());
  const std::string parameters = CatalogueSlotParameters("DPL printer 203 dpi", "DrvDpl.d32");
  ASSERT_EQ(parameters.rfind("I-4208", 0), 0u) << parameters;
  inst.SetSlot(0, "DrvDpl", printed.string(), parameters);
  auto server = inst.PrintServer();
  ASSERT_TRUE(Running(*server));
  FramedClient client(inst.port);
  ASSERT_TRUE(client.Connected());
  ASSERT_EQ(client.Request("CREATELABEL size.lblu 1 DrvDpl 0 1000 500 1 1 0 0 0 0"), "1");
  EXPECT_NE(client.Request("ADDNEWFIELD 8 100 100 900 400 Frame 1 x"), "-1");
  EXPECT_EQ(client.Execute("PRINT 1"), "1");
  client.Close();
  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);

  const std::string stream = enginetest::ReadFile(printed);
  testsupport::DplPrinterModel printer;
  printer.Feed(stream);
  printer.Finish();
  EXPECT_TRUE(printer.refusals.empty()) << printer.refusals.front();
  EXPECT_GT(printer.unitCommands, 0) << "the stream says which unit it measures in";
  ASSERT_EQ(printer.printed.size(), 1u) << stream;
  EXPECT_EQ(printer.printed[0].quantity, 1);
  const auto& fields = printer.printed[0].fields;
  ASSERT_EQ(fields.size(), 1u) << stream;
  EXPECT_EQ(fields[0].id, 'X');
  // 10 mm: 39 hundredths of an inch, or 100 tenths of a millimetre
  EXPECT_NEAR(fields[0].column, fields[0].metric ? 100 : 39, 1) << stream;
}
