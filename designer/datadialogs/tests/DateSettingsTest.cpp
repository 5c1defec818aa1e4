// The date change and shift pages and the own-spelling and day-code dialogs over a
// temporary setup folder; what they write read back with Python's configparser. The time
// edits are the field edit controls of the program folder's module.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <regex>

#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/dates/DatePropertyDialogs.h"
#include "designer/datadialogs/dates/DateSettings.h"
#include "designer/datadialogs/dates/DateSettingsPages.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/datadialogs/tests/FieldControls.h"
#include "designer/datadialogs/tests/ZplTestLabel.h"
#include "designer/datadialogs/tests/IniReadBack.h"
#include "engine/label/content/WorkspaceDates.h"
#include "engine/label/dates/Dates.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "platform/ini/Profile.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace {

using dialogtest::IniValue;
using dialogtest::ReadIni;
namespace fs = std::filesystem;

struct Settings {
  Settings() { file = d.state->settingsFile; }
  fs::path Path() const { return fs::path(std::string(file.begin(), file.end())); }
  void Set(const char16_t* section, const char16_t* key, const char16_t* value) {
    plat::WritePrivateProfileStringW(section, key, value, file.c_str());
  }
  template <class Page>
  void Open(Page& page) {
    {
      ui::OvnPage::InitGuard guard(page);
      page.Fill();
    }
    page.AfterFill();
    page.show();
  }
  dialogtest::FieldControls controls;
  dialogtest::Designer d;
  std::u16string file;
};

// Types into a masked edit as a user does: the field edit control takes the keys.
void Type(QWidget* edit, const char* keys) {
  designer::SetMaskedEditValue(edit, u"");
  QTest::keyClicks(edit, keys);
}

TEST(DateChangePage, TheControlIsTheFieldEditControl) {
  Settings s;
  designer::CDlgDateChange page(s.file, *s.d.host);
  EXPECT_NE(dynamic_cast<fieldctl::LabFieldControl*>(page.TimeEdit()), nullptr);
}

// The time is checked at every key: "24" of "24:10" already resets it to 00:00.
TEST(DateChangePage, AChangeTimeThatDoesNotExistIsReset) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* stored;
    bool refused;
  } cases[] = {{"24", "00:00", "0", true},
               {"2359", "23:59", "2359", false},
               {"0630", "06:30", "630", false},
               {"1260", "00:00", "0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Settings s;
    designer::CDlgDateChange page(s.file, *s.d.host);
    s.Open(page);
    Type(page.TimeEdit(), c.typed);
    EXPECT_EQ(designer::MaskedEditText(page.TimeEdit()), std::u16string(c.shown, c.shown + 5));
    EXPECT_EQ(ui::RefusalOf(page.TimeEdit()).isEmpty(), !c.refused);
    EXPECT_FALSE(page.Apply());
    EXPECT_EQ(IniValue(ReadIni(s.Path()), "DateChange", "ChangeAtTime"), c.stored);
  }
}

TEST(DateChangePage, AStoredSundayIsShownAndWrittenBack) {
  Settings s;
  s.Set(u"DateChange", u"ChangeMode", u"1");
  s.Set(u"DateChange", u"ChangeWeekday", u"7");
  designer::CDlgDateChange page(s.file, *s.d.host);
  s.Open(page);
  EXPECT_TRUE(ui::Control<QRadioButton>(&page, 6820)->isChecked());  // Sunday
  EXPECT_TRUE(ui::Control<QRadioButton>(&page, 6820)->isVisible());
  EXPECT_FALSE(page.DayEdit()->isVisible());
  // the selected change style clicked again stays selected
  ui::Control<QRadioButton>(&page, 6801)->click();
  ui::Control<QRadioButton>(&page, 6801)->click();
  EXPECT_TRUE(ui::Control<QRadioButton>(&page, 6801)->isChecked());
  EXPECT_FALSE(page.Apply());
  const auto ini = ReadIni(s.Path());
  EXPECT_EQ(IniValue(ini, "DateChange", "ChangeWeekday"), "7");
  EXPECT_EQ(IniValue(ini, "DateChange", "ChangeMode"), "1");
  EXPECT_EQ(IniValue(ini, "DateChange", "DelayedChange"), "0");
  EXPECT_EQ(IniValue(ini, "FirstDay", "MondayIsFirst"), "1");
  // a Monday clicked is 1
  ui::Control<QRadioButton>(&page, 6821)->click();
  EXPECT_FALSE(page.Apply());
  EXPECT_EQ(IniValue(ReadIni(s.Path()), "DateChange", "ChangeWeekday"), "1");
}

TEST(OwnSpellings, DeletingTheSecondOfThreeMovesTheThirdDown) {
  Settings s;
  for (const char16_t* alias : {u"One", u"Two", u"Three"})
    EXPECT_GT(designer::dates::CreateOwnSpelling(s.file, true, alias, {u"Jan"}), 0);
  EXPECT_FALSE(designer::dates::DeleteOwnSpelling(s.file, true, 2, u"Other"));  // the alias must match
  EXPECT_TRUE(designer::dates::DeleteOwnSpelling(s.file, true, 2, u"Two"));
  const auto ini = ReadIni(s.Path());
  EXPECT_EQ(IniValue(ini, "OwnSpelling", "NumberOfOwnSpelledMonths"), "2");
  EXPECT_EQ(IniValue(ini, "OwnSpelling", "OwnSpelledMonth1"), "One");
  EXPECT_EQ(IniValue(ini, "OwnSpelling", "OwnSpelledMonth2"), "Three");
  EXPECT_EQ(IniValue(ini, "OwnSpelling", "OwnSpelledMonth3"), "<none>");
  EXPECT_EQ(ini.count("Two/Months"), 0u);
  EXPECT_EQ(IniValue(ini, "Three/Months", "Month1"), "Jan");
}

TEST(OwnSpellings, AnAliasThatCannotNameASectionOrIsTakenIsRefused) {
  Settings s;
  EXPECT_EQ(designer::dates::CreateOwnSpelling(s.file, false, u"Mine", {u"Mo"}), 1);
  for (const char16_t* alias : {u"mine", u"a/b", u"x]", u"", u" lead"})
    EXPECT_EQ(designer::dates::CreateOwnSpelling(s.file, false, alias, {u"Mo"}), 0);
  EXPECT_EQ(IniValue(ReadIni(s.Path()), "OwnSpelling", "NumberOfOwnSpelledDays"), "1");
  // only the letters A to Z differ in case alone: "^" and "~", "@" and "`" are other aliases
  EXPECT_EQ(designer::dates::CreateOwnSpelling(s.file, false, u"^x", {u"Mo"}), 2);
  EXPECT_EQ(designer::dates::CreateOwnSpelling(s.file, false, u"~x", {u"Mo"}), 3);
  EXPECT_EQ(designer::dates::CreateOwnSpelling(s.file, false, u"@", {u"Mo"}), 4);
  EXPECT_EQ(designer::dates::CreateOwnSpelling(s.file, false, u"`", {u"Mo"}), 5);
}

TEST(OwnSpellings, TwoSpellingsMadeInOneOpeningGetTheirOwnMarkers) {
  Settings s;
  designer::CDlgDayMonthLanguage dialog(true, u"", s.file, *s.d.host);
  std::vector<std::u16string> markers;
  for (const char* alias : {"Mine1", "Mine2"}) {
    // a new spelling is made from a language file's entry (an own one's would be edited)
    dialog.Combo()->setCurrentIndex(0);
    ASSERT_NE(dialog.Chosen(), nullptr);
    ASSERT_EQ(dialog.Chosen()->own, 0);
    dialog.OwnSpelling([&](designer::CDlgOwnLanguage& own) {
      EXPECT_FALSE(own.Ok()->isEnabled());
      own.Alias()->setText(alias);
      EXPECT_TRUE(own.Ok()->isEnabled());
      for (int row = 0; row < 12; ++row) own.Row(row)->setText(QString("M%1").arg(row + 1));
      own.accept();
      return own.result();
    });
    ASSERT_NE(dialog.Chosen(), nullptr);
    EXPECT_EQ(dialog.Chosen()->name, QString(alias).toStdU16String());
    markers.push_back(dialog.Chosen()->marker);
  }
  EXPECT_EQ(markers, (std::vector<std::u16string>{u"ini1", u"ini2"}));
  const auto ini = ReadIni(s.Path());
  EXPECT_EQ(IniValue(ini, "Mine2/Months", "Month12"), "M12");
}

TEST(OwnSpellings, WithSundayFirstTheFirstRowIsDaySeven) {
  Settings s;
  s.Set(u"FirstDay", u"MondayIsFirst", u"0");
  designer::CDlgOwnLanguage dialog(false, 0, u"", s.file, *s.d.host);
  dialog.Alias()->setText("Mine");
  dialog.Row(0)->setText("Sonntag");
  dialog.Row(1)->setText("Montag");
  dialog.accept();
  EXPECT_EQ(dialog.Result(), u"Mine");
  const auto ini = ReadIni(s.Path());
  EXPECT_EQ(IniValue(ini, "Mine/Days", "Day7"), "Sonntag");
  EXPECT_EQ(IniValue(ini, "Mine/Days", "Day1"), "Montag");
}

TEST(DayCodes, RowsFollowTheFirstDay) {
  Settings s;
  s.Set(u"FirstDay", u"MondayIsFirst", u"0");
  designer::CDlgDayCode dialog(s.file, *s.d.host);
  EXPECT_EQ(dialog.Row(0)->text(), "G");  // Sunday's default
  EXPECT_EQ(dialog.Row(1)->text(), "A");
  dialog.Row(0)->setText("S");
  dialog.accept();
  EXPECT_EQ(IniValue(ReadIni(s.Path()), "Daycodes", "Day7"), "S");
}

// The row labels are the language's weekday names, in the order of the first day; a name
// the language lacks shows as nothing (the shipped file's check finds such a gap).
TEST(DayCodes, RowsAreLabelledWithTheLanguagesWeekdayNames) {
  Settings s;
  ASSERT_TRUE(s.d.LoadTestLanguage({{"IDS_SUNDAY", "Sonntag"}, {"IDS_MONDAY", "Montag"}, {"IDS_TUESDAY", ""}}));
  s.Set(u"FirstDay", u"MondayIsFirst", u"0");
  designer::CDlgDayCode dialog(s.file, *s.d.host);
  auto label = [&dialog](int row) {
    auto* form = static_cast<QFormLayout*>(dialog.layout());
    auto* text = qobject_cast<QLabel*>(form->labelForField(dialog.Row(row)));
    return text ? text->text() : QString();
  };
  EXPECT_EQ(label(0), "Sonntag");
  EXPECT_EQ(label(1), "Montag");
  EXPECT_EQ(label(2), "");
  EXPECT_EQ(label(3), "Wednesday");
}

// An own spelling of the months labels its rows with the language's month names.
TEST(OwnSpellings, MonthRowsAreLabelledWithTheLanguagesMonthNames) {
  Settings s;
  ASSERT_TRUE(s.d.LoadTestLanguage({{"IDS_JANUARY", "Januar"}, {"IDS_MARCH", "M\xc3\xa4rz"}, {"IDS_FEBRUARY", ""}}));
  designer::CDlgOwnLanguage dialog(true, 0, u"", s.file, *s.d.host);
  auto label = [&dialog](int row) {
    auto* layout = qobject_cast<QFormLayout*>(dialog.Row(row)->parentWidget()->layout());
    auto* text = layout ? qobject_cast<QLabel*>(layout->labelForField(dialog.Row(row))) : nullptr;
    return text ? text->text() : QString();
  };
  EXPECT_EQ(label(0), "Januar");
  EXPECT_EQ(label(1), "");
  EXPECT_EQ(label(2), QString::fromUtf8("M\xc3\xa4rz"));
  EXPECT_EQ(label(11), "December");
}

TEST(DatePropertyDialogs, OkStaysOpenWhenTheSettingsFileCannotBeWritten) {
  Settings s;
  designer::CDlgDayCode codes(s.file, *s.d.host);
  codes.Row(0)->setText("S");
  designer::CDlgJulianProperty julian(s.file, *s.d.host);
  ui::Control<QRadioButton>(&julian, ui::Control<QRadioButton>(&julian, 7002)->isChecked() ? 7003 : 7002)->click();
  for (QDialog* dialog : std::initializer_list<QDialog*>{&codes, &julian}) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    {
      testsupport::FileInTheWay blocked(s.Path());
      dialog->accept();
    }
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    const std::vector<std::string> messages = s.d.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("The settings file could not be written."), std::string::npos) << messages.back();
  }
}

struct ShiftPage {
  explicit ShiftPage(Settings& s) : page(s.file, *s.d.host) { s.Open(page); }
  void Row(int row, const char* code, const char* start) {
    page.Code(row)->setText(code);
    Type(page.Start(row), start);
  }
  designer::CDlgShiftSetup page;
};

TEST(ShiftPage, EndLabelsAndTheShiftOfTheClock) {
  Settings s;
  {
    ShiftPage p(s);
    p.page.Count()->setCurrentIndex(2);
    p.Row(0, "EARLY", "0600");
    p.Row(1, "LATE", "1400");
    EXPECT_EQ(p.page.End(0)->text(), "14:00");
    EXPECT_EQ(p.page.End(1)->text(), "06:00");
    EXPECT_FALSE(p.page.Apply());
  }
  const auto ini = ReadIni(s.Path());
  EXPECT_EQ(IniValue(ini, "Shifts", "NumberOfShiftCodes"), "2");
  EXPECT_EQ(IniValue(ini, "Shifts", "ShiftStart1"), "0600");
  EXPECT_EQ(IniValue(ini, "Shifts", "ShiftName2"), "LATE");
  // the date code "S" prints the shift the clock falls in, from the settings just written
  const CDates* shared = WorkspaceDates(&s.d.state->workspace);
  ASSERT_NE(shared, nullptr);
  struct Clock {
    int hour;
    const char16_t* shift;
  } clocks[] = {{6, u"EARLY"}, {13, u"EARLY"}, {14, u"LATE"}, {23, u"LATE"}, {5, u"LATE"}};
  for (const Clock& c : clocks) {
    SCOPED_TRACE(c.hour);
    plat::ScopedClock clock(testsupport::LocalTimePoint(2026, 12, 19, c.hour, 30));
    CDates dates = *shared;
    std::u16string out;
    SYSTEMTIME t{};
    dates.ExpandDateTimeField(u"<<dS>>", 3, out, &t);
    EXPECT_EQ(out, c.shift);
  }
}

TEST(ShiftPage, FewerShiftsLeaveTheHigherKeys) {
  Settings s;
  {
    ShiftPage p(s);
    p.page.Count()->setCurrentIndex(4);
    p.Row(0, "A", "0000");
    p.Row(1, "B", "0600");
    p.Row(2, "C", "1200");
    p.Row(3, "D", "1800");
    const auto refusal = p.page.Apply();
    EXPECT_FALSE(refusal) << refusal->message.toStdString();
  }
  {
    ShiftPage p(s);
    EXPECT_EQ(p.page.Count()->currentIndex(), 4);
    EXPECT_EQ(p.page.Code(3)->text(), "D");
    p.page.Count()->setCurrentIndex(2);
    EXPECT_FALSE(p.page.Code(2)->isVisible());
    EXPECT_EQ(p.page.End(1)->text(), "00:00");
    EXPECT_FALSE(p.page.Apply());
  }
  auto ini = ReadIni(s.Path());
  EXPECT_EQ(IniValue(ini, "Shifts", "NumberOfShiftCodes"), "2");
  EXPECT_EQ(IniValue(ini, "Shifts", "ShiftName2"), "B");
  EXPECT_EQ(IniValue(ini, "Shifts", "ShiftName3"), "C");  // left in the file, no longer read
  {
    ShiftPage p(s);
    p.page.Count()->setCurrentIndex(0);
    EXPECT_FALSE(p.page.Apply());
  }
  ini = ReadIni(s.Path());
  EXPECT_EQ(ini.count("Shifts"), 0u);
  ShiftPage again(s);
  EXPECT_EQ(again.page.Count()->currentIndex(), 0);
  for (int row = 0; row < designer::dates::kMaxShiftRows; ++row) {
    EXPECT_FALSE(again.page.Code(row)->isVisible());
    EXPECT_FALSE(again.page.Start(row)->isVisible());
    EXPECT_FALSE(again.page.RowLabel(row)->isVisible());
  }
}

TEST(ShiftPage, ACodeTakesEightCharacters) {
  Settings s;
  ShiftPage p(s);
  p.page.Count()->setCurrentIndex(1);
  QTest::keyClicks(p.page.Code(0), "ABCDEFGHI");
  EXPECT_EQ(p.page.Code(0)->text(), "ABCDEFGH");
}

// Starts that cannot be a day's shift plan are refused on the row that is wrong, and
// nothing is written (they were stored as typed before).
TEST(ShiftPage, WrongStartsAreRefused) {
  struct Case {
    std::vector<const char*> starts;
    int row;
    const char* why;
  } cases[] = {
      {{"0600", "2500"}, 1, "A start time from 00:00 to 23:59"},
      {{"0600", "9999"}, 1, "A start time from 00:00 to 23:59"},
      {{"0600", "0600"}, 1, "Two shifts cannot start at the same time"},
      {{"1400", "0600"}, 1, "The shifts start in the order of the day"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Settings s;
    const std::string before = testsupport::ReadAll(s.Path());
    ShiftPage p(s);
    p.page.Count()->setCurrentIndex(int(c.starts.size()));
    for (std::size_t i = 0; i < c.starts.size(); ++i) p.Row(int(i), "X", c.starts[i]);
    const auto refusal = p.page.Apply();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, c.why);
    EXPECT_EQ(refusal->control, p.page.Start(c.row));
    EXPECT_EQ(testsupport::ReadAll(s.Path()), before);
  }
}

// A date field with the shift code prints the code of the shift the clock falls in, through
// the ZPL driver, from the shifts the page wrote.
TEST(ShiftPrint, TheShiftCodeOfTheClockIsPrinted) {
  Settings s;
  {
    ShiftPage p(s);
    p.page.Count()->setCurrentIndex(2);
    p.Row(0, "EARLY", "0600");
    p.Row(1, "LATE", "1400");
    ASSERT_FALSE(p.page.Apply());
  }
  const CDates* dates = WorkspaceDates(&s.d.state->workspace);
  ASSERT_NE(dates, nullptr);
  for (auto [hour, shift] : {std::pair{9, "EARLY"}, std::pair{15, "LATE"}}) {
    SCOPED_TRACE(hour);
    plat::ScopedClock clock(testsupport::LocalTimePoint(2026, 12, 19, hour, 0));
    testsupport::LoopbackCapture printer;
    dialogtest::ZplTestLabel zpl(printer.Port());
    ASSERT_TRUE(zpl.loaded);
    zpl.Label().SetDates(dates);
    zpl.PrinterFontText(u"Shift", u"Shift <<dS>>");
    zpl.Print(1);
    const std::vector<std::string> formats = testsupport::ZplFormats(printer.WaitFor(1 << 20, 5000));
    ASSERT_EQ(formats.size(), 1u);
    // field data that changes between labels goes as ^FV
    EXPECT_TRUE(std::regex_search(formats[0], std::regex(std::string(R"(\^F[DV]Shift )") + shift + R"(\^FS)")))
        << formats[0];
  }
}

}  // namespace
