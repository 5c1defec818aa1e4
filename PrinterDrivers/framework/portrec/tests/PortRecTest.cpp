// The older port layer on real components: a pseudo-terminal pair read back with stty, a
// loopback listener, SockHub loaded by name, and the host's answers from a table.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/SockHubEntries.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/portrec/PortRec.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/PtyPair.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

// A fixed seed gives the same bytes on each run, and different seeds keep the data of the tests
// apart. Each draw of the generator is cut to its low byte.
std::string Pattern(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

// Looks for a whole word of the stty output, bounded on both sides by a blank, semicolon or line
// end. "ixon" is therefore not found in "-ixon", where a plain search would take a flag that is
// off for one that is on.
bool HasWord(const std::string& stty, const std::string& word) {
  // The added blanks give the first and the last word a separator too.
  const std::string padded = " " + stty + " ";
  for (const char* sep : {" ", ";", "\n"})
    for (const char* end : {" ", ";", "\n"})
      if (padded.find(sep + word + end) != std::string::npos) return true;
  return false;
}

// Each name runs through all of the tests, so a row also shows which kinds a name must not be
// taken for.
TEST(PortRecNames, OneTableOfNames) {
  struct {
    const char* name;
    bool ip;
    const char* host;
    int port;
    bool serial, usbOrLpt, remote;
  } cases[] = {
      {"IP:127.0.0.1:", true, "127.0.0.1", 0, false, false, false},
      {"IP:127.0.0.1:9100", true, "127.0.0.1", 9100, false, false, false},
      {"IP:h:9a", false, "", 0, false, false, false},
      {"COM0", false, "", 0, true, false, false},  // a COM name, but no port the open accepts
      {"COM100", false, "", 0, true, false, false},
      {"com2", false, "", 0, true, false, false},
      {"LPT1", false, "", 0, false, true, false},
      {"USB12", false, "", 0, false, true, false},
      {"USB123", false, "", 0, false, false, false},
      {"R:LPT1", false, "", 0, false, false, true},
  };
  for (const auto& c : cases) {
    std::string host;
    // Starts at -1 so that a parser which leaves the port unset cannot pass for the one that
    // reports port 0.
    int port = -1;
    EXPECT_EQ(SplitIpPortName(c.name, &host, &port), c.ip) << c.name;
    if (c.ip) {
      EXPECT_EQ(host, c.host) << c.name;
      EXPECT_EQ(port, c.port) << c.name;
    }
    EXPECT_EQ(IsSerialPortName(c.name), c.serial) << c.name;
    EXPECT_EQ(IsUsbOrLptName(c.name), c.usbOrLpt) << c.name;
    EXPECT_EQ(IsRemoteUsbOrLptName(c.name), c.remote) << c.name;
    // Has no column of its own because it follows from two others: IP or remote, but not a local
    // USB or LPT name.
    EXPECT_EQ(IsNetworkOrRemoteName(c.name), c.ip || c.remote) << c.name;
  }
  EXPECT_TRUE(ContainsUsb("Label on uSb 2"));
  EXPECT_EQ(SkipDriveAndFolder("C:\\Labels\\ship.v2.lbl"), "ship.v2.lbl");
  EXPECT_EQ(BaseNameWithoutExtension("/data/Labels/ship.v2.lbl"), "ship.v2");
}

// The expected words are built from parts. "9600,n,8,1" gives 7 << 5 | 3 = 227, the second row
// gives 224 + 24 + 4 + 2 = 254, and "128000,e,8,1" gives 384 + 24 + 3 = 411. The trailing "x" does
// not enter the word but sets flow to 1.
TEST(PortRecNames, LineSettings) {
  struct {
    const char* text;
    bool ok;
    unsigned settings;
    int flow;
  } cases[] = {
      {"9600,n,8,1", true, 7u << 5 | 3, 0},
      {"9600 , e , 7 , 2,x", true, 7u << 5 | 24 | 4 | 2, 1},
      {"128000,e,8,1", true, 12u << 5 | 24 | 3, 0},
      {"9600,X,8,1", false, 0, 0},
  };
  for (const auto& c : cases) {
    unsigned settings = 0;
    // No row expects -1, so a flow left unwritten is noticed.
    int flow = -1;
    EXPECT_EQ(ParsePortSettings(c.text, &settings, &flow), c.ok) << c.text;
    // A refused text promises nothing about the outputs, so they are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(settings, c.settings) << c.text;
    EXPECT_EQ(flow, c.flow) << c.text;
  }
}

// Gives each test its own port table. The file need not exist at SetUp; a test writes its rows
// with Table before it opens a port.
class PortRecTableTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPortTableFile(tmp_ / "OvnPorts.ini"); }
  void TearDown() override { SetPortTableFile({}); }
  void Table(const std::string& text) { tmp_.Write("OvnPorts.ini", text); }

  testsupport::TempFolder tmp_;
};

// The line settings of the table's rows as the far side of the terminal sees them.
TEST_F(PortRecTableTest, SerialRowsReachTheTerminal) {
  testsupport::PtyPair pty;
  const std::string dev = pty.TerminalPath();
  // [devices] maps a COM name to a terminal and [ports] holds its line settings. COM0 and COM100
  // get complete rows as well, so their refusal below comes from the number and not from a missing
  // entry.
  Table("[devices]\nCOM2=" + dev + "\nCOM3=" + dev + "\nCOM0=" + dev + "\nCOM100=" + dev +
        "\n[ports]\nCOM2:=9600,n,8,1\nCOM3:=9600 , e , 7 , 2,x\nCOM0:=9600,n,8,1\nCOM100:=9600,n,8,1\n");
  struct {
    const char* name;
    const char* speed;
    std::vector<const char*> flags;
  } rows[] = {
      {"com2", "speed 9600 baud", {"-cstopb", "-ixon", "-ixoff", "-crtscts"}},
      {"COM3", "speed 9600 baud", {"cstopb", "ixon", "ixoff", "-crtscts"}},
  };
  // Both rows use the same terminal, so each record is closed before the next one sets the line.
  // "com2" also shows that the table's COM2 row is found whatever the case.
  for (const auto& row : rows) {
    PortRec* r = PortRecOpenDefault(row.name, "job.lbl", 0, nullptr);
    ASSERT_TRUE(r) << row.name;
    EXPECT_EQ(PortRecGetKind(r), PORTREC_Serial);
    // Read while the port is open, since these are the settings the open has just applied.
    const std::string stty = pty.SttyAll();
    EXPECT_NE(stty.find(row.speed), std::string::npos) << stty;
    for (const char* flag : row.flags) EXPECT_TRUE(HasWord(stty, flag)) << row.name << ": " << flag << " in " << stty;
    EXPECT_EQ(PortRecClose(r), 1);
  }
  EXPECT_EQ(PortRecOpenDefault("COM0", "job.lbl", 0, nullptr), nullptr);
  EXPECT_EQ(PortRecOpenDefault("COM100", "job.lbl", 0, nullptr), nullptr);
}

TEST_F(PortRecTableTest, SerialWriteArrivesWholeAndTheTableHoldsSixtyFour) {
  testsupport::PtyPair pty;
  Table("[devices]\nCOM2=" + pty.TerminalPath() + "\n[ports]\nCOM2:=115200,n,8,1\n");
  const std::string data = Pattern(40000, 3);  // pieces of 32,767 and 7,233 bytes
  PortRec* r = PortRecOpenDefault("COM2", "job.lbl", 0, nullptr);
  ASSERT_TRUE(r);
  std::string received;
  // The reader runs alongside the write because a terminal's buffer holds far less than 40,000
  // bytes; with nobody reading, the write would stall. received may be looked at only after the
  // join.
  std::thread reader([&] { received = pty.Read(data.size(), 20000); });
  EXPECT_EQ(PortRecWriteDirect(r, data.data(), data.size()), data.size());
  reader.join();
  EXPECT_TRUE(received == data) << received.size() << " bytes arrived";
  // an answer comes back, never more than the count asked for
  ASSERT_TRUE(pty.Write("OK!"));
  // The answer takes a moment to cross the terminal, so this polls up to 400 times 5 ms, about two
  // seconds.
  for (int i = 0; i < 400 && PortRecBytesWaiting(r) < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  char answer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(PortRecRead(r, answer, 2), 2);
  EXPECT_EQ(answer[2], 'x');  // nothing written behind the count
  // One byte of the three is left, so a request for two returns 1 instead of waiting for more.
  EXPECT_EQ(PortRecRead(r, answer, 2), 1);
  EXPECT_EQ(PortRecFinish(r), nullptr);

  // 64 serial records in use: the 65th serial open fails
  std::vector<SerialHandle> held;
  while (SerialHandle h = CreateSerialPortRecord()) held.push_back(h);
  // Reaching the full count also shows that PortRecFinish gave its own serial record back;
  // otherwise one place would be lacking.
  EXPECT_EQ(held.size(), static_cast<std::size_t>(kMaxComPorts));
  EXPECT_EQ(PortRecOpenDefault("COM2", "job.lbl", 0, nullptr), nullptr);
  EXPECT_EQ(FreeSerialPortRecord(held.back()), 0);
  // The handle has left the table, so freeing it again yields a code.
  EXPECT_EQ(FreeSerialPortRecord(held.back()), COMPORT_NotInTable);
  // Taken out of the list so that the last loop, which expects 0 for each handle, does not free it
  // again.
  held.pop_back();
  // One free place is enough: the same open that failed above now works.
  r = PortRecOpenDefault("COM2", "job.lbl", 0, nullptr);
  EXPECT_TRUE(r);
  PortRecClose(r);
  for (SerialHandle h : held) EXPECT_EQ(FreeSerialPortRecord(h), 0);
}

// A line error other than a full queue (the far side hung up) fails the write, is
// reported, and goes through the question.
TEST_F(PortRecTableTest, SerialLineErrorIsReportedAndAsked) {
  // Held by a pointer so that the far side can be hung up in the middle of the test.
  auto pty = std::make_unique<testsupport::PtyPair>();
  Table("[devices]\nCOM6=" + pty->TerminalPath() + "\n[ports]\nCOM6:=9600,n,8,1\n");
  PortRec* r = PortRecOpenDefault("COM6", "job.lbl", 0, nullptr);
  ASSERT_TRUE(r);
  // A second, bare serial record on the same line. It shows the codes of the table's functions,
  // while r shows what the port layer makes of the same failure.
  SerialHandle h = CreateSerialPortRecord();
  ASSERT_TRUE(h);
  unsigned settings = 0;
  int flow = 0;
  ASSERT_TRUE(ParsePortSettings("9600,n,8,1", &settings, &flow));
  // Index 5 is COM6, the row written above.
  ASSERT_EQ(OpenSerialPortRecord(h, 5, settings, flow), 0);
  pty.reset();  // the line hangs up
  int errors = 0;
  EXPECT_EQ(WriteSerialPortRecord(h, "data", 4, &errors), COMPORT_Failed);
  EXPECT_NE(errors, 0);
  EXPECT_EQ(FreeSerialPortRecord(h), 0);
  volatile int abortFlag = 0;
  PortRecInstallErrorDialog(r, &abortFlag);
  // Stands in for the user: the one critical error question is answered with 0, which is Cancel.
  HostAnswerTable answers({{"CRITICALERROR", 0}});
  // After Cancel the write comes up short of its 4 bytes, which PortRecSendSerial turns into -1.
  EXPECT_EQ(PortRecSendSerial(r, "data", 4), -1);
  EXPECT_EQ(answers.AskedSoFar().size(), 1u);
  EXPECT_EQ(abortFlag, 1);
  PortRecClose(r);
}

TEST_F(PortRecTableTest, SerialTableCodes) {
  testsupport::PtyPair pty;
  // No [ports] section is needed, because the settings are parsed from a text and handed to the
  // open directly.
  Table("[devices]\nCOM7=" + pty.TerminalPath() + "\n");
  SerialHandle h = CreateSerialPortRecord();
  ASSERT_TRUE(h);
  EXPECT_EQ(FindSerialPortRecord(h), h);
  // The record is in the table but has no line yet, hence NotOpen; the last check of this test
  // gets NotInTable once the record is freed.
  EXPECT_EQ(CloseSerialPortRecord(h), COMPORT_NotOpen);
  unsigned settings = 0;
  int flow = 0;
  ASSERT_TRUE(ParsePortSettings("9600,n,8,1", &settings, &flow));
  EXPECT_EQ(OpenSerialPortRecord(h, 6, settings, flow), 0);
  EXPECT_EQ(OpenSerialPortRecord(h, 6, settings, flow), COMPORT_AlreadyOpen);
  // Starts at -1, so the 0 expected below proves that a successful write clears it.
  int errors = -1;
  EXPECT_EQ(WriteSerialPortRecord(h, "ping", 4, &errors), 0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(pty.Read(4), "ping");
  // The flag is handed over by address, so it must live as long as the record can still write.
  volatile int stop = 1;
  EXPECT_EQ(SetSerialPortRecordAbortFlag(h, &stop), 0);
  EXPECT_EQ(WriteSerialPortRecord(h, "x", 1, &errors), COMPORT_Aborted);
  // The abort flag is still set, yet it stops only the write; drain and close go through.
  EXPECT_EQ(DrainSerialPortRecord(h), 0);
  EXPECT_EQ(CloseSerialPortRecord(h), 0);
  // Closing the line keeps the record in the table, so the code is NotOpen and it still has to be
  // freed.
  EXPECT_EQ(WriteSerialPortRecord(h, "x", 1, &errors), COMPORT_NotOpen);
  EXPECT_EQ(FreeSerialPortRecord(h), 0);
  EXPECT_EQ(FindSerialPortRecord(h), nullptr);
  EXPECT_EQ(CloseSerialPortRecord(h), COMPORT_NotInTable);
}

TEST(PortRecFiles, RecordsAndFiles) {
  testsupport::TempFolder tmp;
  PortRec* r = PortRecCreate();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->checkWord, kPortRecCheckWord);
  EXPECT_EQ(r->created[0], 4096);
  EXPECT_EQ(PortRecCheck(r), r);
  EXPECT_EQ(PortRecOpenDefault("ignored", "job", 0, r), r);  // an existing record comes back
  EXPECT_EQ(PortRecFree(r), 0);
  // Zeroed and therefore without the check word; each call has to turn it away with its own
  // failure value.
  PortRec forged{};
  EXPECT_EQ(PortRecFree(&forged), -1);
  EXPECT_EQ(PortRecCheck(&forged), nullptr);
  EXPECT_EQ(PortRecWrite(&forged, "x", 1), 0u);
  EXPECT_EQ(PortRecClose(nullptr), 0);

  // a file that cannot be made fails the open rather than "printing" into nothing
  EXPECT_EQ(PortRecOpenDefault((tmp / "no-folder/out.prn").c_str(), "job", 1, nullptr), nullptr);

  const auto file = tmp / "out.prn";
  r = PortRecOpenFlags(file.c_str(), "job", 1, nullptr, 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(PortRecGetKind(r), PORTREC_File);
  // The buffer is far smaller than the 70,000 bytes that follow, so the write has to pass through
  // it many times or go around it.
  EXPECT_EQ(PortRecCreateOutputBuffer(r, 16), 1);
  const std::string data = Pattern(70000, 9);  // more than a 16-bit length
  EXPECT_EQ(PortRecWrite(r, data.data(), data.size()), data.size());
  EXPECT_EQ(PortRecEndPage(r), 1);
  EXPECT_EQ(PortRecEndDoc(r), 0);  // not the spooler kind
  // The job is finished before the file is read back, so that no output is still waiting in the
  // buffer.
  EXPECT_EQ(PortRecFinish(r), nullptr);
  EXPECT_TRUE(testsupport::ReadAll(file) == data);
}

// Global because the callback is a plain function that can hold no state; a test clears it before
// use.
std::vector<std::pair<int, PrnWord>> gEvents;
int RecordEvent(int event, PrnWord value, PrnWord user) {
  // Event and user value share one number: event 12 with user value 7 is stored as 1207. This
  // keeps them apart as long as the user value stays below 100.
  gEvents.emplace_back(event * 100 + static_cast<int>(user), value);
  return 1;
}

// Binds the transport module before each test and drops the binding afterwards, so that one test's
// module does not serve the next. The listener's port is chosen at run time, which is why the name
// is built and not fixed.
class PortRecIpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadSockHub(testsupport::BinDir())); }
  void TearDown() override { ResetSockHubEntries(); }
  std::string Name() const { return "IP:127.0.0.1:" + std::to_string(capture_.Port()); }
  testsupport::LoopbackCapture capture_;
};

TEST_F(PortRecIpTest, HundredKilobytesArriveWhole) {
  EXPECT_EQ(PortRecOpenDefault("IP:127.0.0.1:", "job", 0, nullptr), nullptr);  // port 0
  PortRec* r = PortRecOpenDefault(Name().c_str(), "job", 0, nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(PortRecGetKind(r), PORTREC_IpClient);
  const std::string data = Pattern(100 * 1024, 5);
  // The data is 25 times the size of this buffer, so it cannot arrive whole unless the buffer is
  // emptied on the way.
  EXPECT_EQ(PortRecCreateOutputBuffer(r, 4096), 1);
  EXPECT_EQ(PortRecWrite(r, data.data(), data.size()), data.size());
  EXPECT_EQ(PortRecFinish(r), nullptr);
  // Compared only after PortRecFinish, which has to send what the buffer still holds.
  EXPECT_TRUE(capture_.WaitFor(data.size()) == data);
}

TEST_F(PortRecIpTest, ListenerGoneHalfWayAsksAndCancels) {
  gEvents.clear();
  PortRec* r = PortRecOpenDefault(Name().c_str(), "job", 0, nullptr);
  ASSERT_TRUE(r);
  volatile int abortFlag = 0;
  PortRecInstallErrorDialog(r, &abortFlag);
  // The 7 comes back as the callback's user value and ends up in the recorded number.
  PortRecSetHostCallbackEx(r, &RecordEvent, 7);
  const std::string data = Pattern(100 * 1024, 6);
  capture_.CloseAfter(50 * 1024);
  // Exactly the amount the listener accepts before it closes, so the first half must succeed in
  // full.
  ASSERT_EQ(PortRecWriteDirect(r, data.data(), 50 * 1024), 50u * 1024);
  capture_.WaitFor(data.size());
  // The second half may start only once the listener has closed; otherwise it might still be
  // accepted and no question would come.
  ASSERT_TRUE(capture_.PeerClosed());
  {
    // Retry once (the failed piece again), then Cancel
    HostAnswerTable answers({{"CRITICALERROR", 1}, {"CRITICALERROR", 0}});
    // Only "less than" is certain here: some bytes may be taken by the connection before the
    // failure is noticed.
    EXPECT_LT(PortRecWriteDirect(r, data.data() + 50 * 1024, 50 * 1024), 50u * 1024);
    ASSERT_EQ(answers.AskedSoFar().size(), 2u);
    for (const auto& asked : answers.AskedSoFar()) {
      EXPECT_EQ(asked.title, "Critical Error!");
      EXPECT_EQ(asked.text, "Cannot write to device");
      EXPECT_EQ(asked.detail, Name());
    }
  }
  EXPECT_EQ(abortFlag, 1);
  // One event in all, although the question came twice: the host hears of the final Cancel and not
  // of the Retry.
  EXPECT_EQ(gEvents, (std::vector<std::pair<int, PrnWord>>{{1207, 0}}));
  {
    // The table is empty, so a question would show up in AskedSoFar; the failed record must refuse
    // both ways of writing without asking again.
    HostAnswerTable answers({});
    EXPECT_EQ(PortRecWriteDirect(r, "more", 4), 0u);  // the record stays failed
    EXPECT_EQ(PortRecWrite(r, "more", 4), 0u);
    EXPECT_TRUE(answers.AskedSoFar().empty());
  }
  EXPECT_EQ(PortRecFinish(r), nullptr);
}

TEST(PortRecSockHub, ACopyWithoutOneEntryIsNotBound) {
  testsupport::TempFolder folder;
  // A complete module is bound first, so that the failed load below has an earlier binding to
  // remove.
  ASSERT_TRUE(LoadSockHub(testsupport::BinDir()));
  // The lacking module gets the file name the loader looks for, so it is found and refused for its
  // missing entry, not for being absent.
  std::filesystem::copy_file(OVN_SOCKHUB_LACKING, folder / "SockHub.so");
  EXPECT_FALSE(LoadSockHub(folder.path()));
  EXPECT_FALSE(SockHubBound());  // the earlier binding is gone as well
  EXPECT_EQ(BoundSockHub().sendData, nullptr);
  // Without a bound module an IP port cannot be opened at all, so the open returns null.
  EXPECT_EQ(PortRecOpenDefault("IP:127.0.0.1:9", "job", 0, nullptr), nullptr);
}

}  // namespace
