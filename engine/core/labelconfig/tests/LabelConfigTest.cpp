// The default label properties store on a real SQLite database, checked with the sqlite3
// tool: one row per property, the switch, switching off and on, text with an apostrophe,
// the capability-dependent rows, and a failed save that keeps the previous set.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/core/labelconfig/LabelConfig.h"
#include "engine/core/labelconfig/LabelPropTable.h"
#include "engine/core/sql/tests/SqlTestSupport.h"
#include "platform/text/Codepage.h"

using namespace labelprop;

namespace {

// A label as a map of property values; records are not used by these tests.
class MapLabel : public IDefaultPropsLabel {
 public:
  PrinterTakes DefaultPropsPrinterTakes() override { return takes; }
  std::int32_t LabelPropNumber(int id) const override {
    auto it = numbers.find(id);
    return it == numbers.end() ? 0 : it->second;
  }
  void SetLabelPropNumber(int id, std::int32_t n) override { numbers[id] = n; }
  std::u16string LabelPropText(int id) const override {
    auto it = texts.find(id);
    return it == texts.end() ? u"" : it->second;
  }
  void SetLabelPropText(int id, std::u16string_view t) override { texts[id] = std::u16string(t); }
  int GetSingleLabelPropAsString(int id, char* out) override {
    std::snprintf(out, 5000, "%d.5", id);
    return 1;
  }
  void SaveCurrentLabelProperties(const tagLABEL_NEW*, const tagLABEL_EXTRAINFO*) override { ++saves; }
  void UnsaveCurrentLabelProperties(tagLABEL_NEW*, tagLABEL_EXTRAINFO*) override { ++unsaves; }

  PrinterTakes takes;
  std::map<int, std::int32_t> numbers;
  std::map<int, std::u16string> texts;
  int saves = 0, unsaves = 0;
};

struct Store {
  // The configuration database exists, as the printer store leaves it.
  Store() : path(dir.path() / "Ovn.dbc"), store(engine.get(), sqltest::W(path)) {
    sqltest::Sqlite3(path, "CREATE TABLE Printers (AppName, Number, KeyName, KeyValue);");
  }
  std::string Rows(const std::string& where = "") {
    return sqltest::Sqlite3(path, "SELECT Number, KeyName, KeyValue FROM Printers WHERE AppName = "
                                  "'DefaultLabelProperty'" + where + " ORDER BY rowid;");
  }
  sqltest::BoundEngine engine;
  testsupport::TempFolder dir;
  std::filesystem::path path;
  CLabelConfig store;
};

}  // namespace

TEST(LabelConfig, SaveWritesTheSwitchAndOneRowPerPropertyTwiceOver) {
  Store s;
  ASSERT_TRUE(s.engine.bound());
  MapLabel label;
  label.numbers = {{kSpeed, 7}, {kBackTopMargin, -12}, {kGap, 30}, {kContinuous, 1}};
  label.texts[kExtraDataToSend] = u"O'Brien.prn";
  ASSERT_EQ(s.store.SaveDefaultPrinterProperties(5, label, nullptr, nullptr), 1);
  ASSERT_EQ(s.store.SaveDefaultPrinterProperties(5, label, nullptr, nullptr), 1);
  EXPECT_EQ(label.saves, 2);
  EXPECT_EQ(label.unsaves, 2);
  const std::string rows = s.Rows();
  // The switch first, then the properties in the table's order; no capability rows.
  EXPECT_EQ(rows.rfind("5|DefaultPropertiesOn|1\n5|LABELPROP_TUBEDIAMETER|0\n", 0), 0u) << rows;
  EXPECT_NE(rows.find("5|LABELPROP_TOTALLABELLENGTH|0\n5|LABELPROP_SPEED|7\n5|LABELPROP_PSPEED|60.5\n"),
            std::string::npos);
  EXPECT_NE(rows.find("5|LABELPROP_BACKTOPMARGIN|-12\n"), std::string::npos);
  EXPECT_NE(rows.find("5|LABELPROP_PSPEED|60.5\n"), std::string::npos);
  EXPECT_NE(rows.find("5|LABELPROP_EXTRADATATOSEND|O'Brien.prn\n"), std::string::npos);
  EXPECT_EQ(rows.find("LEFTMARGINOFFSET"), std::string::npos);
  EXPECT_EQ(rows.find("STARTADJUST"), std::string::npos);
  EXPECT_EQ(sqltest::Sqlite3(s.path, "SELECT COUNT(*), COUNT(DISTINCT KeyName) FROM Printers WHERE Number='5';"),
            "35|35\n");
}

TEST(LabelConfig, CapabilitiesAddTheirRows) {
  Store s;
  ASSERT_TRUE(s.engine.bound());
  MapLabel label;
  label.takes = {.leftMarginOffset = true, .adjust = true};
  label.numbers = {{kGapOffset, 44}};
  ASSERT_EQ(s.store.SaveDefaultPrinterProperties(2, label, nullptr, nullptr), 1);
  const std::string rows = s.Rows();
  EXPECT_NE(rows.find("2|LABELPROP_LEFTMARGINOFFSET|"), std::string::npos);
  EXPECT_NE(rows.find("2|LABELPROP_STARTADJUST|"), std::string::npos);
  EXPECT_NE(rows.find("2|LABELPROP_STOPADJUST|"), std::string::npos);
}

TEST(LabelConfig, LoadSwitchOffAndOn) {
  Store s;
  ASSERT_TRUE(s.engine.bound());
  MapLabel label;
  label.numbers = {{kSpeed, 7}, {kMediaType, 3}, {kHeadPressure, 9}, {kSkipLabel, 9}, {kCutPos, 5}};
  label.texts[kExtraDataToSend] = u"it's \u00e9";
  ASSERT_EQ(s.store.SaveDefaultPrinterProperties(5, label, nullptr, nullptr), 1);

  MapLabel other;
  EXPECT_EQ(s.store.HasDefaultPrinterProperties(5), 1);
  EXPECT_EQ(s.store.HasDefaultPrinterProperties(4), 0);
  ASSERT_EQ(s.store.GetDefaultPrinterProperties(5, other, nullptr, nullptr), 1);
  EXPECT_EQ(other.numbers[kSpeed], 7);
  EXPECT_EQ(other.numbers[kMediaType], 3);
  EXPECT_EQ(other.numbers[kHeadPressure], 9);
  EXPECT_EQ(other.numbers.count(kGapOffset), 1u);
  EXPECT_EQ(other.texts[kExtraDataToSend], u"it's \u00e9");
  // Written but never read back.
  EXPECT_EQ(other.numbers.count(kSkipLabel), 0u);
  EXPECT_EQ(other.numbers.count(kPSpeed), 0u);
  EXPECT_EQ(other.numbers.count(kCutPos), 0u);

  EXPECT_EQ(s.store.ClearDefaultPrinterProperties(5, 0), 1);
  int off = 0;
  EXPECT_EQ(s.store.HasDefaultPrinterPropertiesEx(5, &off), 0);
  EXPECT_EQ(off, 1);
  MapLabel third;
  EXPECT_EQ(s.store.GetDefaultPrinterProperties(5, third, nullptr, nullptr), 0);
  EXPECT_TRUE(third.numbers.empty());
  EXPECT_NE(s.Rows().find("5|LABELPROP_SPEED|7"), std::string::npos);  // the set is kept

  EXPECT_EQ(s.store.EnableExistingDefaultParameters(5), 1);
  EXPECT_EQ(s.store.HasDefaultPrinterProperties(5), 1);
  EXPECT_EQ(s.store.EnableExistingDefaultParameters(5), 1);
  EXPECT_EQ(s.store.EnableExistingDefaultParameters(6), 0);
  EXPECT_EQ(s.store.ClearDefaultPrinterProperties(6, 0), 0);
  EXPECT_EQ(sqltest::Sqlite3(s.path, "SELECT COUNT(*) FROM Printers WHERE KeyName='DefaultPropertiesOn';"), "1\n");

  EXPECT_EQ(s.store.ClearDefaultPrinterProperties(5, 1), 1);
  EXPECT_EQ(s.Rows(), "");
}

TEST(LabelConfig, NumbersWithoutDigitsAndMissingRows) {
  Store s;
  ASSERT_TRUE(s.engine.bound());
  MapLabel label;
  ASSERT_EQ(s.store.SaveDefaultPrinterProperties(1, label, nullptr, nullptr), 1);
  sqltest::Sqlite3(s.path, "UPDATE Printers SET KeyValue='x' WHERE KeyName='LABELPROP_SENSOR';"
                           "DELETE FROM Printers WHERE KeyName='LABELPROP_MEDIATYPE';");
  MapLabel other;
  other.numbers[kMediaType] = 42;
  ASSERT_EQ(s.store.GetDefaultPrinterProperties(1, other, nullptr, nullptr), 1);
  EXPECT_EQ(other.numbers[kSensor], 2147483647);
  EXPECT_EQ(other.numbers[kMediaType], 42);
}

TEST(LabelConfig, AFailedSaveKeepsThePreviousSet) {
  Store s;
  ASSERT_TRUE(s.engine.bound());
  MapLabel label;
  label.numbers[kSpeed] = 4;
  ASSERT_EQ(s.store.SaveDefaultPrinterProperties(3, label, nullptr, nullptr), 1);
  const std::string before = s.Rows();
  // A trigger makes one row of the next save fail half-way through.
  sqltest::Sqlite3(s.path, "CREATE TRIGGER nodensity BEFORE INSERT ON Printers WHEN NEW.KeyName = "
                           "'LABELPROP_DENSITY' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  label.numbers[kSpeed] = 9;
  EXPECT_EQ(s.store.SaveDefaultPrinterProperties(3, label, nullptr, nullptr), 0);
  EXPECT_EQ(s.Rows(), before);
  EXPECT_EQ(label.unsaves, 2);
}

TEST(LabelConfig, NoDatabaseFolderMeansNothingAndTheLabelIsRestored) {
  sqltest::BoundEngine engine;
  ASSERT_TRUE(engine.bound());
  CLabelConfig store(engine.get(), u"/nonexistent-folder/Ovn.dbc");
  MapLabel label;
  EXPECT_EQ(store.SaveDefaultPrinterProperties(1, label, nullptr, nullptr), 0);
  EXPECT_EQ(label.saves, 1);
  EXPECT_EQ(label.unsaves, 1);
  EXPECT_EQ(store.GetDefaultPrinterProperties(1, label, nullptr, nullptr), 0);
  EXPECT_EQ(store.HasDefaultPrinterProperties(1), 0);
}
