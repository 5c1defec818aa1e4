// The date composer: the data text parsed into items and composed back, as functions and
// through the dialog; offsets; the example line for a fixed clock against Python's
// calendar; and the text a label prints through the ZPL driver.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <regex>

#include "designer/datadialogs/dates/DateComposer.h"
#include "designer/datadialogs/dates/DatesDialog.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/datadialogs/tests/IniReadBack.h"
#include "designer/datadialogs/tests/ZplTestLabel.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/Label.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"
#include "testsupport/zpl/ZplFormats.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"

namespace {

using namespace designer::dates;

std::vector<std::u16string> Texts(const DateText& t) {
  std::vector<std::u16string> out;
  for (const Item& i : t.items) out.push_back(i.text);
  return out;
}

struct ParseCase {
  const char16_t* data;
  const char16_t* prefix;
  std::vector<std::u16string> items;
  const char16_t* composed;
};

const ParseCase kParseCases[] = {
    {u"Best before <<dDD.MM.YYYY+2>>", u"Best before ", {u"DD", u".", u"MM", u".", u"YYYY", u"+2"},
     u"Best before <<dDD.MM.YYYY+2>>"},
    {u"Lot <<dDD-5>>", u"Lot ", {u"DD", u"-5"}, u"Lot <<dDD-5>>"},
    // no date block: all prefix; the first composition appends one
    {u"No date", u"No date", {}, u"No date<<d>>"},
    // a "<<" without "d" ends the prefix; the composition replaces what follows
    {u"Text <<x>> more", u"Text ", {}, u"Text <<d>>"},
    // text after ">>" is dropped
    {u"A<<dDD>> tail", u"A", {u"DD"}, u"A<<dDD>>"},
    // own text keeps its quotes; a separator stands as it is
    {u"<<dhh\"h\"mm\":\"ss>>", u"", {u"hh", u"\"h\"", u"mm", u":", u"ss"}, u"<<dhh\"h\"mm:ss>>"},
    // a parsed rollover code is kept (it used to become the program's current one)
    {u"<<dRW110630DD>>", u"", {u"DD"}, u"<<dRW110630DD>>"},
};

TEST(DateComposer, ParsesAndComposesTheDataText) {
  CDates dates;
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(std::string(c.data, c.data + std::char_traits<char16_t>::length(c.data)).c_str());
    const DateText t = Parse(c.data, dates);
    EXPECT_EQ(t.prefix, c.prefix);
    EXPECT_EQ(Texts(t), c.items);
    EXPECT_EQ(Compose(t, dates), c.composed);
  }
}

TEST(DateComposer, TheDialogShowsAndComposesTheSameItems) {
  dialogtest::Designer d;
  CDates dates;
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(std::string(c.data, c.data + std::char_traits<char16_t>::length(c.data)).c_str());
    designer::CDlgDates dialog(c.data, dates, d.state->settingsFile, nullptr, *d.host);
    EXPECT_EQ(Texts(dialog.Model()), c.items);
    auto* list = ui::Control<QListWidget>(&dialog, 6205);
    ASSERT_EQ(list->count(), int(c.items.size()));
    EXPECT_EQ(dialog.Data(), c.data);  // unchanged until the first change
    // a change and its undoing: the data text composed
    ui::Control<QLineEdit>(&dialog, 6208)->setText("x");
    dialog.AppendText(false);
    EXPECT_EQ(list->item(list->count() - 1)->text(), "'x'");
    list->setCurrentRow(list->count() - 1);
    dialog.DeleteSelected();
    EXPECT_EQ(dialog.Data(), c.composed);
  }
}

TEST(DateComposer, OffsetsAndDeletion) {
  CDates dates;
  struct Case {
    const char* what;
    int index;
    const char16_t* typed;  // nullptr: delete the item
    int sign;
    OffsetResult result;
    const char16_t* composed;
  } cases[] = {
      {"deleting a code removes its offset", 4, nullptr, 0, OffsetResult::Changed, u"Best before <<dDD.MM.>>"},
      {"1000 is refused", 4, u"1000", -1, OffsetResult::Refused, u"Best before <<dDD.MM.YYYY+2>>"},
      {"an empty offset is refused", 4, u"", 1, OffsetResult::Refused, u"Best before <<dDD.MM.YYYY+2>>"},
      {"0 removes the offset", 4, u"0", 1, OffsetResult::Changed, u"Best before <<dDD.MM.YYYY>>"},
      {"a new offset replaces the old", 4, u"3", -1, OffsetResult::Changed, u"Best before <<dDD.MM.YYYY-3>>"},
      {"an offset of its own", 0, u"999", 1, OffsetResult::Changed, u"Best before <<dDD+999.MM.YYYY+2>>"},
      {"a separator takes none", 1, u"1", 1, OffsetResult::Refused, u"Best before <<dDD.MM.YYYY+2>>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DateText t = Parse(u"Best before <<dDD.MM.YYYY+2>>", dates);
    if (c.typed) {
      EXPECT_EQ(SetOffset(t, c.index, c.typed, c.sign), c.result);
    } else {
      Delete(t, c.index);
    }
    EXPECT_EQ(Compose(t, dates), c.composed);
  }
  DateText t = Parse(u"<<dDD-5MM>>", dates);
  EXPECT_EQ(OffsetShown(t, 0), u"5");
  EXPECT_EQ(OffsetShown(t, 2), u"0");
}

TEST(DateComposer, TheDialogSaysWhyAnOffsetIsRefused) {
  dialogtest::Designer d;
  CDates dates;
  designer::CDlgDates dialog(u"Best before <<dDD.MM.YYYY+2>>", dates, d.state->settingsFile, nullptr, *d.host);
  dialog.show();
  auto* list = ui::Control<QListWidget>(&dialog, 6205);
  auto* offset = ui::Control<QLineEdit>(&dialog, 6212);
  list->setCurrentRow(4);
  EXPECT_TRUE(ui::Control<QPushButton>(&dialog, 6215)->isVisible());
  EXPECT_EQ(offset->text(), "2");
  EXPECT_EQ(ui::Control<QLabel>(&dialog, 6213)->text(), d.host->QText(259));  // years
  offset->setText("1000");
  ui::Control<QPushButton>(&dialog, 6215)->click();
  EXPECT_EQ(ui::RefusalOf(offset), "An offset is a number from 0 to 999");
  EXPECT_EQ(dialog.Data(), u"Best before <<dDD.MM.YYYY+2>>");
  offset->setText("0");
  ui::Control<QPushButton>(&dialog, 6211)->click();
  EXPECT_EQ(dialog.Data(), u"Best before <<dDD.MM.YYYY>>");
  // a separator offers no offset
  list->setCurrentRow(1);
  EXPECT_FALSE(ui::Control<QPushButton>(&dialog, 6215)->isVisible());
  // appended codes go to the end; the rollover switched on again is the program's own
  dialog.AppendEntry(14);
  EXPECT_EQ(dialog.Data(), u"Best before <<dDD.MM.YYYYS>>");
  dialog.ToggleRollover();
  EXPECT_EQ(dialog.Data(), u"Best before <<d" + RolloverCodeOf(dates) + u"DD.MM.YYYYS>>");
  EXPECT_EQ(RolloverCodeOf(dates), u"RD00000");
}

// Python's calendar for the same instant, two days on.
std::string PythonDatePlusTwo(std::chrono::system_clock::time_point t) {
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
  const std::string script = "import datetime; print((datetime.datetime.fromtimestamp(" + std::to_string(seconds) +
                             ") + datetime.timedelta(days=2)).strftime('%d.%m.%Y'), end='')";
  int status = 0;
  const std::string out = testsupport::RunCommand("/usr/bin/python3 -c " + testsupport::ShellQuote(script), &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

TEST(DateComposer, TheExampleLineIsTheDateOfTheClock) {
  dialogtest::Designer d;
  CDates dates;
  for (const auto& instant : {testsupport::LocalTimePoint(2026, 12, 30, 10, 30), testsupport::LocalTimePoint(2028, 2, 28, 23, 59)}) {
    plat::ScopedClock clock(instant);
    const std::string expected = PythonDatePlusTwo(instant);
    ASSERT_EQ(expected.size(), 10u);
    // the offset follows the code it moves: two days (after "YYYY" it would be two years)
    designer::CDlgDates dialog(u"Best before <<dDD+2.MM.YYYY>>", dates, d.state->settingsFile, nullptr, *d.host);
    EXPECT_EQ(dialog.Example().toStdString(), "Best before " + expected);
    EXPECT_EQ(ui::Control<QLabel>(&dialog, 6207)->text().toStdString(), "Best before " + expected);
  }
}

// The label keeps the date the example line shows, offsets applied, as its expansion time.
TEST(DateComposer, TheLabelKeepsTheDateOfTheExample) {
  dialogtest::Designer d;
  CDates dates;
  CLabel label(nullptr, nullptr, nullptr, nullptr);
  plat::ScopedClock clock(testsupport::LocalTimePoint(2026, 12, 30, 10, 30));
  designer::CDlgDates dialog(u"Best before <<dDD+2.MM.YYYY>>", dates, d.state->settingsFile, &label, *d.host);
  const SYSTEMTIME& t = label.Data().printTime;
  EXPECT_EQ(t.wYear, 2027);
  EXPECT_EQ(t.wMonth, 1);
  EXPECT_EQ(t.wDay, 1);
  EXPECT_EQ(t.wHour, 10);
  EXPECT_EQ(t.wMinute, 30);
  // a change of the composition shows, and keeps, the date anew: without the offset
  ui::Control<QListWidget>(&dialog, 6205)->setCurrentRow(1);
  ASSERT_EQ(dialog.Model().items[1].text, u"+2");
  dialog.DeleteSelected();
  EXPECT_EQ(label.Data().printTime.wYear, 2026);
  EXPECT_EQ(label.Data().printTime.wDay, 30);
}

TEST(DateComposerPrint, TheFieldPrintsThePrefixAndTheDate) {
  const auto instant = testsupport::LocalTimePoint(2026, 12, 30, 10, 30);
  plat::ScopedClock clock(instant);
  const std::string expected = "Best before " + PythonDatePlusTwo(instant);
  testsupport::LoopbackCapture printer;
  dialogtest::ZplTestLabel zpl(printer.Port());
  ASSERT_TRUE(zpl.loaded);
  CLabel& label = zpl.Label();
  CDates dates;
  label.SetDates(&dates);
  zpl.PrinterFontText(u"Best", u"Best before <<dDD+2.MM.YYYY>>");
  zpl.Print(1);
  const std::vector<std::string> formats = testsupport::ZplFormats(printer.WaitFor(1 << 20, 5000));
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_NE(formats[0].find("^FD" + expected + "^FS"), std::string::npos) << formats[0];
}

// The property dialogs of the composed codes, opened with "Property" on the selected item
// and answered on the screen: the year format rewrites the code, the Julian property writes
// its add mode into the settings file and changes the code's letter, the name format sets
// length and capitals; Cancel leaves item and file as they were.
TEST(DateComposerProperties, YearJulianAndNameFormatFromTheComposer) {
  struct Case {
    const char16_t* data;
    std::vector<int> clicks;  // in the property dialog, before its OK or Cancel
    bool ok;
    const char16_t* composed;
    const char* julianAddMode;  // in [Julian] afterwards; null: not written
  } cases[] = {
      {u"<<dYY>>", {6300}, true, u"<<dYYYY>>", nullptr},
      {u"<<dYY>>", {6302}, false, u"<<dYY>>", nullptr},
      {u"<<dYYYY>>", {6302}, true, u"<<dY>>", nullptr},
      {u"<<dJJJ>>", {7003}, true, u"<<dZZZ>>", "1"},
      {u"<<dJJJ>>", {7003}, false, u"<<dJJJ>>", nullptr},
      {u"<<dAaa>>", {6402, 6403}, true, u"<<dAA!>>", nullptr},
      {u"<<dAaa>>", {6400, 6405}, true, u"<<daa>>", nullptr},
      {u"<<dAaa>>", {6402}, false, u"<<dAaa>>", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::text::N(c.data) + (c.ok ? " OK" : " Cancel"));
    dialogtest::Designer d;
    CDates dates;
    designer::CDlgDates dialog(c.data, dates, d.state->settingsFile, nullptr, *d.host);
    dialog.show();
    ui::Control<QListWidget>(&dialog, 6205)->setCurrentRow(0);
    auto* property = ui::Control<QPushButton>(&dialog, 6202);
    ASSERT_TRUE(property->isEnabled());
    bool answered = false;
    QTimer::singleShot(0, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      if (!shown || shown == &dialog) return;
      for (int id : c.clicks) {
        auto* button = ui::Control<QAbstractButton>(shown, id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
        EXPECT_TRUE(button->isChecked()) << id;
      }
      QTest::mouseClick(ui::Control<QAbstractButton>(shown, c.ok ? ui::kIdOk : ui::kIdCancel), Qt::LeftButton);
      answered = true;
    });
    QTest::mouseClick(property, Qt::LeftButton);
    ASSERT_TRUE(answered);
    EXPECT_EQ(dialog.Data(), c.composed);
    const auto ini = dialogtest::ReadIni(std::filesystem::path(testsupport::text::N(d.state->settingsFile)));
    const auto julian = ini.find("Julian");
    const bool written = julian != ini.end() && julian->second.count("JulianAddMode");
    EXPECT_EQ(written, c.julianAddMode != nullptr);
    if (written && c.julianAddMode) {
      EXPECT_EQ(julian->second.at("JulianAddMode"), c.julianAddMode);
    }
  }
}

}  // namespace
