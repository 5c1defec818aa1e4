#include "engine/core/workspace/Workspace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/setup/SetupData.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/TempWorkspace.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"

namespace fs = std::filesystem;

namespace {

using namespace testsupport::text;

using testsupport::TempWorkspace;

}  // namespace

TEST(Workspace, FileAddBitmapExt) {
  TempWorkspace t;
  fs::create_directories(t.tmp / "pics");
  t.tmp.Write("pics/logo.jpg", "x");
  t.tmp.Write("pics/logo.pcx", "x");
  t.tmp.Write("pics/both.bmp", "x");
  t.tmp.Write("pics/both.jpg", "x");
  t.tmp.Write("program/prog.pcx", "x");
  struct Case {
    const char* name;
    std::u16string graphics;  // the workspace's graphics folder
    std::u16string in, out;
  } cases[] = {
      {"jpg found", W(t.tmp / "pics"), u"logo", u"logo.jpg"},
      {"bmp first", W(t.tmp / "pics"), u"both", u"both.bmp"},
      {"has an extension", W(t.tmp / "pics"), u"logo.png", u"logo.png"},
      {"nothing found", W(t.tmp / "pics"), u"none", u"none"},
      {"absolute name", W(t.tmp / "elsewhere"), W(t.tmp / "pics" / "logo"), W(t.tmp / "pics" / "logo.jpg")},
      {"program folder", u"", u"prog", u"prog.pcx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.ws.graphicsFolder = c.graphics;
    std::u16string name = c.in;
    t.ws.FileAddBitmapExt(name);
    EXPECT_EQ(name, c.out);
  }
  // The settings' graphics folder stands in when the workspace has none.
  t.ws.graphicsFolder.clear();
  std::u16string pics = W(t.tmp / "pics");
  std::char_traits<char16_t>::copy(t.setup.Data().GraphicDirectory, pics.c_str(), pics.size() + 1);
  std::u16string name = u"logo";
  t.ws.FileAddBitmapExt(name);
  EXPECT_EQ(name, u"logo.jpg");
}

TEST(Workspace, StaticTables) {
  struct {
    int charSet, codePage;
  } sets[] = {{0, 1252}, {204, 1251}, {128, 932}, {130, 1361}, {163, 1258}, {255, -1}, {1, -1}};
  for (const auto& c : sets)
    EXPECT_EQ(CWorkspace::V6_CharSetToCodePage(static_cast<std::uint8_t>(c.charSet)), c.codePage);

  struct {
    std::u16string in, out;
  } names[] = {{u"DrvZpl.D32", u"DrvZpl"}, {u"drv.d32.bak", u"drv"}, {u"DrvZpl", u"DrvZpl"}, {u"a.d3", u"a.d3"}};
  for (const auto& c : names) {
    std::u16string text = c.in;
    CWorkspace::RemoveDriverFiletypeFromString(text);
    EXPECT_EQ(text, c.out);
  }
  EXPECT_EQ(std::u16string(CWorkspace::DefaultLabelFileKey()).size(), 10u);
}

TEST(Workspace, PathsAreCut) {
  CWorkspace ws;
  std::u16string longPath(400, u'a');
  ws.WS_SetIniFilePath(longPath.c_str());
  char16_t buffer[8];
  ws.WS_GetIniFilePath(buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"aaaaaaa");
  EXPECT_EQ(ws.IniFilePath().size(), 259u);
}

// The process-wide services the workspace holds for its labels: the font list, the JPEG
// module binding and the two rotation objects.
TEST(Workspace, HoldsFontListJpegModuleAndRotations) {
  CWorkspace ws;
  int count = 0;
  ws.Fonts().GetTrueTypeFontnameBuffer(&count);
  EXPECT_EQ(count, 0) << "the list opens on demand";
  ASSERT_EQ(ws.Fonts().OpenFonts(), 1);
  ws.Fonts().GetTrueTypeFontnameBuffer(&count);
  EXPECT_GT(count, 0);

  EXPECT_EQ(ws.Jpg().jpgModuleOK(), 0);
  ASSERT_EQ(ws.Jpg().jpgInit(testsupport::BinDir() + "/JpegIO.so", nullptr), 1);
  EXPECT_EQ(ws.Jpg().jpgCheckFileType(u"photo.JPG"), 1);

  EXPECT_NE(&ws.Rotate(0), &ws.Rotate(1));
  EXPECT_EQ(CRotate::AdjustSmallRotatedAngle(CRotate::SmallAngleWord(30)), CRotate::SmallAngleWord(120));
}

TEST(Workspace, RootSettingsReachTheStoresAndTheSqlEngine) {
  testsupport::TempFolder tmp;
  auto root = tmp.Write("OvnRoot.ini",
                        "[Orvane]\r\nSetupFiles=x\r\nSqliteBusyTimeout=1500\r\n"
                        "PasswordCodingKey=abc\r\nLabelFileKey=k2\r\nSQLiteLabelFiles=1\r\n"
                        "AllowRemotePrinterChanges=1\r\nRemotePrinterPorts=IP:10.0.0.5:9100, IP:labels2:9100;COM7\r\n");
  CWorkspace ws;
  EXPECT_EQ(ws.passwordCodingKey, CWorkspace::DefaultPasswordCodingKey());
  EXPECT_EQ(std::u16string(ws.Get_SQLite_LabelPassword()), CWorkspace::DefaultLabelFileKey());
  EXPECT_EQ(ws.SqlEngine().BusyTimeout(), CSql3Engine::kDefaultBusyTimeoutMs);
  ws.ApplyRootSettings(W(root));
  EXPECT_EQ(ws.passwordCodingKey, u"abc");
  EXPECT_EQ(std::u16string(ws.Get_SQLite_LabelPassword()), u"k2");
  EXPECT_EQ(ws.sqliteLabelFiles, 1);
  EXPECT_EQ(ws.SqlEngine().BusyTimeout(), 1500);
  EXPECT_EQ(ws.remotePrinterChanges, 1);
  EXPECT_EQ(ws.remotePrinterPorts, (std::vector<std::u16string>{u"IP:10.0.0.5:9100", u"IP:labels2:9100", u"COM7"}));
  ws.ApplyRootSettings(W(tmp / "missing.ini"));
  EXPECT_EQ(ws.sqliteLabelFiles, 0);
  EXPECT_EQ(ws.remotePrinterChanges, 0);
  EXPECT_TRUE(ws.remotePrinterPorts.empty());
  EXPECT_EQ(ws.passwordCodingKey, CWorkspace::DefaultPasswordCodingKey());
  EXPECT_EQ(std::u16string(ws.Get_SQLite_LabelPassword()), CWorkspace::DefaultLabelFileKey());
  EXPECT_EQ(ws.SqlEngine().BusyTimeout(), CSql3Engine::kDefaultBusyTimeoutMs);
}
