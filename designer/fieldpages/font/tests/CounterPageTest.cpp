// The counter page over real counter text and counter barcode fields; the constants file
// is read back with Python's configparser.
#include <gtest/gtest.h>

#include <QRadioButton>

#include <cstring>
#include <fstream>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "designer/fieldpages/tests/ShownSheet.h"
#include "designer/fieldpages/font/tests/FontPageFixture.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/barcodefields/FldBarcode.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "engine/label/model/FieldEditors.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"
#include "testsupport/TempFolder.h"
#include "testsupport/label/TestFields.h"

namespace {

using namespace designer::counterctl;
using fonttest::Fixture;
using fonttest::Sheet;

// Section names of the file as configparser reads them, one a line.
std::string Sections(const std::u16string& file) {
  return testsupport::RunCommand(
      "/usr/bin/python3 -c \"import configparser,sys; c=configparser.RawConfigParser(); c.optionxform=str; "
      "c.read(sys.argv[1]); [print(s) for s in c.sections()]\" " +
      testsupport::ShellQuote(std::string(file.begin(), file.end())));
}

struct ClockAt {
  explicit ClockAt(std::chrono::system_clock::time_point t) {
    plat::SetClock([t] { return t; });
  }
  ~ClockAt() { plat::SetClock({}); }
};

QLineEdit* Edit(const Sheet& s, int id) { return s.C<QLineEdit>(id); }
void Arrow(const Sheet& s, int id, const char* which) {
  s.C(id)->findChild<QToolButton*>(which)->click();
}

TEST(CounterPage, BarcodeCounterHasNoSuppressZerosAndKeepsItsRecord) {
  Fixture f;
  RegisterLinearBarcodeFields();
  auto* bar = f.Add<CFldAutonumBarcode>(u"B");
  bar->Bar().groupSize = 2;
  bar->Bar().step = 3;
  tagLABEL_BARCODE before = bar->Bar();
  f.Edit(*bar, [&](Sheet& s) {
    EXPECT_FALSE(s.Shows(kSuppressZeros));
    EXPECT_EQ(Edit(s, kGroupSize)->text(), "2");
    EXPECT_EQ(Edit(s, kStep)->text(), "3");
    Fixture::Ok(s);
  });
  // nothing but the counting changed: the record is the same byte for byte
  EXPECT_EQ(std::memcmp(&before, &bar->Bar(), sizeof before), 0);
  auto* text = f.Add<CFldAutonumText>(u"T");
  text->Text().textFlags |= kTxtSuppressZeros;
  f.Edit(*text, [&](Sheet& s) {
    EXPECT_TRUE(s.Shows(kSuppressZeros));
    EXPECT_TRUE(s.Checked(kSuppressZeros));
    s.Click(kSuppressZeros);
    Fixture::Ok(s);
  });
  EXPECT_FALSE(text->Text().textFlags & kTxtSuppressZeros);
}

// Either counter kind opened and closed with OK leaves its property text as it was, with
// its switches on and counting in groups.
TEST(CounterPage, AnUntouchedPageKeepsThePropertyText) {
  Fixture f;
  RegisterLinearBarcodeFields();
  auto* bar = f.Add<CFldAutonumBarcode>(u"B");
  bar->Bar().groupSize = 4;
  bar->Bar().step = -2;
  bar->Bar().setCounting = kSetCountingOn;
  bar->Bar().counterFlags |= kCntUpdateToDisk | kCntClearOnTime;
  auto* text = f.Add<CFldAutonumText>(u"T");
  text->Text().groupSize = 3;
  text->Text().setCounting = kSetCountingOnText;
  text->Text().optionFlags |= kOptGlobalCounter | kOptUpdateToDisk;
  text->Text().textFlags |= kTxtSuppressZeros;
  for (CField* field : std::initializer_list<CField*>{bar, text}) {
    SCOPED_TRACE(field->GetFieldTypeID());
    const std::string before = testsupport::PropertyText(*field);
    f.Edit(*field, [&](Sheet& s) {
      EXPECT_TRUE(s.Checked(kUpdateFile));
      EXPECT_EQ(s.Checked(kGlobal), field == text);
      EXPECT_TRUE(s.C<QRadioButton>(kGroup)->isChecked());
      Fixture::Ok(s);
    });
    EXPECT_EQ(testsupport::PropertyText(*field), before);
  }
}

TEST(CounterPage, UpdateFileStaysWhileGlobal) {
  Fixture f;
  auto* t = f.Add<CFldAutonumText>(u"Cnt");
  t->Text().optionFlags = kOptGlobalCounter | kOptUpdateToDisk;
  f.Edit(*t, [&](Sheet& s) {
    s.Click(kUpdateFile);
    EXPECT_TRUE(s.Checked(kUpdateFile));
    s.Click(kGlobal);  // off
    s.Click(kUpdateFile);
    EXPECT_FALSE(s.Checked(kUpdateFile));
    s.Click(kClearOnTime);  // clearing at a time writes the counter back
    EXPECT_TRUE(s.Checked(kUpdateFile));
    Fixture::Ok(s);
  });
  EXPECT_EQ(t->Text().optionFlags & (kOptGlobalCounter | kOptUpdateToDisk | kOptClearOnTime),
            kOptUpdateToDisk | kOptClearOnTime);
}

TEST(CounterPage, GlobalTakesValueAndFormatFromTheSetupFoldersConstants) {
  Fixture f;
  f.InDesigner();
  f.d.state->setup.Data().FormulaPath[0] = 0;
  const std::u16string file = f.Label().GlobalCounterFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(std::filesystem::path(std::string(file.begin(), file.end())).parent_path(),
            std::filesystem::path(std::string(f.d.state->setupFolder.begin(), f.d.state->setupFolder.end())));
  {
    std::ofstream(std::string(file.begin(), file.end())) << "[Cnt]\nValue=0042\nFormat=^^^^\n";
  }
  auto* t = f.Add<CFldAutonumText>(u"Cnt");
  f.Edit(*t, [&](Sheet& s) {
    s.Click(kGlobal);
    EXPECT_TRUE(s.Checked(kUpdateFile));
    EXPECT_EQ(Edit(s, kName)->text(), "Cnt");
    EXPECT_EQ(Edit(s, designer::counterctl::kContent)->text(), "0042");
    EXPECT_EQ(Edit(s, kFormat)->text(), "^^^^");
  });
}

TEST(CounterPage, UnnamedGlobalCountersGetNamesOfTheirOwn) {
  Fixture f;
  f.InDesigner();
  const std::u16string file = f.Label().GlobalCounterFile();
  // the minute and second's name is taken in the constants file already
  {
    std::ofstream(std::string(file.begin(), file.end())) << "[$$0507]\nValue=0001\nFormat=^^^^\n";
  }
  ClockAt at(testsupport::LocalTimePoint(2026, 12, 19, 8, 5, 7));
  std::vector<QString> names;
  for (int i = 0; i < 2; ++i) {
    auto* t = f.Add<CFldAutonumText>(u"");
    t->SetFieldName(u"");
    std::u16string format = u"^^^^", content = u"0001";
    t->SetFieldContent(content.c_str(), format.c_str());
    f.Edit(*t, [&](Sheet& s) {
      s.Click(kGlobal);
      names.push_back(Edit(s, kName)->text());
      Fixture::Ok(s);
    });
    EXPECT_EQ(QString::fromStdU16String(t->FieldName()), names.back());
  }
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0].startsWith("$$0507")) << names[0].toStdString();
  EXPECT_NE(names[0], "$$0507");
  EXPECT_NE(names[0], names[1]);
  // each keeps its own value in the file
  ASSERT_EQ(f.Label().UpdateGlobalCounters(), 1);
  const std::string sections = Sections(file);
  for (const QString& n : names) EXPECT_NE(sections.find(n.toStdString() + "\n"), std::string::npos) << sections;
  EXPECT_NE(sections.find("$$0507\n"), std::string::npos);
}

TEST(CounterPage, ArrowsStopAndZeroIsStoredAsOne) {
  Fixture f;
  auto* t = f.Add<CFldAutonumText>(u"C");
  t->Text().groupSize = 2;
  t->Text().stepSize = -999;
  f.Edit(*t, [&](Sheet& s) {
    for (int i = 0; i < 3; ++i) Arrow(s, kGroupArrows, "down");
    EXPECT_EQ(Edit(s, kGroupSize)->text(), "1");
    for (int i = 0; i < 3; ++i) Arrow(s, kStepArrows, "down");
    EXPECT_EQ(Edit(s, kStep)->text(), "-1000");
    Arrow(s, kStepArrows, "up");
    EXPECT_EQ(Edit(s, kStep)->text(), "-999");
    Fixture::Ok(s);
  });
  EXPECT_EQ(t->Text().groupSize, 1);
  EXPECT_EQ(t->Text().stepSize, -999);
  for (const char* typed : {"0", "", "x"}) {
    SCOPED_TRACE(typed);
    f.Edit(*t, [&](Sheet& s) {
      Edit(s, kGroupSize)->setText(typed);
      Edit(s, kStep)->setText(typed);
      Fixture::Ok(s);
    });
    EXPECT_EQ(t->Text().groupSize, 1);
    EXPECT_EQ(t->Text().stepSize, 1);
  }
}

TEST(CounterPage, NoGroupCountingDisablesGroupButKeepsItChecked) {
  Fixture f;
  f.Answer(subcode::NoGroupCounting, 1);
  auto* t = f.Add<CFldAutonumText>(u"C");
  t->Text().setCounting = 55;
  t->Text().groupSize = 4;
  f.Edit(*t, [&](Sheet& s) {
    EXPECT_FALSE(s.C(kGroup)->isEnabled());
    EXPECT_FALSE(s.C(kGroupSize)->isEnabled());
    EXPECT_FALSE(s.C(kGroupArrows)->isEnabled());
    EXPECT_TRUE(s.Checked(kGroup));
    Fixture::Ok(s);
  });
  EXPECT_EQ(t->Text().setCounting, 55);
  EXPECT_EQ(t->Text().groupSize, 4);
}

}  // namespace

namespace {

TEST(FontAndCounterPages, CounterTextSheetThroughTheRegistry) {
  Fixture f;
  std::vector<std::string> pages;
  designer::RegisterFieldEditors(*f.d.host, nullptr, [&](designer::CPrpFldGeneralSheet& sheet) {
    for (int i = 0; i < sheet.PageCount(); ++i) pages.push_back(std::to_string(sheet.Page(i)->DialogId()));
    return fieldtest::RunShownSheet(sheet, [](designer::CPrpFldGeneralSheet& s) {
      ui::Control<QLineEdit>(s.Page(1), designer::counterctl::kStep)->setText("5");
      s.OkButton()->click();
    });
  });
  designer::RegisterFontAndCounterPages(*f.d.host);
  auto* t = f.Add<CFldAutonumText>(u"C");
  EXPECT_EQ(EditFieldProperties(*t, 0), 1);
  EXPECT_EQ(pages, (std::vector<std::string>{"394", "360", "380", "319"}));
  EXPECT_EQ(t->Text().stepSize, 5);
  designer::SetTypePages(kFieldAutonumText, {});
  designer::UnregisterFieldEditors();
}

}  // namespace
