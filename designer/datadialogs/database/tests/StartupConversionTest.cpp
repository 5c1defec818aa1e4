// The conversion of old connection settings as the designer's start-up runs it, on the
// real converter; the files are read back with the sqlite3 tool.
#include <gtest/gtest.h>

#include "designer/datadialogs/database/ConvertDsBridge.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/core/sql/Sql3Engine.h"
#include "platform/file/FileIO.h"

namespace {

using designertest::Installation;
using designertest::Sqlite;
namespace fs = std::filesystem;

struct ConversionSetup {
  explicit ConversionSetup(Installation& inst) : folder(inst.tmp / "dbsetup") {
    fs::create_directories(folder);
    inst.tmp.Write("dbsetup/DsBridge.ini",
                   "[First]\r\nConnectionString=DSN=a;UID=u\r\nTables=[T]\r\nColumns=T.[x]\r\n"
                   "[Second]\r\nConnectionString=DSN=b\r\n[Third]\r\nConnectionString=DBQ=/d/c.mdb\r\n");
    inst.SetSetting("DsBridgePath=\r\n", "DsBridgePath=" + folder.string() + "\r\n");
    inst.SetSetting("[Options]\r\n", "[Options]\r\nNewDbIf=1\r\n");
  }
  fs::path folder;
};

std::unique_ptr<designer::DesignerStartup> StateWithConverter(Installation& inst) {
  auto s = inst.State();
  designer::DesignerStartup* state = s.get();
  s->makeConverter = [state] { return designer::MakeDsBridgeConverter(state->workspace.SqlEngine()); };
  return s;
}

TEST(OldConnectionSettings, ASectionThatCannotBeWrittenIsNamedAndTheOthersAreWritten) {
  Installation inst;
  ConversionSetup conv(inst);
  fs::create_directories(conv.folder / "Second.dbset" / "in the way");  // stands in the way of that file
  std::vector<designer::TaskMessage> asked;
  auto s = StateWithConverter(inst);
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
  EXPECT_EQ(Sqlite(conv.folder / "First.dbset",
                   "SELECT Main_Name, Main_Value FROM Main WHERE Main_Name IN ('DSN', 'Username', 'DatabaseType');"),
            "DatabaseType|1\nDSN|a\nUsername|u\n");
  EXPECT_EQ(Sqlite(conv.folder / "First.dbset", "SELECT Columns_Value FROM Columns WHERE Columns_Name = 'Name';"),
            "x\n");
  EXPECT_EQ(Sqlite(conv.folder / "Third.dbset", "SELECT Main_Value FROM Main WHERE Main_Name = 'DatabaseType';"),
            "2\n");
  // the old file is only read
  EXPECT_TRUE(fs::exists(conv.folder / "DsBridge.ini"));
}

TEST(OldConnectionSettings, ARefusedOverwriteWritesNothing) {
  Installation inst;
  ConversionSetup conv(inst);
  fs::create_directories(conv.folder / "Third.dbset");
  auto s = StateWithConverter(inst);
  s->message = [](const designer::TaskMessage&) { return designer::kResultNo; };
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_TRUE(s->conversion.declined);
  EXPECT_FALSE(fs::exists(conv.folder / "First.dbset"));
}

TEST(OldConnectionSettings, NothingRunsWithAConnectionFileOrWithTheNewInterfaceOff) {
  Installation inst;
  ConversionSetup conv(inst);
  inst.tmp.Write("dbsetup/Old.dbset", "");
  auto s = StateWithConverter(inst);
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_FALSE(s->conversion.ran);
  EXPECT_FALSE(fs::exists(conv.folder / "First.dbset"));
  s.reset();

  fs::remove(conv.folder / "Old.dbset");
  inst.SetSetting("NewDbIf=1", "NewDbIf=0");
  auto off = StateWithConverter(inst);
  ASSERT_TRUE(designer::RunStartup(*off));
  EXPECT_FALSE(off->conversion.ran);
  EXPECT_FALSE(fs::exists(conv.folder / "First.dbset"));
}

TEST(OldConnectionSettings, WithoutAConverterNothingIsConvertedAndTheUserIsTold) {
  Installation inst;
  ConversionSetup conv(inst);
  auto s = inst.State();  // a host that gives no converter
  std::vector<designer::TaskMessage> shown;
  s->message = [&](const designer::TaskMessage& m) {
    shown.push_back(m);
    return designer::kResultOk;
  };
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_TRUE(s->conversion.ran);
  EXPECT_EQ(s->conversion.result, designer::kDsBridgeNoConverter);
  EXPECT_TRUE(s->conversion.written.empty());
  EXPECT_EQ(s->conversion.caption, u"Error");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, u"Error");
  EXPECT_EQ(shown[0].text, s->conversion.text);
  EXPECT_NE(shown[0].text.find(u"not converted"), std::u16string::npos);
  EXPECT_FALSE(fs::exists(conv.folder / "First.dbset"));
  s.reset();
  // a folder converted before needs no converter
  inst.tmp.Write("dbsetup/Old.dbset", "");
  auto again = inst.State();
  again->message = [&](const designer::TaskMessage& m) {
    shown.push_back(m);
    return designer::kResultOk;
  };
  ASSERT_TRUE(designer::RunStartup(*again));
  EXPECT_FALSE(again->conversion.ran);
  EXPECT_EQ(shown.size(), 1u);
}

TEST(OldConnectionSettings, OutcomesOfTheExamination) {
  Installation inst;
  CSql3Engine engine;
  ASSERT_TRUE(engine.SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0));
  fs::create_directories(inst.tmp / "empty");
  inst.tmp.Write("nosections/DsBridge.ini", "; nothing\r\n");
  // the shipped English texts, as the program reads them
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  const designer::TextOfNumber text = [&s](int number) { return s->language->Text(number); };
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
    auto converter = designer::MakeDsBridgeConverter(engine);
    const auto o = designer::ConvertDsBridgeSettings(c.folder, converter.get(), [&](const designer::TaskMessage&) {
      ++shown;
      return designer::kResultOk;
    }, text);
    EXPECT_TRUE(o.ran);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.caption, c.caption);
    EXPECT_EQ(o.text, c.text);
    EXPECT_EQ(shown, c.shown ? 1 : 0);
  }
}

}  // namespace
