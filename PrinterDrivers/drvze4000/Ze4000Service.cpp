// The printer service panel of the module SvcConsole beside the driver: loaded by name when
// a session opens; without it (or its entry) the driver runs without the service menu.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/codes/PanelIo.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/util/DriverSystem.h"
#include "PrinterDrivers/shared/PortNameTests.h"
#include "PrinterDrivers/drvze4000/Ze4000Texts.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/module/Module.h"

namespace {

constexpr int kServiceMenuItem = 250;
constexpr const char* kServiceMenuText = "&Service";
constexpr const char* kPanelJob = "ServicePanel";

bool OpenPanelPort(PRNIO_SESSION* s, Ze4000State& z) {
  return !z.panelPort.empty() && SessionOpenJobPort(s, z.panelPort.c_str(), kPanelJob) != 0;
}

// The printer's address among the driver's configured printers: one port is used, among
// several the user picks one of those the panel can reach (a list of one confirms itself).
std::string ChoosePanelPort(PRNIO_SESSION* s, Ze4000State& z, PrnWord window) {
  static const char* const kNames[5] = {"DrvZe4000", nullptr, nullptr, nullptr, nullptr};
  std::vector<std::string> ports;
  BuildMultiString(&ports, kNames, s);
  std::vector<std::string> distinct, reachable;
  for (const std::string& p : ports) {
    if (std::find(distinct.begin(), distinct.end(), p) != distinct.end()) continue;
    distinct.push_back(p);
    const std::string direct = Ze4000DirectPort(p);
    if (!direct.empty() && std::find(reachable.begin(), reachable.end(), direct) == reachable.end())
      reachable.push_back(direct);
  }
  if (distinct.empty()) return {};
  if (distinct.size() == 1) return Ze4000DirectPort(distinct[0]);
  if (reachable.size() <= 1) return reachable.empty() ? std::string() : reachable[0];
  std::string chosen = Ze4000DirectPort(z.portName);
  return Ze4000SelectPort(z, window, reachable, &chosen) ? Ze4000DirectPort(chosen) : std::string();
}

// The panel's way to the printer and to the driver's texts.
PrnWord PanelCallback(PRNIO_SESSION* s, int operation, void* record) {
  Ze4000State& z = State(s);
  switch (operation) {
    case panelio::Text: {
      auto* r = static_cast<panelio::TextRecord*>(record);
      if (!r || !r->buffer || r->size <= 0) return 0;
      const std::string text = Ze4000Text(z, r->number).substr(0, std::size_t(r->size - 1));
      std::memcpy(r->buffer, text.c_str(), text.size() + 1);
      return PrnWord(text.size());
    }
    case panelio::Send: {
      auto* r = static_cast<panelio::SendRecord*>(record);
      if (!r || r->count <= 0) return 0;
      return z.WritePort(std::string_view(r->bytes, std::size_t(r->count))) ? 1 : 0;
    }
    case panelio::Receive: {
      auto* r = static_cast<panelio::ReceiveRecord*>(record);
      PORT_RECORD* port = SessionPort(s);
      if (!r || !r->buffer || !port) return 0;
      return PrnWord(std::uint16_t(PortReadData(port, r->buffer, int(r->size))));
    }
    case panelio::Reopen:
      SessionEndPortJob(s);
      return OpenPanelPort(s, z) ? 1 : 0;
    case panelio::PortName: {
      // the panel's buffer holds kPortNameSize bytes: a longer name is cut there
      const std::size_t length = std::min(z.panelPort.size(), std::size_t(panelio::kPortNameSize - 1));
      if (char* buffer = static_cast<char*>(record)) {
        std::memcpy(buffer, z.panelPort.data(), length);
        buffer[length] = 0;
      }
      return PrnWord(length);
    }
    default:
      return 0;
  }
}

}  // namespace

std::string Ze4000DirectPort(const std::string& port) {
  int number = 0;
  const std::string upper = [&] {
    std::string u = port;
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }();
  if (port.empty() || IsIpOrDevicePortName(port.c_str()) || ParseComPortNumber(upper.c_str(), &number) ||
      upper.rfind("LPT", 0) == 0 || upper.rfind("USB", 0) == 0)
    return port;
  // a spooler queue whose device is a TCP/IP socket: the panel talks to that address
  std::string host;
  int tcpPort = 0;
  if (!drvutil::ReadTcpIpPortSettings(port.c_str(), host, &tcpPort)) return {};
  return "ip:" + host + ":" + std::to_string(tcpPort);
}

void Ze4000LoadServicePanel(Ze4000State& z, const std::filesystem::path& folder) {
  auto module = plat::Module::Open(folder / plat::ModuleFileName("SvcConsole.dll"));
  if (!module || !module->Symbol("BP_ServicePanel")) return;
  z.servicePanel = reinterpret_cast<Ze4000PanelEntry>(module->Symbol("BP_ServicePanel"));
  z.servicePanelModule = module.release();
}

void Ze4000FreeServicePanel(Ze4000State& z) {
  delete static_cast<plat::Module*>(z.servicePanelModule);
  z.servicePanelModule = nullptr;
  z.servicePanel = nullptr;
}

void Ze4000RefreshHostKind(PRNIO_SESSION* s) {
  // without an engine to ask the kind is 0
  State(s).hostKind = HasDriverHostCallback(s) ? Ze4000HostKind(std::uint32_t(CallDriverHostCallback(SRV_FormatValues, 0, s))) : 0;
}

PrnWord Ze4000ServiceMenu(Ze4000State& z, PrnWord menu, bool add) {
  if (!add) {
    RemoveDriverMenuItem(menu, kServiceMenuItem);
  } else if (z.servicePanel && !HasDriverMenuItem(menu, kServiceMenuItem)) {
    AppendDriverMenuItem(menu, kServiceMenuItem, kServiceMenuText);
  }
  return 0;
}

PrnWord Ze4000RunServicePanel(PRNIO_SESSION* s, PrnWord window) {
  Ze4000State& z = State(s);
  Ze4000RefreshHostKind(s);
  z.panelPort = ChoosePanelPort(s, z, window);
  if (z.panelPort.empty()) return 0;
  if (!OpenPanelPort(s, z)) {
    std::string text = Ze4000Text(z, kZe4000TextCannotOpenPort), title = Ze4000Text(z, kZe4000TextError);
    if (text.empty()) text = "Cannot open port:";
    if (title.empty()) title = "Error";
    text += " " + z.panelPort;
    HostAsk(HostQuestion{.id = "ZE4000SERVICEPORT", .title = title, .text = text, .detail = {}});
    return 0;
  }
  if (z.servicePanel) z.servicePanel(s, window, &PanelCallback);
  SessionEndPortJob(s);
  return 1;
}
