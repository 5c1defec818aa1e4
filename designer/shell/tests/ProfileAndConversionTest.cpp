// The window profile of an installation and the command pipe's clients at exit.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QSettings>

#include "designer/shell/WindowProfile.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/NamedPipe.h"
#include "testsupport/Eventually.h"

namespace {

using designertest::Installation;
namespace fs = std::filesystem;

// The keys of the profile file as Python's configparser reads them: section, then key.
std::string ProfileKeys(const fs::path& file) {
  return testsupport::RunCommand(
      "/usr/bin/python3 -c \"import configparser,sys; c=configparser.RawConfigParser(); c.optionxform=str; "
      "c.read(sys.argv[1]); [print(s + '|' + k + '=' + v) for s in c.sections() for k, v in c.items(s)]\" " +
      testsupport::ShellQuote(file.string()));
}

TEST(WindowProfile, TheFirstStartOfAnInstallationWritesThePlacementOnce) {
  testsupport::TempFolder tmp;
  const QString file = QString::fromStdString((tmp / "Orvane7.ini").string());
  designer::WindowProfile first(file, "/opt/a/OVN");
  EXPECT_TRUE(first.WriteDefaultPlacementOnce());
  const fs::path path = tmp / "Orvane7.ini";
  const std::string keys = ProfileKeys(path);
  EXPECT_NE(keys.find("ovn\\WorkSpace\\WindowPlacement\\Flags=2"), std::string::npos) << keys;
  EXPECT_NE(keys.find("ovn\\WorkSpace\\WindowPlacement\\ShowCmd=1"), std::string::npos) << keys;
  designer::WindowPlacement p;
  ASSERT_TRUE(first.ReadPlacement(p));
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.top, 0);
  EXPECT_EQ(p.right, 800);
  EXPECT_EQ(p.bottom, 600);

  const auto before = fs::last_write_time(path);
  const std::string content = designertest::ReadFile(path);
  EXPECT_FALSE(designer::WindowProfile(file, "/opt/a/OVN").WriteDefaultPlacementOnce());
  EXPECT_EQ(designertest::ReadFile(path), content);
  EXPECT_EQ(fs::last_write_time(path), before);

  // a copy of the program elsewhere keeps a group of its own
  designer::WindowProfile copy(file, "/srv/b/OVN");
  EXPECT_TRUE(copy.WriteDefaultPlacementOnce());
  const std::string both = ProfileKeys(path);
  EXPECT_NE(both.find("opt|"), std::string::npos) << both;
  EXPECT_NE(both.find("srv|"), std::string::npos) << both;
}

TEST(CommandPipe, AClientConnectedAtExitIsLetGoBeforeTheStoresClose) {
  Installation inst;
  auto s = inst.State(u"-#PipeT");
  ASSERT_TRUE(designer::RunStartup(*s));
  designer::FinishStartup(*s);
  ASSERT_TRUE(s->commandPipe && s->commandPipe->IsPipeServing());
  const std::string name = s->commandPipe->PipeName();
  EXPECT_EQ(name, "PIPETORVANE_PIPETCOMMAND");
  tagLOCALCLIENTDATA* client = CNamedPipe::NamedPipe_OpenClient(name.c_str(), 5000, 0);
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(testsupport::Eventually([&] { return s->commandPipe->ConnectedClients() == 1; }));
  designer::RunShutdown(*s);
  EXPECT_FALSE(s->commandPipe);
  EXPECT_FALSE(s->workspace.SqlEngine().IsBound());
  EXPECT_LT(CNamedPipe::NamedPipe_SendCommandToServer(client, "VERSION"), 0);
  CNamedPipe::NamedPipe_CloseClient(client);
}

TEST(CommandPipe, ASecondDesignerWithTheSamePrefixIsToldItServesNoCommands) {
  Installation inst;
  auto first = inst.State(u"-#Twice");
  ASSERT_TRUE(designer::RunStartup(*first));
  designer::FinishStartup(*first);
  ASSERT_TRUE(first->commandPipe->IsPipeServing());
  auto second = inst.State(u"-#Twice");
  ASSERT_TRUE(designer::RunStartup(*second));
  designer::FinishStartup(*second);
  EXPECT_FALSE(second->commandPipe->IsPipeServing());
  ASSERT_EQ(second->shown.size(), 1u);
  const std::u16string& told = second->shown[0].text;
  EXPECT_TRUE(told.starts_with(u"Another " + second->programTitle + u" with the same instance prefix"))
      << std::string(told.begin(), told.end());
  EXPECT_EQ(told.find(u"%1"), std::u16string::npos);
  // the first one still serves
  tagLOCALCLIENTDATA* client = CNamedPipe::NamedPipe_OpenClient(first->commandPipe->PipeName().c_str(), 5000, 0);
  ASSERT_NE(client, nullptr);
  CNamedPipe::NamedPipe_CloseClient(client);
}

}  // namespace
