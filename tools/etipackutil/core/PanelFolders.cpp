#include "tools/etipackutil/core/PanelFolders.h"

#include <cctype>

#include "platform/ini/Profile.h"

namespace etipack {
namespace {

std::string Read(const std::filesystem::path& file, const char* section, const char* key, const char* def = "") {
  char buf[1024] = {};
  plat::GetPrivateProfileStringA(section, key, def, buf, sizeof buf, file.string().c_str());
  return buf;
}

}  // namespace

PanelFolders FindFolders(const std::filesystem::path& programFolder) {
  PanelFolders f;
  f.programFolder = f.setupFolder = programFolder;
  std::string setup = Read(programFolder / "OVMaster.ini", "Orvane", "SetupFiles");
  if (setup.empty()) {
    setup = Read(programFolder / "OvnRoot.ini", "Orvane", "SetupFiles");
    f.sharedSetup = !setup.empty();
  }
  if (!setup.empty()) f.setupFolder = programFolder / setup;
  return f;
}

int LanguageBase(const PanelFolders& folders) {
  std::string value = Read(folders.setupFolder / (folders.sharedSetup ? "ovn.ini" : "label.ini"), "Language",
                           "CountryDLL", "eng.lng");
  if (folders.sharedSetup) value = value.size() > 3 ? value.substr(3) : std::string();
  value = value.substr(0, 3);
  for (char& c : value) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (value == "ITA") return 1000;
  if (value == "FRE") return 2000;
  if (value == "DEM") return 3000;
  if (value == "SPA") return 4000;
  return 0;
}

std::string LanguageCode(int base) {
  switch (base) {
    case 1000: return "ita";
    case 2000: return "fre";
    case 3000: return "dem";
    case 4000: return "spa";
    default: return "eng";
  }
}

}  // namespace etipack
