#include "modules/langstrings/ProgramCheck.h"

#include <strings.h>

#include <vector>

#include "platform/ini/Profile.h"

namespace langstrings {

bool ProgramMatches(const std::string& file, const char* section, const std::string& programName, unsigned maxChars) {
  std::vector<char> buf(maxChars + 1);
  plat::GetPrivateProfileStringA(section, "IDS_PROGRAM", "", buf.data(), maxChars + 1, file.c_str());
  std::string program = buf.data();
  if (program.empty()) return false;
  std::string quoted = "\"" + programName + "\"";
  return strcasecmp(program.c_str(), programName.c_str()) == 0 || strcasecmp(program.c_str(), quoted.c_str()) == 0;
}

}  // namespace langstrings
