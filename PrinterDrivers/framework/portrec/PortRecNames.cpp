// Port names of the older layer on the framework's tests and parsers.
#include <strings.h>

#include <cctype>
#include <cstring>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/portrec/PortRec.h"
#include "PrinterDrivers/framework/util/DriverPaths.h"
#include "PrinterDrivers/framework/util/DriverText.h"
#include "platform/gdi/PrintQueue.h"

bool SplitIpPortName(const char* name, std::string* host, int* port) {
  if (ParseIpAddressPort(name, host, port)) return true;
  // the older layer also takes an empty port number, as port 0
  if (!name || strncasecmp(name, "IP:", 3) != 0) return false;
  const char* colon = std::strchr(name + 3, ':');
  // The host must not be empty and the colon must end the name: "IP:h:" gives host h and port 0,
  // while "IP::" and "IP:h:9a" are refused here.
  if (!colon || colon == name + 3 || colon[1] != '\0') return false;
  if (host) host->assign(name + 3, colon);
  if (port) *port = 0;
  return true;
}

bool IsSerialPortName(const char* name) { return IsComPortName(name); }
bool IsUsbOrLptName(const char* name) { return IsNumberedPortName(name); }
bool IsRemoteUsbOrLptName(const char* name) { return IsRemotePortName(name); }
bool IsNetworkOrRemoteName(const char* name) {
  return SplitIpPortName(name, nullptr, nullptr) || IsRemoteUsbOrLptName(name);
}

bool ContainsUsb(const char* name) {
  if (!name) return false;
  std::string lower(name);
  // The cast to unsigned char keeps bytes above 127 within the range std::tolower accepts.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("usb") != std::string::npos;
}

bool ParseComPortFromProfile(const char* name, int* index, unsigned* settings, int* flow) {
  return ParseComPortName(name, index, settings, flow);
}

bool ParsePortSettings(const char* text, unsigned* settings, int* flow) { return ParsePortName(text, settings, flow); }

bool FindSpoolerPrinterForPort(const char* name, std::string* printer) { return FindPrinterByPort(printer, name); }

// Resolves the port to a queue name, then looks that queue up in the list for its URI. The outputs
// are written only on success, each only if its pointer is given, and driver receives the device
// URI.
bool FindDeviceForPort(const char* port, const char* required, std::string* device, std::string* driver) {
  std::string queue;
  if (!port || !FindPrinterByPort(&queue, port)) return false;
  for (const plat::gdi::QueueInfo& q : plat::gdi::ListQueues()) {
    if (q.name != queue) continue;
    // A null or empty required text sets no condition. A given one must occur in the queue name,
    // and a miss ends the search because the queue is already settled.
    if (required && *required && !drvutil::FindTextPosA(q.name.c_str(), required, nullptr, 0)) return false;
    if (device) *device = q.name;
    if (driver) *driver = q.deviceUri;
    return true;
  }
  return false;
}

std::string SkipDriveAndFolder(const char* path) { return std::string(drvutil::FileNamePartA(path ? path : "")); }

std::string BaseNameWithoutExtension(const char* path) {
  std::string name = SkipDriveAndFolder(path);
  // Only the last dot counts: "ship.v2.lbl" becomes "ship.v2", a name without a dot stays whole,
  // and ".lbl" becomes empty.
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name;
}
