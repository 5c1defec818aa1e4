// What the program finds and decides before its first window: the system's folders from
// the root file, the command line, the designer's version, the set-up file to start on,
// the visual style and the one-instance rule.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "asciisrv/core/SetupBlock.h"

namespace plat {
class NamedLock;
}

namespace asciisrv {

struct StartFolders {
  std::u16string programDir;
  std::u16string rootFile;      // empty when none was found
  std::u16string setupDir;      // SetupFiles of the root file, else the program folder
  std::u16string settingsName;  // the designer's settings file the root file goes with
  std::u16string defaultLabelDir;
  std::u16string designerDir, designerPath;
  std::u16string programSettingsFile;  // asciisrv.ini in the set-up folder
};

// "OvnRoot.ini", "OvMaster.ini" and "DqMaster.ini" in the program folder, in that order.
StartFolders FindStartFolders(const std::u16string& programDir);

struct CommandLine {
  bool automatic = false;     // -A
  bool hidden = false;        // -B
  bool editAndEnd = false;    // -be: the label set-up hands its label to the designer and ends after the edit
  bool minimised = false;     // -I
  bool printAndEnd = false;   // -P
  bool endAfterFirst = false; // -X
  bool printOnly = false;     // -po
  std::u16string setupFile;   // -S
  std::u16string dataFile;    // -T
};

CommandLine ParseCommandLine(const std::u16string& text);

struct DesignerVersion {
  std::u16string text;  // empty for version 0
  int major = 0;
};

DesignerVersion DescribeVersion(std::uint32_t number);

// The set-up file to start on: the one used last, else "asciisrv.dqz" in the set-up file
// folder; "-S" may name another and with a folder part move the set-up file folder.
std::u16string StartSetupFile(ServerSetup& block, const CommandLine& line);

// The visual style kept in asciisrv.ini; 218 when it has none.
int ReadApplicationLook(const std::u16string& programSettingsFile);
void WriteApplicationLook(const std::u16string& programSettingsFile, int look);

// One server per user: a lock file held while the process lives.
class SingleInstance {
 public:
  SingleInstance();
  ~SingleInstance();
  // False when another process holds it (or the lock cannot be used at all).
  bool Acquired() const { return acquired_; }

 private:
  std::unique_ptr<plat::NamedLock> lock_;
  bool acquired_ = false;
};

}  // namespace asciisrv
