// Date, time and shift codes under a fixed clock and time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/core/language/Language.h"
#include "engine/label/dates/Dates.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"

namespace {

std::chrono::system_clock::time_point Local(int y, int mo, int d, int h, int mi, int s = 0) {
  return testsupport::LocalTimePoint(y, mo, d, h, mi, s);
}

using namespace testsupport::text;

// A settings file with shifts, own spellings and day codes, and a current language whose
// names are written in mixed case, as translators leave them.
class DateCodes : public testing::Test {
 protected:
  // The time zone comes first, since the fixed clocks are given in local time. The language has to
  // be loaded before Init, because lDatesInit copies its month and weekday names at once.
  void SetUp() override {
    // Central European time: one hour ahead of UTC, with summer time from the last Sunday of March
    // to the last Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    dir_.Write("lang/OvnTst.lng",
               "[Texts]\nIDS_PROGRAM = OVN\nIDS_COUNTRYNAME = Test\n"
               "IDS_JANUARY = jaNuar\nIDS_FEBRUARY = Februar\nIDS_MARCH = \"März\"\nIDS_APRIL = April\n"
               "IDS_MAY = Mai\nIDS_JUNE = Juni\nIDS_JULY = Juli\nIDS_AUGUST = August\n"
               "IDS_SEPTEMBER = September\nIDS_OCTOBER = Oktober\nIDS_NOVEMBER = November\n"
               "IDS_DECEMBER = Dezember\nIDS_MONDAY = Montag\nIDS_TUESDAY = Dienstag\n"
               "IDS_WEDNESDAY = Mittwoch\nIDS_THURSDAY = DONNERSTAG\nIDS_FRIDAY = Freitag\n"
               "IDS_SATURDAY = Samstag\nIDS_SUNDAY = Sonntag\n");
    // January and Monday have to be there, or the whole set would come from the current language.
    // The other months and days left out test the question marks.
    dir_.Write("lang/OvnFra.lng",
               "[Texts]\nIDS_JANUARY = \"janvier\"\nIDS_FEBRUARY = \"f\xC3\xA9vrier\"\nIDS_MONDAY = lundi\n"
               "IDS_THURSDAY = jeudi\n");
    // Month4 is left out so that April has no own name. Day4 gives Thursday a code of its own,
    // while the other days keep their letters.
    WriteSettings(
        "[Language]\nCountryDLL=OvnTst.lng\n"
        "[Shifts]\nNumberOfShiftCodes=2\nShiftName1=Early\nShiftStart1=0600\nShiftName2=Night\nShiftStart2=2200\n"
        "[OwnSpelling]\nNumberOfOwnSpelledMonths=1\nOwnSpelledMonth1=Short\nNumberOfOwnSpelledDays=1\n"
        "OwnSpelledDay1=Short\n"
        "[Short/Months]\nMonth1=Jn\nMonth2=Fb\nMonth3=Mr\nMonth12=Dc\n"
        "[Short/Days]\nDay4=Th\nDay5=Fr\n"
        "[Daycodes]\nDay4=X\n");
    language_.Init(u"OVN", u"OVN???.lng", nullptr);
    ASSERT_EQ(language_.LoadLanguage(W((dir_ / "lang/OvnTst.lng").string()).c_str()), 1);
    Init();
  }
  // The time zone belongs to the whole process, so later tests would otherwise run under this one.
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }
  // Only the file changes; dates_ keeps the values it has read until Init is called.
  void WriteSettings(std::string_view text) { settings_ = dir_.Write("Ovn.ini", text); }
  void Init() {
    dates_.lDatesInit(W((dir_ / "lang").string()).c_str(), W(settings_.string()).c_str(), &language_, nullptr);
  }
  std::u16string Expand(std::u16string_view text, int start = 0, SYSTEMTIME* time = nullptr, char16_t filler = 0,
                        int* end = nullptr) {
    // A string view need not end in a zero, so the text is copied before its pointer is handed on.
    std::u16string out, copy(text);
    int e = dates_.Filler_ExpandDateTimeField(copy.c_str(), start, out, filler, time);
    if (end) *end = e;
    return out;
  }

  testsupport::TempFolder dir_;
  std::filesystem::path settings_;
  // dates_ keeps a pointer to the language. Members are destroyed in reverse order, so the
  // language has to stand before it.
  CLanguage language_;
  CDates dates_;
};

// The line is that of the table row, so that a failure names the row and not the loop.
struct Case {
  int line;
  std::chrono::system_clock::time_point clock;
  const char16_t* text;
  const char16_t* want;
};

}  // namespace

// An offset moves the whole date, also for codes before it: "DD.MM.YYYY MM+1" prints March twice.
// "DDhh+30" adds 30 hours to 14:30 on 29 February and reaches 20:30 on 1 March. The Z codes
// differ: an offset changes only their own number, which may pass the end of the year, as 364 + 10
// = 374.
TEST_F(DateCodes, ExpandUnderAFixedClock) {
  // Chosen because months, years and days of the year all have a special case on 29 February.
  const auto leapDay = Local(2024, 2, 29, 14, 30, 5);  // a Thursday
  const auto early = Local(2024, 2, 29, 3, 0);
  // After RD, RW or RM comes the direction, 1 for backward, then the weekday or two-digit day,
  // then the time. RW041200 is forward, Thursday, 12:00: at 14:30 on a Thursday the hour has
  // passed, so the next Thursday, 7 March, is printed. RW141500 is backward with 15:00 still to
  // come, so the date is 22 February. RM1300000 finds no 30th in February and goes back to 30
  // January. Day 32, weekday 8 or 24:60 leave the date alone.
  const Case cases[] = {
      {__LINE__, leapDay, u"DD.MM.YYYY", u"29.02.2024"},
      {__LINE__, leapDay, u"DD.MM.YYYY MM+1", u"29.03.2024 03"},
      {__LINE__, leapDay, u"hh:mm:ss", u"14:30:05"},
      {__LINE__, leapDay, u"DDhh+30", u"0120"},
      {__LINE__, leapDay, u"DD.MM.YY+1", u"28.02.25"},
      // daily rollover: backward keeps today after 06:00, forward moves on
      {__LINE__, leapDay, u"RD10600DD.MM.YYYY", u"29.02.2024"},
      {__LINE__, leapDay, u"RD00600DD.MM.YYYY", u"01.03.2024"},
      {__LINE__, early, u"RD10600DD.MM.YYYY", u"28.02.2024"},
      {__LINE__, early, u"RD00600DD.MM.YYYY", u"29.02.2024"},
      // weekly and monthly rollovers, and parameters that no calendar has
      {__LINE__, leapDay, u"RW110000DD.MM", u"26.02"},
      {__LINE__, leapDay, u"RW040000DD.MM", u"29.02"},
      {__LINE__, leapDay, u"RW041200DD.MM", u"07.03"},
      {__LINE__, leapDay, u"RW141500DD.MM", u"22.02"},
      {__LINE__, leapDay, u"RW050000DD.MM", u"01.03"},
      {__LINE__, leapDay, u"RM0010000DD.MM", u"01.03"},
      {__LINE__, leapDay, u"RM1300000DD.MM", u"30.01"},
      {__LINE__, leapDay, u"RM0310000DD.MM", u"31.03"},
      {__LINE__, leapDay, u"RM1000000DD.MM", u"29.02"},
      {__LINE__, leapDay, u"RM0320000DD.MM", u"29.02"},
      {__LINE__, leapDay, u"RW080000DD.MM", u"29.02"},
      {__LINE__, leapDay, u"RD02460DD.MM", u"29.02"},
      {__LINE__, leapDay, u"RD0", u""},
      // names: the code's letters give the case, whatever the language's own
      {__LINE__, Local(2024, 3, 1, 12, 0), u"Nnn NNN nNN! NN nN! Nn!", u"Mär MÄR mÄRZ MÄ mÄRZ März"},
      {__LINE__, Local(2024, 1, 1, 12, 0), u"NN! Nn!", u"JANUAR Januar"},
      {__LINE__, leapDay, u"Aaa AA! aA! aa", u"Don DONNERSTAG dONNERSTAG do"},
      {__LINE__, leapDay, u"AAA+1", u"FRE"},
      {__LINE__, leapDay, u"NNN(ini1) AA(ini1)", u"FB TH"},
      {__LINE__, leapDay, u"Nn!(OvnFra) Aa!(OvnFra)", u"Février Jeudi"},
      {__LINE__, leapDay, u"NNN(ini9)|NN!(ini9)", u"???|???????????"},
      {__LINE__, Local(2024, 4, 1, 12, 0), u"NNN(ini1)", u"???"},
      // days of the year
      {__LINE__, leapDay, u"jjj JJJ J j", u"366 060 60 366"},
      {__LINE__, Local(2024, 3, 1, 12, 0), u"jjj JJJ", u"060 061"},
      {__LINE__, Local(2023, 12, 30, 12, 0), u"ZZZ+10", u"374"},
      {__LINE__, Local(2023, 12, 30, 12, 0), u"ZZZ ZZZ+10 ZZ-300 Z+1", u"364 374 64 365"},
      {__LINE__, Local(2024, 3, 1, 12, 0), u"zzz+1 zz-1", u"061 366"},
      // quoted text is literal and moves no date
      {__LINE__, leapDay, u"\"D\"DD", u"D29"},
      {__LINE__, leapDay, u"\"DD+5\"DD", u"DD+529"},
      {__LINE__, leapDay, u"\"DD", u"DD"},
      // the century rule
      {__LINE__, Local(1999, 7, 1, 12, 0), u"19YY 20YY", u"1999 2099"},
      {__LINE__, leapDay, u"19YY", u"2024"},
      // week numbers and day codes for every year, 1996 too
      {__LINE__, leapDay, u"WW W U", u"09 9 9"},
      {__LINE__, leapDay, u"WW+1", u"10"},
      {__LINE__, Local(1996, 6, 15, 12, 0), u"WW", u"24"},
      {__LINE__, Local(1996, 12, 30, 12, 0), u"WW", u"01"},
      {__LINE__, Local(1996, 6, 15, 12, 0), u"C", u"F"},
      {__LINE__, leapDay, u"C", u"X"},
      {__LINE__, leapDay, u"Y M D", u"4 2 29"},
      // shifts: the night shift runs over midnight
      {__LINE__, Local(2024, 2, 29, 23, 59), u"S", u"Night"},
      {__LINE__, Local(2024, 2, 29, 0, 0), u"S", u"Night"},
      {__LINE__, Local(2024, 2, 29, 5, 59), u"S", u"Night"},
      {__LINE__, Local(2024, 2, 29, 6, 0), u"S", u"Early"},
      {__LINE__, Local(2024, 2, 29, 21, 59), u"S", u"Early"},
      {__LINE__, leapDay, u"x(DD)", u"x(29)"},
  };
  // In the name rows, the first letter of a code sets the case of the first letter printed, and
  // the second that of the rest; an exclamation mark asks for the full name. So "nNN!" gives
  // "mÄRZ" and "Nnn" gives "Mär".
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << N(c.text));
    // The clock is set anew for each row and has to live until the expansion is done.
    plat::ScopedClock clock(c.clock);
    EXPECT_EQ(N(Expand(c.text)), N(c.want));
  }
}

TEST_F(DateCodes, ExpansionStopsBehindTheClosingMarks) {
  plat::ScopedClock clock(Local(2024, 2, 29, 14, 30));
  int end = 0;
  std::u16string text = u"Best before <<dDD.MM+1>> and after";
  // Place 15 is the first D, behind the opening marks and the small d. The code and its offset
  // take seven characters and the closing marks two, so the end is 15 + 7 + 2 = 24.
  EXPECT_EQ(N(Expand(text, 15, nullptr, 0, &end)), "29.03");
  EXPECT_EQ(end, 24);
  EXPECT_EQ(text.substr(static_cast<std::size_t>(end)), u" and after");
  // The filler takes the place of the literal dot. Without closing marks, the end is the length of
  // the text.
  EXPECT_EQ(N(Expand(u"DD.MM", 0, nullptr, u'_', &end)), "29_02");
  EXPECT_EQ(end, 5);
}

// At 14:30 the change at 06:00 has passed, so the forward rollover moves to 1 March. The caller
// gets that date with the hour unchanged, and dates_ keeps the rollover read from the text: 6 * 60
// = 360 minutes and one day.
TEST_F(DateCodes, TheTimeOutIsTheOnePrinted) {
  plat::ScopedClock clock(Local(2024, 2, 29, 14, 30));
  SYSTEMTIME t{};
  EXPECT_EQ(N(Expand(u"RD00600DD", 0, &t)), "01");
  EXPECT_EQ(std::tie(t.wYear, t.wMonth, t.wDay, t.wHour), std::make_tuple(WORD(2024), WORD(3), WORD(1), WORD(14)));
  EXPECT_EQ(t.wDayOfWeek, 5) << "Friday, counted from Monday as 1";
  EXPECT_TRUE(dates_.RolloverOn());
  EXPECT_EQ(dates_.RolloverMinutes(), 360);
  EXPECT_EQ(dates_.GetDayOffset(), 1);
}

// Sunday is day 1 here but still uses the key Day7, since day codes count from Monday. It opens
// week 10, while in weeks from Monday it would close week 9.
TEST_F(DateCodes, SundayWeeksNumberWeekdaysFromSunday) {
  WriteSettings("[FirstDay]\nMondayIsFirst=0\n[Daycodes]\nDay7=S\n");
  Init();
  plat::ScopedClock clock(Local(2024, 3, 3, 12, 0));  // a Sunday
  SYSTEMTIME t{};
  EXPECT_EQ(N(Expand(u"C U", 0, &t)), "S 10");
  EXPECT_EQ(N(dates_.GetWeekDayName(0, nullptr)), "Sonntag");
  EXPECT_EQ(dates_.GetWeekNumberDay(&t), 1);
}

// Without a shift section the count is 0, so no shift can hold the time and the ten marks are
// printed.
TEST_F(DateCodes, MissingShiftsPrintQuestionMarks) {
  WriteSettings("[Language]\nCountryDLL=OvnTst.lng\n");
  Init();
  plat::ScopedClock clock(Local(2024, 2, 29, 14, 30));
  EXPECT_EQ(N(Expand(u"S")), "??????????");
}

// A value out of range falls back to its default without affecting the others: 2575 gives minute
// 0, weekday 9 gives 1, day 45 gives 1 and mode 7 gives 0.
TEST_F(DateCodes, SettingsAreReadCheckedAndSaved) {
  struct Row {
    const char* ini;
    int mode, minutes, backward, weekday, day;
  } rows[] = {
      {"", 0, 0, 0, 1, 1},
      {"[DateChange]\nChangeAtTime=0630\nDelayedChange=1\nChangeMode=2\nChangeDate=15\nChangeWeekday=3\n", 2, 390, 1, 3,
       15},
      {"[DateChange]\nChangeDate=0\nChangeWeekday=9\nChangeMode=7\nChangeAtTime=2575\n", 0, 0, 0, 1, 1},
      {"[DateChange]\nChangeDate=45\nChangeWeekday=0\n", 0, 0, 0, 1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.ini);
    WriteSettings(r.ini);
    CDates dates;
    // No language is needed here, as only the rollover values are checked; the names merely stay
    // empty.
    dates.lDatesInit(u"", W(settings_.string()).c_str(), nullptr, nullptr);
    EXPECT_EQ(dates.RolloverMode(), r.mode);
    EXPECT_EQ(dates.RolloverMinutes(), r.minutes);
    EXPECT_EQ(dates.RolloverBackward(), r.backward != 0);
    EXPECT_EQ(dates.RolloverWeekday(), r.weekday);
    EXPECT_EQ(dates.RolloverDay(), r.day);
  }
  // The file is emptied first, so what is read back can only come from SaveDatesSettings.
  WriteSettings("");
  CDates dates;
  dates.lDatesInit(u"", W(settings_.string()).c_str(), nullptr, nullptr);
  dates.vSetRolloverMode(1);
  dates.vSetRolloverTime(u"2215");
  dates.vSetRolloverWeek(u"5");
  dates.vSetRolloverDate(u"31");
  dates.vSetRolloverDelayPreset(u"1");
  dates.SetFirstDay(0);
  ASSERT_EQ(dates.SaveDatesSettings(W(settings_.string()).c_str(), nullptr), 1);
  int status = -1;
  // Python's own parser reads the file, so an error shared by the program's reading and writing
  // cannot hide. 22:15 is kept as 1335 minutes and has to appear as 2215 again.
  std::string read = testsupport::RunCommand(
      "/usr/bin/python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]); "
      "print(*[c[s][k] for s,k in [('DateChange','ChangeAtTime'),('DateChange','DelayedChange'),"
      "('DateChange','ChangeMode'),('DateChange','ChangeDate'),('DateChange','ChangeWeekday'),"
      "('FirstDay','MondayIsFirst')]])\" " +
          testsupport::ShellQuote(settings_.string()),
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read, "2215 1 1 31 5 0\n");
}

// Seven shifts are configured, one more than the block holds. The first name is longer than its
// field and has a letter that takes two bytes in UTF-8.
TEST_F(DateCodes, DriversGetRolloverShiftsAndNamesInTheirBlocks) {
  WriteSettings(
      "[DateChange]\nChangeAtTime=0545\nChangeMode=2\nChangeDate=12\n"
      "[Shifts]\nNumberOfShiftCodes=7\nShift1SetsRollover=1\nShiftName1=Fr\xFChschicht\nShiftStart1=0600\n"
      "ShiftName2=B\nShiftStart2=1400\nShiftName3=C\nShiftStart3=1500\nShiftName4=D\nShiftStart4=1600\n"
      "ShiftName5=E\nShiftStart5=1700\nShiftName6=F\nShiftStart6=1800\nShiftName7=G\nShiftStart7=1900\n"
      "[Language]\nCountryDLL=OvnTst.lng\n");
  Init();
  std::int32_t roll[4] = {};
  dates_.vGetRollOverData(roll);
  // Hour, minute, mode and day of the month: 0545 is split into 5 and 45.
  EXPECT_EQ((std::vector<int>(roll, roll + 4)), (std::vector<int>{5, 45, 2, 12}));

  unsigned char block[200];
  // The pattern shows where writing stopped, as untouched bytes keep it.
  std::memset(block, 0xEE, sizeof block);
  dates_.vGetShiftCodes(block);
  // Copies four bytes out, because the block is a plain byte array and not an array of integers.
  auto word = [&](int i) {
    std::int32_t v;
    std::memcpy(&v, block + i * 4, 4);
    return v;
  };
  EXPECT_EQ(word(0), 6) << "six records fit";
  EXPECT_EQ(word(1), 6);
  EXPECT_EQ(word(2), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 12), 9), std::string("Fr\xC3\xBCh"
                                                                             "sch\0",
                                                                             9))
      << "eight bytes of UTF-8, then a zero";
  // A record takes five words, hour, minute and twelve bytes of name, behind one word for the
  // count. The sixth therefore starts at word 1 + 5 * 5 = 26, and the last word, 31, holds the
  // Shift1SetsRollover setting.
  EXPECT_EQ(word(26), 18);
  // A short name is padded with spaces to eight characters.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 26 * 4 + 8), 8), "F       ");
  EXPECT_EQ(word(31), 1);
  EXPECT_EQ(block[128], 0xEE) << "nothing written past the block";

  char16_t names[260];
  std::fill(std::begin(names), std::end(names), u'#');
  std::memcpy(names, u"OvnFra", 14);
  names[6] = 0;
  std::int32_t kind = 1;
  // The request and the answer share the array: the name of the set in front, the kind at byte 16,
  // where 1 asks for months, and from element 10 on twelve slots of 20 characters each. They end
  // at 10 + 12 * 20 = 250.
  std::memcpy(reinterpret_cast<char*>(names) + 16, &kind, 4);
  dates_.vGetSpecialNames(names);
  EXPECT_EQ(N(names + 10), "janvier");
  EXPECT_EQ(N(names + 30), "f\xC3\xA9vrier");
  // The French file has no December, so the last slot gets the marks.
  EXPECT_EQ(N(names + 10 + 20 * 11), "???????????");
  EXPECT_EQ(names[250], u'#') << "nothing written past the twelfth slot";
}

// The rollover in the text changes the state of the object that expands it. Here it leads back to
// Monday, 26 February, still in the month whose French name is printed, and the original has to
// keep its daily mode.
TEST_F(DateCodes, ACopyExpandsWithoutTouchingTheOriginal) {
  plat::ScopedClock clock(Local(2024, 2, 29, 14, 30));
  CDates copy = dates_;
  std::u16string out;
  copy.ExpandDateTimeField(u"RW110000NNN(OvnFra)", 0, out, nullptr);
  EXPECT_EQ(N(out), "FÉV");
  EXPECT_TRUE(copy.RolloverOn());
  EXPECT_FALSE(dates_.RolloverOn());
  EXPECT_EQ(dates_.RolloverMode(), CDates::kDaily);
}

// The length covers the argument and the offset as far as they belong to the code. Minutes take no
// offset, so "mm+5" has length 2, and a sign without digits is left out, so "D+" has length 1. An
// unclosed argument runs to the end of the text. A huge offset is limited to -10000000, yet its
// length of 16 still covers all the digits.
TEST(DatesCodeTypes, NextCodeIdentifiesArgumentAndOffset) {
  CDates dates;
  struct Row {
    const char16_t* text;
    int type, length, offset;
    const char16_t* argument;
  } rows[] = {
      {u"YYYY+2x", 7, 6, 2, u""},      {u"nNN!(OvnFra)-3", 15, 14, -3, u"OvnFra"},
      {u"AA(ini1", 11, 7, 0, u"ini1"}, {u"mm+5", 4, 2, 0, u""},
      {u"RD10600x", 24, 7, 0, u""},    {u"RM1", 26, 3, 0, u""},
      {u"D+", 18, 1, 0, u""},          {u"x", -1, 0, 0, u""},
      {u"ZZZ+10", 28, 6, 10, u""},     {u"Y-99999999999999", 14, 16, -10000000, u""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(N(r.text));
    // No code can have this length, so the row with "x" shows that 0 is written even when nothing
    // is found.
    int length = -7;
    EXPECT_EQ(dates.nextDateTimeType(r.text, &length), r.type);
    EXPECT_EQ(length, r.length);
    // Offset and argument belong to the latest call of nextDateTimeType. One object serves all
    // rows, so a value left over from the row before would show here.
    EXPECT_EQ(dates.LastOffset(), r.offset);
    EXPECT_EQ(N(dates.LastArgument()), N(r.argument));
  }
}
