#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <type_traits>

#include "engine/core/setup/SetupData.h"
#include "engine/core/setup/SetupKeyTable.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"

namespace {
using namespace testsupport::text;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

const char* kIni =
    "; settings\r\n"
    "[Language]\r\n"
    "CountryDLL=OvnDeu.lng\r\n"
    "\r\n"
    "[VIEW]\r\n"
    "ShowGrid=0\r\n"
    "Metric = 1 ; millimetres\r\n"
    "[Options]\r\n"
    "DefaultBarcode=12a\r\n"
    "Hour=6\r\n"
    "[FormatCharacters]\r\n"
    "FORMCHAR_ACCEPTALL=\"#\"\r\n"
    "FORMCHAR_DECDIGIT=\xA7x\r\n";
}  // namespace

// A missing settings file leaves every key at its default.
TEST(SetupKeys, MissingFileGivesEveryDefault) {
  testsupport::TempFolder dir;
  CSetupData setup;
  setup.MakeNewDynamicIniFileTable();
  setup.Data().ShowGrid = 99;
  ASSERT_EQ(setup.ReadSetupFromFile(W(dir / "Ovn.ini").c_str(), W(dir / "setup").c_str(), 0), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "Ovn.ini"));
  auto* block = reinterpret_cast<const char*>(&setup.Data());
  int n = 0;
  for (const auto& k : EngineSetupKeys()) {
    SCOPED_TRACE(std::string(k.section) + "/" + k.key);
    ++n;
    const void* at = block + k.offset;
    if (k.kind == kKeyText) {
      std::u16string text(static_cast<const char16_t*>(at));
      if (std::strcmp(k.key, "FormulaPath") == 0)
        EXPECT_EQ(text, W(dir / "setup"));
      else if (std::strcmp(k.key, "DsBridgePath") == 0)
        EXPECT_EQ(text, W(dir / "DbSetup"));
      else
        EXPECT_EQ(text, u"");
    } else if (k.kind == kKeyCharacter) {
      EXPECT_EQ(*static_cast<const char16_t*>(at), static_cast<char16_t>(k.defaultText[0]));
    } else {
      EXPECT_EQ(*static_cast<const std::int32_t*>(at), k.defaultValue);
    }
  }
  EXPECT_EQ(n, 83);
  EXPECT_EQ(setup.Data().DefaultBarcode, 101);
  EXPECT_EQ(setup.Data().MaxLabelVersions, 20);
  EXPECT_EQ(setup.Data().FORMCHAR_ALPHANUM, u'\\');
  EXPECT_EQ(setup.Data().FORMCHAR_UPPERCASE, u'|');
  EXPECT_EQ(setup.Data().FORMCHAR_CURRENCY, u'\u00A4');
  // Nothing changed, so nothing is written and no file appears.
  EXPECT_EQ(setup.WriteSetupToFile(W(dir / "Ovn.ini").c_str()), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "Ovn.ini"));
}

TEST(SetupKeys, ReadsValuesByKind) {
  testsupport::TempFolder dir;
  auto file = dir.Write("Ovn.ini", kIni);
  CSetupData setup;
  setup.MakeNewDynamicIniFileTable();
  setup.ReadSetupFromFile(W(file).c_str(), W(dir.path()).c_str(), 0);
  const auto& d = setup.Data();
  EXPECT_EQ(std::u16string(d.CountryDLL), u"OvnDeu.lng");
  EXPECT_EQ(d.Metric, 1);
  EXPECT_EQ(d.DefaultBarcode, 12) << "the numeric prefix";
  EXPECT_EQ(d.Hour, 6);
  EXPECT_EQ(d.FORMCHAR_ACCEPTALL, u'#') << "quotes stripped";
  EXPECT_EQ(d.FORMCHAR_DECDIGIT, u'\u00A7') << "first byte, in the ANSI code page";
  EXPECT_EQ(d.FORMCHAR_UPPERCASE, u'|') << "missing key";
}

// Changing one key rewrites that line alone; the rest of the file stays byte for byte.
TEST(SetupKeys, ChangingOneKeyRewritesOnlyThatLine) {
  testsupport::TempFolder dir;
  auto file = dir.Write("Ovn.ini", kIni);
  CSetupData setup;
  setup.MakeNewDynamicIniFileTable();
  setup.ReadSetupFromFile(W(file).c_str(), W(dir.path()).c_str(), 0);
  ASSERT_EQ(setup.WriteSetupToFile(W(file).c_str()), 1);
  EXPECT_EQ(testsupport::ReadAll(file), kIni) << "no change, no write";

  setup.Data().ShowGrid = -7;
  ASSERT_EQ(setup.WriteSetupToFile(W(file).c_str()), 1);
  auto before = Lines(kIni), after = Lines(testsupport::ReadAll(file));
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i], before[i] == "ShowGrid=0" ? "ShowGrid=-7" : before[i]);
  }
}

TEST(SetupKeys, SectionWriteUsesTheNameAsGivenAndKeepsOtherChangesPending) {
  testsupport::TempFolder dir;
  auto file = dir.Write("Ovn.ini", kIni);
  CSetupData setup;
  setup.MakeNewDynamicIniFileTable();
  setup.ReadSetupFromFile(W(file).c_str(), W(dir.path()).c_str(), 0);
  setup.Data().ShowRuler = 1;
  setup.Data().EnableMirror = 1;
  ASSERT_EQ(setup.MainTableWriteSetupData(W(file).c_str(), "view"), 1);
  std::string text = testsupport::ReadAll(file);
  EXPECT_NE(text.find("Metric = 1 ; millimetres\r\nShowRuler=1\r\n[Options]"), std::string::npos) << text;
  EXPECT_EQ(text.find("EnableMirror"), std::string::npos);
  EXPECT_EQ(setup.WriteSetupToFile(W(file).c_str()), 1);
  EXPECT_NE(testsupport::ReadAll(file).find("EnableMirror=1"), std::string::npos)
      << "a change outside the section is written by the next write";

  dir.Write("section", "");
  CSetupData setup2;
  setup2.MakeNewDynamicIniFileTable();
  setup2.ReadSetupFromFile(W(file).c_str(), W(dir.path()).c_str(), 0);
  setup2.Data().ShowGrid = 5;
  EXPECT_EQ(setup2.WriteSetupToFile(W(dir / "section" / "Ovn.ini").c_str()), 0) << "refused write reported";
  EXPECT_EQ(setup2.WriteSetupToFile(W(file).c_str()), 1);
  EXPECT_NE(testsupport::ReadAll(file).find("ShowGrid=5"), std::string::npos) << "still pending after the failure";
}

TEST(SetupKeys, FormatCharactersWriteBackWhole) {
  testsupport::TempFolder dir;
  auto file = dir / "Ovn.ini";
  CSetupData setup;
  setup.MakeNewDynamicIniFileTable();
  setup.ReadSetupFromFile(W(file).c_str(), W(dir.path()).c_str(), 0);
  auto& d = setup.Data();
  d.FORMCHAR_ACCEPTALL = u'*';
  d.FORMCHAR_ALPHANUM = u'@';
  d.FORMCHAR_UPPERCASE = u'\u00A7';
  d.FORMCHAR_SIGNEDDECDIGIT = u'=';
  d.FORMCHAR_DECDIGIT = u'#';
  ASSERT_EQ(setup.WriteSetupToFile(W(file).c_str()), 1);
  CSetupData back;
  back.MakeNewDynamicIniFileTable();
  back.ReadSetupFromFile(W(file).c_str(), W(dir.path()).c_str(), 0);
  EXPECT_EQ(
      std::u16string({back.Data().FORMCHAR_ACCEPTALL, back.Data().FORMCHAR_ALPHANUM, back.Data().FORMCHAR_UPPERCASE,
                      back.Data().FORMCHAR_SIGNEDDECDIGIT, back.Data().FORMCHAR_DECDIGIT}),
      u"*@\u00A7=#");
  // The whole block reads back as written.
  EXPECT_EQ(std::memcmp(&back.Data(), &setup.Data(), sizeof(tagINIFILE_SETUPDATA)), 0);
}

namespace {
// A host's own settings with every kind of key.
struct HostSettings {
  std::int32_t integer, flag, longValue;
  char16_t text[8];
  char16_t character;
  std::uint8_t byte;
  std::int32_t none, radio, list, colour, hex;
  std::uint8_t dialogFlag;
};

class FakeDialog : public ISetupDialog {
 public:
  void SetItemText(int c, const std::u16string& t) override { text[c] = t; }
  std::u16string GetItemText(int c) override { return text[c]; }
  void SetItemInt(int c, int v) override { text[c] = plat::Utf8ToUtf16(std::to_string(v)); }
  bool GetItemInt(int c, int* v) override {
    std::string s = plat::Utf16ToUtf8(text[c]);
    if (s.empty() || s.find_first_not_of("-0123456789") != std::string::npos) return false;
    *v = std::stoi(s);
    return true;
  }
  void CheckButton(int c, bool on) override { checked[c] = on; }
  bool IsButtonChecked(int c) override { return checked[c]; }
  void SetComboSelection(int c, int i) override { combo[c] = i; }
  int GetComboSelection(int c) override { return combo.count(c) ? combo[c] : -1; }
  std::map<int, std::u16string> text;
  std::map<int, bool> checked;
  std::map<int, int> combo;
};
}  // namespace

TEST(SetupKeys, EveryKindThroughFileAndControls) {
  testsupport::TempFolder dir;
  auto file = dir / "host.ini";
  HostSettings h{};
  const tagINIFILECONTROL table[] = {
      {"Host", "Integer", kKeyInteger, &h.integer, 4, -3, nullptr, 10, 10},
      {"Host", "Flag", kKeyFlag, &h.flag, 4, 1, nullptr, 11, 11},
      {"Host", "Long", kKeyLong, &h.longValue, 4, 70000, nullptr, 12, 12},
      {"Host", "Text", kKeyText, h.text, 8, 0, "abcdefghij", 13, 13},
      {"Host", "Char", kKeyCharacter, &h.character, 1, 0, "Q", 14, 14},
      {"Host", "Byte", kKeyByte, &h.byte, 1, 300, nullptr, 15, 15},
      {"Host", "None", kKeyNone, &h.none, 4, 5, nullptr, 0, 0},
      {"Host", "Radio", kKeyRadioGroup, &h.radio, 4, 2, nullptr, 20, 23},
      {"Host", "List", kKeyListIndex, &h.list, 4, 4, nullptr, 16, 16},
      {"Host", "Colour", kKeyColour, &h.colour, 4, 0x030201, nullptr, 0, 0},
      {"Host", "Hex", kKeyHex, &h.hex, 4, 16, nullptr, 17, 17},
      {"Host", "DialogFlag", kKeyDialogFlag, &h.dialogFlag, 1, 0, nullptr, 18, 18},
      {nullptr, nullptr, 0, nullptr, 0, 0, nullptr, 0, 0},
  };
  CSetupData setup;
  ASSERT_EQ(setup.TableReadSetupData(W(file).c_str(), table, nullptr), 1);
  EXPECT_EQ(h.integer, -3);
  EXPECT_EQ(h.flag, 1);
  EXPECT_EQ(h.longValue, 70000);
  EXPECT_EQ(std::u16string(h.text), u"abcdefg") << "cut to the width";
  EXPECT_EQ(h.character, u'Q');
  EXPECT_EQ(h.byte, 300 & 0xFF);
  EXPECT_EQ(h.none, 0);
  EXPECT_EQ(h.radio, 2);
  EXPECT_EQ(h.colour, 0x030201);
  EXPECT_EQ(h.hex, 16) << "the default reads back as itself";

  FakeDialog dialog;
  ASSERT_EQ(setup.TableFillControlsFromSetupData("Host", &dialog, table), 1);
  EXPECT_EQ(dialog.text[10], u"-3");
  EXPECT_TRUE(dialog.checked[11]);
  EXPECT_EQ(dialog.text[12], u"70000");
  EXPECT_EQ(dialog.text[14], u"Q");
  EXPECT_EQ(dialog.text[17], u"10");
  EXPECT_TRUE(dialog.checked[22]);
  EXPECT_FALSE(dialog.checked[20]);
  EXPECT_EQ(dialog.combo[16], 4);

  dialog.text[10] = u"";  // no number reads back as 1
  dialog.text[13] = u"xyz";
  dialog.text[17] = u"ZZ";  // unreadable hex reads back as 0
  dialog.checked[22] = false;
  dialog.checked[21] = true;
  dialog.combo.erase(16);  // no selection reads back as 0
  dialog.checked[18] = true;
  ASSERT_EQ(setup.TableGetSetupDataFromControls("Host", &dialog, table), 1);
  EXPECT_EQ(h.integer, 1);
  EXPECT_EQ(std::u16string(h.text), u"xyz");
  EXPECT_EQ(h.hex, 0);
  EXPECT_EQ(h.radio, 1);
  EXPECT_EQ(h.list, 0);
  EXPECT_EQ(h.dialogFlag, 1);

  h.radio = 9;  // beyond the last button checks the first
  setup.TableFillControlsFromSetupData("Host", &dialog, table);
  EXPECT_TRUE(dialog.checked[20]);

  h.hex = 0xBEEF;
  h.colour = 0x0A0B0C;
  ASSERT_EQ(setup.TableWriteSetupData(W(file).c_str(), table, nullptr), 1);
  std::string text = testsupport::ReadAll(file);
  for (const char* line : {"Integer=1", "Long=70000", "Text=xyz", "Char=Q", "Byte=44", "Radio=9", "List=0",
                           "Colour=RGB(12,11,10)", "Hex=BEEF"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(text.find(std::string(line) + "\r\n"), std::string::npos) << text;
  }
  EXPECT_EQ(text.find("None"), std::string::npos);
  EXPECT_EQ(text.find("DialogFlag"), std::string::npos);
  HostSettings back{};
  HostSettings saved = h;
  h = HostSettings{};
  setup.TableReadSetupData(W(file).c_str(), table, nullptr);
  back = h;
  EXPECT_EQ(back.hex, saved.hex);
  EXPECT_EQ(back.colour, saved.colour);
  EXPECT_EQ(back.radio, saved.radio);
}

// The settings file that ships holds every key at its default and names the English texts;
// only the units are left out, for the designer to take from the locale.
TEST(SetupKeys, ShippedSettingsFileHoldsTheDefaults) {
  testsupport::TempFolder dir;
  auto shipped = std::filesystem::path(testsupport::SourceDir()) / "data" / "setup" / "Ovn.ini";
  CSetupData fromFile, defaults;
  fromFile.MakeNewDynamicIniFileTable();
  defaults.MakeNewDynamicIniFileTable();
  fromFile.ReadSetupFromFile(W(shipped).c_str(), W(dir.path()).c_str(), 0);
  defaults.ReadSetupFromFile(W(dir / "none.ini").c_str(), W(dir.path()).c_str(), 0);
  EXPECT_EQ(std::u16string(fromFile.Data().CountryDLL), u"OvnEng.lng");
  std::memset(fromFile.Data().CountryDLL, 0, sizeof fromFile.Data().CountryDLL);
  EXPECT_EQ(std::memcmp(&fromFile.Data(), &defaults.Data(), sizeof(tagINIFILE_SETUPDATA)), 0);
  std::string text = testsupport::ReadAll(shipped);
  for (const auto& k : EngineSetupKeys()) {
    SCOPED_TRACE(k.key);
    if (std::string(k.key) == "Metric") {
      EXPECT_EQ(text.find("\nMetric="), std::string::npos);
      continue;
    }
    EXPECT_NE(text.find(std::string(k.key) + "="), std::string::npos);
  }
}

// The object's key table points into its own block, so it is never copied.
static_assert(!std::is_copy_constructible_v<CSetupData> && !std::is_copy_assignable_v<CSetupData>);
