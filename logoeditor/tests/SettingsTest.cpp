// Drawing settings and the settings kept between runs, read back by Python's configparser.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "logoeditor/Ini.h"
#include "logoeditor/tests/LogoTestHost.h"

namespace {

using logotest::LogoHost;

using logotest::PythonSection;

void WriteIni(const std::filesystem::path& file, const char* section,
              std::initializer_list<std::pair<const char*, const char*>> keys) {
  logo::CIni ini;
  ini.SetPathName(file.string().c_str());
  for (const auto& [k, v] : keys) ASSERT_TRUE(ini.WriteString(section, k, v));
}

TEST(LogoSettings, FirstRunWithoutIniStartsPlain) {
  int size[2] = {10, 10};
  LogoHost host({.logoSize = size});
  ASSERT_FALSE(std::filesystem::exists(host.dir / "LogoEditor.ini"));
  logo::LogoView& view = host.Open();
  const logo::DrawingSettings& d = host.state->drawing;
  EXPECT_EQ(d.zoomPercent, 0);  // a missing ZOOM reads as 0, which means 100 %
  EXPECT_EQ(view.DisplayScale(), 1.0);
  EXPECT_EQ(view.GetZoomFactor(), 1);
  for (logo::COLORREF c : {d.lineColor, d.fillColor, d.textColor, d.textBack}) EXPECT_EQ(c, logo::kBlack);
  EXPECT_EQ(d.lineStyle, 0);
  EXPECT_EQ(d.rectStyle, 0);
}

TEST(LogoSettings, StoredValuesAreAppliedAsRead) {
  struct Case {
    const char* what;
    bool blackWhite;
    std::initializer_list<std::pair<const char*, const char*>> keys;
    int zoomFactor;
    logo::COLORREF line, fill, textBack, text;
    int lineStyle, rectStyle;
  } cases[] = {
      {"ZOOM 250 is factor 3", false, {{"ZOOM", "250"}}, 3, 0, 0, 0, 0, 0, 0},
      {"a component of 300 is 44",
       false,
       {{"CurrR", "300"}, {"CurrG", "2"}, {"CurrB", "3"}, {"TextBackB", "255"}, {"LineDrawingStyle", "4"},
        {"RectagleEllipseStyle", "2"}},
       1, 0x0003022C, 0, 0x00FF0000, 0, 4, 2},
      {"styles outside the lists keep the current",
       false,
       {{"ZOOM", "x"}, {"LineDrawingStyle", "9"}, {"RectagleEllipseStyle", "-1"}},
       1, 0, 0, 0, 0, 0, 0},
      {"black and white keys are 0 or 1",
       true,
       {{"ZOOM", "400"}, {"LINECOLOR", "1"}, {"FILLCOLOR", "0"}, {"TEXTBK", "7"}, {"TEXTCHAR", ""}, {"LINESTYLE", "3"},
        {"RECTSTYLE", "1"}},
       4, logo::kWhite, logo::kBlack, logo::kWhite, logo::kBlack, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int size[2] = {32, 8};
    LogoHost host({.blackWhite = c.blackWhite, .logoSize = size});
    WriteIni(host.dir / "LogoEditor.ini", c.blackWhite ? "BWLOGOEDITOR" : "LOGOEDITOR", c.keys);
    logo::LogoView& view = host.Open();
    const logo::DrawingSettings& d = host.state->drawing;
    EXPECT_EQ(view.GetZoomFactor(), c.zoomFactor);
    EXPECT_EQ(d.lineColor, c.line);
    EXPECT_EQ(d.fillColor, c.fill);
    EXPECT_EQ(d.textBack, c.textBack);
    EXPECT_EQ(d.textColor, c.text);
    EXPECT_EQ(d.lineStyle, c.lineStyle);
    EXPECT_EQ(d.rectStyle, c.rectStyle);
  }
}

TEST(LogoSettings, WrittenSettingsReadBackInConfigparserAndInTheNextRun) {
  testsupport::TempFolder dir;
  const auto ini = dir / "LogoEditor.ini";
  int size[2] = {10, 10};
  {
    LogoHost host({.logoSize = size, .iniPath = ini});
    host.Open();
    host.state->SetZoomPercent(350.7);
    host.state->SetCurrentLineColor(0x00030201);
    host.state->SetCurrentFillColor(0xFF123456);  // "No Fill"
    host.state->SetCurrentTextBack(logo::kWhite);
    host.state->SetCurrentTextColor(0x000000FF);
    host.state->SaveIniSettings();
  }
  const std::map<std::string, std::string> want = {
      {"zoom", "350"},          {"currr", "1"},           {"currg", "2"},           {"currb", "3"},
      {"fillrectellipser", "86"}, {"fillrectellipseg", "52"}, {"fillrectellipseb", "18"}, {"textbackr", "255"},
      {"textbackg", "255"},     {"textbackb", "255"},     {"textcharr", "255"},     {"textcharg", "0"},
      {"textcharb", "0"},       {"rectagleellipsestyle", "0"}};
  EXPECT_EQ(PythonSection(ini, "LOGOEDITOR"), want);
  LogoHost next({.logoSize = size, .iniPath = ini});
  next.Open();
  EXPECT_EQ(next.state->drawing.fillColor, 0x00123456u);  // an ordinary colour now
  EXPECT_EQ(next.state->drawing.zoomPercent, 350);
  EXPECT_EQ(next.state->drawing.textColor, 0x000000FFu);
}

TEST(LogoSettings, BlackAndWhiteWritesEachColourAsOneDigit) {
  testsupport::TempFolder dir;
  const auto ini = dir / "LogoEditor.ini";
  int size[2] = {10, 10};
  LogoHost host({.blackWhite = true, .logoSize = size, .iniPath = ini});
  host.Open();
  host.state->SetZoomPercent(0);
  host.state->SetCurrentLineColor(0xFF000000);  // no colour, black bytes
  host.state->SetCurrentFillColor(0xFF000001);  // no colour, a red byte
  host.state->SetCurrentTextBack(logo::kWhite);
  host.state->SetCurrentTextColor(logo::kBlack);
  host.state->SaveIniSettings();
  const std::map<std::string, std::string> want = {{"zoom", "100"},  {"linecolor", "0"}, {"fillcolor", "1"},
                                                   {"textbk", "1"},  {"textchar", "0"},  {"rectstyle", "0"}};
  EXPECT_EQ(PythonSection(ini, "BWLOGOEDITOR"), want);
}

TEST(LogoSettings, LineStyleGoesToTheModesSectionBeforeAnyToolBar) {
  for (bool bw : {false, true}) {
    SCOPED_TRACE(bw ? "black and white" : "colour");
    int size[2] = {10, 10};
    LogoHost host({.blackWhite = bw, .logoSize = size});
    host.Open();
    host.state->SetCurrentLineStyle(3);
    EXPECT_EQ(host.state->GetLineStyle(), 3);
    const char* section = bw ? "BWLOGOEDITOR" : "LOGOEDITOR";
    const char* key = bw ? "linestyle" : "linedrawingstyle";
    EXPECT_EQ(PythonSection(host.dir / "LogoEditor.ini", section)[key], "3");
    host.state->SetCurrentLineStyle(12);  // outside the list: kept as 0
    EXPECT_EQ(host.state->GetLineStyle(), 12);
    EXPECT_EQ(PythonSection(host.dir / "LogoEditor.ini", section)[key], "0");
    host.state->SetRectStyle(5);
    EXPECT_EQ(PythonSection(host.dir / "LogoEditor.ini", section)[bw ? "rectstyle" : "rectagleellipsestyle"], "5");
  }
}

struct FixedList : logo::StyleList {
  int selection = -1;
  int Selection() const override { return selection; }
};

TEST(LogoSettings, StyleListsAnswerTheStoredStyleFirstThenTheirSelection) {
  int size[2] = {10, 10};
  LogoHost host({.logoSize = size});
  host.Open();
  FixedList lines, rects;
  lines.selection = 2;
  host.state->SetCurrentLineStyle(4);
  host.state->drawing.lineStyleList = &lines;
  host.state->drawing.rectStyleList = &rects;
  EXPECT_EQ(host.state->GetLineStyle(), 4);
  EXPECT_EQ(host.state->GetLineStyle(), 2);
  lines.selection = -1;  // nothing selected
  EXPECT_EQ(host.state->GetLineStyle(), -1);
  EXPECT_EQ(host.state->drawing.lineStyle, -1);
  EXPECT_EQ(host.state->GetRectStyle(), 0);
  EXPECT_EQ(host.state->GetRectStyle(), -1);
}

TEST(LogoSettings, ZoomNeedsAViewAndEveryRunStartsAfresh) {
  int size[2] = {10, 10};
  {
    LogoHost host({.logoSize = size});
    host.state->SetZoomPercent(300);
    EXPECT_EQ(host.state->drawing.zoomPercent, 100);  // no view yet
    host.Open();
    host.state->SetZoomPercent(300);
    host.state->SetCurrentTool(logo::kToolEraser);
    host.state->SetCurrentThickness(4);
    EXPECT_EQ(host.state->drawing.zoomPercent, 300);
    host.state->ResetDrawingSettings();
    EXPECT_EQ(host.state->drawing.currentTool, logo::kToolNone);
    host.state->SetCurrentTool(logo::kToolSelect);
    host.state->SetZoomPercent(200);
  }
  LogoHost again({.logoSize = size});
  EXPECT_EQ(again.state->drawing.currentTool, logo::kToolNone);
  EXPECT_EQ(again.state->drawing.zoomPercent, 100);
  EXPECT_EQ(again.state->drawing.thickness, 1.0);
  EXPECT_EQ(again.state->drawing.textBack, logo::kWhite);
  EXPECT_EQ(again.state->drawing.greyLevel, 1);
}

}  // namespace

namespace {

// The settings file lives in the user's configuration folder, which is made private.
TEST(LogoSettings, IniFileIsInTheUsersConfigurationFolder) {
  testsupport::TempFolder home;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  const std::filesystem::path ini = logo::EditorState::DefaultIniPath();
  if (old)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ini, home / "orvane" / "LogoEditor.ini");
  const auto perms = std::filesystem::status(home / "orvane").permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

}  // namespace
