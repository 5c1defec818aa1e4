// Spooler ports against a private CUPS scheduler whose raw queue writes to a file: the
// bytes arrive unchanged, the job is titled after the label file, and lpstat lists it.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "platform/gdi/PrintQueue.h"
#include "testsupport/TempFolder.h"
#include "testsupport/cups/PrivateCups.h"

namespace {

using testsupport::PrivateCups;
using testsupport::TempFolder;

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

class SpoolerPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPortTableFile(tmp_ / "OvnPorts.ini");
    ASSERT_NO_FATAL_FAILURE(cups_.Start());
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("raw_label"));
  }
  void TearDown() override {
    cups_.Stop();
    SetPortTableFile({});
  }

  TempFolder tmp_;
  PrivateCups cups_{tmp_};
};

TEST_F(SpoolerPortTest, RawJobDeliversTheBytesUnderTheLabelsName) {
  PORT_RECORD* port = PortOpenDefault("RAW_LABEL", "C:\\Labels\\ship.v2.lbl", 1, nullptr, 1);
  ASSERT_NE(port, nullptr) << cups_.Log();
  EXPECT_EQ(PortGetType(port), PORT_Spooler);
  EXPECT_STREQ(PortJobName(port), "ship_v2");
  // More than one output buffer's growth and more than a write piece, with every byte value.
  const std::string data = RandomBytes(100 * 1024, 7);
  ASSERT_EQ(PortCreateOutputBuffer(port, 4096), 1);
  EXPECT_EQ(PortStartPage(port), 1);
  for (std::size_t at = 0; at < data.size(); at += 30000) {
    const int n = static_cast<int>(std::min<std::size_t>(30000, data.size() - at));
    ASSERT_EQ(PortBufferWrite(port, data.data() + at, n), n);
  }
  EXPECT_EQ(PortEndSpoolerPage(port), 1);
  EXPECT_EQ(PortEndSpoolerDoc(port), 1);
  EXPECT_EQ(PortInError(port), 0);
  EXPECT_EQ(PortFinishJob(port), nullptr);  // not attached: closed

  ASSERT_TRUE(cups_.WaitDone("raw_label")) << cups_.Log();
  const auto jobs = cups_.Jobs("raw_label");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, "ship_v2");
  const std::string printed = testsupport::ReadAll(cups_.Output("raw_label"));
  EXPECT_EQ(printed.size(), data.size()) << cups_.Log();
  EXPECT_TRUE(printed == data);
  EXPECT_NE(cups_.LpstatCompleted("raw_label").find("raw_label-" + std::to_string(jobs[0].id)), std::string::npos)
      << cups_.LpstatCompleted("raw_label");
}

TEST_F(SpoolerPortTest, ClosingWithoutEndingTheDocumentStillPrints) {
  PORT_RECORD* port = PortOpenDefault("raw_label", "/labels/box.lbl", 1, nullptr, 1);
  ASSERT_NE(port, nullptr) << cups_.Log();
  ASSERT_EQ(PortWriteRaw(port, "^XA^XZ", 6), 6);
  EXPECT_EQ(PortFinishJob(port), nullptr);
  ASSERT_TRUE(cups_.WaitDone("raw_label")) << cups_.Log();
  EXPECT_EQ(testsupport::ReadAll(cups_.Output("raw_label")), "^XA^XZ");
  EXPECT_EQ(cups_.Jobs("raw_label").at(0).title, "box");
}

TEST_F(SpoolerPortTest, QueueFoundByNameOrByTheDeviceItPrintsTo) {
  ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("parallel_q", {}, "parallel:/dev/lp7"));
  struct {
    const char* port;
    const char* queue;  // empty: none
  } cases[] = {
      {"raw_label", "raw_label"}, {"RAW_LABEL", "raw_label"}, {"LPT8", "parallel_q"}, {"lpt8:", "parallel_q"},
      {"PARALLEL:/DEV/LP7", "parallel_q"}, {"LPT7", ""}, {"USB8:", ""}, {"no_such_queue", ""}, {"", ""},
  };
  for (const auto& c : cases) {
    std::string queue;
    EXPECT_EQ(FindPrinterByPort(&queue, c.port), *c.queue != 0) << c.port;
    EXPECT_EQ(queue, c.queue) << c.port;
  }
  // a USB name whose device a queue prints to is the spooler's, not a port name of its own
  ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("usb_q", {}, "parallel:/dev/usb/lp2"));
  EXPECT_FALSE(IsValidPortName("USB3"));
  EXPECT_TRUE(IsValidPortName("USB4"));
}

TEST_F(SpoolerPortTest, WithoutSpoolerUseTheNameIsAFile) {
  // A queue is used only where the caller allows the spooler; else the name is a file.
  const std::string file = (tmp_ / "raw_label").string();
  ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("q2", {}, "file://" + file));
  PORT_RECORD* port = PortOpenDefault(file.c_str(), "job.lbl", 1, nullptr, 1);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(PortGetType(port), PORT_Spooler);  // the queue printing to that file
  PortRelease(port);
  port = PortOpenDefault(file.c_str(), "job.lbl", 1, nullptr, 0);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(PortGetType(port), PORT_File);
  ASSERT_EQ(PortWriteRaw(port, "abc", 3), 3);
  PortRelease(port);
  EXPECT_EQ(testsupport::ReadAll(file), "abc");
}

// A scheduler that stopped answers no question, however often asked, and the queues of one
// that starts again under the same name are found by the very next question.
TEST_F(SpoolerPortTest, QueuesAreFoundAgainOnceTheSchedulerAnswersAgain) {
  std::string queue;
  ASSERT_TRUE(FindPrinterByPort(&queue, "raw_label")) << cups_.Log();
  const std::string socket = cups_.Socket();
  cups_.Stop();
  // the settings still name the scheduler, where nothing listens now
  setenv("CUPS_SERVER", socket.c_str(), 1);
  cupsSetServer(socket.c_str());
  for (int i = 0; i < 3; ++i) {
    queue.clear();
    EXPECT_FALSE(FindPrinterByPort(&queue, "raw_label")) << i;
    EXPECT_TRUE(plat::gdi::ListQueues().empty()) << i;
  }
  ASSERT_NO_FATAL_FAILURE(cups_.Start());
  ASSERT_EQ(cups_.Socket(), socket);
  ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("raw_label"));
  EXPECT_TRUE(FindPrinterByPort(&queue, "RAW_LABEL")) << cups_.Log();
  EXPECT_EQ(queue, "raw_label");
  PORT_RECORD* port = PortOpenDefault("raw_label", "again.lbl", 1, nullptr, 1);
  ASSERT_NE(port, nullptr) << cups_.Log();
  EXPECT_EQ(PortGetType(port), PORT_Spooler);
  PortRelease(port);
}

// Each job asks anew: a queue added between two jobs takes the second one's bytes, and once
// it is gone the third job writes the file again.
TEST_F(SpoolerPortTest, AQueueAddedBetweenTwoJobsTakesTheSecond) {
  const std::string file = (tmp_ / "late.prn").string();
  auto job = [&](const char* bytes) {
    PORT_RECORD* port = PortOpenDefault(file.c_str(), "late.lbl", 1, nullptr, 1);
    EXPECT_NE(port, nullptr);
    if (!port) return 0;
    const int type = PortGetType(port);
    EXPECT_EQ(PortWriteRaw(port, bytes, int(std::strlen(bytes))), int(std::strlen(bytes)));
    EXPECT_EQ(PortFinishJob(port), nullptr);
    return type;
  };
  EXPECT_EQ(job("first"), PORT_File);
  EXPECT_EQ(testsupport::ReadAll(file), "first");
  ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("late_q", {}, "file://" + file));
  EXPECT_EQ(job("^XA^XZ"), PORT_Spooler);
  ASSERT_TRUE(cups_.WaitDone("late_q")) << cups_.Log();
  int status = 0;
  const std::string said = testsupport::RunCommand("lpadmin -x late_q 2>&1", &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_EQ(job("third"), PORT_File);
  EXPECT_EQ(testsupport::ReadAll(file), "third");
}

// Within one print command the queues are asked once: a queue added between two of its jobs
// is not taken, also not by an inner command's job; the next command finds it.
TEST_F(SpoolerPortTest, ACommandsJobsGoWhereItsFirstWent) {
  const std::string file = (tmp_ / "command.prn").string();
  auto type = [&] {
    PORT_RECORD* port = PortOpenDefault(file.c_str(), "command.lbl", 1, nullptr, 1);
    EXPECT_NE(port, nullptr);
    const int t = port ? PortGetType(port) : 0;
    if (port) PortRelease(port);
    return t;
  };
  {
    const plat::gdi::QueueListScope command;
    EXPECT_EQ(type(), PORT_File);
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("command_q", {}, "file://" + file));
    EXPECT_EQ(type(), PORT_File);
    {
      const plat::gdi::QueueListScope inner;
      EXPECT_EQ(type(), PORT_File);
    }
    EXPECT_EQ(type(), PORT_File);
    EXPECT_TRUE(plat::gdi::ListQueues().size() == 1u);  // raw_label alone
  }
  EXPECT_EQ(plat::gdi::ListQueues().size(), 2u);
  const plat::gdi::QueueListScope next;
  EXPECT_EQ(type(), PORT_Spooler);
}

// Settings that name the scheduler by its network name: while nothing listens at its port
// no question is answered, and a scheduler started there later is asked at the next job.
TEST_F(SpoolerPortTest, ASchedulerStartedLaterAtItsNetworkPortIsFound) {
  const int port = cups_.ListenOnLoopbackToo();
  cups_.Stop();
  const std::string server = "localhost:" + std::to_string(port);
  setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(server.c_str());
  std::string queue;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(FindPrinterByPort(&queue, "raw_label")) << i;
    EXPECT_TRUE(plat::gdi::ListQueues().empty()) << i;
  }
  ASSERT_NO_FATAL_FAILURE(cups_.Start());
  ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("raw_label"));
  setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(server.c_str());
  EXPECT_TRUE(FindPrinterByPort(&queue, "RAW_LABEL")) << cups_.Log();
  EXPECT_EQ(queue, "raw_label");
  PORT_RECORD* p = PortOpenDefault("raw_label", "late.lbl", 1, nullptr, 1);
  ASSERT_NE(p, nullptr) << cups_.Log();
  EXPECT_EQ(PortGetType(p), PORT_Spooler);
  ASSERT_EQ(PortWriteRaw(p, "^XA^XZ", 6), 6);
  EXPECT_EQ(PortFinishJob(p), nullptr);
  ASSERT_TRUE(cups_.WaitDone("raw_label")) << cups_.Log();
  EXPECT_EQ(testsupport::ReadAll(cups_.Output("raw_label")), "^XA^XZ");
  cupsSetServer(nullptr);
}

TEST_F(SpoolerPortTest, SchedulerGoneFailsTheJob) {
  PORT_RECORD* port = PortOpenDefault("raw_label", "gone.lbl", 1, nullptr, 1);
  ASSERT_NE(port, nullptr) << cups_.Log();
  cups_.Stop();
  const std::string data = RandomBytes(1 << 20, 3);
  int written = 0;
  for (int i = 0; i < 8 && !PortInError(port); ++i) written += PortWriteRaw(port, data.data(), int(data.size()));
  EXPECT_EQ(PortInError(port), 1);
  EXPECT_EQ(PortWriteRaw(port, "x", 1), 0);  // a port in error takes nothing more
  EXPECT_EQ(PortEndSpoolerDoc(port), 0);
  EXPECT_LT(written, 8 << 20);
  EXPECT_EQ(PortFinishJob(port), nullptr);
}

}  // namespace
