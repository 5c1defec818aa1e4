// The window profile of an installation, the conversion of old connection settings at
// start-up, and the command pipe's clients at exit.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QSettings>

#include "designer/shell/WindowProfile.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/core/sql/Sql3Engine.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/NamedPipe.h"
#include "testsupport/Eventually.h"

namespace {

using designertest::Installation;
using designertest::Sqlite;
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

struct ConversionSetup {
  explicit ConversionSetup(Installation& inst) : folder(inst.tmp / "dbsetup") {
    fs::create_directories(folder);
    inst.tmp.Write("dbsetup/DsBridge.ini",
                   "[First]\r\nDriver=SQLite3\r\nDatabase=a.db\r\n[Second]\r\nDriver=x\r\n[Third]\r\nDriver=y\r\n");
    inst.SetSetting("DsBridgePath=\r\n", "DsBridgePath=" + folder.string() + "\r\n");
    inst.SetSetting("[Options]\r\n", "[Options]\r\nNewDbIf=1\r\n");
  }
  fs::path folder;
};

TEST(OldConnectionSettings, ASectionThatCannotBeWrittenIsNamedAndTheOthersAreWritten) {
  Installation inst;
  ConversionSetup conv(inst);
  fs::create_directories(conv.folder / "Second.dbset");  // stands in the way of that file
  std::vector<designer::TaskMessage> asked;
  auto s = inst.State();
  s->message = [&](const designer::TaskMessage& m) {
    asked.push_back(m);
    // nothing is written before the overwrite question is answered
    if (m.buttons == designer::kButtonsYesNo) {
      EXPECT_FALSE(fs::exists(conv.folder / "First.dbset"));
    }
    return m.buttons == designer::kButtonsYesNo ? designer::kResultYes : designer::kResultOk;
  };
  ASSERT_TRUE(designer::RunStartup(*s));
  ASSERT_TRUE(s->conversion.ran);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(std::string(asked[0].caption.begin(), asked[0].caption.end()), "Warning!");
  EXPECT_NE(asked[0].text.find(u"\n\nSecond\n\nContinue ?"), std::u16string::npos);
  EXPECT_EQ(s->conversion.caption, u"Error");
  EXPECT_EQ(s->conversion.text, u"Failed to convert the following database connection:\n\nSecond");
  EXPECT_EQ(Sqlite(conv.folder / "First.dbset", "SELECT Main_Name, Main_Value FROM Main ORDER BY Main_Name;"),
            "Database|a.db\nDriver|SQLite3\n");
  EXPECT_EQ(Sqlite(conv.folder / "Third.dbset", "SELECT Main_Value FROM Main;"), "y\n");
}

TEST(OldConnectionSettings, ARefusedOverwriteWritesNothing) {
  Installation inst;
  ConversionSetup conv(inst);
  fs::create_directories(conv.folder / "Third.dbset");
  auto s = inst.State();
  s->message = [](const designer::TaskMessage&) { return designer::kResultNo; };
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_TRUE(s->conversion.declined);
  EXPECT_FALSE(fs::exists(conv.folder / "First.dbset"));
}

TEST(OldConnectionSettings, NothingRunsWithAConnectionFileOrWithTheNewInterfaceOff) {
  Installation inst;
  ConversionSetup conv(inst);
  inst.tmp.Write("dbsetup/Old.dbset", "");
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_FALSE(s->conversion.ran);
  EXPECT_FALSE(fs::exists(conv.folder / "First.dbset"));
  s.reset();

  fs::remove(conv.folder / "Old.dbset");
  inst.SetSetting("NewDbIf=1", "NewDbIf=0");
  auto off = inst.State();
  ASSERT_TRUE(designer::RunStartup(*off));
  EXPECT_FALSE(off->conversion.ran);
  EXPECT_FALSE(fs::exists(conv.folder / "First.dbset"));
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
  EXPECT_NE(second->shown[0].text.find(u"same instance prefix"), std::u16string::npos);
  // the first one still serves
  tagLOCALCLIENTDATA* client = CNamedPipe::NamedPipe_OpenClient(first->commandPipe->PipeName().c_str(), 5000, 0);
  ASSERT_NE(client, nullptr);
  CNamedPipe::NamedPipe_CloseClient(client);
}

TEST(OldConnectionSettings, OutcomesOfTheExamination) {
  Installation inst;
  CSql3Engine engine;
  ASSERT_TRUE(engine.SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0));
  fs::create_directories(inst.tmp / "empty");
  inst.tmp.Write("nosections/DsBridge.ini", "; nothing\r\n");
  struct Case {
    std::u16string folder;
    int result;
    const char16_t* caption;
    const char16_t* text;
    bool shown;
  };
  const Case cases[] = {
      {u"", -1, u"Error", u"Setup path not specified", true},
      {plat::WideFromPath(inst.tmp / "missing"), -2, u"Error", u"No Database Setup files found in directory", true},
      {plat::WideFromPath(inst.tmp / "empty"), -3, u"Info", u"'DsBridge.ini' file not found", false},
      {plat::WideFromPath(inst.tmp / "nosections"), -4, u"Info", u"'DsBridge.ini' contains no Database Connections",
       false},
  };
  for (const Case& c : cases) {
    int shown = 0;
    auto converter = designer::MakeSectionCopyConverter(engine);
    const auto o = designer::ConvertDsBridgeSettings(c.folder, *converter, [&](const designer::TaskMessage&) {
      ++shown;
      return designer::kResultOk;
    });
    EXPECT_TRUE(o.ran);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.caption, c.caption);
    EXPECT_EQ(o.text, c.text);
    EXPECT_EQ(shown, c.shown ? 1 : 0);
  }
}

}  // namespace
