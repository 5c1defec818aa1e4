#include "engine/core/workspace/LabelTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/TestLabel.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"

namespace fs = std::filesystem;

namespace {
using namespace testsupport::text;
}  // namespace

TEST(LabelTools, MakeLblPath) {
  EXPECT_EQ(CLabelTools::MakeLblPath(u"/data/a.lbl", u"/labels"), u"/data/a.lbl");
  EXPECT_EQ(CLabelTools::MakeLblPath(u"C:\\data\\a.lbl", u"/labels"), u"C:\\data\\a.lbl");
  EXPECT_EQ(CLabelTools::MakeLblPath(u"a.lbl", u""), u"a.lbl");
  EXPECT_EQ(CLabelTools::MakeLblPath(u"a.lbl", u"/labels"), u"/labels/a.lbl");
  EXPECT_EQ(CLabelTools::InsertCommandLinePrefixToName(u"ORVANE", u"X1"), u"X1ORVANE");
  EXPECT_EQ(CLabelTools::InsertCommandLinePrefixToName(std::u16string(300, u'n'), u"").size(), 199u);
}

TEST(LabelTools, IsLabelFileAlreadyOpenComparesWholePaths) {
  testsupport::TempFolder tmp;
  fs::create_directories(tmp / "a");
  fs::create_directories(tmp / "b");
  testsupport::TestLabel label(nullptr, nullptr, nullptr, nullptr);
  struct Case {
    const char* name;
    std::u16string own, asked;
    int result;
  } cases[] = {
      {"same file", W(tmp / "a" / "x.lbl"), W(tmp / "a" / "x.lbl"), 1},
      {"same file, other spelling", W(tmp / "a" / "x.lblu"), W(tmp / "b" / ".." / "a" / "x.lblu"), 1},
      {"same name in another folder", W(tmp / "a" / "x.lbl"), W(tmp / "b" / "x.lbl"), 0},
      {"extension in any case", W(tmp / "a" / "x.LBL"), W(tmp / "a" / "x.LBL"), 1},
      {"numbered extension", W(tmp / "a" / "x.001"), W(tmp / "a" / "x.001"), 1},
      {"SQLite label file", W(tmp / "a" / "x.lbld"), W(tmp / "a" / "x.lbld"), 1},
      {"SQLite template", W(tmp / "a" / "x.lbtd"), W(tmp / "a" / "x.lbtd"), 0},
      {"no extension", W(tmp / "a" / "x"), W(tmp / "a" / "x"), 0},
      {"label never saved", u"", W(tmp / "a" / "x.lbl"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    label.fileName = c.own;
    EXPECT_EQ(CLabelTools::IsLabelFileAlreadyOpen(c.asked, &label), c.result);
  }
  EXPECT_EQ(CLabelTools::IsLabelFileAlreadyOpen(W(tmp / "a" / "x.lbl"), nullptr), 0);
}

TEST(LabelTools, FormCharacters) {
  CSetupData setup;
  struct {
    char16_t c;
    int result;
  } cases[] = {{u'*', 1}, {u'\'', 1}, {u'_', 1}, {u'^', 1}, {u'\u00a4', 1}, {u'a', 0}, {char16_t(0x012A), 0}};
  for (const auto& c : cases) EXPECT_EQ(CLabelTools::IsFormChar(c.c, &setup.Data()), c.result) << int(c.c);
}

TEST(LabelTools, MultiHighlightColours) {
  CLabelTools tools(nullptr, nullptr);
  std::uint32_t a = 7, b = 7;
  EXPECT_EQ(tools.SetMultiHilite_RGB(1, 1, 2), 0);
  EXPECT_EQ(tools.SetMultiHilite_RGB(201, 1, 2), 0);
  EXPECT_EQ(tools.GetMultiHilite_RGB(1, &a, &b), 0);
  EXPECT_EQ(a, 7u);
  EXPECT_EQ(tools.SetMultiHilite_RGB(200, 0x112233, 0x445566), 1);
  EXPECT_EQ(tools.GetMultiHilite_RGB(200, &a, &b), 1);
  EXPECT_EQ(a, 0x112233u);
  EXPECT_EQ(b, 0x445566u);
  EXPECT_EQ(tools.GetMultiHilite_RGB(2, &a, &b), 1);
  EXPECT_EQ(a, 0u);
}

TEST(LabelTools, LabelFolderIsKeptWithoutChangingTheProcessFolder) {
  CSetupData setup;
  CWorkspace ws;
  ws.WS_Init(nullptr, &setup.Data(), nullptr);
  ws.WS_SetDllPath(u"/opt/Orvane/bin");
  CLabelTools& tools = ws.LabelTools();
  CSessionFolder session;
  fs::path before = fs::current_path();
  struct Case {
    std::u16string path, folder;
  } cases[] = {
      {u"/Data/Labels/Box.lbl", u"/Data/Labels"},
      {u"/Box.lbl", u"/"},
      {u"C:\\Labels\\Box.lbl", u"C:\\Labels"},
      {u"C:\\Box.lbl", u"C:\\"},
      {u"C:Box.lbl", u"C:"},
  };
  for (const auto& c : cases) {
    tools.SetCurrentDirectoryFromLabelName(session, c.path);
    EXPECT_EQ(tools.GetCurrDirectory(session), c.folder);
  }
  tools.SetCurrentDirectoryFromLabelName(session, u"");
  EXPECT_EQ(tools.GetCurrDirectory(session), u"C:");
  tools.SetCurrentDirectoryFromLabelName(session, u"Box.lbl");
  EXPECT_EQ(tools.GetCurrDirectory(session), u"/opt/Orvane/bin");
  std::u16string labels = u"/Mixed/Case";
  std::char_traits<char16_t>::copy(setup.Data().LabelDirectory, labels.c_str(), labels.size() + 1);
  tools.SetCurrDirectory(session, u"");
  EXPECT_EQ(tools.GetCurrDirectory(session), u"/Mixed/Case");
  EXPECT_EQ(fs::current_path(), before);
}

TEST(LabelTools, EachSessionKeepsItsOwnFolder) {
  CSetupData setup;
  CWorkspace ws;
  ws.WS_Init(nullptr, &setup.Data(), nullptr);
  CAppIf first(&ws, &setup), second(&ws, &setup);
  // Two clients of the server open labels from different folders at the same time.
  std::thread a([&] {
    for (int i = 0; i < 200; ++i) ws.LabelTools().SetCurrentDirectoryFromLabelName(first.CurrentFolder(), u"/a/x.lbl");
  });
  std::thread b([&] {
    for (int i = 0; i < 200; ++i) ws.LabelTools().SetCurrentDirectoryFromLabelName(second.CurrentFolder(), u"/b/y.lbl");
  });
  a.join();
  b.join();
  EXPECT_EQ(CLabelTools::GetCurrDirectory(first.CurrentFolder()), u"/a");
  EXPECT_EQ(CLabelTools::GetCurrDirectory(second.CurrentFolder()), u"/b");
}

TEST(LabelTools, LanguageFromTheModuleFolder) {
  testsupport::TempFolder tmp;
  fs::copy_file(fs::path(testsupport::SourceDir()) / "data/lang/OvnEng.lng", tmp / "OvnEng.lng");
  tmp.Write("Ovn.ini", "");
  CSetupData setup;
  CWorkspace ws;
  ws.WS_Init(nullptr, &setup.Data(), nullptr);
  ws.WS_SetDllPath(W(tmp.path()).c_str());
  ws.WS_SetIniFilePath(W(tmp / "Ovn.ini").c_str());
  CLabelTools& tools = ws.LabelTools();
  char16_t buffer[8] = u"keep";
  tools._wtxStr(1107, buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"keep");  // no language loaded
  EXPECT_EQ(tools.WtxStr(1107), u"");

  EXPECT_EQ(tools.SaveLanguage(u"OvnEng.lng"), 1);
  EXPECT_EQ(tools.InitLanguage(), 1);
  EXPECT_EQ(tools.WtxStr(1107), u"Not connected");
  tools._wtxStr(1107, buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"Not con");
  char16_t file[40];
  tools.GetCurrentLanguageFile(file, 40);
  EXPECT_EQ(std::u16string(file), u"OvnEng.lng");
  EXPECT_NE(testsupport::ReadAll(tmp / "Ovn.ini").find("CountryDLL=OvnEng.lng"), std::string::npos);

  EXPECT_EQ(tools.SaveLanguage(u"OvnXyz.lng"), 1);
  EXPECT_EQ(tools.InitLanguage(), 0);
}
