// The customer window's check and load against the ticket printer model, and the requests
// another program sends the tool over the loopback server.
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include "testsupport/TempFolder.h"
#include "tools/mzr/core/ParameterSet.h"
#include "tools/mzr/program/CommandEditor.h"
#include "tools/mzr/program/CustomerWindow.h"
#include "tools/mzr/program/ParametersWindow.h"
#include "tools/mzr/program/SerialNoWindow.h"
#include "tools/mzr/program/tests/WindowHost.h"

namespace {

namespace fs = std::filesystem;
using mzrtest::Until;
using mzrtest::WindowHost;

void WriteRecordFile(const fs::path& file) {
  std::ofstream(file, std::ios::binary) << ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n";
}

// A customer's files in `folder`; the font left out when asked.
fs::path WriteCustomer(const fs::path& folder, bool withFont = true) {
  fs::create_directories(folder);
  WriteRecordFile(folder / "fw.hex");
  WriteRecordFile(folder / "app.hex");
  if (withFont) WriteRecordFile(folder / "font9.tpf");
  mzr::ParameterSet p;
  p.Select(5, "26");
  p.Save(folder / "cust.mzr");
  std::ofstream(folder / "Serial.txt") << "1000\n";
  std::ofstream(folder / "list.txt") << "fw.hex\r\napp.hex\r\nfont9.tpf\r\ncust.mzr\r\nSerial.txt\r\n";
  return folder / "list.txt";
}

TEST(MzrCustomerWindow, TheWholeListLoadsInItsOrder) {
  WindowHost h;
  h.Connect();
  const fs::path list = WriteCustomer(h.tmp / "Cust1");
  h.Click("Button_CustomerConfig");
  mzr::CustomerWindow& c = h.window->Customer();
  ASSERT_TRUE(c.isVisible());
  EXPECT_FALSE(c.LoadButton()->isEnabled());
  h.answers.files.push_back(QString::fromStdString(list.string()));
  for (QPushButton* b : c.findChildren<QPushButton*>())
    if (b->text() == "Customer") b->click();
  EXPECT_TRUE(h.answers.boxes.empty());
  EXPECT_EQ(c.Group()->title(), " list ");
  EXPECT_EQ(c.List()->count(), 5);
  ASSERT_TRUE(c.LoadButton()->isEnabled());
  std::vector<std::string> events;
  h.answers.onDialog = [&](QDialog* d) {
    if (d != &h.window->SerialNo()) return;
    events.push_back("serial number window after " + h.printer.Commands().back());
    h.window->SerialNo().Number()->setText("A1");
    h.window->SerialNo().OkButton()->click();
  };
  const std::size_t before = h.printer.Commands().size();
  c.LoadButton()->click();
  EXPECT_TRUE(h.answers.boxes.empty()) << h.answers.boxes[0].toStdString();
  EXPECT_TRUE(c.LoadButton()->isEnabled());
  EXPECT_EQ(events, std::vector<std::string>{"serial number window after !H S"});
  // The serial number's lines are the last to reach the printer.
  EXPECT_TRUE(Until([&] { return h.printer.Commands().back() == "!H A"; }));
  std::vector<std::string> commands;
  for (const std::string& s : h.CommandsSince(before))
    if (s.rfind("!H", 0) == 0 || s.rfind("!Q", 0) == 0) commands.push_back(s);
  EXPECT_EQ(commands, (std::vector<std::string>{"!H G", "!H F", "!H F", "!H E", "!H P 5 26", "!H P 63 11 ",
                                                "!H P 64 46 ", "!H S", "!QA1", "!H A"}));
  EXPECT_EQ(h.window->Parameters().Choice(5)->currentText(), "26");
  EXPECT_EQ(h.window->Tool().Settings().Read("Path", "Customer"), list.string());
}

TEST(MzrCustomerWindow, ALoadCancelledStopsAndSaysSo) {
  WindowHost h;
  h.Connect();
  const fs::path list = WriteCustomer(h.tmp / "Cust3");
  mzr::CustomerWindow& c = h.window->Customer();
  c.show();
  h.answers.files.push_back(QString::fromStdString(list.string()));
  c.Choose();
  ASSERT_TRUE(c.LoadButton()->isEnabled());
  h.onWait = [&](int) {
    if (c.CancelButton()->isEnabled()) c.CancelButton()->click();
  };
  c.LoadButton()->click();
  EXPECT_EQ(h.answers.boxes, std::vector<QString>{"The customer load stopped: Cancelled"});
  EXPECT_TRUE(c.LoadButton()->isEnabled());
  EXPECT_FALSE(c.CancelButton()->isEnabled());
  const auto commands = h.printer.Commands();
  // Cancelled in the first wait, it goes no further than the first firmware.
  EXPECT_LE(std::count(commands.begin(), commands.end(), "!H F"), 1);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "!H E"), 0);
}

TEST(MzrCustomerWindow, AMissingFontIsSaidOnceAndLoadStaysOff) {
  WindowHost h;
  const fs::path list = WriteCustomer(h.tmp / "Cust2", false);
  mzr::CustomerWindow& c = h.window->Customer();
  c.show();
  h.answers.files.push_back(QString::fromStdString(list.string()));
  c.Choose();
  EXPECT_EQ(h.answers.boxes, std::vector<QString>{"File not found: font9.tpf"});
  EXPECT_FALSE(c.LoadButton()->isEnabled());
}

// Sends the request lines to the tool's server as another program would.
void Request(WindowHost& h, const std::string& lines) {
  int status = -1;
  const std::string said = testsupport::RunCommand(
      "python3 -c \"import socket,sys; s=socket.create_connection(('127.0.0.1', int(sys.argv[1]))); "
      "s.sendall(sys.argv[2].encode()); s.close()\" " +
          std::to_string(h.window->RemotePort()) + " " + testsupport::ShellQuote(lines),
      &status);
  ASSERT_EQ(status, 0) << said;
}

TEST(MzrRemoteRequests, ACustomerListFromTheAllowedFolderShowsInTheWindow) {
  WindowHost h;
  ASSERT_GT(h.window->RemotePort(), 0);
  const fs::path list = WriteCustomer(h.tmp / "allowed" / "cust");
  Request(h, "!P1 " + (h.tmp / "allowed" / "cust").string() + "\r\n!F2 list.txt\r\n");
  mzr::CustomerWindow& c = h.window->Customer();
  ASSERT_TRUE(Until([&] { return c.isVisible() && c.List()->count() == 5; }));
  EXPECT_EQ(c.Group()->title().toStdString(), " " + fs::canonical(list).string() + " ");
  EXPECT_TRUE(c.LoadButton()->isEnabled());
  EXPECT_TRUE(h.answers.boxes.empty());
}

TEST(MzrRemoteRequests, ACommandFileReplacesTheOpenEditor) {
  WindowHost h;
  std::ofstream(h.tmp / "allowed" / "x.txt") << "!C\n!P\n";
  mzr::CommandEditor* old = h.window->NewCommandEditor();
  old->show();
  Request(h, "!F1 x.txt\r\n");
  ASSERT_TRUE(Until([&] {
    const auto open = h.window->CommandEditors();
    return open.size() == 1 && open[0] != old;
  }));
  mzr::CommandEditor* fresh = h.window->CommandEditors()[0];
  EXPECT_TRUE(fresh->isVisible());
  EXPECT_EQ(fresh->Editor()->toPlainText(), "!C\n!P\n");
  EXPECT_EQ(fresh->File()->text().toStdString(), fs::canonical(h.tmp / "allowed" / "x.txt").string());
}

TEST(MzrRemoteRequests, NamesOutsideTheAllowedFolderAreRefused) {
  WindowHost h;
  std::ofstream(h.tmp / "secret.txt") << "!C\n";
  for (const std::string& request :
       std::vector<std::string>{"!F1 ../secret.txt", "!F1 " + (h.tmp / "secret.txt").string(), "!P1 /etc"}) {
    h.answers.boxes.clear();
    Request(h, request + "\r\n");
    ASSERT_TRUE(Until([&] { return !h.answers.boxes.empty(); })) << request;
    EXPECT_TRUE(h.answers.boxes[0].startsWith("A request named a file outside")) << request;
    EXPECT_TRUE(h.window->CommandEditors().empty()) << request;
  }
}

TEST(MzrRemoteRequests, TheServerListensOnTheLoopbackAddressOnly) {
  WindowHost h;
  const std::string listening =
      testsupport::RunCommand("ss -Hltn sport = :" + std::to_string(h.window->RemotePort()) + " | awk '{print $4}'");
  EXPECT_NE(listening.find("127.0.0.1:" + std::to_string(h.window->RemotePort())), std::string::npos) << listening;
  EXPECT_EQ(listening.find("0.0.0.0:"), std::string::npos) << listening;
}

}  // namespace
