// CmdLink bound by ordinal, as its callers bind it, against a designer instance's command
// pipe hosted by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/module/Module.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/designer/FakeDesigner.h"

namespace {

using Handle = void*;

class CmdLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    module = plat::OpenWithOrdinals(std::filesystem::path(testsupport::BinDir()) / "CmdLink.so",
                                    {314, 101, 102, 103, 108, 112, 134, 306});
    ASSERT_NE(module, nullptr);
    connect = reinterpret_cast<decltype(connect)>(module->symbols[0]);
    disconnect = reinterpret_cast<decltype(disconnect)>(module->symbols[1]);
    openLabel = reinterpret_cast<decltype(openLabel)>(module->symbols[2]);
    closeLabel = reinterpret_cast<decltype(closeLabel)>(module->symbols[3]);
    labelReady = reinterpret_cast<decltype(labelReady)>(module->symbols[4]);
    print = reinterpret_cast<decltype(print)>(module->symbols[5]);
    check = reinterpret_cast<decltype(check)>(module->symbols[6]);
    printFile = reinterpret_cast<decltype(printFile)>(module->symbols[7]);
  }
  Handle Connect(const char* host = "127.0.0.1", const char* prefix = "T1") {
    const std::string service = std::string(prefix) + "ORVANE", topic = std::string(prefix) + "COMMAND";
    return connect(host, 28653, "", 0x80000001, service.c_str(), topic.c_str());
  }

  testsupport::RuntimeFolder runtime;
  testsupport::TempFolder tmp;
  std::unique_ptr<plat::BoundModule> module;
  Handle (*connect)(const char*, int, const char*, std::uint32_t, const char*, const char*) = nullptr;
  int (*disconnect)(Handle) = nullptr;
  int (*openLabel)(Handle, const char*, const char*, const char*, const char*) = nullptr;
  int (*closeLabel)(Handle) = nullptr;
  int (*labelReady)(Handle) = nullptr;
  int (*print)(Handle, int, int, int, int) = nullptr;
  int (*check)(Handle) = nullptr;
  int (*printFile)(Handle, const char*) = nullptr;
};

TEST_F(CmdLinkTest, OpensALabelAndPrintsItIntoAFile) {
  testsupport::FakeDesigner designer("T1");
  ASSERT_TRUE(designer.Listening());
  const std::string label = (tmp / "box.lbld").string(), out = (tmp / "box.lm1").string();
  std::ofstream(label) << "label";
  Handle h = Connect();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(check(h), 1);
  EXPECT_EQ(labelReady(h), 0);  // nothing open yet
  EXPECT_EQ(openLabel(h, (tmp / "none.lbld").c_str(), "", "T1LABELSERVER", "T1LABELDATA"), 0);
  EXPECT_EQ(openLabel(h, label.c_str(), "", "T1LABELSERVER", "T1LABELDATA"), 1);
  EXPECT_EQ(labelReady(h), 1);
  EXPECT_EQ(printFile(h, ("#" + out).c_str()), 1);
  EXPECT_EQ(print(h, 1, 1, 0, 1), 1);
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(closeLabel(h), 1);
  EXPECT_EQ(designer.Log(), (std::vector<std::string>{"R:LABEL " + (tmp / "none.lbld").string(), "R:LABEL " + label,
                                                      "E:DEVICE #" + out, "E:PRINT 1", "E:UNLOADLABEL"}));
  EXPECT_EQ(disconnect(h), 1);
  // a closed or forged handle is refused without being read
  EXPECT_EQ(check(h), 0);
  EXPECT_EQ(disconnect(h), 0);
  int forged = 0;
  EXPECT_EQ(openLabel(&forged, label.c_str(), "", "", ""), 0);
}

TEST_F(CmdLinkTest, OnlyThisMachinesDesignerIsReached) {
  testsupport::FakeDesigner designer("T1");
  EXPECT_EQ(Connect("192.0.2.1"), nullptr);  // another machine: the pipe is local
  EXPECT_EQ(Connect("127.0.0.1", "T2"), nullptr);  // no such instance, and no start asked
  Handle h = Connect("localhost");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(disconnect(h), 1);
}

}  // namespace
