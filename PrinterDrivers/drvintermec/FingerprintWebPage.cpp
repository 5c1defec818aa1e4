// The AutoLabel printer's web page: its address from the ports of the printers set up for
// this driver, a reachability test of its web port, and the page opened in the user's
// browser by the desktop's opener.
#include <algorithm>
#include <cctype>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/drvintermec/FingerprintTextIds.h"
#include "PrinterDrivers/framework/SockHubEntries.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/util/DriverSystem.h"
#include "PrinterDrivers/framework/util/DriverTexts.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/ini/Profile.h"
#include "platform/process/StartProgram.h"

using namespace fptext;

namespace {

constexpr int kWebPort = 8080;
constexpr int kReachSeconds = 1;
constexpr int kServicePanelItem = 250;
constexpr char kDefaultPageFile[] = "5900.html";
constexpr char kOpener[] = "xdg-open";
enum : int { kConnected = 0, kClosed = 1, kData = 2 };
constexpr tagTEXTTABLE kWebTexts[] = {{IDS_FP_ERROR, "IDS_FP_ERROR"},
                                      {IDS_FP_NOTONLINE, "IDS_FP_NOTONLINE"},
                                      drvutil::kDriverTextsEnd};

std::string PortLower(std::string t) {
  for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// The first run of four dot-separated digit groups of an "ip:" port, up to ":" or its end.
std::string IpAddress(const std::string& port) {
  if (PortLower(port.substr(0, 3)) != "ip:") return {};
  const std::string rest = port.substr(3, port.find(':', 3) == std::string::npos ? std::string::npos
                                                                                 : port.find(':', 3) - 3);
  int groups = 0, digits = 0;
  for (char c : rest) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (++digits > 3) return {};
    } else if (c == '.' && digits > 0) {
      ++groups;
      digits = 0;
    } else {
      return {};
    }
  }
  return groups == 3 && digits > 0 ? rest : std::string();
}

// The printer's host of a spooler queue whose device is "socket://host[:port]", when it is a
// plain host name or address (it goes into the page's address).
std::string QueueHost(const std::string& port) {
  std::string host;
  if (!drvutil::ReadTcpIpPortAddress(port.c_str(), host)) return {};
  const bool plain = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
  });
  return plain ? host : std::string();
}

// The page file named in the ini file, as a plain file name that cannot leave the address's path.
std::string PageFile(const FpState& z) {
  const std::string ini = FpIniPath(z);
  std::string name = ini.empty() ? std::string() : plat::ini::Get(ini, "AutoLabel", "VncHtmlFile");
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  }) && name.find("..") == std::string::npos;
  return plain ? name : kDefaultPageFile;
}

int Reachable(int event, const char*, int, std::intptr_t) {
  return event == kConnected || event == kClosed || event == kData ? 1 : 0;
}

std::string WebText(int number) {
  const drvutil::DriverTexts texts(DriverModuleFile().parent_path(), "DrvIntermec", kWebTexts);
  return texts.Text(number);
}

}  // namespace

bool FpCanOpenWebPage(const FpState& z) { return z.model.autoLabel && !plat::FindProgramInPath(kOpener).empty(); }

std::string FpWebPageAddress(PRNIO_SESSION* s) {
  FpState* z = FpOf(s);
  if (!z) return {};
  const char* const names[5] = {"DRVINTERMEC", "AutoLab", nullptr, nullptr, nullptr};
  std::vector<std::string> ports;
  BuildMultiString(&ports, names, s);
  std::vector<std::string> addresses;
  for (const std::string& port : ports) {
    std::string a = QueueHost(port);
    if (a.empty()) a = IpAddress(port);
    // without repeats, case ignored
    a = PortLower(a);
    if (!a.empty() && std::find(addresses.begin(), addresses.end(), a) == addresses.end()) addresses.push_back(a);
  }
  const std::string host = addresses.empty() ? std::string() : addresses.front();
  return "http://" + host + ":" + std::to_string(kWebPort) + "/" + PageFile(*z);
}

PrnWord FpOpenWebPage(PRNIO_SESSION* s) {
  FpState* z = FpOf(s);
  if (!z || !FpCanOpenWebPage(*z)) return prnanswer::kNo;
  const std::string address = FpWebPageAddress(s);
  const std::string host = address.substr(7, address.find(':', 7) - 7);
  if (SockHubBound()) {
    HSOCKHUB h{};
    if (host.empty() || SafeSockHub_ExInitClient(0, host.c_str(), kWebPort, &Reachable, 0, &h, 0, kReachSeconds) != 0) {
      HostAsk({.id = "PRINTERNOTONLINE", .title = WebText(IDS_FP_ERROR), .text = WebText(IDS_FP_NOTONLINE), .detail = address});
      return prnanswer::kNo;
    }
    SafeSockHub_ExitClient(h);
  }
  // the page opens in the user's browser; a second request opens it again
  return plat::StartProgramDetached({kOpener, address}) ? prnanswer::kYes : prnanswer::kNo;
}

PrnWord FpAddServicePanelItem(PRNIO_SESSION* s, PrnWord menu) {
  FpState* z = FpOf(s);
  if (!z || !FpCanOpenWebPage(*z)) return prnanswer::kNo;
  if (!HasDriverMenuItem(menu, kServicePanelItem)) AppendDriverMenuItem(menu, kServicePanelItem, "&ServicePanel");
  return prnanswer::kYes;
}
