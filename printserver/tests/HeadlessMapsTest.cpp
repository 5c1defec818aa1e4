// OvnPrintServer starts without a display: what it maps once it answers, as the kernel lists
// it in /proc/<pid>/maps, holds none of the libraries only dialogs need.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;
using printservertest::RunningServer;

// The names of the files the process maps.
std::set<std::string> MappedFiles(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> files;
  std::string line;
  while (std::getline(maps, line)) {
    const auto slash = line.find('/');
    if (slash != std::string::npos) files.insert(std::filesystem::path(line.substr(slash)).filename().string());
  }
  return files;
}

// Name beginnings of what only a dialog needs: the widget toolkit, the shared list
// controls on it, and the dialog modules of the engine's own modules.
constexpr const char* kDialogOnly[] = {"libQt6Widgets.so", "OvnUi.so", "BarcodeViewer.so", "DbLinkDialogs.so"};

std::string DialogLibrariesIn(const std::set<std::string>& files) {
  std::string found;
  for (const std::string& f : files)
    for (const char* name : kDialogOnly)
      if (f.rfind(name, 0) == 0) found += f + " ";
  return found;
}

}  // namespace

TEST(PrintServerHeadless, MapsNoDialogLibraryOnceItAnswers) {
  Installation inst;
  RunningServer server(inst);
  FramedClient client(inst.port);
  ASSERT_TRUE(client.Connected());
  EXPECT_EQ(client.Request("GETLABELDIR"), server.Data().string());
  const std::set<std::string> files = MappedFiles(server.process->Pid());
  // the reading works: the engine and its modules are listed
  for (const char* module : {"LabelEngine.so", "DbLink.so", "BarcodeEngine.so"})
    EXPECT_TRUE(files.count(module)) << module << " is not in the maps of " << server.process->Pid();
  EXPECT_EQ(DialogLibrariesIn(files), "");
  client.Close();
}
