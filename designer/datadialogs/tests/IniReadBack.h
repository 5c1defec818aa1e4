// The settings file as Python's configparser reads it, for tests of what the dialogs write:
// section -> key -> value, names as written (no lower-casing), no interpolation.
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "testsupport/TempFolder.h"

namespace dialogtest {

using IniSections = std::map<std::string, std::map<std::string, std::string>>;

inline IniSections ReadIni(const std::filesystem::path& file) {
  const std::string script =
      "import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='cp1252')\n"
      "for s in c.sections():\n"
      "    for k, v in c.items(s):\n"
      "        print(s + '\\x1f' + k + '\\x1f' + v)\n"
      "    print(s + '\\x1f\\x1f')\n";
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " + testsupport::ShellQuote(file.string()), &status);
  IniSections sections;
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    at = end + 1;
    const std::size_t a = line.find('\x1f'), b = a == std::string::npos ? a : line.find('\x1f', a + 1);
    if (b == std::string::npos) continue;
    auto& section = sections[line.substr(0, a)];
    if (b > a + 1) section[line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
  }
  if (status != 0) sections["<configparser failed>"][""] = out;
  return sections;
}

// One value; "<none>" when the section or key is missing.
inline std::string IniValue(const IniSections& ini, const std::string& section, const std::string& key) {
  const auto s = ini.find(section);
  if (s == ini.end()) return "<none>";
  const auto k = s->second.find(key);
  return k == s->second.end() ? "<none>" : k->second;
}

}  // namespace dialogtest
