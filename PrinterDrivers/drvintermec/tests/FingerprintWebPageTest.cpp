// The AutoLabel printer's web page through the driver host: its address from the ports of
// the printers set up for the driver, a listener on a loopback address standing in for the
// printer's web port, the desktop's opener recorded in place of the browser, and the
// message of a printer that does not answer through the host route.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/workspace/Stores.h"
#include "engine/core/workspace/Workspace.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/cups/PrivateCups.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace {

// The printers of the set-up that use this driver, by their ports.
class WebPagePrinters : public IPrinterStore {
 public:
  explicit WebPagePrinters(std::vector<std::u16string> ports) : ports_(std::move(ports)) {}
  bool GetSlotTexts(int index, PrinterSlotTexts& texts) const override {
    if (index < 0 || index >= int(ports_.size())) return false;
    texts = {ports_[std::size_t(index)], u"DrvIntermec", u"AutoL4TT", u"AutoLabel"};
    return true;
  }

 private:
  std::vector<std::u16string> ports_;
};

// A web port on one loopback address that takes each connection and closes it, as a web
// server does with a client that asks nothing.
class WebPort {
 public:
  explicit WebPort(const char* address) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(8080);
    ::inet_pton(AF_INET, address, &a.sin_addr);
    listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 4) == 0;
    if (listening_)
      thread_ = std::thread([this] {
        while (!stop_) {
          pollfd p{fd_, POLLIN, 0};
          if (::poll(&p, 1, 50) > 0)
            if (const int c = ::accept(fd_, nullptr, nullptr); c >= 0) ::close(c);
        }
      });
  }
  ~WebPort() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  bool Listening() const { return listening_; }

 private:
  int fd_ = -1;
  bool listening_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class FingerprintWebPageTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path bin = testsupport::BinDir();
    for (const char* file : {"DrvIntermec.d32", "SockHub.so", "DrvIntermec.atx"})
      std::filesystem::copy_file(bin / file, modules.path() / file);
    label.workspace = &workspace;
    label.printer.SetDriverFolder(modules.path());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvIntermec", nullptr), 1) << label.printer.LastError();
  }
  void TearDown() override {
    label.printer.FreeLabelDriver(nullptr);
    label.workspace = nullptr;
  }
  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  // Sub-code 161 with the driver's boxes on the screen: each box's title and words are kept
  // and the box closed.
  PrnWord OpenPage() {
    EnsureDialogTestApp();
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      std::string words = d->windowTitle().toStdString() + ":";
      for (const QLabel* l : d->findChildren<QLabel*>())
        if (!l->text().isEmpty()) words += " " + l->text().toStdString();
      asked.push_back(words);
      d->reject();
    });
    boxes.start(20);
    return Function(subcode::ServiceDialog);
  }
  void Params(const char16_t* text) { Function(subcode::DriverParameters, reinterpret_cast<PrnWord>(text)); }
  // With the printers of the set-up on `ports`, the page opens in the browser at `address`.
  void ExpectThePageAt(std::vector<std::u16string> ports, const std::string& address,
                       testsupport::RecordingLauncher& opener) {
    workspace.SetStores(std::make_unique<WebPagePrinters>(std::move(ports)), nullptr);
    Params(u"AutoL4TT");
    EXPECT_EQ(OpenPage(), 1);
    const auto calls = opener.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{address}));
    EXPECT_TRUE(asked.empty());
  }

  testsupport::TempFolder modules;
  CWorkspace workspace;
  testsupport::TestPrinterLabel label;
  std::vector<std::string> asked;
};

TEST_F(FingerprintWebPageTest, OpensThePageOfAnAnsweringPrinter) {
  WebPort port("127.31.7.9");
  ASSERT_TRUE(port.Listening());
  testsupport::RecordingLauncher opener;
  ExpectThePageAt({u"COM1", u"ip:127.31.7.9:9100", u"IP:127.31.7.9:9101"}, "http://127.31.7.9:8080/5900.html", opener);
  // a second request opens it again
  EXPECT_EQ(OpenPage(), 1);
  EXPECT_EQ(opener.WaitForCalls(2).size(), 2u);
}

// A printer set up on a spooler queue whose device is the printer's socket: the page of
// the queue's printer.
TEST_F(FingerprintWebPageTest, TheQueuesPrinterGivesThePage) {
  WebPort port("127.31.7.11");
  ASSERT_TRUE(port.Listening());
  testsupport::TempFolder spool;
  testsupport::PrivateCups cups(spool);
  ASSERT_NO_FATAL_FAILURE(cups.Start());
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("autolabel_queue", {}, "socket://127.31.7.11:9100"));
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("other_queue", {}, "file:///dev/null"));
  testsupport::RecordingLauncher opener;
  ExpectThePageAt({u"other_queue", u"autolabel_queue", u"ip:127.31.7.12:9100"}, "http://127.31.7.11:8080/5900.html",
                  opener);
  cups.Stop();
}

TEST_F(FingerprintWebPageTest, APrinterThatDoesNotAnswerOpensNothing) {
  testsupport::RecordingLauncher opener;
  workspace.SetStores(std::make_unique<WebPagePrinters>(std::vector<std::u16string>{u"ip:127.31.7.10:9100"}), nullptr);
  Params(u"AutoL4TT");
  EXPECT_EQ(OpenPage(), 0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].substr(0, asked[0].find(' ', 7)), "Error: Printer");
  EXPECT_NE(asked[0].find("Printer is not online"), std::string::npos) << asked[0];
  EXPECT_TRUE(opener.Calls().empty());
  // a Fingerprint printer has no such page
  Params(u"PM43_8");
  EXPECT_EQ(OpenPage(), 0);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(opener.Calls().empty());
}

}  // namespace
