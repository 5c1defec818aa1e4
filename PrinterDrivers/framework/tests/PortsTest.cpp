#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "platform/serial/SerialPort.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "testsupport/PtyPair.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(PortNames, OneTableOfNames) {
  struct {
    const char* name;
    bool com, comNumber, numbered, remote, ip, valid;
    const char* host;
    int port;
  } cases[] = {
      {"COM3", true, true, false, false, false, true, "", 0},
      {"com3", true, true, false, false, false, true, "", 0},
      {"COM100", true, false, false, false, false, false, "", 0},
      {"COM", false, false, false, false, false, false, "", 0},
      {"COM3A", false, false, false, false, false, false, "", 0},
      {"LPT1", false, false, true, false, false, false, "", 0},
      {"USB2", false, false, true, false, false, true, "", 0},
      {"usb12", false, false, true, false, false, false, "", 0},  // no upper-case USB
      {"USB123", false, false, false, false, false, true, "", 0},
      {"R:LPT1", false, false, false, true, false, true, "", 0},
      {"r:usb2", false, false, false, true, false, true, "", 0},
      {"ip:10.0.0.5:9100", false, false, false, false, true, true, "10.0.0.5", 9100},
      {"IP:printer.local:6101", false, false, false, false, true, true, "printer.local", 6101},
      {"IP:host:91a0", false, false, false, false, false, false, "", 0},
      {"IP::9100", false, false, false, false, false, false, "", 0},
      {"IP:host:70000", false, false, false, false, false, false, "", 0},
      {"Label_Queue", false, false, false, false, false, false, "", 0},
      {"/tmp/out.prn", false, false, false, false, false, false, "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsComPortName(c.name), c.com) << c.name;
    EXPECT_EQ(IsComPortNumberName(c.name), c.comNumber) << c.name;
    EXPECT_EQ(IsNumberedPortName(c.name), c.numbered) << c.name;
    EXPECT_EQ(IsRemotePortName(c.name), c.remote) << c.name;
    std::string host;
    int port = 0;
    EXPECT_EQ(ParseIpAddressPort(c.name, &host, &port), c.ip) << c.name;
    EXPECT_EQ(host, c.host) << c.name;
    EXPECT_EQ(port, c.port) << c.name;
    EXPECT_EQ(IsIpOrDevicePortName(c.name), c.ip || c.remote) << c.name;
    EXPECT_EQ(IsValidPortName(c.name), c.valid) << c.name;
  }
}

TEST(PortNames, LineSettings) {
  struct {
    const char* text;
    bool ok;
    unsigned settings;
    int flow;
  } cases[] = {
      {"19200,e,7,2,x", true, 8u << 5 | 24 | 4 | 2, 1},
      {"128000,n,8,1", true, 12u << 5 | 3, 0},
      {"110,N,8,1", true, 3, 0},
      {"9600 , O , 8 , 1 , P", true, 7u << 5 | 8 | 3, 2},
      {"9600,n,8,1,q", true, 7u << 5 | 3, 0},
      {"9601,n,8,1", false, 0, 0},
      {"9600,m,8,1", false, 0, 0},
      {"9600,n,9,1", false, 0, 0},
      {"9600,n,8,3", false, 0, 0},
      {"9600,n,8", false, 0, 0},
      {"9600,n,8,1,x,y", false, 0, 0},
      {"xyz", false, 0, 0},
  };
  for (const auto& c : cases) {
    unsigned settings = 0;
    int flow = -1;
    EXPECT_EQ(ParsePortName(c.text, &settings, &flow), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(settings, c.settings) << c.text;
    EXPECT_EQ(flow, c.flow) << c.text;
  }
}

class PortTableTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPortTableFile(table_); }
  void TearDown() override { SetPortTableFile({}); }
  void Table(const std::string& text) { tmp_.Write("OvnPorts.ini", text); }

  testsupport::TempFolder tmp_;
  std::filesystem::path table_ = tmp_ / "OvnPorts.ini";
};

TEST_F(PortTableTest, DevicesFromTheTableOrTheDefault) {
  Table("[devices]\nCOM3=/dev/ttyUSB0\nLPT1=/dev/usb/lp4\nR:LPT1=/dev/remote1\n[ports]\nCOM3:=9600,n,8,1\n");
  EXPECT_EQ(PortDevicePath("com3"), "/dev/ttyUSB0");
  EXPECT_EQ(PortDevicePath("COM2"), "/dev/ttyS1");
  EXPECT_EQ(PortDevicePath("LPT1"), "/dev/usb/lp4");
  EXPECT_EQ(PortDevicePath("LPT2"), "/dev/lp1");
  EXPECT_EQ(PortDevicePath("USB2"), "/dev/usb/lp1");
  EXPECT_EQ(PortDevicePath("R:LPT1"), "/dev/remote1");
  EXPECT_EQ(PortDevicePath("R:LPT2"), "");  // remote devices only by a row
  EXPECT_EQ(PortDevicePath("Label_Queue"), "");
  int index = -1, flow = -1;
  unsigned settings = 0;
  EXPECT_TRUE(ParseComPortName("COM3", &index, &settings, &flow));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(ParseComPortName("COM4", &index, &settings, &flow));  // no line settings
  EXPECT_FALSE(ParseComPortName("COM100", &index, &settings, &flow));
}

TEST_F(PortTableTest, SerialLineSettingsReachTheTerminal) {
  testsupport::PtyPair pty;
  Table("[devices]\nCOM3=" + pty.TerminalPath() + "\nCOM5=" + pty.TerminalPath() +
        "\n[ports]\nCOM3:=19200,e,7,2,x\nCOM5:=128000,n,8,1\n");
  PORT_RECORD* port = PortOpenDefault("com3", "job.lbl", 0, nullptr, 0);
  ASSERT_TRUE(port);
  EXPECT_EQ(PortGetType(port), PORT_Serial);
  std::string stty = pty.SttyAll();
  // a pseudo-terminal keeps speed, stop bits and flow control; it forces eight data bits
  // without parity, so those are checked on the flags below
  EXPECT_NE(stty.find("speed 19200 baud"), std::string::npos) << stty;
  for (const char* flag : {"cstopb", "ixon", "ixoff", "-crtscts"})
    EXPECT_TRUE(pty.SttyWords().count(flag)) << flag << " in " << stty;
  EXPECT_EQ(PortWriteRaw(port, "label\n", 6), 6);
  EXPECT_EQ(pty.Read(6), "label\n");
  ASSERT_TRUE(pty.Write("ok"));
  for (int i = 0; i < 200 && PortBytesWaiting(port) < 2; ++i) usleep(5000);
  EXPECT_EQ(PortBytesWaiting(port), 2);
  char answer[8] = {};
  EXPECT_EQ(PortReadData(port, answer, sizeof answer), 2);
  EXPECT_STREQ(answer, "ok");
  EXPECT_EQ(PortFinishJob(port), nullptr);

  port = PortOpenDefault("COM5", "job.lbl", 0, nullptr, 0);
  ASSERT_TRUE(port);
  stty = pty.SttyAll();
  for (const char* flag : {"-cstopb", "-ixon", "-ixoff", "-crtscts"})
    EXPECT_TRUE(pty.SttyWords().count(flag)) << flag << " in " << stty;
  // stty names only the standard rates; the kernel's own record holds 128000
  const int fd = ::open(pty.TerminalPath().c_str(), O_RDWR | O_NOCTTY);
  struct termios2 t {};
  ASSERT_EQ(ioctl(fd, TCGETS2, &t), 0);
  ::close(fd);
  EXPECT_EQ(t.c_ospeed, 128000u);
  EXPECT_EQ(t.c_cflag & CBAUD, static_cast<unsigned>(BOTHER));
  PortRelease(port);

  EXPECT_EQ(PortOpenDefault("COM100", "job.lbl", 0, nullptr, 0), nullptr);
  EXPECT_EQ(PortOpenDefault("COM4", "job.lbl", 0, nullptr, 0), nullptr);  // no line settings
}

testsupport::PtyPair* gSerialLine = nullptr;
std::string gSerialReceived;
std::thread gSerialReader;
int gSerialRetries = 0;
// The write-error question after the stop: the line is read again, and the write retried.
int SerialReadAgainAndRetry(const char*, PORT_RECORD*) {
  ++gSerialRetries;
  gSerialReader = std::thread([] { gSerialReceived = gSerialLine->Read(1 << 20, 20000); });
  return 1;
}

// A serial printer that stops taking bytes in the middle of a job: the user's stop breaks
// the piece in progress off, and the retry goes on at the first byte the line did not
// take, so the printer gets the job exactly once.
TEST_F(PortTableTest, SerialRetryResumesAtTheFirstUntakenByte) {
  testsupport::PtyPair pty;
  Table("[devices]\nCOM3=" + pty.TerminalPath() + "\n[ports]\nCOM3:=115200,n,8,1\n");
  std::string data(1 << 20, 0);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('A' + (i * 7 + i / 4093) % 26);
  PORT_RECORD* port = PortOpenDefault("COM3", "job.lbl", 0, nullptr, 0);
  ASSERT_TRUE(port);
  gSerialLine = &pty;
  gSerialReceived.clear();
  gSerialRetries = 0;
  PortSetErrorHandler(port, &SerialReadAgainAndRetry, nullptr);
  // nothing reads the line: once its buffers are full the write waits, and the user stops it
  std::thread stop([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    PortSetAbortFlag(port, 1);
  });
  const int written = PortWriteRaw(port, data.data(), int(data.size()));
  stop.join();
  EXPECT_EQ(written, int(data.size()));
  EXPECT_EQ(gSerialRetries, 1);
  if (gSerialReader.joinable()) gSerialReader.join();
  EXPECT_EQ(gSerialReceived.size(), data.size());
  EXPECT_TRUE(gSerialReceived == data) << "the line carried other bytes than the job";
  PortRelease(port);
}

TEST(SerialPort, LineFlags) {
  struct {
    const char* text;
    unsigned cflag, iflag, speed;
  } cases[] = {
      {"19200,e,7,2,x", B19200 | CS7 | PARENB | CSTOPB, IXON | IXOFF, 19200},
      {"9600,o,8,1", B9600 | CS8 | PARENB | PARODD, 0, 9600},
      {"128000,n,8,1", BOTHER | CS8, 0, 128000},
      {"110,n,8,1,p", B110 | CS8 | CRTSCTS, 0, 110},
  };
  for (const auto& c : cases) {
    unsigned settings = 0;
    int flow = 0;
    ASSERT_TRUE(ParsePortName(c.text, &settings, &flow)) << c.text;
    ComLineFlags line;
    ASSERT_TRUE(ComLineFor(settings, flow, &line)) << c.text;
    EXPECT_EQ(line.cflag, c.cflag | CREAD | CLOCAL) << c.text;
    EXPECT_EQ(line.iflag, c.iflag | IGNBRK) << c.text;
    EXPECT_EQ(line.speed, c.speed) << c.text;
  }
}

TEST(SerialPort, TableHoldsSixtyFourPorts) {
  std::vector<ComPort*> ports;
  while (ComPort* p = ComPortCreate(512, 65536)) ports.push_back(p);
  EXPECT_EQ(ports.size(), static_cast<std::size_t>(kMaxComPorts));
  EXPECT_EQ(OpenComPort(ports[0], "/dev/ttyS99", 7u << 5 | 3, 0), COMPORT_Failed);
  for (ComPort* p : ports) ComPortClose(p);
  ComPort* again = ComPortCreate(512, 65536);
  EXPECT_TRUE(again);
  EXPECT_EQ(ComPortGetInQueue(again), COMPORT_NotOpen);
  ComPortClose(again);
  EXPECT_EQ(ComPortGetInQueue(again), COMPORT_NotInTable);
}

TEST_F(PortTableTest, RemoteNameGoesOnAsItsDevice) {
  Table("[devices]\nLPT1=" + (tmp_ / "lpt1").string() + "\n");
  tmp_.Write("lpt1", "");
  PORT_RECORD* port = PortOpenDefault("R:LPT1", "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  EXPECT_EQ(PortGetType(port), PORT_Numbered);
  EXPECT_EQ(PortWriteRaw(port, "abc", 3), 3);
  PortRelease(port);
  EXPECT_EQ(testsupport::ReadAll(tmp_ / "lpt1"), "abc");
  Table("[devices]\nR:LPT1=" + (tmp_ / "remote").string() + "\n");
  tmp_.Write("remote", "");
  port = PortOpenDefault("R:LPT1", "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  EXPECT_EQ(PortGetType(port), PORT_Remote);
  PortRelease(port);
  // a numbered device must exist
  Table("[devices]\nLPT2=" + (tmp_ / "missing").string() + "\n");
  EXPECT_EQ(PortOpenDefault("LPT2", "job", 0, nullptr, 0), nullptr);
}

TEST(Ports, JobNameOfTheSpoolerDocument) {
  for (const char* job : {"C:\\Labels\\ship.v2.lbl", "/home/user/ship.v2.lbl", "ship.v2.lbl"}) {
    testsupport::TempFolder tmp;
    PORT_RECORD* port = PortOpenDefault((tmp / "out.prn").c_str(), job, 1, nullptr, 0);
    ASSERT_TRUE(port);
    EXPECT_STREQ(PortJobName(port), "ship_v2") << job;
    PortRelease(port);
  }
}

TEST(Ports, JobNameIsCutToItsFieldAndEnded) {
  struct Case {
    std::size_t length;
    std::size_t kept;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{258, 258}, Case{259, 259}, Case{260, 259}, Case{400, 259}}) {
    SCOPED_TRACE(c.length);
    testsupport::TempFolder tmp;
    const std::string job = std::string(c.length, 'a') + ".lbl";
    PORT_RECORD* port = PortOpenDefault((tmp / "out.prn").c_str(), job.c_str(), 1, nullptr, 0);
    ASSERT_TRUE(port);
    EXPECT_EQ(std::string(PortJobName(port)), std::string(c.kept, 'a'));
    PortRelease(port);
  }
}

TEST(Ports, FileBufferedWritesOfAnySize) {
  testsupport::TempFolder tmp;
  const auto file = tmp.Write("out.prn", "old");
  std::string data(100 * 1024, 0);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  PORT_RECORD* port = PortOpenDefault(file.c_str(), "job", 1, nullptr, 0);
  ASSERT_TRUE(port);
  EXPECT_EQ(PortGetType(port), PORT_File);
  EXPECT_EQ(PortCreateOutputBuffer(port, 4096), 1);
  EXPECT_EQ(PortCreateOutputBuffer(port, 4096), 0);  // one exists
  EXPECT_EQ(PortBufferWrite(port, data.data(), 10), 10);
  EXPECT_EQ(PortBufferWrite(port, data.data() + 10, static_cast<int>(data.size() - 10)),
            static_cast<int>(data.size() - 10));
  EXPECT_EQ(testsupport::ReadAll(file), "old");  // still buffered: nothing of the job written yet
  EXPECT_EQ(PortFinishJob(port), nullptr);
  EXPECT_EQ(testsupport::ReadAll(file), data);
  // without createFile the file is appended to
  port = PortOpenDefault(file.c_str(), "job", 0, nullptr, 0);
  EXPECT_EQ(PortBufferWrite(port, "tail", 4), 4);
  PortRelease(port);
  EXPECT_EQ(testsupport::ReadAll(file), data + "tail");
}

// A job's file holds exactly the bytes the job wrote so far after each write, and at its end,
// whatever the file held before (the old bytes are covered or cut off by the first write).
TEST(Ports, AJobsFileHoldsExactlyItsBytesAfterEachWrite) {
  struct Case {
    const char* name;
    std::string old;  // the file before the job; "-" for no file
    std::vector<std::string> writes;
  };
  const std::string longer(5000, 'L');
  const Case cases[] = {
      {"no file before", "-", {"abc"}},
      {"an empty file", "", {"abc", "de"}},
      {"an older job of the same size", "xyz", {"abc"}},
      {"a shorter older job", "xy", {"abc"}},
      {"a longer older job", "older job", {"abc"}},
      {"a longer older job, the first write shorter, all of them longer", "older job", {"abc", "defghijklmnop"}},
      {"a much longer older job", longer, {"abc", "de"}},
      {"a job that writes nothing", "older job", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder tmp;
    const auto file = tmp / "out.prn";
    if (c.old != "-") tmp.Write("out.prn", c.old);
    PORT_RECORD* port = PortOpenDefault(file.c_str(), "job", 1, nullptr, 0);
    ASSERT_TRUE(port);
    std::string sent;
    for (const std::string& w : c.writes) {
      EXPECT_EQ(PortWriteRaw(port, w.data(), int(w.size())), int(w.size()));
      sent += w;
      EXPECT_EQ(testsupport::ReadAll(file), sent);
    }
    int ok = 0;
    EXPECT_EQ(PortFinishJobChecked(port, &ok), nullptr);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(testsupport::ReadAll(file), sent);
  }
  // a device written as a job's file is written as it is
  PORT_RECORD* port = PortOpenDefault("/dev/null", "job", 1, nullptr, 0);
  ASSERT_TRUE(port);
  EXPECT_EQ(PortWriteRaw(port, "abc", 3), 3);
  int ok = 0;
  EXPECT_EQ(PortFinishJobChecked(port, &ok), nullptr);
  EXPECT_EQ(ok, 1);
}

std::vector<std::pair<int, PrnWord>> gNotices;
int RecordServer(int code, PrnWord parameter) {
  gNotices.emplace_back(code, parameter);
  return 1;
}
int RecordServerEx(int code, PrnWord parameter, PrnWord object) {
  gNotices.emplace_back(code * 1000 + static_cast<int>(object), parameter);
  return 1;
}
int gAsked = 0;
int RetryOnce(const char*, PORT_RECORD*) { return gAsked++ == 0; }

TEST(Ports, FailedWritesCancelAndFailTheJob) {
  gNotices.clear();
  // a full device: without a screen the question answers Cancel
  PORT_RECORD* port = PortOpenDefault("/dev/full", "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  PortSetCallback(port, &RecordServer);
  EXPECT_EQ(PortWriteRaw(port, "abc", 3), 0);
  EXPECT_EQ(PortInError(port), 1);
  EXPECT_EQ(PortWriteRaw(port, "abc", 3), 0);  // the error blocks further writes
  EXPECT_EQ(gNotices, (std::vector<std::pair<int, PrnWord>>{{SRV_PrintError, 0}}));
  EXPECT_EQ(PortFinishJob(port), nullptr);

  gNotices.clear();
  gAsked = 0;
  port = PortOpenDefault("/dev/full", "job", 0, nullptr, 0);
  PortSetCallback(port, &RecordServer);
  PortSetCallbackWithData(port, &RecordServerEx, 7);
  PortSetErrorHandler(port, &RetryOnce, nullptr);
  EXPECT_EQ(PortWriteRaw(port, "abc", 3), 0);
  EXPECT_EQ(gAsked, 2);  // retried once, then cancelled
  EXPECT_EQ(gNotices, (std::vector<std::pair<int, PrnWord>>{{SRV_PrintError * 1000 + 7, 0}}));
  PortSetHostRecord(1, port);
  EXPECT_EQ(PortFinishJob(port), nullptr);  // attached, but in error: closed

  // a write after the job was stopped fails it too: the rest of the job is lost
  testsupport::TempFolder tmp;
  port = PortOpenDefault((tmp / "out.prn").c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  EXPECT_EQ(PortWriteRaw(port, "abc", 3), 3);
  PortSetAbortFlag(port, 1);
  EXPECT_EQ(PortWriteRaw(port, "def", 3), 0);
  EXPECT_EQ(PortInError(port), 1);
  int ok = 1;
  EXPECT_EQ(PortFinishJobChecked(port, &ok), nullptr);
  EXPECT_EQ(ok, 0);

  // a file that cannot be opened fails the job instead of swallowing it
  port = PortOpenDefault("/no/such/folder/out.prn", "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  EXPECT_EQ(PortWriteRaw(port, "abc", 3), 0);
  EXPECT_EQ(PortInError(port), 1);
  EXPECT_EQ(PortFinishJob(port), nullptr);
}

TEST(Ports, CriticalErrorDialogWithoutAScreenCancels) {
  testsupport::TempFolder tmp;
  PORT_RECORD* port = PortOpenDefault((tmp / "x").c_str(), "job", 1, nullptr, 0);
  volatile int abortFlag = 0;
  PortSetErrorHandler(port, &ShowCriticalError, &abortFlag);
  EXPECT_EQ(ShowCriticalError("LPT1", port), 0);
  EXPECT_EQ(abortFlag, 1);
  SetCriticalErrorPrompt([](const char*, const char*) { return 1; });
  EXPECT_EQ(ShowCriticalError("LPT1", port), 1);
  EXPECT_EQ(abortFlag, 0);
  SetCriticalErrorPrompt(nullptr);
  PortRelease(port);
  EXPECT_EQ(PortGetType(nullptr), 0);
}

TEST(Ports, ReceiveRing) {
  std::vector<std::uint8_t> storage(kRingBytes);
  ReceiveRing ring;
  ring.data = storage.data();
  std::vector<std::uint8_t> block(16380, 1);
  EXPECT_EQ(RingBufferPut(&ring, block.data(), 16380), 16380);
  EXPECT_EQ(RingBufferPut(&ring, block.data(), 10), -1);  // does not fit: nothing stored
  EXPECT_EQ(ring.count, 16380);
  for (int i = 0; i < 16000; ++i) RingBufferGetByte(&ring);
  const std::uint8_t wrap[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(RingBufferPut(&ring, wrap, 10), 390);  // wraps past the end
  for (int i = 0; i < 380; ++i) RingBufferGetByte(&ring);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(RingBufferGetByte(&ring), i);
  EXPECT_EQ(RingBufferGetByte(&ring), -1);
  EXPECT_EQ(ring.read, 0);
  EXPECT_EQ(ring.write, 0);
}

TEST(SessionPorts, AttachedPortIsKeptBetweenJobs) {
  testsupport::TempFolder tmp;
  PRNIO_SESSION s;
  s.port = ToPrnWord(PortOpenDefault((tmp / "out").c_str(), "job", 1, nullptr, 0));
  EXPECT_EQ(SessionSetHostRecord(&s, 42), 1);
  EXPECT_EQ(SessionWritePort("ab", 2, &s), 2);
  EXPECT_EQ(SessionEndPortJob(&s), 1);
  EXPECT_EQ(s.port, 0);
  ASSERT_NE(s.keptPort, 0);
  EXPECT_EQ(PortHostRecord(FromPrnWord<PORT_RECORD>(s.keptPort)), 42);
  EXPECT_EQ(SessionReleasePorts(&s), 1);
  EXPECT_EQ(s.keptPort, 0);
  EXPECT_EQ(s.hostRecord, 0);
  EXPECT_EQ(testsupport::ReadAll(tmp / "out"), "ab");
  // without a host record the port closes
  s.port = ToPrnWord(PortOpenDefault((tmp / "out2").c_str(), "job", 1, nullptr, 0));
  EXPECT_EQ(SessionEndPortJob(&s), 1);
  EXPECT_EQ(s.keptPort, 0);
  EXPECT_EQ(SessionWritePort("ab", 2, &s), 0);  // no port
}

}  // namespace

namespace {

TEST_F(PortTableTest, PrinterRowsFoundByTheirPort) {
  Table("[devices]\nCOM3=/dev/ttyUSB0\nOffice laser=DrvWindows,USB1\nZebra ZT410=DrvZpl,LPT1:\n"
        "Zebra GK420=DrvZpl, lpt2:\n");
  struct {
    const char* port;
    const char* model;
    const char* device;  // empty: none
    const char* driver;
  } cases[] = {
      {"LPT1", nullptr, "Zebra ZT410", "DrvZpl"},  {"lpt1:", nullptr, "Zebra ZT410", "DrvZpl"},
      {"LPT2", "gk420", "Zebra GK420", "DrvZpl"},  {"LPT2", "ZT410", "", ""},
      {"USB1", "", "Office laser", "DrvWindows"}, {"COM3", nullptr, "", ""},  // a device file row
      {"LPT9", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.port) + " " + (c.model ? c.model : "-"));
    std::string device, driver;
    EXPECT_EQ(FindWinIniDeviceByPort(c.port, &device, &driver, c.model), *c.device != 0);
    EXPECT_EQ(device, c.device);
    EXPECT_EQ(driver, c.driver);
  }
}

}  // namespace
