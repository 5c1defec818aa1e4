// The engine's own actions when the application interface has no host function.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Stores.h"
#include "engine/core/workspace/Workspace.h"
#include "platform/ini/Profile.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/RecordingActionLog.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/host/TestLabel.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"

namespace fs = std::filesystem;

namespace {

using namespace testsupport::text;

// A workspace over a temporary setup folder that is also its module folder, with the
// shipped English language file and a settings file naming it.
struct TempSetup {
  TempSetup() {
    fs::copy_file(fs::path(testsupport::SourceDir()) / "data/lang/OvnEng.lng", tmp / "OvnEng.lng");
    tmp.Write("Ovn.ini", "[Language]\r\nCountryDLL=OvnEng.lng\r\n");
    ws.WS_SetDllPath(W(tmp.path()).c_str());
    ws.WS_SetIniFilePath(W(tmp / "Ovn.ini").c_str());
    ws.SetMainDataDir(W(tmp.path()).c_str());
    std::u16string name = u"OvnEng.lng";
    std::char_traits<char16_t>::copy(setup.Data().CountryDLL, name.c_str(), name.size() + 1);
    ws.WS_Init(nullptr, &setup.Data(), nullptr);
    ws.SqlEngine().SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0);
  }
  std::string IniLanguage() { return plat::ini::Get((tmp / "Ovn.ini").string(), "Language", "CountryDLL", ""); }

  testsupport::TempFolder tmp;
  CSetupData setup;
  CWorkspace ws;
};

testsupport::TestLabel* MakeTestLabel(CGuiIf* gui, CAppIf* app, CWorkspace* ws, CSetupData* setup) {
  return new testsupport::TestLabel(gui, app, ws, setup);
}

}  // namespace

TEST(DefaultActions, RedrawRefreshesThenAsksTheLabelsOwnInterface) {
  testsupport::RecordingHost appHost, guiHost;
  CAppIf own(nullptr, nullptr, appHost.Function(), appHost.UserValue());
  CAppIf plain(nullptr, nullptr);
  struct Case {
    const char* name;
    HostWord suppress;
    int busy;
    int noRedraw;
    std::vector<int> refreshes;
    std::vector<int> guiCodes;
  } cases[] = {
      {"redraw", 0, 0, 0, {-1}, {26}},
      {"host suppresses", 1, 0, 0, {-1}, {}},
      {"label busy", 0, 1, 0, {-1}, {}},
      {"no-redraw flag", 0, 0, 1, {}, {26}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    appHost.Clear();
    guiHost.Clear();
    appHost.Answer(20, c.suppress);
    testsupport::TestLabel label(new CGuiIf(guiHost.Function(), guiHost.UserValue()), &own, nullptr, nullptr);
    label.busy = c.busy;
    label.noRedraw = c.noRedraw;
    plain.RefreshLabelView(&label);
    EXPECT_EQ(label.refreshes, c.refreshes);
    EXPECT_EQ(appHost.Codes(), std::vector<int>{20});
    EXPECT_FALSE(appHost.Calls()[0].hasBlock);
    EXPECT_EQ(guiHost.Codes(), c.guiCodes);
  }
}

TEST(DefaultActions, FlipTurnsMarksAndRedrawsWithoutRefresh) {
  testsupport::RecordingHost guiHost;
  CAppIf plain(nullptr, nullptr);
  testsupport::TestLabel label(new CGuiIf(guiHost.Function(), guiHost.UserValue()), &plain, nullptr, nullptr);
  plain.FlipLabel(&label);
  EXPECT_EQ(label.turns, 1);
  EXPECT_EQ(label.modified, 1);
  EXPECT_TRUE(label.refreshes.empty());
  EXPECT_EQ(guiHost.Codes(), (std::vector<int>{24, 26}));
  EXPECT_EQ(guiHost.Calls()[0].words[0], 1);
}

TEST(DefaultActions, CreateNewLabelThroughTheRegisteredCreator) {
  CSetupData setup;
  setup.Data().AutoSaveInterval = 7;
  CAppIf plain(nullptr, &setup);
  EXPECT_EQ(plain.CreateNewLabel(nullptr), nullptr);  // no label subsystem yet
  CAppIf::SetLabelCreator(
      [](CGuiIf* g, CAppIf* a, CWorkspace* w, CSetupData* s) -> ILabel* { return MakeTestLabel(g, a, w, s); });
  char data[16] = {};
  std::unique_ptr<ILabel> label(plain.CreateNewLabel(reinterpret_cast<tagBASIC_LABEL_DATA*>(data)));
  CAppIf::SetLabelCreator(nullptr);
  auto* made = dynamic_cast<testsupport::TestLabel*>(label.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGuiIf(), nullptr);
  EXPECT_EQ(made->GetAppIf(), &plain);
  EXPECT_EQ(made->GetSetupData(), &setup);
  EXPECT_EQ(made->autoSave, 7);
  EXPECT_EQ(made->initMode, 1);
  EXPECT_EQ(made->initData, reinterpret_cast<tagBASIC_LABEL_DATA*>(data));
}

TEST(DefaultActions, SetLanguageKeepsOnlyALanguageThatLoads) {
  TempSetup s;
  ASSERT_EQ(s.ws.LabelTools().InitLanguage(), 1);
  CAppIf plain(&s.ws, &s.setup);
  struct Case {
    const char* name;
    const char16_t* code;
    int result;
    std::string stored;
  } cases[] = {
      {"not three letters", u"../../x", 0, "OvnEng.lng"},
      {"digits", u"E1g", 0, "OvnEng.lng"},
      {"missing file", u"Deu", 0, "OvnEng.lng"},
      {"a language that loads", u"Fra", 1, "OvnFra.lng"},
  };
  fs::copy_file(s.tmp / "OvnEng.lng", s.tmp / "OvnFra.lng");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plain.SetLanguage(c.code), c.result);
    EXPECT_EQ(s.IniLanguage(), c.stored);
    std::u16string inBlock = s.setup.Data().CountryDLL;
    EXPECT_EQ(std::string(inBlock.begin(), inBlock.end()), c.stored);
    EXPECT_TRUE(s.ws.Language().HasSource());
  }
}

TEST(DefaultActions, LogEventWritesTheEventsText) {
  TempSetup s;
  ASSERT_EQ(s.ws.LabelTools().InitLanguage(), 1);
  CAppIf plain(&s.ws, &s.setup);
  EXPECT_EQ(plain.LogEvent(999, u"param"), 0);  // no action log session yet
  testsupport::RecordingActionLog* log = testsupport::RecordingActionLog::SetInto(plain);
  EXPECT_EQ(plain.LogEvent(3, u"param"), 0);
  EXPECT_NE(plain.LogEvent(999, u"param"), 0);
  ASSERT_EQ(log->rows.size(), 1u);  // one row only
  const testsupport::RecordingActionLog::Row& row = log->rows[0];
  EXPECT_EQ(row.code, 999);
  EXPECT_EQ(row.description, u"Not connected");
  EXPECT_EQ(row.param2, u"param");
  EXPECT_EQ(row.param3, u"");
  EXPECT_EQ(row.isError, 1);
  // a remote client's label that did not open is logged with its path
  EXPECT_NE(plain.LogEvent(logevent::kLabelNotOpened, u"/labels/x.lbl"), 0);
  ASSERT_EQ(log->rows.size(), 2u);
  EXPECT_EQ(log->rows[1].code, 1);
  EXPECT_FALSE(log->rows[1].description.empty());
  EXPECT_EQ(log->rows[1].param2, u"/labels/x.lbl");
}
