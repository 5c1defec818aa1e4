// CmdLink bound by ordinal against the real label engine's TCP server (the print server
// program): the designer's printer list, and a label changed, found changed and saved, as
// the engine reads it back from its file afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "platform/module/Module.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TestPaths.h"

namespace {

using Handle = void*;

struct EngineLink : testing::Test {
  void SetUp() override {
    module = plat::OpenWithOrdinals(std::filesystem::path(testsupport::BinDir()) / "CmdLink.so",
                                    {314, 101, 102, 176, 125, 209, 114, 263, 269});
    ASSERT_NE(module, nullptr);
    auto at = [&](int i) { return module->symbols[i]; };
    connect = reinterpret_cast<decltype(connect)>(at(0));
    disconnect = reinterpret_cast<decltype(disconnect)>(at(1));
    openLabel = reinterpret_cast<decltype(openLabel)>(at(2));
    printerEntry = reinterpret_cast<decltype(printerEntry)>(at(3));
    changed = reinterpret_cast<decltype(changed)>(at(4));
    edited = reinterpret_cast<decltype(edited)>(at(5));
    save = reinterpret_cast<decltype(save)>(at(6));
    execute = reinterpret_cast<decltype(execute)>(at(7));
    edit = reinterpret_cast<decltype(edit)>(at(8));
  }
  Handle Connect() { return connect("127.0.0.1", engine.port, "", 0x90000001, "T7ORVANE", "T7COMMAND"); }

  testsupport::RuntimeFolder runtime;
  enginetest::Installation engine;
  std::unique_ptr<plat::BoundModule> module;
  Handle (*connect)(const char*, int, const char*, std::uint32_t, const char*, const char*) = nullptr;
  int (*disconnect)(Handle) = nullptr;
  int (*openLabel)(Handle, const char*, const char*, const char*, const char*) = nullptr;
  int (*printerEntry)(Handle, char*, char*, char*, char*, int) = nullptr;
  int (*changed)(Handle) = nullptr;
  int (*edited)(Handle, char*) = nullptr;
  int (*save)(Handle) = nullptr;
  int (*execute)(Handle, int, int, int, const char*) = nullptr;
  int (*edit)(Handle, std::intptr_t, char*) = nullptr;
};

using Entry = std::pair<std::string, std::string>;  // port and driver

TEST_F(EngineLink, ListsTheDesignersPrintersFromTheFirstAgain) {
  engine.SetSlot(1, "DrvZpl", "FILE:/tmp/first.prn");
  engine.SetSlot(4, "DrvDpl", "FILE:/tmp/fourth.prn");
  printservertest::RunningServer server(engine);
  Handle h = Connect();
  ASSERT_NE(h, nullptr);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Entry> got;
    char port[260], driver[300], parameters[300], description[300];
    for (int first = 1; printerEntry(h, port, driver, parameters, description, first) && got.size() < 10; first = 0)
      got.push_back({port, driver});
    // The installation's own printer comes first.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(std::vector<Entry>(got.end() - 2, got.end()),
              (std::vector<Entry>{{"FILE:/tmp/first.prn", "DrvZpl"}, {"FILE:/tmp/fourth.prn", "DrvDpl"}}));
    EXPECT_STREQ(port, "");  // the end clears what it hands out
  }
  EXPECT_EQ(disconnect(h), 1);
  char out[300];
  EXPECT_EQ(printerEntry(h, out, out, out, out, 1), 0);  // a freed handle
}

TEST_F(EngineLink, AChangedLabelIsReportedAndSavedIntoItsFile) {
  printservertest::RunningServer server(engine);
  {
    printservertest::FramedClient c(engine.port);
    ASSERT_TRUE(c.Connected());
    ASSERT_EQ(c.Request("CREATELABEL Tag.lblu 1 DrvZpl 1 600 300 1 1 0 0 0 0"), "1");
    ASSERT_EQ(c.Request("SAVELABELWAIT 0 Tag.lblu"), "1");
  }
  Handle h = Connect();
  ASSERT_NE(h, nullptr);
  char text[300] = "x";
  EXPECT_EQ(changed(h), 0);  // no label open
  EXPECT_EQ(edited(h, text), 0);
  EXPECT_STREQ(text, "");
  const std::string label = (server.Data() / "Tag.lblu").string();
  if (!openLabel(h, label.c_str(), "", "", "")) {
    disconnect(h);
    FAIL() << "the label did not open";
  }
  char way[300] = "x";
  EXPECT_EQ(edit(h, 0, way), 1);
  EXPECT_STREQ(way, "");
  ASSERT_EQ(execute(h, 0, 0, 0, "LABELSIZE 700 450"), 1);
  EXPECT_EQ(changed(h), 1);
  EXPECT_EQ(edited(h, text), 1);
  EXPECT_EQ(std::string(text), "Tag.lblu");
  EXPECT_EQ(save(h), 1);
  // Saved: nothing is pending any more.
  EXPECT_EQ(changed(h), 0);
  EXPECT_EQ(edited(h, text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(disconnect(h), 1);
  // Another session opens the file the engine wrote.
  printservertest::FramedClient c(engine.port);
  ASSERT_TRUE(c.Connected());
  ASSERT_EQ(c.Request("LABEL Tag.lblu"), "1");
  EXPECT_EQ(c.Request("GETLABELWIDTH"), "700");
  EXPECT_EQ(c.Request("GETLABELLENGTH"), "450");
}

}  // namespace
