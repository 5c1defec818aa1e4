// What the tool keeps between runs: "MZR.ini" in the user's settings folder, sections
// "TCPIP" (Address, Port) and "Path" (FW, Parameters, CMD, Fonts, Customer), and "Serial"
// with the ports the search may write to ("Candidates", names separated by blanks).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/mzr/core/TicketLink.h"

namespace mzr {

class MzrSettings {
 public:
  // The file in the user's settings folder; another file for tests.
  MzrSettings();
  explicit MzrSettings(std::filesystem::path file) : file_(std::move(file)) {}
  // Empty when the value is missing.
  std::string Read(const std::string& section, const std::string& name) const;
  bool Write(const std::string& section, const std::string& name, const std::string& value) const;
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

// The printer's address on the local network and its port, restored by a click on "TCP/IP:".
inline constexpr char kDefaultAddress[] = "192.168.1.100";
inline constexpr char kDefaultPort[] = "10001";

// The serial ports of this machine a user may pick: the COM names of the port table whose
// device exists, then the USB serial devices present (ttyUSB*, ttyACM*).
std::vector<SerialPortName> ListSerialPorts(const std::filesystem::path& portTable, int maxCom = 32);
// The ports named in the settings' candidate list, as this machine has them.
std::vector<SerialPortName> SearchCandidates(const MzrSettings& settings, const std::filesystem::path& portTable);

}  // namespace mzr
