// Where the panel finds its files: the setup folder that holds the system's settings (named
// by "OVMaster.ini" or a shared "OvnRoot.ini" beside the program, else the program folder),
// and the language of its texts.
#pragma once
#include <filesystem>
#include <string>

namespace etipack {

struct PanelFolders {
  std::filesystem::path programFolder, setupFolder;
  bool sharedSetup = false;
};

PanelFolders FindFolders(const std::filesystem::path& programFolder);

// 0 English, 1000 Italian, 2000 French, 3000 German, 4000 Spanish: from [Language]
// "CountryDLL" of "ovn.ini" (shared, a three-letter prefix skipped) or "label.ini".
int LanguageBase(const PanelFolders& folders);
// The language file's name of a base ("eng", "ita", "fre", "dem", "spa").
std::string LanguageCode(int base);

}  // namespace etipack
