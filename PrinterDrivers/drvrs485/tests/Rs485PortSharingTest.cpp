// The labeller ports shared between programs of one user: the open-port table with its
// limits and dead holders, the port exports' read-ahead, and a print job taking a port from
// a holder program (a real second process) and handing it back, or from one killed.
#include <gtest/gtest.h>

#include <signal.h>

#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "PrinterDrivers/drvrs485/porttable/OpenPortTable.h"
#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "PrinterDrivers/drvrs485/tests/Rs485PortExports.h"
#include "PrinterDrivers/drvrs485/tests/Rs485PortHolder.h"
#include "platform/runtime/NamedLock.h"
#include "testsupport/ChildProcess.h"

namespace {

using rs485::AddResult;
using rs485::OpenPortTable;

rs485::OpenPortEntry Entry(const std::string& name, rs485::PortHolder owner = rs485::ThisProcess("x")) {
  return {std::move(owner), name, 0, {}};
}

// A holder whose process has ended: a child that is killed and reaped.
rs485::PortHolder DeadHolder() {
  testsupport::ChildProcess child({"/bin/sleep", "60"});
  rs485::PortHolder h;
  h.pid = child.Pid();
  h.notice = "gone";
  child.Signal(SIGKILL);
  child.Wait();
  return h;
}

TEST(Rs485PortTable, LimitsAndDeadHolders) {
  testsupport::RuntimeFolder runtime;
  OpenPortTable table;
  EXPECT_EQ(table.Add(Entry(std::string(200, 'P'))), AddResult::kRefused);
  EXPECT_EQ(table.Add(Entry(std::string(199, 'P'))), AddResult::kAdded);
  EXPECT_EQ(table.Add(Entry("com7")), AddResult::kAdded);
  EXPECT_EQ(table.Add(Entry("COM7")), AddResult::kBusy);  // the case does not matter
  ASSERT_TRUE(table.Find("Com7"));
  EXPECT_EQ(table.Find("COM7")->owner.pid, rs485::ThisProcess().pid);

  // a holder that died is dropped at the next look-up, and its port is free
  EXPECT_EQ(table.Add(Entry("COM8", DeadHolder())), AddResult::kAdded);
  EXPECT_FALSE(table.Find("COM8"));
  EXPECT_EQ(table.Entries().size(), 2u);
  EXPECT_EQ(table.Add(Entry("COM8")), AddResult::kAdded);

  for (int i = int(table.Entries().size()); i < rs485::kMaxOpenPorts; ++i)
    ASSERT_EQ(table.Add(Entry("X" + std::to_string(i))), AddResult::kAdded);
  EXPECT_EQ(table.Add(Entry("COM9")), AddResult::kFull);
  EXPECT_EQ(table.Entries().size(), std::size_t(rs485::kMaxOpenPorts));
  ASSERT_TRUE(table.Remove("com8"));
  EXPECT_EQ(table.Entries().size(), std::size_t(rs485::kMaxOpenPorts - 1));
}

TEST(Rs485PortTable, AHeldLockEndsTheLookUpAtItsTimeLimit) {
  testsupport::RuntimeFolder runtime;
  OpenPortTable table(std::chrono::milliseconds(200));
  ASSERT_EQ(table.Add(Entry("COM3")), AddResult::kAdded);
  // another holder of the lock (a lock object of its own, as another process would be),
  // holding it until the look-up has given up
  std::atomic<bool> held{false}, done{false};
  std::thread other([&] {
    plat::NamedLock lock(rs485::kPortTableLock);
    ASSERT_TRUE(lock.Lock());
    held = true;
    for (int i = 0; i < 3000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lock.Unlock();
  });
  for (int i = 0; i < 3000 && !held; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(held);
  EXPECT_EQ(table.Add(Entry("COM4")), AddResult::kNoLock);
  done = true;
  other.join();
  EXPECT_EQ(table.Add(Entry("COM4")), AddResult::kAdded);
}

class Rs485Exports : public Rs485DriverTest {
 protected:
  void SetUp() override {
    Rs485DriverTest::SetUp();
    tables.Write("OvnPorts.ini", "[devices]\nCOM1=" + peer.TerminalPath() + "\nCOM2=" + bytes.TerminalPath() +
                                     "\n[ports]\nCOM1:=38400,n,8,2\nCOM2:=9600,n,8,1\n");
  }
  PrnWord Owner() { return reinterpret_cast<PrnWord>(&window); }
  // Read ahead until `count` bytes wait (they arrive through the terminal in pieces).
  PrnWord ReadyFor(Rs485PortExports& p, PrnWord count) {
    PrnWord waiting = 0;
    for (int i = 0; i < 500 && (waiting = p.ready(Owner(), p.session)) < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return waiting;
  }

  testsupport::PtyPair bytes;
  QWidget window;
  Rs485PortExports ports{std::filesystem::path(testsupport::BinDir()) / "DrvRs485.d32"};
};

TEST_F(Rs485Exports, ReadAheadHandsOutInOrder) {
  ASSERT_TRUE(ports.Loaded());
  ASSERT_EQ(ports.open(Owner(), "COM2", 0, ports.session), Owner());
  ASSERT_TRUE(bytes.Write("0123456789"));
  ASSERT_EQ(ReadyFor(ports, 10), 10);
  char buffer[100] = {};
  ASSERT_EQ(ports.read(Owner(), buffer, 4, ports.session), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(ports.ready(Owner(), ports.session), 6);
  ASSERT_EQ(ports.read(Owner(), buffer, 100, ports.session), 6);
  EXPECT_EQ(std::string(buffer, 6), "456789");

  // 50 waiting: nothing more is read ahead
  const std::string sixty = std::string(50, 'a') + std::string(10, 'b');
  ASSERT_TRUE(bytes.Write(sixty));
  ASSERT_EQ(ReadyFor(ports, 50), 50);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ports.ready(Owner(), ports.session), 50);
  ASSERT_EQ(ports.read(Owner(), buffer, 100, ports.session), 50);
  EXPECT_EQ(std::string(buffer, 50), std::string(50, 'a'));
  std::string rest;
  for (int i = 0; i < 500 && rest.size() < 10; ++i) {
    const PrnWord n = ports.read(Owner(), buffer, 100, ports.session);
    if (n > 0)
      rest.append(buffer, std::size_t(n));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(rest, std::string(10, 'b'));

  EXPECT_EQ(ports.write(Owner(), "?a00\r", 5, ports.session), 5);
  EXPECT_EQ(bytes.Read(5), "?a00\r");
  EXPECT_EQ(ports.close(Owner(), ports.session), 1);
  EXPECT_EQ(ports.close(Owner(), ports.session), 0);
  EXPECT_EQ(ports.close(0, ports.session), 0);
  EXPECT_EQ(ports.open(0, "COM2", 0, ports.session), 0);
}

// The port exports stand in the ordinal table too, as 54 to 58.
TEST(Rs485Ordinals, ThePortExportsHaveTheirOrdinals) {
  auto module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / "DrvRs485.d32");
  ASSERT_TRUE(module);
  const char* names[] = {"PortOpen", "PortClose", "PortReady", "PortRead", "PortWrite"};
  for (unsigned i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_NE(module->Symbol(names[i]), nullptr);
    EXPECT_EQ(module->Ordinal(54 + i), module->Symbol(names[i]));
  }
  EXPECT_EQ(module->Ordinal(5), module->Symbol("PrnIOfunction"));
  EXPECT_NE(module->Ordinal(2), nullptr);  // the frame's own rows stay
}

TEST_F(Rs485Exports, TheFiftyFirstOpenFailsAndChangesNothing) {
  ASSERT_TRUE(ports.Loaded());
  OpenPortTable table;
  for (int i = 0; i < rs485::kMaxOpenPorts; ++i)
    ASSERT_EQ(table.Add(Entry("X" + std::to_string(i))), AddResult::kAdded);
  EXPECT_EQ(ports.open(Owner(), "COM2", 0, ports.session), 0);
  const std::vector<rs485::OpenPortEntry> after = table.Entries();
  EXPECT_EQ(after.size(), std::size_t(rs485::kMaxOpenPorts));
  EXPECT_FALSE(table.Find("COM2"));
  EXPECT_EQ(ports.close(Owner(), ports.session), 0);
}

TEST_F(Rs485Exports, APortHeldByOneHolderIsBusyForAnother) {
  ASSERT_TRUE(ports.Loaded());
  ASSERT_EQ(ports.open(Owner(), "COM2", 0, ports.session), Owner());
  Rs485PortExports second(std::filesystem::path(testsupport::BinDir()) / "DrvRs485.d32");
  QWidget other;
  EXPECT_EQ(second.open(reinterpret_cast<PrnWord>(&other), "com2", 0, second.session), 0);
  EXPECT_EQ(ports.close(Owner(), ports.session), 1);
  EXPECT_EQ(second.open(reinterpret_cast<PrnWord>(&other), "com2", 0, second.session),
            reinterpret_cast<PrnWord>(&other));
  EXPECT_EQ(second.close(reinterpret_cast<PrnWord>(&other), second.session), 1);
}

class Rs485Sharing : public Rs485DriverTest {
 protected:
  std::unique_ptr<testsupport::ChildProcess> StartHolder() { return StartRs485PortHolder(tables.path() / "OvnPorts.ini"); }
};

TEST_F(Rs485Sharing, AJobTakesThePortFromItsHolderAndHandsItBack) {
  auto holder = StartHolder();
  ASSERT_TRUE(holder->Started());
  ASSERT_EQ(holder->ReadLine(), "open");
  OpenPortTable table;
  ASSERT_TRUE(table.Find("COM1"));
  EXPECT_EQ(table.Find("COM1")->owner.pid, holder->Pid());

  Setup(u"nd F");
  ASSERT_EQ(Job({}), 1);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  EXPECT_EQ(Refused(peer.Model()), "");
  EXPECT_EQ(holder->ReadLine(), "closed");
  EXPECT_EQ(holder->ReadLine(), "open");
  ASSERT_TRUE(table.Find("COM1"));
  EXPECT_EQ(table.Find("COM1")->owner.pid, holder->Pid());

  // a holder that crashed holds nothing: the next job opens the port without a notice
  holder->Signal(SIGKILL);
  holder->Wait();
  ASSERT_EQ(Job({}), 1);
  ASSERT_TRUE(peer.WaitForPrinted(2));
  EXPECT_FALSE(table.Find("COM1"));
}

}  // namespace
