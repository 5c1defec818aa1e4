// CmdLink bound by ordinal against the real label engine's TCP server (the print server
// program): the designer's printer list, and a label changed, found changed and saved, as
// the engine reads it back from its file afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "asciisrv/core/DesignerChannel.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "platform/text/Codepage.h"
#include "platform/memory/GlobalMem.h"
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
                                    {314, 101, 102, 176, 125, 209, 114, 263, 269, 318, 215, 312, 313, 315, 121, 265});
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
    printerChoice = reinterpret_cast<decltype(printerChoice)>(at(9));
    printerIndex = reinterpret_cast<decltype(printerIndex)>(at(10));
    sharesFiles = reinterpret_cast<decltype(sharesFiles)>(at(11));
    labelFiles = reinterpret_cast<decltype(labelFiles)>(at(12));
    labelFolder = reinterpret_cast<decltype(labelFolder)>(at(13));
    newLabel = reinterpret_cast<decltype(newLabel)>(at(14));
    removeLabel = reinterpret_cast<decltype(removeLabel)>(at(15));
  }
  // The names of the block 313 hands out, which the caller frees.
  std::vector<std::string> LabelFiles(Handle h) {
    std::vector<std::string> names;
    plat::HGLOBAL block = labelFiles(h);
    if (!block) return names;
    const char* p = static_cast<const char*>(plat::GlobalLock(block));
    for (std::size_t at = 0, size = plat::GlobalSize(block); p && at < size && p[at];) {
      names.emplace_back(p + at);
      at += names.back().size() + 1;
    }
    plat::GlobalUnlock(block);
    plat::GlobalFree(block);
    return names;
  }
  // The label Tag saved in the engine's label folder by another session.
  void SaveTag() {
    printservertest::FramedClient c(engine.port);
    ASSERT_TRUE(c.Connected());
    ASSERT_EQ(c.Request("CREATELABEL Tag.lblu 1 DrvZpl 1 600 300 1 1 0 0 0 0"), "1");
    ASSERT_EQ(c.Request("SAVELABELWAIT 0 Tag.lblu"), "1");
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
  int (*printerChoice)(Handle) = nullptr;
  int (*printerIndex)(Handle) = nullptr;
  int (*sharesFiles)(Handle) = nullptr;
  plat::HGLOBAL (*labelFiles)(Handle) = nullptr;
  int (*labelFolder)(Handle, char*) = nullptr;
  int (*newLabel)(Handle, int, const char*) = nullptr;
  int (*removeLabel)(Handle, const char*) = nullptr;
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

// The server's channel hands the print set-up the same configurations, in the designer's
// order, each with its four texts.
TEST_F(EngineLink, TheServersChannelListsTheConfigurationsInTheDesignersOrder) {
  engine.SetSlot(1, "DrvZpl", "FILE:/tmp/first.prn");
  engine.SetSlot(4, "DrvDpl", "FILE:/tmp/fourth.prn");
  printservertest::RunningServer server(engine);
  asciisrv::DesignerChannel channel(std::filesystem::path(testsupport::BinDir()) / "CmdLink.so");
  asciisrv::ChannelSettings s;
  s.address = u"127.0.0.1";
  s.port = engine.port;
  s.designerPath = u"/nowhere/OVN";
  s.doNotStart = true;
  ASSERT_TRUE(channel.Open(s));
  const std::vector<asciisrv::PrinterConfig> configs = channel.PrinterConfigurations();
  ASSERT_GE(configs.size(), 2u);
  std::vector<Entry> got;
  for (const auto& c : configs) got.push_back({plat::Utf16ToUtf8(c.text1), plat::Utf16ToUtf8(c.text2)});
  EXPECT_EQ(std::vector<Entry>(got.end() - 2, got.end()),
            (std::vector<Entry>{{"FILE:/tmp/first.prn", "DrvZpl"}, {"FILE:/tmp/fourth.prn", "DrvDpl"}}));
  channel.Close();
}

TEST_F(EngineLink, AChangedLabelIsReportedAndSavedIntoItsFile) {
  printservertest::RunningServer server(engine);
  SaveTag();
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

// The label set-up's view of the designer: its label folder and files, a new label made in
// that folder and saved there, and one removed; its printer choice and place.
TEST_F(EngineLink, TheLabelFolderItsFilesAndANewLabelInIt) {
  engine.SetSlot(3, "DrvZpl", "FILE:/tmp/third.prn");
  printservertest::RunningServer server(engine);
  SaveTag();
  Handle h = Connect();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(sharesFiles(h), 1);
  char folder[260] = "x";
  ASSERT_EQ(labelFolder(h, folder), 1);
  EXPECT_EQ(std::filesystem::path(folder), server.Data());
  EXPECT_EQ(LabelFiles(h), std::vector<std::string>{"Tag.lblu"});
  EXPECT_EQ(printerChoice(h), 0);
  EXPECT_GE(printerIndex(h), 0);

  const std::string made = (server.Data() / "Crate.lblu").string();
  ASSERT_EQ(newLabel(h, 0, made.c_str()), 1);
  EXPECT_EQ(execute(h, 0, 0, 0, "LABELSIZE 500 250"), 1);
  EXPECT_EQ(save(h), 1);
  EXPECT_TRUE(std::filesystem::exists(made));
  EXPECT_EQ(LabelFiles(h), (std::vector<std::string>{"Crate.lblu", "Tag.lblu"}));

  // Outside the label folder nothing is made or removed.
  EXPECT_EQ(newLabel(h, 0, "/tmp/Elsewhere.lblu"), 0);
  EXPECT_EQ(removeLabel(h, "/etc/passwd"), 0);
  EXPECT_EQ(removeLabel(h, (server.Data() / "Tag.lblu").string().c_str()), 1);
  EXPECT_FALSE(std::filesystem::exists(server.Data() / "Tag.lblu"));
  EXPECT_EQ(LabelFiles(h), std::vector<std::string>{"Crate.lblu"});
  EXPECT_EQ(disconnect(h), 1);
  EXPECT_EQ(sharesFiles(h), 0);
  printservertest::FramedClient c(engine.port);
  ASSERT_TRUE(c.Connected());
  ASSERT_EQ(c.Request("LABEL Crate.lblu"), "1");
  EXPECT_EQ(c.Request("GETLABELWIDTH"), "500");
}

// The same through the server's own channel object, as its label set-up asks it.
TEST_F(EngineLink, TheServersChannelListsTheFolderAndMakesAndReplacesLabels) {
  printservertest::RunningServer server(engine);
  SaveTag();
  asciisrv::DesignerChannel channel(std::filesystem::path(testsupport::BinDir()) / "CmdLink.so");
  asciisrv::ChannelSettings s;
  s.address = u"127.0.0.1";
  s.port = engine.port;
  s.designerPath = u"/nowhere/OVN";
  s.doNotStart = true;
  ASSERT_TRUE(channel.Open(s));
  EXPECT_EQ(std::filesystem::path(plat::Utf16ToUtf8(channel.LabelFolder())), server.Data());
  EXPECT_EQ(channel.LabelFiles(), (std::vector<std::u16string>{u"Tag.lblu"}));
  EXPECT_FALSE(channel.PrinterChoice());
  EXPECT_GE(channel.PrinterIndex(), 0);
  const std::u16string crate = plat::Utf8ToUtf16((server.Data() / "Crate.lblu").string());
  EXPECT_TRUE(channel.NewLabel(crate, false));
  const std::u16string tag = plat::Utf8ToUtf16((server.Data() / "Tag.lblu").string());
  EXPECT_TRUE(channel.NewLabel(tag, true));
  EXPECT_FALSE(channel.NewLabel(u"/tmp/Elsewhere.lblu", false));
  // the old Tag is gone and the new labels are open, not saved yet
  EXPECT_EQ(channel.LabelFiles(), std::vector<std::u16string>{});
  EXPECT_FALSE(std::filesystem::exists(server.Data() / "Tag.lblu"));
  channel.Close();
  EXPECT_FALSE(channel.LabelFiles().has_value());
}

}  // namespace
