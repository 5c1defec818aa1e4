// The GS1-128 composer's rules on its model, without widgets: opening on a data string,
// choosing and refusing AIs, dates, composing data and format strings, moving rows, and the
// SSCC set-up read back from the settings file with Python's configparser.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "designer/datadialogs/gs1/Gs1Model.h"
#include "designer/datadialogs/gs1/tests/Gs1TestHelpers.h"
#include "designer/datadialogs/tests/IniReadBack.h"
#include "engine/label/dates/Dates.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"

using namespace designer::gs1;
using testsupport::text::N;
using testsupport::text::W;
using namespace gs1test;

namespace {

// A composer under a fixed clock (29 February 2024, noon) over a settings file of its own.
struct Fixture {
  // The settings file must be set before the composer is built, because its constructor reads the
  // SSCC set-up through `ean`.
  explicit Fixture(std::string_view ini = "") {
    file = folder.Write("Ovn.ini", ini);
    ean.SetSettingsFile(W(file.string()));
    ean.SetDates(&dates);
    composer = std::make_unique<Composer>(ean, kChars);
  }
  // Chooses the AI and types its data (after the identifier digits) into the editor.
  void Choose(const char* ai, const std::u16string& data, bool variable = false) {
    // Clicking the number also stores the AI before it, so a refusal here can come from the
    // previous entry. Use it once per AI: the same click on the current one removes it. The
    // assertion leaves this helper, not the calling test.
    ASSERT_TRUE(composer->ClickAiRow(Row(ai), true).ok()) << ai;
    composer->Edit().text = W(ai) + data;
    composer->Edit().variable = variable;
  }
  // A refusal is recorded as a failure and the strings come back empty, so tests that expect a
  // refusal call the composer directly.
  std::pair<std::u16string, std::u16string> Compose() {
    std::pair<std::u16string, std::u16string> out;
    const Outcome o = composer->Compose(out.first, out.second);
    EXPECT_TRUE(o.ok()) << static_cast<int>(o.refusal);
    return out;
  }
  plat::ScopedClock clock{testsupport::LocalTimePoint(2024, 2, 29, 12, 0)};
  testsupport::TempFolder folder;
  std::filesystem::path file;
  CDates dates;
  CEan128 ean{nullptr, nullptr};
  // Declared last and so destroyed first: it refers to `ean`, which in turn was given the address
  // of `dates`.
  std::unique_ptr<Composer> composer;
};

}  // namespace

TEST(Gs1Table, TheEnginesTableWithItsRowsText) {
  const auto table = AiTable();
  ASSERT_EQ(table.size(), 162u);
  int twice = 0;
  // The two rows have equal digits, so a search by digits finds the first, and the row index is
  // what tells them apart.
  for (const auto& row : table) twice += std::string(row.ai) == "8009";
  EXPECT_EQ(twice, 2) << "8009 stands twice";
  // "(00)" gets three blanks and "(8020)" one, so the colon falls in the eighth column of both.
  EXPECT_EQ(N(AiListRow(Row("00"), u"SSCC")), "(00)   :SSCC");
  EXPECT_EQ(N(AiListRow(Row("8020"), u"")), "(8020) :Application Identifier (AI)");
  // The first number is identifier plus longest data: 2 + 18 = 20 for 00 and 4 + 70 = 74 for 8200.
  // 310 counts as n4 because its decimal digit belongs to the identifier.
  struct Case {
    const char* ai;
    const char* info;
  } cases[] = {{"00", "20  (n2+n18)"},
               {"10", "22  (n2+a1..a20)"},
               {"17", "8  (n2+n6) - YYMMDD"},
               {"310", "10  (n4+n6)"},
               {"8200", "74  (n4+a1..a70)"}};
  for (const Case& c : cases) EXPECT_EQ(N(LengthInfo(Row(c.ai), u"")), c.info) << c.ai;
  // A pattern passed in replaces the default YYMMDD, which stands in when it is empty.
  EXPECT_EQ(N(LengthInfo(Row("17"), u"JJMMTT")), "8  (n2+n6) - JJMMTT");
}

TEST(Gs1Table, EditorMasksByKindOfAi) {
  // The cases differ in the mask character after the identifier. 310 has a separate one for its
  // decimal digit, and 7007 has six date positions followed by six of another kind.
  struct Case {
    const char* ai;
    std::u16string mask;
    bool digitsOnly, upperCase;
  } cases[] = {
      {"00", u"00" + std::u16string(18, u'^'), false, true},
      {"310", u"310\u00CF" + std::u16string(6, u'^'), false, true},
      {"7002", u"7002" + std::u16string(30, u'\\'), false, true},
      {"10", u"10" + std::u16string(20, u'\''), false, false},
      {"21", u"21" + std::u16string(20, u'\''), false, false},
      {"17", u"17" + std::u16string(6, u'\u00A4'), false, true},
      {"7007", u"7007" + std::u16string(6, u'\u00A4') + std::u16string(6, u'\''), true, true},
      {"30", u"30" + std::u16string(8, u'\\'), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ai);
    const EditorMask m = MaskForRow(Row(c.ai), kChars);
    EXPECT_EQ(m.mask, c.mask);
    // The limit includes the identifier: 2 + 18 = 20 for 00 and 4 + 6 + 6 = 16 for 7007.
    EXPECT_EQ(m.limit, static_cast<int>(c.mask.size()));
    EXPECT_EQ(m.digitsOnly, c.digitsOnly);
    EXPECT_EQ(m.upperCase, c.upperCase);
  }
}

TEST(Gs1Composer, OpensOnADataStringInItsOrder) {
  Fixture fx;
  const std::u16string data = F1 + u"(01)09501101530003(17)<<dYYMMDD+30>>(10)BATCH7";
  const std::u16string format = F1 + u"(01)09501101530003(17)<<dYYMMDD+30>>(10)BATCH7";
  ASSERT_TRUE(fx.composer->Open(data, format).ok());
  const auto& e = fx.composer->Entries();
  ASSERT_EQ(e.size(), 3u);
  // The entries follow the data string, not the AI table, because their order is the encoding
  // order.
  EXPECT_EQ(e[0].aiIndex, Row("01"));
  EXPECT_EQ(e[1].aiIndex, Row("17"));
  EXPECT_EQ(e[2].aiIndex, Row("10"));
  EXPECT_EQ(e[1].isDate, 1);
  EXPECT_EQ(e[1].dayOffset, 30);
  // The entry holds the resolved date, 29 February plus 30 days, while the date flag and the
  // offset keep what is needed to write the placeholder again.
  EXPECT_EQ(e[1].data, "240330");
  EXPECT_EQ(e[2].data, "BATCH7");
  for (const char* ai : {"01", "17", "10"}) EXPECT_TRUE(fx.composer->IsChosen(Row(ai))) << ai;
  EXPECT_FALSE(fx.composer->IsChosen(Row("00")));
  const auto rows = fx.composer->SelectedRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(N(rows[0]), "(01)   = 09501101530003");
  EXPECT_EQ(N(rows[2]), "(10)   = BATCH7");
  EXPECT_EQ(fx.composer->Current(), -1) << "more than one row: none is current";
  // composed again unchanged
  EXPECT_EQ(fx.Compose().first, data);
}

TEST(Gs1Composer, AnEmptyDataStringOpensWithoutEntries) {
  Fixture fx;
  ASSERT_TRUE(fx.composer->Open(u"", u"").ok());
  EXPECT_TRUE(fx.composer->Entries().empty());
  EXPECT_FALSE(fx.composer->EditorEnabled());
  EXPECT_FALSE(fx.composer->ShowsAdvanced());
  EXPECT_FALSE(fx.composer->ShowsUseClock());
  // a single entry becomes current at once
  ASSERT_TRUE(fx.composer->Open(F1 + u"(00)012345600000000000", u"").ok());
  // With one entry there is no choice to make, so it is loaded without a click.
  EXPECT_EQ(fx.composer->Current(), Row("00"));
  EXPECT_TRUE(fx.composer->ShowsAdvanced());
  // The editor text is the identifier followed by the 18 data digits.
  EXPECT_EQ(N(fx.composer->Edit().text), "00012345600000000000");
}

TEST(Gs1Composer, ComposesDataAndFormatStrings) {
  for (const ComposeCase& c : ComposeCases()) {
    SCOPED_TRACE(c.name);
    Fixture fx;
    // Each choice stores the one before it; the last is still in the editor alone until `Compose`
    // stores it.
    for (const ComposeChoice& ch : c.choices) fx.Choose(ch.ai, ch.data, ch.variable);
    const auto [data, format] = fx.Compose();
    EXPECT_EQ(N(data), N(c.data));
    EXPECT_EQ(N(format), N(c.format));
  }
}

TEST(Gs1Composer, PrintDatesComposeAsPlaceholdersAndOpenAgain) {
  // The offsets cover none, a positive one and a negative one. 7007 appears beside 17 because the
  // two are separated differently from the AI that follows.
  struct Case {
    const char* ai;
    int offset;
    std::u16string placeholder;
  } cases[] = {{"17", 0, u"<<dYYMMDD>>"},
               {"17", 30, u"<<dYYMMDD+30>>"},
               {"7007", 0, u"<<dYYMMDD>>"},
               {"7007", 30, u"<<dYYMMDD+30>>"},
               {"15", -2, u"<<dYYMMDD-2>>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ai) + " " + std::to_string(c.offset));
    Fixture fx;
    ASSERT_TRUE(fx.composer->ClickAiRow(Row(c.ai), true).ok());
    EXPECT_EQ(N(fx.composer->Edit().text), std::string(c.ai) + "240229") << "today's date";
    EXPECT_TRUE(fx.composer->ShowsUseClock());
    // A date AI starts as a fixed date, so the offset remains hidden until "Use Clock" is on.
    EXPECT_FALSE(fx.composer->ShowsOffset());
    fx.composer->SetUseClock(true);
    EXPECT_TRUE(fx.composer->ShowsOffset());
    // The offset is typed text with its own sign: 30 composes as +30, -2 as -2, and 0 adds nothing
    // to the placeholder.
    fx.composer->Edit().offset = W(std::to_string(c.offset));
    // Stores the date entry on the way and gives it a follower, without which no separator would
    // show.
    fx.Choose("10", u"L1");
    const auto [data, format] = fx.Compose();
    // F1 follows 7007, whose length can vary, but not 17 or 15, which are complete after six
    // digits.
    const std::u16string want = F1 + u"(" + W(c.ai) + u")" + c.placeholder + (std::string(c.ai) == "7007" ? F1 : u"") +
                                u"(10)L1";
    EXPECT_EQ(N(data), N(want));
    EXPECT_EQ(N(format), N(want));
    Fixture again;
    ASSERT_TRUE(again.composer->Open(data, format).ok());
    ASSERT_EQ(again.composer->Entries().size(), 2u);
    const tagAITABLE& e = again.composer->Entries()[0];
    EXPECT_EQ(e.aiIndex, Row(c.ai));
    EXPECT_EQ(e.isDate, 1);
    // The offset is read back from the placeholder, including 0 where none is written.
    EXPECT_EQ(e.dayOffset, c.offset);
    EXPECT_EQ(again.composer->Entries()[1].data, "L1");
  }
}

TEST(Gs1Composer, ChosenDateAisStartOnToday) {
  Fixture fx;
  ASSERT_TRUE(fx.composer->ClickAiRow(Row("7006"), true).ok());
  ASSERT_EQ(fx.composer->Entries().size(), 1u);
  // The date is already in the entry right after the click, not just in the editor.
  EXPECT_EQ(fx.composer->Entries()[0].data, "240229");
}

TEST(Gs1Composer, ConflictingAisAreRefusedWithTheOtherNamed) {
  // The exclusion works in both directions, as 00 with 01 and 01 with 37 show. 01 with 02 and 30
  // with 37 are pairs that may stand together.
  struct Case {
    const char* first;
    const char* second;
    bool refused;
  } cases[] = {{"00", "01", true}, {"01", "00", true},  {"01", "37", true},
               {"37", "01", true}, {"02", "30", true},  {"02", "00", false},
               {"00", "02", false}, {"01", "02", false}, {"30", "37", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    Fixture fx;
    ASSERT_TRUE(fx.composer->ClickAiRow(Row(c.first), true).ok());
    const Outcome o = fx.composer->ClickAiRow(Row(c.second), true);
    if (c.refused) {
      EXPECT_EQ(o.refusal, Refusal::kConflict);
      EXPECT_EQ(o.row, Row(c.second));
      // `row` is the AI that was clicked and `otherRow` the one already chosen, whichever order
      // the pair has in the rule.
      EXPECT_EQ(o.otherRow, Row(c.first));
      EXPECT_EQ(fx.composer->Entries().size(), 1u) << "nothing added";
      // The refused click leaves the first AI in the editor, so work on it can go on.
      EXPECT_EQ(fx.composer->Current(), Row(c.first));
    } else {
      // The first AI may still lack data here; emptiness is judged when the strings are composed.
      EXPECT_TRUE(o.ok());
      EXPECT_EQ(fx.composer->Entries().size(), 2u);
    }
  }
}

TEST(Gs1Composer, DatesAreCheckedWhenStored) {
  // Day 00 passes with a valid month. 29 February needs a leap year, so 230229 and 750229 fail
  // while 240229 and 760229 pass; a missing digit or a letter fails as well.
  struct Case {
    const char* date;
    bool valid;
  } cases[] = {{"241301", false}, {"240230", false}, {"240200", true}, {"240229", true},
               {"230229", false}, {"241231", true},  {"24013", false}, {"24A101", false},
               {"750229", false}, {"760229", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    Fixture fx;
    fx.Choose("17", W(c.date));
    // storing happens before every change of the current AI
    const Outcome o = fx.composer->ClickAiRow(Row("10"), true);
    if (c.valid) {
      EXPECT_TRUE(o.ok());
      EXPECT_EQ(fx.composer->Entries()[0].data, c.date);
    } else {
      EXPECT_EQ(o.refusal, Refusal::kInvalidDate);
      EXPECT_EQ(fx.composer->Current(), Row("17")) << "17 stays current";
      EXPECT_EQ(fx.composer->Entries().size(), 1u);
      // This is today's date from the moment 17 was chosen: the rejected text stays in the editor
      // and never reaches the entry.
      EXPECT_EQ(fx.composer->Entries()[0].data, "240229") << "the entry keeps its data";
    }
  }
}

TEST(Gs1Composer, ARightClickMovesTheSelectedRowAndTheStringFollows) {
  Fixture fx;
  fx.Choose("10", u"A1");
  fx.Choose("17", u"240315");
  fx.Choose("21", u"S9");
  // Stores S9 into 21, which was still just in the editor, before 10 is loaded.
  ASSERT_TRUE(fx.composer->ClickSelectedRow(0).ok());
  EXPECT_EQ(fx.composer->Current(), Row("10"));
  // A target past the end, here 7 with three rows, means behind the last entry.
  ASSERT_TRUE(fx.composer->MoveSelectedRow(7).ok()) << "below the last row";
  ASSERT_EQ(fx.composer->Entries().size(), 3u);
  EXPECT_EQ(fx.composer->Entries()[2].aiIndex, Row("10"));
  // The selection goes with the moved entry, so a second move acts on 10 again.
  EXPECT_EQ(fx.composer->SelectedListRow(), 2);
  EXPECT_EQ(N(fx.composer->SelectedRows()[2]), "(10)   = A1");
  // Separators follow the new order: none after 17 with its fixed length, one after 21, and none
  // after 10, which is now last.
  EXPECT_EQ(N(fx.Compose().first), N(F1 + u"(17)240315(21)S9" + F1 + u"(10)A1"));
  // onto a row before it
  ASSERT_TRUE(fx.composer->MoveSelectedRow(0).ok());
  EXPECT_EQ(fx.composer->Entries()[0].aiIndex, Row("10"));
  // a click below the last row changes nothing
  ASSERT_TRUE(fx.composer->ClickSelectedRow(3).ok());
  EXPECT_EQ(fx.composer->SelectedListRow(), 0);
}

TEST(Gs1Composer, RemovingAndClearing) {
  Fixture fx;
  fx.Choose("10", u"A1");
  fx.Choose("21", u"S9");
  // a click on the description of a chosen row makes it current
  ASSERT_TRUE(fx.composer->ClickAiRow(Row("10"), false).ok());
  EXPECT_EQ(fx.composer->Current(), Row("10"));
  EXPECT_EQ(N(fx.composer->Edit().text), "10A1");
  // on the description of a row not chosen: nothing
  ASSERT_TRUE(fx.composer->ClickAiRow(Row("240"), false).ok());
  EXPECT_FALSE(fx.composer->IsChosen(Row("240")));
  // on the number of the current one: removed, none current
  ASSERT_TRUE(fx.composer->ClickAiRow(Row("10"), true).ok());
  EXPECT_EQ(fx.composer->Current(), -1);
  EXPECT_FALSE(fx.composer->EditorEnabled());
  ASSERT_EQ(fx.composer->Entries().size(), 1u);
  // Removing 10 moves 21 up to position 0 with its data untouched.
  EXPECT_EQ(fx.composer->Entries()[0].data, "S9");
  fx.composer->ClearAll();
  EXPECT_TRUE(fx.composer->Entries().empty());
  EXPECT_EQ(fx.composer->Current(), -1);
}

TEST(Gs1Composer, RefusalsAtOk) {
  {
    Fixture fx;
    // Blanks alone count as no data.
    fx.Choose("10", u"   ");
    std::u16string d, f;
    const Outcome o = fx.composer->Compose(d, f);
    EXPECT_EQ(o.refusal, Refusal::kEmptyData);
    // The output strings are left alone on a refusal, so a caller can keep its old ones.
    EXPECT_TRUE(d.empty());
  }
  {
    Fixture fx;
    // Five times 70 digits are 350 characters of data alone, above the limit of 299.
    for (const char* ai : {"8200", "8110", "8112", "8009", "240"}) fx.Choose(ai, W(std::string(70, '7')));
    std::u16string d, f;
    EXPECT_EQ(fx.composer->Compose(d, f).refusal, Refusal::kTooLong);
  }
}

TEST(Gs1Composer, FiftyAisAtMost) {
  Fixture fx;
  int chosen = 0, row = Row("310");
  while (chosen < kMaxEntries) {
    // Each pass takes the next table row, so the fifty AIs are distinct; `row` already points one
    // further, which is why the text below uses `row - 1`.
    ASSERT_TRUE(fx.composer->ClickAiRow(row++, true).ok());
    // Seven digits follow the table's identifier, here a decimal digit 2 and six of data, so that
    // no entry is stored empty.
    fx.composer->Edit().text = AiDigits(row - 1) + u"2000001";
    ++chosen;
  }
  // `row` is the first row not yet taken, so this refusal comes from the full table and not from a
  // repeated click.
  const Outcome o = fx.composer->ClickAiRow(row, true);
  EXPECT_EQ(o.refusal, Refusal::kTableFull);
  EXPECT_EQ(fx.composer->Entries().size(), static_cast<std::size_t>(kMaxEntries));
}

TEST(Gs1Composer, LongDataIsKeptWholeWhereTheAiAllowsIt) {
  Fixture fx;
  const std::u16string url = u"HTTPS://EXAMPLE.ORG/" + std::u16string(50, u'X');
  // Makes sure the text has exactly the 70 characters that 8200 allows; 20 of address and 50 of
  // filling.
  ASSERT_EQ(url.size(), 70u);
  fx.Choose("8200", url);
  fx.Choose("10", u"B");
  const auto [data, format] = fx.Compose();
  EXPECT_EQ(data, F1 + u"(8200)" + url + F1 + u"(10)B");
  Fixture again;
  ASSERT_TRUE(again.composer->Open(data, format).ok());
  ASSERT_EQ(again.composer->Entries().size(), 2u);
  // The reopened entry holds all 70 characters, so neither composing nor reading cuts them.
  EXPECT_EQ(again.composer->Entries()[0].data, N(url));
}

TEST(Gs1Composer, CharactersOutsideCp1252AreRefusedNotLost) {
  Fixture fx;
  // the euro sign has its byte in code page 1252: it goes and comes back
  fx.Choose("10", u"\u20AC5");
  // The capital omega has no byte in code page 1252. It is accepted into the editor and found when
  // the entry is stored.
  fx.Choose("21", u"A\u03A9");
  std::u16string d, f;
  Outcome o = fx.composer->Compose(d, f);
  EXPECT_EQ(o.refusal, Refusal::kNotCp1252);
  EXPECT_EQ(o.character, u'\u03A9');
  // The AI with the bad character stays current, so the user can correct it where it stands.
  EXPECT_EQ(fx.composer->Current(), Row("21"));
  fx.composer->Edit().text = u"21A";
  // After the correction both AIs compose, which shows that the refusal cost no entry.
  EXPECT_EQ(fx.Compose().first, F1 + u"(10)\u20AC5" + F1 + u"(21)A");
  Fixture open;
  // Opening applies the same rule, so a string that cannot be kept is refused before it is read.
  o = open.composer->Open(F1 + u"(10)\u4E2D", u"");
  EXPECT_EQ(o.refusal, Refusal::kNotCp1252);
  EXPECT_EQ(o.character, u'\u4E2D');
  // U+00AA and U+00A4 keep their values as bytes, while the euro sign U+20AC becomes 0x80; a plain
  // cast to char would fail on it.
  EXPECT_EQ(ToCp1252(u"\u00AA\u00A4\u20AC").value(), "\xAA\xA4\x80");
  EXPECT_EQ(FromCp1252("\xAA\x80"), u"\u00AA\u20AC");
}

TEST(SsccSettings, NormalisedAsOkStoresThem) {
  // Company number and serial share 16 characters, so 6, 7 and 9 leave 10, 9 and 7. Lengths 5 and
  // 8 are padded up to 7 and 9, and a twelve-digit serial is cut to 9. A step of -1 is kept, while
  // x becomes 1 and a group of -3 becomes 0.
  struct Case {
    const char16_t *iln, *serial, *step, *group;
    const char *wantIln, *wantSerial;
    int limit, step_, group_;
  } cases[] = {
      {u"12345", u"42", u"1", u"1", "0012345", "000000042", 9, 1, 1},
      {u"12345678", u"42", u"2", u"5", "012345678", "0000042", 7, 2, 5},
      {u"123456", u"42", u"-1", u"0", "123456", "0000000042", 10, -1, 0},
      {u"1234567", u"123456789012", u"x", u"-3", "1234567", "123456789", 9, 1, 0},
      {u"", u"", u"", u"", "0000000", "000000000", 9, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(N(c.iln));
    const SsccSettings s = NormaliseSscc({c.iln, c.serial, c.step, c.group});
    EXPECT_EQ(N(s.iln), c.wantIln);
    EXPECT_EQ(N(s.serial), c.wantSerial);
    // Measured on the padded number: 12345 leaves 9 because it counts as seven characters.
    EXPECT_EQ(SerialLimit(s.iln), c.limit);
    EXPECT_EQ(s.step, c.step_);
    EXPECT_EQ(s.group, static_cast<std::uint32_t>(c.group_));
  }
  // The first seven characters are kept and the rest is dropped from the end.
  EXPECT_EQ(N(CutSerial(u"123456789", u"1234567890")), "1234567");
}

TEST(SsccSettings, WrittenToSectionEan128AndPrefillAi00) {
  // The section exists beforehand with another company number, so the store has to replace a value
  // as well as add keys.
  Fixture fx("[EAN128]\r\nILN=0000000\r\n");
  ASSERT_TRUE(StoreSscc(fx.ean, NormaliseSscc({u"12345", u"77", u"abc", u"-3"})));
  const auto ini = dialogtest::ReadIni(fx.file);
  EXPECT_EQ(dialogtest::IniValue(ini, "EAN128", "ILN"), "0012345");
  EXPECT_EQ(dialogtest::IniValue(ini, "EAN128", "SERIAL"), "000000077");
  EXPECT_EQ(dialogtest::IniValue(ini, "EAN128", "STEP"), "1");
  EXPECT_EQ(dialogtest::IniValue(ini, "EAN128", "GROUP"), "0");
  // a composer opened now takes them for 00, 01 and 02
  Fixture next;
  next.ean.SetSettingsFile(W(fx.file.string()));
  // The fixture built its composer over its own empty file. A new one is needed after the file is
  // changed, as the set-up is read at construction.
  next.composer = std::make_unique<Composer>(next.ean, kChars);
  ASSERT_TRUE(next.composer->ClickAiRow(Row("00"), true).ok());
  EXPECT_EQ(next.composer->Entries()[0].data, "000123450000000775") << "extension, ILN, serial, check digit";
  ASSERT_TRUE(next.composer->ClickAiRow(Row("02"), true).ok());
  // 02 gets a leading 0 and the company number; the remaining digits are left to be typed.
  EXPECT_EQ(next.composer->Entries()[1].data, "00012345");
  // the set-up changed again: ApplySerialSettings keeps the extension digit
  next.composer->Edit().text = u"0245012345678905";
  ASSERT_TRUE(next.composer->ClickSelectedRow(0).ok());
  next.composer->Edit().text = u"00300123450000000775";
  // The extension 3 must be in the entry, not just in the editor, before the set-up is applied to
  // it.
  ASSERT_TRUE(next.composer->StoreCurrentAi().ok());
  // Nine company characters leave seven for the serial, so 5 becomes 0000005.
  ASSERT_TRUE(StoreSscc(next.ean, NormaliseSscc({u"123456789", u"5", u"1", u"1"})));
  next.composer->ApplySerialSettings();
  // Extension 3, company 123456789 and serial 0000005 make 17 digits; the check digit behind them
  // is left out of the comparison.
  EXPECT_EQ(next.composer->Entries()[0].data.substr(0, 17), "31234567890000005");
  // The typed 4 survives in front of the new company number, and the rest of the old data is
  // replaced.
  EXPECT_EQ(next.composer->Entries()[1].data, "4123456789");
  // 00 is still current, so the editor is reloaded too: two identifier digits and the same 17.
  EXPECT_EQ(N(next.composer->Edit().text).substr(0, 19), "0031234567890000005");
}
