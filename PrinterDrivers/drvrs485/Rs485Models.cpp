#include "PrinterDrivers/drvrs485/Rs485Models.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/WinMath.h"
#include "platform/ini/Profile.h"

namespace {

constexpr char kIniName[] = "DRVRS485.INI";
constexpr char kExtraHead[] = "EXTRAHEAD";
constexpr int kDefaultHead = 832, kDefaultResolution = 80, kDefaultLengthDots = 287;
constexpr char kDefaultLetter = 'A', kExtraHeadLetter = 'H';

using Table = std::array<Rs485ModelRow, kRs485Models>;

Table BuiltIn() {
  Table t{};
  const Rs485ModelRow rows[] = {{800, 372, 76}, {1280, 155, 120}, {1280, 234, 80}, {384, 774, 76}, {512, 584, 80},
                                {832, 359, 80}, {448, 667, 80},   {896, 145, 80},  {384, 179, 76}, {832, 235, 80}};
  for (std::size_t i = 0; i < std::size(rows); ++i) t[i] = rows[i];
  return t;
}

Table& Models() {
  static Table table = BuiltIn();
  return table;
}

bool ReadSection(const std::string& file, const char* section, Rs485ModelRow* row) {
  const int width = plat::GetPrivateProfileIntA(section, "xMax", 0, file.c_str());
  if (width == 0) return false;
  row->width = width;
  row->length = plat::GetPrivateProfileIntA(section, "MaxLength", 0, file.c_str());
  row->dotsPer10mm = plat::GetPrivateProfileIntA(section, "noDotsPr10MM", 0, file.c_str());
  return true;
}

std::filesystem::path SetupFolderFrom(const std::filesystem::path& folder, const char* rootIni) {
  char value[512] = {};
  const std::string ini = (folder / rootIni).string();
  plat::GetPrivateProfileStringA("Orvane", "SetupFiles", "", value, sizeof value, ini.c_str());
  return value;
}

}  // namespace

const Rs485ModelRow& Rs485Model(char letter) {
  const int i = letter >= 'A' && letter <= 'Z' ? letter - 'A' : kDefaultLetter - 'A';
  return Models()[std::size_t(i)];
}

Rs485Geometry Rs485GeometryOf(char letter) {
  const Rs485ModelRow& m = Rs485Model(letter);
  Rs485Geometry g;
  g.headDots = m.width ? m.width : kDefaultHead;
  g.dotsPer10mm = m.dotsPer10mm ? m.dotsPer10mm : kDefaultResolution;
  g.maxLengthDots = plat::MulDiv(m.length, g.dotsPer10mm, 10);
  if (g.maxLengthDots == 0) g.maxLengthDots = kDefaultLengthDots;
  return g;
}

char Rs485FindModel(int width, int dotsPer10mm) {
  for (int i = 0; i < kRs485Models; ++i) {
    const Rs485ModelRow& m = Models()[std::size_t(i)];
    if (m.width != 0 && m.width == width && m.dotsPer10mm == dotsPer10mm) return char('A' + i);
  }
  return 0;
}

void Rs485ReadModelIniFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  const std::string name = file.string();
  Table& t = Models();
  Rs485ModelRow row;
  if (ReadSection(name, kExtraHead, &row)) t[kExtraHeadLetter - 'A'] = row;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    char section[32];
    std::snprintf(section, sizeof section, "%s-%c", kExtraHead, letter);
    if (ReadSection(name, section, &row)) t[std::size_t(letter - 'A')] = row;
  }
}

void Rs485ReadModelIni(const std::filesystem::path& moduleFolder) {
  if (moduleFolder.empty()) return;
  std::error_code ec;
  for (const char* root : {"OvnRoot.ini", "OvMaster.ini"}) {
    const std::filesystem::path folder = SetupFolderFrom(moduleFolder, root);
    if (!folder.empty() && std::filesystem::exists(folder / kIniName, ec))
      return Rs485ReadModelIniFile(folder / kIniName);
  }
  if (std::filesystem::exists(moduleFolder / kIniName, ec)) Rs485ReadModelIniFile(moduleFolder / kIniName);
}

void Rs485ResetModels() { Models() = BuiltIn(); }
