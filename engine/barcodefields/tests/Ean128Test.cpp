// SSCC numbering with its set-up file (read back with Python's configparser, check digits
// with python-stdnum), AI texts and kinds, and the composer's table.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <sstream>

#include "engine/label/barcode/Ean128.h"
#include "engine/label/dates/Dates.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"

namespace {

using namespace testsupport::text;

std::string ConfigParser(const std::filesystem::path& file, const std::string& key) {
  int status = -1;
  std::string out = testsupport::RunCommand(
      "/usr/bin/python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]); "
      "print(c['EAN128'][sys.argv[2]])\" " +
          testsupport::ShellQuote(file.string()) + " " + key,
      &status);
  EXPECT_EQ(status, 0);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool StdnumValid(const std::string& sscc) {
  int status = -1;
  testsupport::RunCommand(
      "/usr/bin/python3 -c \"import sys; from stdnum import gs1_128; gs1_128.validate(sys.argv[1])\" " +
          testsupport::ShellQuote("(00)" + sscc),
      &status);
  return status == 0;
}

class Sscc : public testing::Test {
 protected:
  void Settings(std::string_view text) { file_ = dir_.Write("Ovn.ini", text); }
  std::unique_ptr<CEan128> Started() {
    auto e = std::make_unique<CEan128>(nullptr, nullptr);
    e->SetSettingsFile(W(file_.string()));
    e->StartAiSerialNumbering(nullptr);
    return e;
  }
  // AI 00 data with the extension digit 0, the ILN and the stored serial.
  static std::u16string Data(CEan128& e, std::u16string before = u"", std::u16string after = u"") {
    std::u16string data = before + u"000" + e.Iln() + std::u16string(17 - 1 - e.Iln().size(), u'9') + u"0" + after;
    EXPECT_EQ(e.PutAI00SerialNumber(nullptr, data), 1);
    return data;
  }

  testsupport::TempFolder dir_;
  std::filesystem::path file_;
};

}  // namespace

TEST_F(Sscc, DefaultsWithoutTheSection) {
  Settings("[Other]\nA=1\n");
  auto started = Started();
  CEan128& e = *started;
  EXPECT_EQ(N(e.Iln()), "0000000");
  EXPECT_EQ(N(e.Serial()), "000000000");
  EXPECT_EQ(e.Step(), 1);
  EXPECT_EQ(e.Group(), 1u);
  Settings("[EAN128]\nSTEP=abc\nGROUP=-4\n");
  e.ReadAiSetupFromFile();
  EXPECT_EQ(e.Step(), 1);
  EXPECT_EQ(e.Group(), 1u);
  Settings("[EAN128]\nSTEP=  -12x\nGROUP=7\n");
  e.ReadAiSetupFromFile();
  EXPECT_EQ(e.Step(), -12);
  EXPECT_EQ(e.Group(), 7u);
}

TEST_F(Sscc, GroupsAndSteps) {
  struct Case {
    const char* ini;
    int labels;
    std::vector<std::string> serials;
  } cases[] = {
      {"[EAN128]\nSERIAL=000000005\nSTEP=1\nGROUP=3\n",
       7,
       {"000000005", "000000005", "000000006", "000000006", "000000006", "000000007", "000000007"}},
      {"[EAN128]\nSERIAL=3\nSTEP=-5\nGROUP=1\n", 2, {"000000000", "000000000"}},
      {"[EAN128]\nILN=123456\nSERIAL=7\n", 2, {"0000000008", "0000000009"}},
      {"[EAN128]\nILN=123456789\nSERIAL=9999999\nSTEP=2\n", 1, {"0000001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Settings(c.ini);
    auto started = Started();
    CEan128& e = *started;
    std::u16string data = Data(e, u"\u00aa", u"10LOT");
    std::vector<std::string> got;
    for (int i = 0; i < c.labels; ++i) {
      ASSERT_EQ(e.NextAiSerialNumber(data), 1);
      got.push_back(N(e.GetAI00SerialNumber(data)));
      EXPECT_TRUE(StdnumValid(N(data.substr(3, 18)))) << N(data);
      EXPECT_EQ(N(data.substr(21)), "10LOT") << "the next field stays";
    }
    EXPECT_EQ(got, c.serials);
    EXPECT_EQ(ConfigParser(file_, "SERIAL"), c.serials.back()) << "stored before the label goes out";
  }
}

TEST_F(Sscc, SerialsOutsideAnAi00FieldAreLeftAlone) {
  Settings("");
  auto started = Started();
  CEan128& e = *started;
  std::u16string data = u"0109501101530003";
  EXPECT_EQ(N(e.GetAI00SerialNumber(data)), "");
  EXPECT_EQ(e.PutAI00SerialNumber(u"123", data), 0);
  EXPECT_EQ(e.NextAiSerialNumber(data), 0);
  EXPECT_EQ(N(data), "0109501101530003");
  std::u16string shortData = u"000123456";
  EXPECT_EQ(N(e.GetAI00SerialNumber(shortData)), "") << "the serial starts past the end";
  EXPECT_EQ(e.NextAiSerialNumber(shortData), 0);
  EXPECT_EQ(N(shortData), "000123456");
  EXPECT_EQ(e.GroupCounter(), 0);
}

TEST_F(Sscc, SetupIsWrittenBack) {
  Settings("[EAN128]\nILN=4012345\nSERIAL=000000042\nSTEP=-3\nGROUP=2\n[Other]\nA=1\n");
  auto started = Started();
  CEan128& e = *started;
  ASSERT_EQ(e.WriteAiSetupToFile(), 1);
  EXPECT_EQ(ConfigParser(file_, "ILN"), "4012345");
  EXPECT_EQ(ConfigParser(file_, "STEP"), "-3");
  EXPECT_EQ(ConfigParser(file_, "GROUP"), "2");
  e.SaveAiSerialNumber(u"000000042");
  std::u16string data = Data(e);
  e.NextAiSerialNumber(data);
  EXPECT_EQ(e.GroupCounter(), 1);
  EXPECT_EQ(N(e.UnsaveAiSerialNumber()), "000000042");
  EXPECT_EQ(e.GroupCounter(), 0);
  EXPECT_EQ(e.ResetGroupCounter(), 0);
  EXPECT_EQ(CEan128::GetAiSerialNumberLength(u"12345678"), 9);
  EXPECT_EQ(N(CEan128::AiInsertLeadingZeros(u"12", 5)), "00012");
  EXPECT_EQ(N(CEan128::AiInsertLeadingZeros(u"123456", 5)), "123456");
}

TEST_F(Sscc, TwoProcessesNeverIssueTheSameSerial) {
  Settings("[EAN128]\nSERIAL=000000100\nSTEP=1\nGROUP=1\n");
  constexpr int kProcesses = 2, kLabels = 40;
  std::vector<std::filesystem::path> outputs;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    outputs.push_back(dir_ / ("issued" + std::to_string(p)));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto started = Started();
      CEan128& e = *started;
      std::u16string data = Data(e);
      std::string issued;
      for (int i = 0; i < kLabels; ++i) {
        if (e.NextAiSerialNumber(data) != 1) _exit(2);
        issued += N(e.GetAI00SerialNumber(data)) + "\n";
        if (e.WriteAiSetupToFile() != 1) _exit(3);
      }
      FILE* f = std::fopen(outputs.back().c_str(), "w");
      if (!f) _exit(4);
      std::fputs(issued.c_str(), f);
      std::fclose(f);
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  std::set<std::string> all;
  for (const auto& out : outputs) {
    std::istringstream in(testsupport::ReadAll(out));
    for (std::string line; std::getline(in, line);) EXPECT_TRUE(all.insert(line).second) << "issued twice: " << line;
  }
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kProcesses * kLabels));
  EXPECT_EQ(*all.begin(), "000000101");
  EXPECT_EQ(*all.rbegin(), "000000180");
  EXPECT_EQ(ConfigParser(file_, "SERIAL"), "000000180");
}

TEST(Ean128Texts, EveryListedAiHasItsText) {
  int withText = 0;
  for (int n = 0; n < 10000; ++n) {
    std::u16string ai = n < 10 ? u"0" + W(std::to_string(n)) : W(std::to_string(n));
    if (CEan128::GetTextIdFromAInumber(ai.c_str())) ++withText;
  }
  EXPECT_EQ(withText, 162) << "every AI the list names";
  struct Row {
    const char16_t* ai;
    int text;
  } rows[] = {
      {u"00", 24},     {u"01", 25},    {u"02", 26},    {u"16", 9105},   {u"21", 941},   {u"22", 942},   {u"235", 9191},
      {u"316", 46},    {u"337", 64},   {u"352", 77},   {u"355", 9182},  {u"357", 79},   {u"400", 91},   {u"401", 91},
      {u"711", 9101},  {u"712", 9101}, {u"713", 9103}, {u"7010", 9124}, {u"8100", 116}, {u"8101", 116}, {u"8102", 116},
      {u"8200", 9161}, {u"99", 122},   {u"19", 0},     {u"", 0},        {u"x1", 0},
  };
  for (const Row& r : rows) EXPECT_EQ(CEan128::GetTextIdFromAInumber(r.ai), r.text) << N(r.ai);
}

TEST(Ean128Texts, DateAndAlphanumericAis) {
  for (const char16_t* ai : {u"11", u"12", u"13", u"15", u"16", u"17", u"7006", u"7007"})
    EXPECT_EQ(CEan128::IsDateField(ai), 1) << N(ai);
  for (const char16_t* ai : {u"011", u"14", u"1", u"70061", u""}) EXPECT_EQ(CEan128::IsDateField(ai), 0) << N(ai);
  for (const char16_t* ai : {u"10", u"21", u"90", u"95", u"99", u"240", u"251", u"400", u"403", u"8007", u"8020"})
    EXPECT_EQ(CEan128::Has_ISO_IEC_646_Charset(ai), 1) << N(ai);
  for (const char16_t* ai : {u"00", u"11", u"402", u"8001", u"89"})
    EXPECT_EQ(CEan128::Has_ISO_IEC_646_Charset(ai), 0) << N(ai);
  EXPECT_EQ(N(CEan128::BuildSelectedItemEntry(u"00", u"SSCC")), "(00)   : SSCC");
  EXPECT_EQ(N(CEan128::BuildSelectedItemEntry(u"8020", u"Ref")), "(8020) : Ref");
}

TEST(Ean128Table, ComposerTableOfTheAis) {
  setenv("TZ", "UTC0", 1);
  tzset();
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 1;
  tm.tm_mday = 29;
  tm.tm_hour = 12;
  plat::ScopedClock clock(std::chrono::system_clock::from_time_t(timegm(&tm)));
  CDates dates;
  CEan128 e(nullptr, nullptr);
  e.SetDates(&dates);
  ASSERT_EQ(e.InitAiEan128(), 1);
  std::u16string data = u"\u00aa(01)09501101530003(17)<<dYYMMDD+1>>(10)ABC";
  // FNC1, AI 01 entered at print time, the date expression, AI 10 alphanumeric at print time
  std::u16string mask = u"   ^^^^^^^^^^^^^^  _____________  \\\\\\";
  ASSERT_EQ(e.BuildAiEanTable(data, mask), 3);
  const tagAIDEFINITION* table = OVBar_GetEan128AItab();
  struct Want {
    const char* ai;
    const char* data;
    int variable, isDate, dayOffset;
  } want[] = {{"01", "09501101530003", 1, 0, 0}, {"17", "240301", 0, 1, 1}, {"10", "ABC", 1, 0, 0}};
  for (const Want& w : want) {
    int index = 0;
    while (table[index].ai[0] && std::string(table[index].ai) != w.ai) ++index;
    const tagAITABLE* entry = e.GetAItableEntry(index);
    ASSERT_NE(entry, nullptr) << w.ai;
    EXPECT_EQ(entry->data, w.data);
    EXPECT_EQ(entry->variable, w.variable) << w.ai;
    EXPECT_EQ(entry->isDate, w.isDate) << w.ai;
    EXPECT_EQ(entry->dayOffset, w.dayOffset) << w.ai;
  }
  EXPECT_EQ(N(CEan128::BuildSelEntryFromTable(*e.GetAItableEntry(1))), "(01)   = 09501101530003");
  // Data as long as the AI allows is kept whole (8200: 70 characters).
  const std::string url(70, 'u');
  ASSERT_EQ(e.BuildAiEanTable(u"\u00aa(8200)" + W(url), u""), 1);
  EXPECT_EQ(e.GetAItableEntry(0), nullptr);
  int row8200 = 0;
  while (table[row8200].ai[0] && std::string(table[row8200].ai) != "8200") ++row8200;
  ASSERT_NE(e.GetAItableEntry(row8200), nullptr);
  EXPECT_EQ(e.GetAItableEntry(row8200)->data, url);
  std::u16string many;
  for (int i = 0; i < 60; ++i) many += u"10A\u00aa";
  EXPECT_EQ(e.BuildAiEanTable(many, u""), CEan128::kTableEntries) << "the table keeps its 50 entries";
  e.ExitAiEan128();
  unsetenv("TZ");
  tzset();
}
