// The designer's text keys, read through the real language module from the shipped
// language file, the menu and tooltip texts, and the switch to another language.
#include <gtest/gtest.h>

#include <set>

#include "designer/shell/DesignerTextIds.h"
#include "designer/shell/DesignerTextKeys.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/remote/ExternProg.h"
#include "platform/pipe/PipeClient.h"
#include "platform/text/Codepage.h"
#include "testsupport/RuntimeFolder.h"

namespace {

using designertest::Installation;
using designertest::IniValue;
namespace fs = std::filesystem;

TEST(DesignerTextKeys, TheTableHasItsEntriesOnceEach) {
  EXPECT_EQ(designer::DesignerTextCount(), 1958);
  std::set<int> numbers;
  std::set<std::string> keys;
  const tagTEXTTABLE* t = designer::DesignerTextTable();
  EXPECT_EQ(t[0].number, 9999);
  EXPECT_STREQ(t[0].key, "IDS_COUNTRYNAME");
  EXPECT_EQ(t[1].number, 9998);
  EXPECT_STREQ(t[1].key, "IDS_PROGRAM");
  for (int i = 0; i < designer::DesignerTextCount(); ++i) {
    EXPECT_TRUE(numbers.insert(t[i].number).second) << t[i].number;
    EXPECT_TRUE(keys.insert(t[i].key).second) << t[i].key;
  }
  EXPECT_EQ(t[designer::DesignerTextCount()].number, -1);
  EXPECT_EQ(t[designer::DesignerTextCount()].key, nullptr);
  int blocks = 0;
  for (const auto& b : designer::DesignerTextBlocks()) blocks += b.count;
  EXPECT_EQ(blocks, 1958);
}

std::string KeyOf(int number) {
  for (const tagTEXTTABLE* t = designer::DesignerTextTable(); t->number != -1; ++t)
    if (t->number == number) return t->key;
  return {};
}

TEST(DesignerTextKeys, NumbersAreReadUnderTheirKeys) {
  EXPECT_EQ(KeyOf(363), "IDS_ERROR");
  EXPECT_EQ(KeyOf(10356), "IDSR_SHOWWINDOW_FIELDLIST");
  EXPECT_EQ(KeyOf(427), "");

  Installation inst;
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_EQ(s->language->Text(363), u"Error");
  EXPECT_FALSE(s->language->Text(10356).empty());
  EXPECT_TRUE(s->language->Text(427).empty());
}

// Every text the shell asks for has its key in the shipped language file.
TEST(DesignerTextKeys, TheShippedLanguageFileHasEveryKeyTheShellAsksFor) {
  const std::string file = designertest::ReadFile(testsupport::SourceDir() + "/data/lang/OvnEng.lng");
  std::vector<std::string> missing;
  for (int number : designer::text::kUsed) {
    const std::string key = KeyOf(number);
    if (key.empty() || file.find("\n" + key + " =") == std::string::npos)
      missing.push_back(std::to_string(number) + " " + key);
  }
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

TEST(MenuText, EscapesOfTheAcceleratorColumn) {
  EXPECT_EQ(designer::ConvertMenuText(u"&Copy\\tCtrl+C"), u"&Copy\tCtrl+C");
  EXPECT_EQ(designer::ConvertMenuText(u"Next\\a"), u"Next");
  EXPECT_EQ(designer::ConvertMenuText(u"a\\nb\\"), u"a\\nb\\");
  EXPECT_EQ(designer::ConvertMenuText(std::u16string(300, u'x')).size(), 200u);
}

TEST(ToolTips, FirstSentenceAndJoinedPairs) {
  const std::map<int, std::u16string> texts = {
      {1, u"Go to the first record. Then more."}, {2, u"Back"}, {3, u"Forward. And on."}, {4, u"No stop"}};
  auto textOf = [&](int n) { return texts.at(n); };
  const designer::ToolTipPair table[] = {{1070, 1}, {-1, 2}, {1072, 3}, {1073, 4}, {0, 0}};
  const auto tips = designer::ComposeToolTips(table, textOf);
  ASSERT_EQ(tips.size(), 3u);
  EXPECT_EQ(tips[0].control, 1070);
  EXPECT_EQ(tips[0].text, u"Go to the first record");
  EXPECT_EQ(tips[1].control, 1072);
  EXPECT_EQ(tips[1].text, u"Back / Forward");
  EXPECT_EQ(tips[2].text, u"No stop");
}

TEST(ChangeLanguage, ACodeMustNameALanguageFileOfTheProgramFolder) {
  Installation inst;
  fs::copy_file(inst.program() / "OvnEng.lng", inst.program() / "OvnDeu.lng");
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  const fs::path ini = inst.setup() / "Ovn.ini";
  for (const char16_t* bad : {u"En", u"Engl", u"../", u"E/g", u"Xyz", u"%s%", u""}) {
    EXPECT_FALSE(s->language->ChangeLanguage(bad)) << plat::Utf16ToUtf8(bad);
    EXPECT_EQ(IniValue(ini, "Language", "CountryDLL"), "OvnEng.lng");
    EXPECT_EQ(s->language->Text(363), u"Error");
  }
  // a file of that name that is no language file of this program
  inst.tmp.Write("program/OvnBad.lng", "not a language file\n");
  EXPECT_FALSE(s->language->ChangeLanguage(u"Bad"));
  EXPECT_EQ(IniValue(ini, "Language", "CountryDLL"), "OvnEng.lng");
  EXPECT_EQ(s->language->Text(363), u"Error");
  EXPECT_TRUE(s->language->ChangeLanguage(u"Deu"));
  EXPECT_EQ(IniValue(ini, "Language", "CountryDLL"), "OvnDeu.lng");
  EXPECT_EQ(s->language->Text(363), u"Error");
}

}  // namespace

// A client's SETLANGUAGE over the designer's own command pipe goes through the designer's
// switch: a good code loads and is kept, a bad one changes nothing.
TEST(ChangeLanguage, SetLanguageFromAPipeClientSwitchesTheDesignersLanguage) {
  testsupport::RuntimeFolder runtime;
  Installation inst;
  std::string german = designertest::ReadFile(inst.program() / "OvnEng.lng");
  Installation::Replace(german, "IDS_ERROR = \"Error\"", "IDS_ERROR = \"Fehler\"");
  inst.tmp.Write("program/OvnDeu.lng", german);
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  designer::FinishStartup(*s);
  ASSERT_TRUE(s->commandPipe);
  auto client = plat::PipeClient::Connect(s->commandPipe->PipeName(), std::chrono::milliseconds(2000));
  ASSERT_NE(client, nullptr);
  const fs::path ini = inst.setup() / "Ovn.ini";
  std::string answer;
  for (const char* bad : {"SETLANGUAGE ../x", "SETLANGUAGE Xyz", "SETLANGUAGE Ovn%s", "SETLANGUAGE"}) {
    answer.clear();
    client->Request(bad, answer);
    EXPECT_EQ(answer.substr(0, 1), "0") << bad;
    EXPECT_EQ(IniValue(ini, "Language", "CountryDLL"), "OvnEng.lng") << bad;
  }
  answer.clear();
  client->Request("SETLANGUAGE Deu", answer);
  EXPECT_EQ(answer.substr(0, 1), "1");
  EXPECT_EQ(IniValue(ini, "Language", "CountryDLL"), "OvnDeu.lng");
  EXPECT_EQ(s->language->Text(designer::text::IDS_ERROR), u"Fehler");
  client->Close();
  designer::RunShutdown(*s);
}
