// A customer's configuration loaded into the ticket printer on a pseudo-terminal, the
// check of its files, the printer's progress lines, and the requests of other programs
// over the loopback server, kept inside the allowed folder.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>
#include <thread>

#include "testsupport/TempFolder.h"
#include "testsupport/ticket/TicketPrinterPeer.h"
#include "tools/mzr/core/CustomerConfig.h"
#include "tools/mzr/core/ParameterSet.h"
#include "tools/mzr/core/RemoteRequests.h"

namespace {

using mzr::CustomerStep;
namespace fs = std::filesystem;

void WriteRecords(const fs::path& file) {
  std::ofstream(file, std::ios::binary) << ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n";
}

TEST(MzrCustomer, WhatEachLineOfTheListDoes) {
  struct Case {
    std::size_t index;
    std::string line;
    CustomerStep step;
  } cases[] = {
      {0, "fw.hex", CustomerStep::FirstFirmware},  {1, "app.hex", CustomerStep::SecondFirmware},
      {2, "font9.tpf", CustomerStep::Font},        {2, "FONT9.TPF", CustomerStep::Font},
      {3, "cust.mzr", CustomerStep::Parameters},   {3, "cust.MZR", CustomerStep::Parameters},
      {4, "Serial.txt", CustomerStep::SerialNumbers}, {4, "sub\\Serial.TXT", CustomerStep::SerialNumbers},
      {5, "Ytterligare_kommandon.txt", CustomerStep::Commands}, {5, "notes.txt", CustomerStep::Other},
      {5, "", CustomerStep::Skip},                 {0, "", CustomerStep::Skip},
  };
  for (const Case& c : cases) EXPECT_EQ(mzr::StepOf(c.index, c.line), c.step) << c.line;
  const mzr::CustomerFolders f{"/a", "/h", "/t"};
  EXPECT_EQ(mzr::CheckedPath(f, "x.hex"), "/h/x.hex");
  EXPECT_EQ(mzr::CheckedPath(f, "x.Tpf"), "/t/x.Tpf");
  EXPECT_EQ(mzr::CheckedPath(f, "x.mzr"), "/a/x.mzr");
}

TEST(MzrCustomer, AMissingFileIsReportedOnceAndTheLoadStaysOff) {
  testsupport::TempFolder tmp;
  for (const char* f : {"fw.hex", "app.hex", "cust.mzr", "Serial.txt"}) std::ofstream(tmp / f) << "x";
  std::vector<std::string> missing;
  EXPECT_FALSE(mzr::CheckCustomerFiles({"fw.hex", "app.hex", "font9.tpf", "", "cust.mzr", "Serial.txt"},
                                       mzr::CustomerFolders::AllIn(tmp.path()), [&](const std::string& line) {
                                         missing.push_back(line);
                                         return true;
                                       }));
  EXPECT_EQ(missing, std::vector<std::string>{"font9.tpf"});
  std::ofstream(tmp / "font9.tpf") << "x";
  EXPECT_TRUE(mzr::CheckCustomerFiles({"fw.hex", "app.hex", "font9.tpf"}, mzr::CustomerFolders::AllIn(tmp.path()), {}));
}

TEST(MzrCustomer, TheLastLineThePrinterSent) {
  struct Case {
    std::string bytes, awaited;
    bool ended;
  } cases[] = {
      {"Erasing\r\nMemory Erased\r\n", "Erased", true},   {"Memory Erased", "Erased", false},
      {"Erased\r\nPro", "Erased", true},                   {"Program stored!\r\n", "Program stored", false},
      {"x\r\nMZR Boot ver1.07\r\n", "MZR Boot ver", true}, {"MZR Boot ver\r\n", "MZR Boot ver", false},
  };
  for (const Case& c : cases) {
    mzr::PrinterLineWatch w;
    w.Add(c.bytes);
    EXPECT_EQ(w.Ended(c.awaited), c.ended) << c.bytes;
  }
  mzr::PrinterLineWatch w;
  w.Add("Program ");
  w.Add("stored\r\n");
  EXPECT_TRUE(w.Ended("Program stored"));
}

TEST(MzrCustomer, TheWholeLoadInItsOrderWaitingForThePrinter) {
  testsupport::TempFolder tmp;
  WriteRecords(tmp / "fw.hex");
  WriteRecords(tmp / "app.hex");
  WriteRecords(tmp / "font9.tpf");
  mzr::ParameterSet p;
  p.Select(5, "26");
  ASSERT_TRUE(p.Save(tmp / "cust.mzr"));
  std::ofstream(tmp / "Serial.txt") << "1000\n";
  const std::vector<std::string> lines{"fw.hex", "app.hex", "", "font9.tpf", "cust.mzr", "Serial.txt"};

  testsupport::TicketPrinterPeer printer(testsupport::TicketPrinterPeer::Line::Pty);
  mzr::TicketLink link([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 20))); });
  ASSERT_TRUE(link.DetectPrinter({{"COM1", printer.TerminalPath()}}));
  std::vector<std::string> events;
  mzr::CustomerLoadHooks hooks;
  hooks.serialNumbers = [&] { events.push_back("serial numbers"); };
  hooks.parametersSent = [&](const fs::path& f) { events.push_back("parameters " + f.filename().string()); };
  hooks.lineDeadline = std::chrono::seconds(20);
  const mzr::CustomerLoadResult r = mzr::LoadCustomer(link, tmp.path(), lines, hooks);
  EXPECT_TRUE(r.done) << r.failure;
  EXPECT_EQ(events, (std::vector<std::string>{"parameters cust.mzr", "serial numbers"}));
  std::vector<std::string> commands;
  for (const std::string& c : printer.Commands())
    if (c.rfind("!H", 0) == 0) commands.push_back(c);
  EXPECT_EQ(commands, (std::vector<std::string>{"!H G", "!H F", "!H F", "!H E", "!H P 5 26", "!H P 63 11 ",
                                                "!H P 64 46 ", "!H S"}));

  // Cancelled, the load stops and says so.
  std::atomic<bool> cancel{true};
  hooks.cancel = &cancel;
  const mzr::CustomerLoadResult stopped = mzr::LoadCustomer(link, tmp.path(), lines, hooks);
  EXPECT_FALSE(stopped.done);
  EXPECT_EQ(stopped.failure, "Cancelled");
}

TEST(MzrRemote, RequestsAndTheFoldersTheyMayName) {
  const auto p = mzr::ParseRemoteRequest("!P1 /data/cust/");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, mzr::RemoteRequest::Kind::SetFolder);
  EXPECT_EQ(p->folder, 1);
  EXPECT_EQ(p->text, "/data/cust/");
  EXPECT_EQ(mzr::ParseRemoteRequest("!F1 x.txt")->kind, mzr::RemoteRequest::Kind::OpenCommandFile);
  EXPECT_EQ(mzr::ParseRemoteRequest("!F2 list.txt")->text, "list.txt");
  for (const char* ignored : {"!P4 /x", "F2 list.txt", "!X1 a", "!F", ""}) EXPECT_FALSE(mzr::ParseRemoteRequest(ignored));

  testsupport::TempFolder tmp;
  fs::create_directories(tmp / "cust");
  std::ofstream(tmp / "cust" / "list.txt") << "fw.hex\n";
  EXPECT_EQ(mzr::RequestedPath(tmp.path(), tmp.path(), (tmp / "cust").string()), fs::canonical(tmp / "cust"));
  EXPECT_EQ(mzr::RequestedPath(tmp.path(), tmp / "cust", "list.txt"), fs::canonical(tmp / "cust" / "list.txt"));
  EXPECT_FALSE(mzr::RequestedPath(tmp.path(), tmp.path(), "/etc"));
  EXPECT_FALSE(mzr::RequestedPath(tmp.path(), tmp / "cust", "../../etc/passwd"));
  EXPECT_FALSE(mzr::RequestedPath(tmp.path(), tmp / "cust", "..\\list.txt"));
  EXPECT_FALSE(mzr::RequestedPath("", tmp / "cust", "list.txt"));
}

TEST(MzrRemote, TheServerListensOnThisMachineAndTakesOneRequestALine) {
  auto server = mzr::RemoteServer::Listen("", 0);
  ASSERT_TRUE(server);
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  ASSERT_EQ(::getsockname(server->Socket(), reinterpret_cast<sockaddr*>(&bound), &size), 0);
  EXPECT_EQ(bound.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  int status = -1;
  const std::string said = testsupport::RunCommand(
      "python3 -c \"import socket,sys; s=socket.create_connection(('127.0.0.1', int(sys.argv[1]))); "
      "s.sendall(b'!P1 /data/cust/\\r\\n!F2 list.txt\\r\\n'); s.close()\" " + std::to_string(server->Port()),
      &status);
  ASSERT_EQ(status, 0) << said;
  std::vector<std::string> got;
  for (int i = 0; i < 200 && got.size() < 2; ++i) {
    for (std::string& t : server->TakeRequests()) got.push_back(std::move(t));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"!P1 /data/cust/", "!F2 list.txt"}));
}

}  // namespace
