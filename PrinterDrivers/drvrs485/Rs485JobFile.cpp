// The file the label names for its job (sub-code 37): sent unchanged to the labeller at the
// job's end, in blocks of the driver's read buffer.
#include <filesystem>
#include <fstream>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"

namespace {
constexpr std::size_t kFileBlock = 512;
}

bool Rs485SendJobFile(Rs485State& z) {
  if (z.sendFileName.empty()) return true;
  // only a file's bytes go: a device or fifo named here would never end
  std::error_code error;
  const std::filesystem::path file(z.sendFileName);
  if (!std::filesystem::is_regular_file(file, error)) {
    DriverTrace("the job's file \"%s\" is no regular file: not sent", z.sendFileName.c_str());
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;
  char block[kFileBlock];
  while (in.read(block, sizeof block), in.gcount() > 0) {
    if (!Rs485WriteRaw(z, std::string_view(block, std::size_t(in.gcount())))) return false;
  }
  return true;
}
