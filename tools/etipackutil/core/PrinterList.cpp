#include "tools/etipackutil/core/PrinterList.h"

#include <cctype>

#include "PrinterDrivers/framework/util/DriverSystem.h"
#include "modules/drivertools/prncatalog/PrnCatalog.h"
#include "platform/text/Codepage.h"

namespace etipack {
namespace {

std::string Ansi(const std::u16string& t, std::size_t limit) { return plat::Utf16ToAnsi(t).substr(0, limit); }

std::string Upper(std::string t) {
  for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

}  // namespace

std::string FirstParameterWord(const std::string& parameters) {
  if (!parameters.empty() && parameters[0] == '"') {
    std::string word;
    for (std::size_t i = 1; i < parameters.size(); ++i) {
      if (parameters[i] == '\\' && i + 1 < parameters.size()) {
        word += parameters[++i];
      } else if (parameters[i] == '"') {
        break;
      } else {
        word += parameters[i];
      }
    }
    return word;
  }
  return parameters.substr(0, parameters.find_first_of(" ="));
}

void LoadPrinterList(void* catalogSession, std::vector<PrinterRecord>& records) {
  if (!catalogSession) return;
  records.resize(kMaxPrinters);
  std::size_t taken = 0;
  constexpr int kSize = 260;
  for (int slot = 0; slot < kMaxPrinters; ++slot) {
    std::u16string b[8];
    for (auto& t : b) t.assign(kSize, u'\0');
    std::uint8_t portType = 0, charTable = 0;
    if (!PrnCatalog_GetSinglePrinterConfig(catalogSession, slot, 0, b[0].data(), kSize, b[1].data(), kSize,
                                           b[2].data(), kSize, b[3].data(), kSize, &portType, b[4].data(), kSize,
                                           b[5].data(), kSize, b[6].data(), kSize, b[7].data(), kSize, &charTable))
      break;
    for (auto& t : b) t.resize(std::char_traits<char16_t>::length(t.c_str()));
    std::string driver = Upper(Ansi(b[3], kSize));
    driver = driver.substr(0, driver.find('.'));
    // a driver named with its folder counts by its file name
    if (const std::size_t slash = driver.find_last_of("\\/"); slash != std::string::npos) driver.erase(0, slash + 1);
    if (driver != "DRVRS485") continue;
    PrinterRecord& r = records[taken++];
    r.inUse = true;
    r.portText = Ansi(b[7], 99);
    r.driverParameters = Ansi(b[5], 79);
    r.name = Ansi(b[6], 79);
    r.charTable = charTable;
    r.ipAddress.clear();
    r.ipPort = 0;
    // a spooler queue that prints to a TCP/IP address: the driver talks to that address
    if (charTable == 0) {
      std::string host;
      int number = 0;
      if (drvutil::ReadTcpIpPortSettings(r.portText.c_str(), host, &number)) {
        r.ipAddress = host.substr(0, 259);
        r.ipPort = number;
      }
    }
    const std::string port = Upper(r.portText);
    if (port.size() > 3 && port.starts_with("COM") && std::isdigit(static_cast<unsigned char>(port[3]))) {
      if (const auto word = ParseLineParameters(FirstParameterWord(r.driverParameters))) {
        r.serialPortIndex = port[3] - '1';
        r.lineParameters = *word;
      }
    }
  }
  for (std::size_t i = taken; i < records.size(); ++i) records[i].inUse = false;
}

}  // namespace etipack
