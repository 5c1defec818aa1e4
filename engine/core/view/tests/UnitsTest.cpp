#include "engine/core/view/Units.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "engine/core/setup/SetupData.h"
#include "engine/core/setup/SetupDialog.h"
#include "engine/core/workspace/Workspace.h"
#include "testsupport/host/TestLabel.h"
#include "testsupport/TestPaths.h"

namespace {

class TestDialog : public ISetupDialog {
 public:
  void SetItemText(int control, const std::u16string& text) override { items[control] = text; }
  std::u16string GetItemText(int control) override { return items[control]; }
  void SetItemInt(int control, int value) override { items[control] = Text(std::to_string(value)); }
  bool GetItemInt(int, int*) override { return false; }
  void CheckButton(int, bool) override {}
  bool IsButtonChecked(int) override { return false; }
  void SetComboSelection(int, int) override {}
  int GetComboSelection(int) override { return -1; }
  static std::u16string Text(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  std::map<int, std::u16string> items;
};

struct Units {
  explicit Units(bool metric) : label(nullptr, nullptr, nullptr, &setup) {
    setup.Data().Metric = metric ? 1 : 0;
    units.Attach(&label);
  }
  CSetupData setup;
  testsupport::TestLabel label;
  CUnits units;
};

constexpr int kItem = 1001;
constexpr int kFail = 0x7fffffff;

}  // namespace

TEST(Units, TextsReadInMillimetresAndInches) {
  Units mm(true), inch(false);
  struct Case {
    std::u16string text;
    int mm, inch;  // the value read, or kFail for a refused text
  } cases[] = {
      {u"12", 120, 1200},      {u"1.5", 15, 150},        {u".5", 5, 50},           {u"  7.2  ", 72, 720},
      {u"1.25", kFail, 125},   {u"- 3.2", -32, -320},    {u"-3.2", -32, -320},     {u"3 .2", kFail, kFail},
      {u"3.2x", kFail, kFail}, {u"3.2 x", kFail, kFail}, {u"-", kFail, kFail},     {u"- ", kFail, kFail},
      {u"", kFail, kFail},     {u"   ", kFail, kFail},   {u"1.255", kFail, kFail}, {u"abc", kFail, kFail},
      {u"12 ", kFail, kFail},  {u"0.0", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    int value = 99;
    EXPECT_EQ(mm.units.DecodeUnitString(c.text, &value), c.mm == kFail ? 0 : 1);
    EXPECT_EQ(value, c.mm == kFail ? 0 : c.mm);
    EXPECT_EQ(inch.units.DecodeUnitString(c.text, &value), c.inch == kFail ? 0 : 1);
    EXPECT_EQ(value, c.inch == kFail ? 0 : c.inch);
  }
}

TEST(Units, ValuesShownAndConverted) {
  Units mm(true), inch(false);
  struct Case {
    int value;
    std::u16string mm, inch;
  } shown[] = {{0, u"0.0", u"0.00"}, {5, u"0.5", u"0.05"}, {1234, u"123.4", u"12.34"}, {-32, u"-3.2", u"-0.32"}};
  for (const auto& c : shown) {
    EXPECT_EQ(mm.units.PutUnitString(c.value, 1), c.mm);
    EXPECT_EQ(inch.units.PutUnitString(c.value, 1), c.inch);
  }
  EXPECT_EQ(inch.units.ActualToUnit(10), 4);
  EXPECT_EQ(inch.units.ActualToUnit(127), 50);
  EXPECT_EQ(inch.units.SignedActualToUnit(-127), -50);
  EXPECT_EQ(inch.units.UnitToActual(4), 10);
  EXPECT_EQ(mm.units.ActualToUnit(127), 127);
  EXPECT_EQ(mm.units.UnitToActual(-5), -5);

  TestDialog dialog;
  inch.units.SetActualUnitString(&dialog, kItem, 254, 1);
  EXPECT_EQ(dialog.items[kItem], u"1.00");
  int actual = 0;
  EXPECT_EQ(inch.units.GetActualUnitString(&dialog, kItem, &actual), 1);
  EXPECT_EQ(actual, 254);
  dialog.items[kItem] = u"x";
  EXPECT_EQ(inch.units.GetActualUnitString(&dialog, kItem, &actual), 0);
  EXPECT_EQ(actual, 0);
  EXPECT_EQ(mm.units.UnitString(), u"");  // no language texts loaded
}

TEST(Units, Steps) {
  struct Case {
    const char* name;
    bool metric;
    std::u16string before;
    std::function<void(CUnits&, TestDialog&)> step;
    std::u16string after;
  } cases[] = {
      {"up 1 mm", true, u"2.5", [](CUnits& u, TestDialog& d) { u.IncUnitValue(&d, kItem, 0); }, u"3.5"},
      {"up past the maximum", true, u"2.5", [](CUnits& u, TestDialog& d) { u.IncUnitValue(&d, kItem, 30); }, u"2.5"},
      {"up to the maximum", true, u"2.0", [](CUnits& u, TestDialog& d) { u.IncUnitValue(&d, kItem, 30); }, u"3.0"},
      {"up 0.10 inch", false, u"1.00", [](CUnits& u, TestDialog& d) { u.IncUnitValue(&d, kItem, 0); }, u"1.10"},
      {"undecodable steps from 0", true, u"??", [](CUnits& u, TestDialog& d) { u.IncUnitValue(&d, kItem, 0); }, u"1.0"},
      {"down below 0 with minimum 0", true, u"0.5", [](CUnits& u, TestDialog& d) { u.DecUnitValue(&d, kItem, 0); },
       u"-0.5"},
      {"down stops at the minimum", true, u"1.5", [](CUnits& u, TestDialog& d) { u.DecUnitValue(&d, kItem, 10); },
       u"1.5"},
      {"decimal up", false, u"0.09", [](CUnits& u, TestDialog& d) { u.IncUnitDecimalValue(&d, kItem, 0); }, u"0.10"},
      {"decimal down stops at 0.0", true, u"0.0", [](CUnits& u, TestDialog& d) { u.DecUnitDecimalValue(&d, kItem, 0); },
       u"0.0"},
      {"decimal down", true, u"0.3", [](CUnits& u, TestDialog& d) { u.DecUnitDecimalValue(&d, kItem, 0); }, u"0.2"},
      {"integer up, maximum 0", true, u"41", [](CUnits& u, TestDialog& d) { u.IncValue(&d, kItem, 0); }, u"42"},
      {"integer up at maximum", true, u"5", [](CUnits& u, TestDialog& d) { u.IncValue(&d, kItem, 5); }, u"5"},
      {"integer down", true, u"-2", [](CUnits& u, TestDialog& d) { u.DecValue(&d, kItem, -5); }, u"-3"},
      {"integer down at minimum", true, u"1", [](CUnits& u, TestDialog& d) { u.DecValue(&d, kItem, 1); }, u"1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Units u(c.metric);
    TestDialog dialog;
    dialog.items[kItem] = c.before;
    c.step(u.units, dialog);
    EXPECT_EQ(dialog.items[kItem], c.after);
  }
}

TEST(Units, SpeedAndDarknessStepThroughTheDriver) {
  Units u(true);
  using Setting = PrinterSetting;
  std::vector<std::tuple<Setting, bool, int>> calls;  // setting, set (or read), value seen
  u.label.printerSetting = [&calls](Setting which, bool set, int* value) {
    calls.emplace_back(which, set, *value);
    if (!set) *value = *value * 2;  // the driver's own step value
  };
  TestDialog dialog;
  dialog.items[kItem] = u"3";
  u.units.IncSpeedValue(&dialog, kItem, 0);
  EXPECT_EQ(calls, (std::vector<std::tuple<Setting, bool, int>>{{Setting::Speed, false, 3}, {Setting::Speed, true, 7}}));
  EXPECT_EQ(dialog.items[kItem], u"7");

  calls.clear();
  dialog.items[kItem] = u"4";
  u.units.DecDarknessValue(&dialog, kItem, 8);  // 8 is not above the minimum
  EXPECT_EQ(calls,
            (std::vector<std::tuple<Setting, bool, int>>{{Setting::Darkness, false, 4}, {Setting::Darkness, true, 8}}));
  EXPECT_EQ(dialog.items[kItem], u"8");
}

// With the shipped English texts loaded, the unit names are those of the language file.
TEST(Units, UnitNamesComeFromTheLanguageFile) {
  CWorkspace workspace;
  std::string file = testsupport::SourceDir() + "/data/lang/OvnEng.lng";
  ASSERT_EQ(workspace.Language().LoadLanguage(std::u16string(file.begin(), file.end()).c_str()), 1);
  CSetupData setup;
  testsupport::TestLabel label(nullptr, nullptr, &workspace, &setup);
  CUnits units;
  units.Attach(&label);
  setup.Data().Metric = 1;
  EXPECT_EQ(units.UnitString(), u"mm");
  setup.Data().Metric = 0;
  EXPECT_EQ(units.UnitString(), u"inch");
}
