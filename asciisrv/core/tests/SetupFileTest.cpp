// The set-up file written and read back, and read by Python's configparser: every key the
// code writes, with the value it holds.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "asciisrv/core/FieldRecord.h"
#include "asciisrv/core/KeyControls.h"
#include "asciisrv/core/KeyTable.h"
#include "asciisrv/core/SetupFile.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

using namespace asciisrv;
using asciitest::W;

namespace {

// section + "/" + key -> value, as configparser reads the file
std::map<std::string, std::string> PythonReads(const std::filesystem::path& file) {
  int status = -1;
  const std::string out = asciitest::RunPython("read_ini.py", testsupport::ShellQuote(file.string()), &status);
  EXPECT_EQ(status, 0) << out;
  std::map<std::string, std::string> keys;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const std::size_t a = line.find('\x1f'), b = line.find('\x1f', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    keys[line.substr(0, a) + "/" + line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
  }
  return keys;
}

FieldSetup Field(std::u16string name, FieldKind kind, int length = 0, std::u16string command = {}, bool skip = false,
                 bool only = false) {
  return {.name = std::move(name),
          .kind = kind,
          .length = length,
          .command = std::move(command),
          .skipDecimals = skip,
          .onlyDecimals = only};
}

ServerSetup Sample() {
  ServerSetup s;
  DataFileSetup& f = s.file;
  f.dataDir = u"/srv/drop/Müller";
  f.dataFile = u"*.txt";
  f.charEncoding = 3;
  f.codePage = 850;
  f.fixedFieldLength = 0;
  f.separator = u'\t';
  f.quoteIsNormalChar = 1;
  f.skipFirstLine = 1;
  f.labelDir = u"/srv/labels";
  f.labelName = u"Crate Ω.lbl";
  f.cutInterval = 5;
  f.labelCopies = 3;
  f.showOvPrintScreen = 1;
  f.showErrorWhenNoLabel = 1;
  f.fields = {Field(u"Article", FieldKind::Data, 12), Field(u"Qty", FieldKind::NoLabels, 4),
              Field(u"Prix €", FieldKind::Data, 7),
              Field(u"Total", FieldKind::Composite, 0, u"%{Qty}<*>%{Prix €}", true),
              Field(u"Cents", FieldKind::Composite, 0, u"%{Prix €}", false, true)};
  f.dataFieldCount = 3;
  return s;
}

}  // namespace

TEST(SetupFile, RoundTripAndPythonReadsTheSameKeys) {
  testsupport::TempFolder dir;
  const auto file = dir / "job.dqz";
  ServerSetup written = Sample();
  ASSERT_TRUE(WriteSetupFile(written, nullptr, W(file)));
  ServerSetup read;
  ReadSetupFile(read, W(file));
  EXPECT_EQ(read.file, written.file);
  EXPECT_EQ(read.file.dataFieldCount, 3);
  EXPECT_EQ(read.file.CompositeCount(), 2);

  const auto python = PythonReads(file);
  std::vector<std::string> differ;
  for (const auto& [key, value] : TableValues(written, SetupFileKeys())) {
    const std::string name = plat::Utf16ToUtf8(key->section) + "/" + plat::Utf16ToUtf8(key->key);
    const auto it = python.find(name);
    if (it == python.end() || it->second != plat::Utf16ToUtf8(value)) differ.push_back(name);
  }
  EXPECT_TRUE(differ.empty()) << testing::PrintToString(differ);
  EXPECT_EQ(python.at("FileSetup/Separator"), "\\t");
  EXPECT_EQ(python.at("FileSetup/NoFields"), "5");
  EXPECT_EQ(python.at("FileSetup/NoCompositeFields"), "2");
  EXPECT_EQ(python.at("Fields/Field1"), "Article|Data|12|");
  EXPECT_EQ(python.at("Fields/Field3"), "Prix €|Data|7|");
  EXPECT_EQ(python.at("Fields/Field4"), "Total|Composite|-1|%{Qty}<*>%{Prix €}");
  EXPECT_EQ(python.at("Fields/Field5"), "Cents|Composite|-2|%{Prix €}");
}

TEST(SetupFile, StoredFormsReadBack) {
  struct Case {
    const char* what;
    std::string fileText;  // the file as another program wrote it (no byte-order mark)
    std::vector<FieldSetup> fields;
    int dataFields;
    char16_t separator;
  } cases[] = {
      {"a TAB is stored as backslash t", "[FileSetup]\nSeparator=\\t\n", {}, 0, u'\t'},
      {"an empty separator gives character zero", "[FileSetup]\nSeparator=\n", {}, 0, u'\0'},
      {"a missing separator gives the default", "[FileSetup]\n", {}, 0, u';'},
      {"only the first NoFields entries are read",
       "[FileSetup]\nNoFields=2\n[Fields]\nField1=A|Data|1|\nField2=B|Data|2|\nField3=C|Data|3|\n",
       {Field(u"A", FieldKind::Data, 1), Field(u"B", FieldKind::Data, 2)},
       2,
       u';'},
      {"a missing entry inside the range is an empty Data field",
       "[FileSetup]\nNoFields=3\n[Fields]\nField1=A|Data|1|\nField3=C|NoLabels|3|\n",
       {Field(u"A", FieldKind::Data, 1), Field(u"", FieldKind::Data), Field(u"C", FieldKind::NoLabels, 3)},
       3,
       u';'},
      {"a Data record after the first composite counts as composite",
       "[FileSetup]\nNoFields=3\n[Fields]\nField1=A|data|1|\nField2=S|COMPOSITE|0|%{A}\nField3=B|Data|2|\n",
       {Field(u"A", FieldKind::Data, 1), Field(u"S", FieldKind::Composite, 0, u"%{A}"),
        Field(u"B", FieldKind::Data, 2)},
       1,
       u';'},
      {"a composite stored with -1 skips decimals and has length 0",
       "[FileSetup]\nNoFields=1\n[Fields]\nField1=T|Composite|-1|%{A}  \n",
       {Field(u"T", FieldKind::Composite, 0, u"%{A}", true)},
       0,
       u';'},
      {"an unknown kind word is Data and a short record has empty parts",
       "[FileSetup]\nNoFields=1\n[Fields]\nField1=Lot  |Whatever\n",
       {Field(u"Lot", FieldKind::Data)},
       1,
       u';'},
      {"field records are UTF-8 in a file without a mark",
       "[FileSetup]\nNoFields=1\n[Fields]\nField1=Gr\xC3\xB6\xC3\x9F"
       "e|Data|5|\n",
       {Field(u"Größe", FieldKind::Data, 5)},
       1,
       u';'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder dir;
    const auto file = dir.Write("old.dqz", c.fileText);
    ServerSetup s;
    ReadSetupFile(s, W(file));
    EXPECT_EQ(s.file.fields, c.fields);
    EXPECT_EQ(s.file.dataFieldCount, c.dataFields);
    EXPECT_EQ(s.file.separator, c.separator);
  }
}

TEST(SetupFile, AFileWithoutTheMarkTakesItWhenWritten) {
  testsupport::TempFolder dir;
  const auto file = dir.Write("old.dqz",
                              "[FileSetup]\r\nDataDir=/srv/M\xFCller\r\nNoFields=1\r\nExtra=\xE9t\xE9\r\n"
                              "[Fields]\r\nField1=Gr\xC3\xB6\xC3\x9F"
                              "e|Data|5|\r\n");
  ServerSetup s;
  ReadSetupFile(s, W(file));
  EXPECT_EQ(s.file.dataDir, u"/srv/Müller");
  ASSERT_EQ(s.file.fields.size(), 1u);
  EXPECT_EQ(s.file.fields[0].name, u"Größe");
  s.file.labelName = u"Ωmega.lbl";  // no ANSI code page holds it
  ASSERT_TRUE(WriteSetupFile(s, u"LabelSetup", W(file)));
  EXPECT_EQ(testsupport::ReadAll(file).substr(0, 3), "\xEF\xBB\xBF");
  ServerSetup back;
  ReadSetupFile(back, W(file));
  EXPECT_EQ(back.file, s.file);
  const auto python = PythonReads(file);
  EXPECT_EQ(python.at("LabelSetup/LabelName"), "Ωmega.lbl");
  EXPECT_EQ(python.at("FileSetup/Extra"), "été");  // a key of another program is kept
  EXPECT_EQ(python.at("Fields/Field1"), "Größe|Data|5|");
}

TEST(SetupFile, BlankAndQuotedValuesSurvive) {
  struct Case {
    char16_t separator;
    const char16_t* dataFile;
  } cases[] = {{u' ', u" lead.txt"}, {u'"', u"\"quoted\""}, {u'x', u"tail.txt "}, {u'\'', u"a b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.dataFile));
    testsupport::TempFolder dir;
    ServerSetup s;
    s.file.separator = c.separator;
    s.file.dataFile = c.dataFile;
    ASSERT_TRUE(WriteSetupFile(s, nullptr, W(dir / "b.dqz")));
    ServerSetup back;
    ReadSetupFile(back, W(dir / "b.dqz"));
    EXPECT_EQ(back.file.separator, c.separator);
    EXPECT_EQ(back.file.dataFile, c.dataFile);
  }
}

TEST(SetupFile, AMinusOneCompositeIsWrittenAsMinusOneAgain) {
  testsupport::TempFolder dir;
  const auto file = dir.Write("a.dqz", "[FileSetup]\nNoFields=1\n[Fields]\nField1=T|Composite|-1|%{A}\n");
  ServerSetup s;
  ReadSetupFile(s, W(file));
  ASSERT_TRUE(WriteSetupFile(s, nullptr, W(file)));
  EXPECT_EQ(PythonReads(file).at("Fields/Field1"), "T|Composite|-1|%{A}");
}

TEST(SetupFile, ABarInANameOrCommandIsRefusedAndNothingIsWritten) {
  EXPECT_EQ(CheckFieldName(u"Art|Nr"), FieldTextFault::Bar);
  EXPECT_EQ(CheckFieldCommand(u"%{A}|x"), FieldTextFault::Bar);
  EXPECT_EQ(CheckFieldName(u"Line\nbreak"), FieldTextFault::LineBreak);
  EXPECT_EQ(CheckFieldName(std::u16string(100, u'n')), FieldTextFault::TooLong);
  EXPECT_EQ(CheckFieldName(std::u16string(99, u'n')), FieldTextFault::None);

  testsupport::TempFolder dir;
  const auto file = dir / "job.dqz";
  ServerSetup good = Sample();
  ASSERT_TRUE(WriteSetupFile(good, nullptr, W(file)));
  const std::string before = testsupport::ReadAll(file);
  ServerSetup bad = Sample();
  bad.file.fields[0].name = u"Art|Nr";
  EXPECT_FALSE(WriteSetupFile(bad, nullptr, W(file)));
  EXPECT_EQ(testsupport::ReadAll(file), before);
}

TEST(SetupFile, OnlyTheGivenSectionIsWritten) {
  testsupport::TempFolder dir;
  const auto file = dir / "job.dqz";
  ServerSetup s = Sample();
  ASSERT_TRUE(WriteSetupFile(s, u"LabelSetup", W(file)));
  const auto python = PythonReads(file);
  EXPECT_EQ(python.at("LabelSetup/LabelCopies"), "3");
  EXPECT_EQ(python.count("FileSetup/DataDir"), 0u);
  EXPECT_EQ(python.count("Fields/Field1"), 0u);
}

TEST(ProgramSettings, IntegerKeysHoldThirtyTwoBitsAndThePortIsChecked) {
  struct Case {
    const char* stored;
    int port;
    bool refused;
  } cases[] = {{"40000", 40000, false}, {"65535", 65535, false}, {"1", 1, false},
               {"0", 28653, true},      {"70000", 28653, true},  {"-5", 28653, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    testsupport::TempFolder dir;
    const auto file = dir.Write("asciisrv.ini", std::string("[Options]\nIpPort=") + c.stored +
                                                    "\n[ViewDbDataWindowPos]\nViewDbDataWindowXpos=-70000\n");
    ServerSetup s;
    std::vector<RefusedKey> refused;
    TableReadSetupData(s, ProgramSettingsKeys(), W(file), &refused);
    EXPECT_EQ(s.ipPort, c.port);
    EXPECT_EQ(refused.size(), c.refused ? 1u : 0u);
    EXPECT_EQ(s.viewXpos, -70000);  // a 16-bit read would have wrapped it
  }
  // written and read back by us and by Python
  testsupport::TempFolder dir;
  const auto file = dir / "asciisrv.ini";
  ServerSetup s;
  s.ipPort = 40000;
  s.ipAddress = u"10.1.2.3";
  s.renameFileType = u"bak";
  s.dataFileBackupDir = u"/srv/Ωmega";
  ASSERT_TRUE(WriteProgramSettings(s, nullptr, W(file)));
  ServerSetup back;
  ReadProgramSettings(back, W(file));
  EXPECT_EQ(back.ipPort, 40000);
  EXPECT_EQ(back.ipAddress, u"10.1.2.3");
  EXPECT_EQ(back.dataFileBackupDir, u"/srv/Ωmega");
  auto python = PythonReads(file);
  for (const auto& [key, value] : TableValues(s, ProgramSettingsKeys()))
    EXPECT_EQ(python[plat::Utf16ToUtf8(key->section) + "/" + plat::Utf16ToUtf8(key->key)], plat::Utf16ToUtf8(value))
        << plat::Utf16ToUtf8(key->key);
}

TEST(ProgramSettings, ANumberFieldWithoutDigitsGivesNoNumber) {
  const IniKey* port = FindKey(ProgramSettingsKeys(), u"options", u"ipport");
  ASSERT_NE(port, nullptr);
  struct Case {
    const char16_t* typed;
    std::optional<std::int32_t> number;
  } cases[] = {{u"", std::nullopt},      {u"abc", std::nullopt}, {u"0", std::nullopt},
               {u"70000", std::nullopt}, {u"28653", 28653},      {u" 9100", 9100}};
  for (const Case& c : cases) EXPECT_EQ(ParseKeyNumber(*port, c.typed), c.number) << plat::Utf16ToUtf8(c.typed);
}

namespace {

class FakeControls : public ISetupControls {
 public:
  void SetText(int c, const std::u16string& t) override { text[c] = t; }
  std::u16string Text(int c) const override { return text.contains(c) ? text.at(c) : u""; }
  void SetChecked(int c, bool v) override { checked[c] = v; }
  bool Checked(int c) const override { return checked.contains(c) && checked.at(c); }
  void SetListIndex(int c, int i) override { list[c] = i; }
  int ListIndex(int c) const override { return list.contains(c) ? list.at(c) : -1; }
  std::map<int, std::u16string> text;
  std::map<int, bool> checked;
  std::map<int, int> list;
};

}  // namespace

TEST(KeyControls, TheControlsOfASectionFillAndReadBack) {
  ServerSetup s = Sample();
  FakeControls controls;
  EXPECT_TRUE(TableFillControlsFromSetupData(s, u"FileSetup", controls, SetupFileKeys()));
  EXPECT_EQ(controls.text[1030], u"/srv/drop/Müller");
  EXPECT_EQ(controls.text[1037], u"\t");
  EXPECT_TRUE(controls.checked[1042]);
  EXPECT_EQ(controls.text[1001], u"*.txt");
  EXPECT_FALSE(TableFillControlsFromSetupData(s, u"NoSuchSection", controls, SetupFileKeys()));

  controls.text[1030] = u"/srv/other";
  controls.text[1037] = u",x";
  controls.checked[1042] = false;
  ASSERT_TRUE(TableGetSetupDataFromControls(s, u"FileSetup", controls, SetupFileKeys()));
  EXPECT_EQ(s.file.dataDir, u"/srv/other");
  EXPECT_EQ(s.file.separator, u',');
  EXPECT_EQ(s.file.quoteIsNormalChar, 0);
}

TEST(KeyControls, APortFieldWithoutDigitsStoresNothing) {
  ServerSetup s;
  s.ipPort = 9100;
  FakeControls controls;
  TableFillControlsFromSetupData(s, u"Options", controls, ProgramSettingsKeys());
  EXPECT_EQ(controls.text[1082], u"9100");
  struct Case {
    const char16_t* typed;
    bool stored;
    int port;
  } cases[] = {{u"", false, 9100},
               {u"port", false, 9100},
               {u"0", false, 9100},
               {u"70000", false, 9100},
               {u"40000", true, 40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.typed));
    ServerSetup t = s;
    controls.text[1082] = c.typed;
    controls.text[1100] = u"10.0.0.9";
    int bad = 0;
    EXPECT_EQ(TableGetSetupDataFromControls(t, u"Options", controls, ProgramSettingsKeys(), &bad), c.stored);
    EXPECT_EQ(t.ipPort, c.port);
    EXPECT_EQ(bad, c.stored ? 0 : 1082);
    EXPECT_EQ(t.ipAddress, c.stored ? u"10.0.0.9" : u"127.0.0.1");  // nothing stored on a refusal
  }
}
