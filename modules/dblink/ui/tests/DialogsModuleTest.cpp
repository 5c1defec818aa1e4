// DbLink.so as a host loads it: the connection list comes from the dialogs module, which is
// mapped only once DbCon_StartWizard asks for it, and shows the session's connections.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <string>

#include "modules/dblink/entry/DbCon.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "platform/file/FileIO.h"
#include "platform/module/Module.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/db/ConnectionFile.h"

namespace {

namespace fs = std::filesystem;

bool Mapped(const std::string& file) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0) return true;
  return false;
}

TEST(DbLinkDialogsModule, LoadedOnlyWhenTheConnectionListIsAskedFor) {
  dialogtest::EnsureApp();
  testsupport::TempFolder tmp;
  const fs::path conns = tmp / "DbSetup";
  fs::create_directories(conns);
  for (const char* n : {"beta", "alpha"}) {
    std::string error;
    ASSERT_TRUE(testsupport::db::WriteConnectionFile(conns, n, {{"DatabaseType", "16"}}, {}, &error)) << error;
  }
  std::string error;
  const auto module = plat::OpenWithSymbols(fs::path(testsupport::BinDir()) / "DbLink.so",
                                            {"DbCon_OpenSessionEx", "DbCon_StartWizard", "DbCon_CloseSession"}, &error);
  ASSERT_NE(module, nullptr) << error;
  const auto open = reinterpret_cast<decltype(&DbCon_OpenSessionEx)>(module->symbols[0]);
  const auto start = reinterpret_cast<decltype(&DbCon_StartWizard)>(module->symbols[1]);
  const auto close = reinterpret_cast<decltype(&DbCon_CloseSession)>(module->symbols[2]);
  // the check needs a process that has shown no connection dialog yet (ctest runs each test
  // alone; a run of several in one process may have)
  if (Mapped("/DbLinkDialogs.so")) GTEST_SKIP() << "an earlier test of this process loaded the dialogs module";

  DbConHandle h = open(0, 0, nullptr, plat::WideFromPath(conns).c_str(),
                       plat::WideFromPath(testsupport::BinDir()).c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(Mapped("/DbLinkDialogs.so"));
  QStringList listed;
  dialogtest::ModalSteps steps({[&](QWidget* w) {
    auto* dialog = qobject_cast<QDialog*>(w);
    if (!dialog) return false;
    if (auto* list = dialog->findChild<QListWidget*>())
      for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    dialog->reject();
    return true;
  }});
  char16_t name[DBCON_NAME_BUFFER_CHARS] = u"";
  EXPECT_EQ(start(h, name, 0, 0), 0);  // cancelled
  EXPECT_EQ(steps.Ran(), 1u);
  EXPECT_EQ(listed, (QStringList{"alpha", "beta"}));
  EXPECT_TRUE(Mapped("/DbLinkDialogs.so"));
  close(h);
}

}  // namespace
