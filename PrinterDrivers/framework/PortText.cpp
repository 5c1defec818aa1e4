#include "PrinterDrivers/framework/PortText.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

bool StartsWithIpPrefix(const std::string& text) {
  return text.size() >= 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'i' &&
         std::tolower(static_cast<unsigned char>(text[1])) == 'p' && text[2] == ':';
}

}  // namespace

PortTextType PortTypeFromStored(int stored) {
  return stored >= 0 && stored <= 3 ? static_cast<PortTextType>(stored) : PortTextType::Queue;
}

std::string ComposePortText(PortTextType type, const PortFields& fields) {
  switch (type) {
    case PortTextType::TcpIp:
      if (fields.address.empty()) return {};
      return kIpPortPrefix + fields.address + ":" + (fields.portNumber.empty() ? kDefaultIpPortNumber : fields.portNumber);
    case PortTextType::Serial:
      return fields.serial;
    case PortTextType::File:
      return fields.file;
    case PortTextType::Queue:
      break;
  }
  return fields.queue;
}

PortFields SplitPortText(PortTextType type, const std::string& text) {
  PortFields fields;
  switch (type) {
    case PortTextType::TcpIp: {
      const std::string rest = StartsWithIpPrefix(text) ? text.substr(3) : text;
      const std::size_t colon = rest.find(':');
      fields.address = rest.substr(0, colon);
      fields.portNumber = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
      if (fields.portNumber.empty()) fields.portNumber = kDefaultIpPortNumber;
      break;
    }
    case PortTextType::Serial:
      fields.serial = text;
      break;
    case PortTextType::File:
      fields.file = text;
      break;
    case PortTextType::Queue:
      fields.queue = text;
      break;
  }
  return fields;
}

std::vector<std::string> SerialPortTextNames() {
  std::vector<std::string> names;
  names.reserve(99);
  for (int n = 1; n <= 99; ++n) names.push_back("COM" + std::to_string(n));
  return names;
}

std::string DefaultPrintFile() {
  const char* home = std::getenv("HOME");
  const std::filesystem::path folder = home && *home ? std::filesystem::path(home) : std::filesystem::path(".");
  return (folder / "OrvanePrintFile.prn").string();
}
