// CmdLink bound by ordinal, as its callers bind it, against a designer instance's command
// pipe hosted by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/module/Module.h"
#include "platform/pipe/PipeServer.h"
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
  EXPECT_EQ(Connect("192.0.2.1"), nullptr);        // another machine: the pipe is local
  EXPECT_EQ(Connect("127.0.0.1", "T2"), nullptr);  // no such instance, and no start asked
  Handle h = Connect("localhost");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(disconnect(h), 1);
}

}  // namespace

namespace {

// What a client on the pipe transport is answered: the platform's Python pipe client,
// written from the frame rule alone, asks each request in turn ("1", text, zero byte) and
// prints each answer as hexadecimal.
std::vector<std::string> AskPipe(const std::filesystem::path& socket, const std::vector<std::string>& requests) {
  std::string args;
  for (const std::string& r : requests) {
    std::string hex;
    for (unsigned char c : "1" + r) {
      static const char kDigits[] = "0123456789abcdef";
      hex += kDigits[c >> 4];
      hex += kDigits[c & 15];
    }
    args += " r:" + hex + "00";
  }
  int status = -1;
  const std::string out = testsupport::RunCommand(
      "python3 " + testsupport::ShellQuote(testsupport::SourcePath("platform/tests/pipe_client.py")) + " " +
          testsupport::ShellQuote(socket.string()) + args,
      &status);
  std::vector<std::string> answers;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find('\n', at);
    const std::string hex = out.substr(at, end - at);
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    answers.push_back(bytes);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return answers;
}

}  // namespace

// A label opened with a data server and topic has its data link served by CmdLink, under
// the name the designer asks for: the record's values as the record ends.
TEST_F(CmdLinkTest, ServesTheOpenLabelsDataLink) {
  testsupport::FakeDesigner designer("T1");
  ASSERT_TRUE(designer.Listening());
  auto more = plat::OpenWithOrdinals(std::filesystem::path(testsupport::BinDir()) / "CmdLink.so", {117, 153});
  ASSERT_NE(more, nullptr);
  auto setValue = reinterpret_cast<int (*)(Handle, const char*, const char*, int)>(more->symbols[0]);
  auto beginRecord = reinterpret_cast<int (*)(Handle)>(more->symbols[1]);
  const std::string label = (tmp / "box.lbld").string();
  std::ofstream(label) << "label";
  Handle h = Connect();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(openLabel(h, label.c_str(), "", "T1LABELSERVER", "T1LABELDATA"), 1);
  const std::filesystem::path socket = runtime.Sockets() / "T1LabelServer_T1LabelData";
  ASSERT_TRUE(std::filesystem::exists(socket));
  const std::string endOfData = std::string("1E\bO\bF\b");
  EXPECT_EQ(AskPipe(socket, {"__IsUnicodeData", "Item"}), (std::vector<std::string>{"11", endOfData}));
  beginRecord(h);
  const std::string item = "Bolt \xC3\xA4";  // UTF-8
  EXPECT_EQ(setValue(h, "Item", item.data(), int(item.size())), 1);
  EXPECT_EQ(setValue(h, "Code", "4001", 4), 1);
  labelReady(h);
  struct Row {
    const char* request;
    std::string answer;
  } rows[] = {
      {"Item", "1" + item}, {"ITEM", "1" + item}, {"Code", "14001"}, {"Count", "0"}, {"__IsUnicodeData", "11"},
  };
  std::vector<std::string> requests, expected;
  for (const Row& r : rows) {
    requests.push_back(r.request);
    expected.push_back(r.answer);
  }
  EXPECT_EQ(AskPipe(socket, requests), expected);
  // the next record replaces the values only when it ends
  beginRecord(h);
  EXPECT_EQ(setValue(h, "Item", "Nut", 3), 1);
  EXPECT_EQ(AskPipe(socket, {"Item"}), (std::vector<std::string>{"1" + item}));
  labelReady(h);
  EXPECT_EQ(AskPipe(socket, {"Item", "Code"}), (std::vector<std::string>{"1Nut", "0"}));
  // a data link another program serves already cannot be served: the label is not opened
  EXPECT_EQ(disconnect(h), 1);
  EXPECT_FALSE(std::filesystem::exists(socket));
  testsupport::FakeDesigner other("T3");
  auto taken = plat::PipeServer::Open("T3LabelServer_T3LabelData", plat::PipeHandlers{});
  ASSERT_NE(taken, nullptr);
  Handle h3 = Connect("127.0.0.1", "T3");
  ASSERT_NE(h3, nullptr);
  EXPECT_EQ(openLabel(h3, label.c_str(), "", "T3LABELSERVER", "T3LABELDATA"), 0);
  EXPECT_EQ(disconnect(h3), 1);
}
