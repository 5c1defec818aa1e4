// DrvLm1: makes the LM1 job files of up to 16 label files through its own designer
// instance. Its one export shows the dialog modally on the caller's thread.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "PrinterDrivers/drvlm1/Lm1Dialog.h"
#include "PrinterDrivers/drvlm1/Lm1Link.h"
#include "platform/ini/Profile.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Export.h"
#include "platform/module/Module.h"
#include "platform/text/Codepage.h"

namespace fs = std::filesystem;

namespace {

// The caller's labelFolder buffer must have at least this many bytes, since the folder is written
// back into it. Reading stops at the same bound.
constexpr std::size_t kFolderBytes = 260;
constexpr int kCancelled = 0, kMadeOnly = 1, kMadeForUpload = 2;
constexpr int kLineMissing = -1;  // a line's file was not made

// Looks the module up by the address of this very function, which gives the library's own folder
// and not that of the program that loaded it.
fs::path ModuleFolder() { return plat::ModuleFileContaining(reinterpret_cast<const void*>(&ModuleFolder)).parent_path(); }

// "Ovn.ini" in the setup folder that "OvnRoot.ini" beside the module names.
fs::path SettingsFile(const fs::path& moduleFolder) {
  // With no SetupFiles entry the settings lie beside the module. A relative entry is taken from
  // the module's folder, never from the current directory.
  const std::string setup = plat::ini::Get((moduleFolder / "OvnRoot.ini").string(), "Orvane", "SetupFiles", "");
  fs::path folder = setup.empty() ? moduleFolder : fs::path(setup);
  if (folder.is_relative()) folder = moduleFolder / folder;
  return folder / "Ovn.ini";
}

// A null pointer gives an empty string, and text without a terminator is read for 260 bytes at
// most.
std::string FromAnsi(const char* text) {
  return text ? plat::Utf16ToUtf8(plat::AnsiToUtf16(std::string_view(text, strnlen(text, kFolderBytes)))) : std::string();
}

}  // namespace

OVN_EXPORT int DrvLm1LM1s(std::intptr_t user, Lm1TextCallback texts, void* parent, int counters, int makeOnly,
                          char* labelFolder, const char* lm1Folder) {
  return plat::GuardEntry("DrvLm1", "DrvLm1LM1s", kCancelled, [&] {
    Lm1DialogSetup setup;
    setup.texts = texts;
    setup.user = user;
    setup.makeOnly = makeOnly != 0;
    // Making only overrules the counters, so with both flags set no counters are offered.
    setup.counters = counters != 0 && !setup.makeOnly;
    setup.labelFolder = FromAnsi(labelFolder);
    setup.lm1Folder = FromAnsi(lm1Folder);
    const fs::path folder = ModuleFolder();
    setup.settings = SettingsFile(folder);
    Lm1Link link;
    // Without a link no dialog is shown, and the caller gets the same 0 as for a cancel.
    if (!link.Connect(folder)) return kCancelled;
    int result = kCancelled;
    {
      // The inner block destroys the dialog, which keeps a reference to the link, before the link
      // is ended.
      Lm1Dialog dialog(static_cast<QWidget*>(parent), link, setup);
      if (dialog.exec() == QDialog::Accepted) {
        if (labelFolder) {
          const std::string back = plat::Utf16ToAnsi(plat::Utf8ToUtf16(setup.labelFolder));
          std::strncpy(labelFolder, back.c_str(), kFolderBytes - 1);
          // strncpy writes no terminator when the folder fills all 259 bytes.
          labelFolder[kFolderBytes - 1] = 0;
        }
        // A missing line outranks the upload: the result is then -1 even if upload was chosen.
        result = dialog.SomeMissing() ? kLineMissing : dialog.Upload() ? kMadeForUpload : kMadeOnly;
      }
    }
    link.End();
    return result;
  });
}
