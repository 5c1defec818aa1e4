#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/printing/driver/RibbonSaver.h"
#include "engine/printing/driver/tests/DriverHostFixture.h"
#include "platform/text/Codepage.h"

#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace {

using Zones = std::vector<std::pair<int, int>>;

Zones Read(const tagRIBBON_ZONES& t) {
  Zones z;
  for (int i = 0; i < t.count; ++i) z.emplace_back(RibbonZoneStart(t.zone[i]), RibbonZoneEnd(t.zone[i]));
  return z;
}

RECT Box(int top, int bottom) { return RECT{0, top, 50, bottom}; }

TEST(RibbonZones, MergeOverlapsAndKeepTouchingZonesApart) {
  struct Case {
    std::vector<RECT> boxes;
    int margin;
    Zones expected;
  };
  const Case cases[] = {
      {{Box(10, 20), Box(15, 40)}, 0, {{10, 41}}},
      {{Box(10, 20), Box(15, 40), Box(100, 110)}, 0, {{10, 41}, {100, 111}}},
      {{Box(10, 20), Box(21, 30)}, 0, {{10, 21}, {21, 31}}},  // they touch: apart
      {{Box(100, 110), Box(10, 20), Box(50, 60)}, 0, {{10, 21}, {50, 61}, {100, 111}}},
      {{Box(10, 20), Box(50, 60), Box(15, 55)}, 0, {{10, 61}}},  // one zone joins two
      {{Box(10, 20), Box(30, 40)}, 12, {{0, 41}}},               // the margin makes them meet
      {{Box(5, 20), Box(190, 250)}, 3, {{2, 21}, {187, 200}}},   // clipped at 0 and the length
  };
  for (const auto& c : cases) {
    tagRIBBON_ZONES table{};
    drvhost::CalcLabFoilSaveTab(table, c.boxes, 0, 0, c.margin, 200);
    EXPECT_EQ(Read(table), c.expected);
  }
}

TEST(RibbonZones, TheFiftyFirstZoneMergesTheClosestInsteadOfVanishing) {
  tagRIBBON_ZONES table{};
  std::vector<RECT> boxes;
  for (int i = 0; i < 50; ++i) boxes.push_back(Box(i * 100, i * 100 + 10));
  drvhost::CalcLabFoilSaveTab(table, boxes, 0, 0, 0, 60000);
  ASSERT_EQ(table.count, 50);
  // closer to the zone at 2000 than any two zones are to each other
  drvhost::CalcLabFoilSaveTab(table, {Box(2020, 2030)}, 0, 0, 0, 60000);
  ASSERT_EQ(table.count, 50);
  Zones zones = Read(table);
  EXPECT_EQ(zones[20], std::make_pair(2000, 2031));
  // every stretch that prints still lies in a zone
  for (int i = 0; i < 50; ++i) {
    bool covered = false;
    for (auto [s, e] : zones) covered |= s <= i * 100 && i * 100 + 11 <= e;
    EXPECT_TRUE(covered) << i;
  }
}

class DriverJobTest : public DriverHostTest {
 protected:
  void SetUp() override {
    DriverHostTest::SetUp();
    Install("XYZ.d32");
    ASSERT_EQ(Load(u"xyz"), 1);
    sink().ClearLog();
  }
};

TEST_F(DriverJobTest, RibbonSaverZonesGoOutPerColour) {
  sink().Answer(subcode::Palette, 2);
  sink().Answer(subcode::RibbonSaverMargin, 2);
  label.sheet.rows = 2;
  label.sheet.verticalPitch = 300;
  label.sheet.labelHeight = 250;
  label.boxes = {{0, Box(10, 20)}, {0, Box(15, 40)}, {1, Box(100, 110)}};
  label.printer.SendFoilSaverInfoToPrinter();
  EXPECT_EQ(sink().Trail(), (std::vector<std::string>{"92", "67", "93", "68", "93", "68"}));
  auto calls = sink().Calls();
  tagRIBBON_ZONES first, second;
  std::memcpy(&first, calls[3].record.data(), sizeof first);
  std::memcpy(&second, calls[5].record.data(), sizeof second);
  EXPECT_EQ(calls[2].args[0], 0);
  EXPECT_EQ(calls[4].args[0], 1);
  EXPECT_EQ(Read(first), (Zones{{8, 41}, {308, 341}}));
  EXPECT_EQ(Read(second), (Zones{{98, 111}, {398, 411}}));
}

TEST_F(DriverJobTest, PrinterVariablesBeforeEveryJob) {
  label.printer.IO_StartPrintLabel(u"COM1:", nullptr, 1, 100, 100, 0, 0, 0, 0);
  EXPECT_EQ(sink().Trail(), (std::vector<std::string>{"260", "c10"}));
  EXPECT_EQ(sink().Calls()[0].args[0], 0);

  IPrinterLabel::PrinterVariable joined;
  joined.type = PRNVAR_Concat;
  joined.number = 3;
  joined.name = u"GS1";
  joined.text = u"01\u00AA10\u00E9";
  IPrinterLabel::PrinterVariable prompt;
  prompt.type = PRNVAR_Printer;
  prompt.name = u"Lot";
  prompt.prompt = u"Lot number?";
  IPrinterLabel::PrinterVariable fixed;
  fixed.type = PRNVAR_FixedText;
  fixed.name = u"Shop";
  fixed.displayName = u"Gr\u00FC\u00DFe";
  fixed.text = u"A \u20AC";
  label.variables = {joined, prompt, fixed};

  sink().ClearLog();
  label.printer.IO_StartPrintLabel(u"COM1:", nullptr, 1, 100, 100, 0, 0, 0, 0);
  // a driver that answers 0 to 235 gets no type-1 variable; concatenations come last
  EXPECT_EQ(sink().Trail(), (std::vector<std::string>{"260", "235", "260", "260", "c10"}));
  auto calls = sink().Calls();
  tagPRINTER_VARIABLE v;
  std::memcpy(&v, calls[2].record.data(), sizeof v);
  EXPECT_EQ(v.type, PRNVAR_FixedText);
  EXPECT_STREQ(v.name, "Shop");
  EXPECT_STREQ(v.data.text, "A \xE2\x82\xAC");
  EXPECT_STREQ(v.displayName,
               "Gr\xC3\xBC\xC3\x9F"
               "e");
  std::memcpy(&v, calls[3].record.data(), sizeof v);
  EXPECT_EQ(v.type, PRNVAR_Concat);
  EXPECT_EQ(v.number, 3);
  EXPECT_STREQ(v.data.joined,
               "01\xAA"
               "10\xC3\xA9");

  sink().Answer(subcode::SendType1Variables, 1);
  sink().ClearLog();
  label.printer.SendAllPrinterVariables();
  EXPECT_EQ(sink().Trail(), (std::vector<std::string>{"260", "235", "260", "260", "260"}));
  std::memcpy(&v, sink().Calls()[2].record.data(), sizeof v);
  EXPECT_EQ(v.type, PRNVAR_Printer);
  EXPECT_STREQ(v.data.printer.prompt, "Lot number?");
}

TEST_F(DriverJobTest, FontListSortedUnlessTheDriverKeepsItsOrder) {
  const char* names[] = {"", "b", "A", "c"};
  sink().OnCall([&](const testsupport::DriverCall& c, PrnWord* args) -> std::optional<PrnWord> {
    if (c.code != PRNIO_PrinterEnumFonts) return std::nullopt;
    PrnWord next = args[1] + 1;
    if (next > 3) return 0;
    std::strcpy(FromPrnWord<char>(args[0]), names[next]);
    return next;
  });
  auto list = [&] {
    std::vector<std::pair<std::u16string, int>> out;
    char16_t name[32];
    int index = 0;
    for (int value = label.printer.IO_PrinterEnumFonts(name, 32, index); value != 0 && index < 10;
         value = label.printer.IO_PrinterEnumFonts(name, 32, value)) {
      out.emplace_back(name, value);
      ++index;
    }
    return out;
  };
  EXPECT_EQ(list(), (std::vector<std::pair<std::u16string, int>>{{u"A", 2}, {u"b", 1}, {u"c", 3}}));
  sink().Answer(subcode::Capabilities, prncap::kKeepFontOrder);
  label.printer.FreeLabelDriver(nullptr);
  ASSERT_EQ(Load(u"xyz"), 1);
  EXPECT_EQ(list(), (std::vector<std::pair<std::u16string, int>>{{u"b", 1}, {u"A", 2}, {u"c", 3}}));
}

}  // namespace

namespace {

TEST_F(DriverJobTest, SetupRecordAndValues) {
  label.SetLabelOptionBit(0, 1);
  label.setup.adjustX = 0xFFF0;
  label.setup.adjustY = 7;
  label.setup.skipFlag = 1;
  label.setup.options[0] = 9;
  label.setup.ribbonSaver = 1;
  label.setup.headPressure = 2;
  label.setup.flip = 3;
  label.setup.doubleCut = 4;
  label.setup.skipSpeed = 300;
  label.setup.sizeFirst = 0x1234;
  label.setup.sizeSecond = 0x5678;
  tagPRINTERINFO info{};
  info.rows = 2;
  info.quantity = 5;
  label.printer.SendSetupPrinterInfo(&info);
  EXPECT_EQ(sink().Trail(), (std::vector<std::string>{"36", "66", "84", "121", "135", "112", "91"}));
  auto calls = sink().Calls();
  tagPRINTERINFO sent;
  std::memcpy(&sent, calls[0].record.data(), sizeof sent);
  EXPECT_EQ(sent.rows, 2);
  EXPECT_EQ(sent.quantity, 5);
  EXPECT_EQ(sent.continuous, 1);
  EXPECT_EQ(sent.adjustX, 0xFFF0);  // zero-extended
  EXPECT_EQ(sent.adjustY, 7);
  EXPECT_EQ(sent.notSkipFlag, 0);
  EXPECT_EQ(sent.options[0], 9);
  EXPECT_EQ(calls[1].args[0], 1);
  EXPECT_EQ(calls[4].args[0], 4);
  EXPECT_EQ(calls[5].args[0], 300);

  sink().ClearLog();
  label.printer.FreeLabelDriver(nullptr);
  sink().Answer(subcode::Capabilities2, prncap::k2Adjust);
  ASSERT_EQ(Load(u"xyz"), 1);
  sink().ClearLog();
  label.printer.SendSetupPrinterInfo(&info);
  auto last = sink().Calls().back();
  EXPECT_EQ(last.subCode, subcode::LabelSize);
  EXPECT_EQ(last.args[0], 0x12345678);
}

TEST_F(DriverJobTest, DateFieldsThePrinterPrints) {
  label.expand = [](char16_t* text, int, tagLABEL_PRINTER&) {
    return std::u16string(text).find(u"<<") != std::u16string::npos;
  };
  struct Case {
    unsigned options;  // label option bits
    const char16_t* text;
    unsigned short mask;
    int force;
    PrnWord caps;
    bool dateSetting;
    PrnWord answer143;
    int expected;
    int counted;
  };
  const Case cases[] = {
      {4, u"<<d>>", 128, 0, 0, false, -1, 1, 0},  // option bit 2: always
      {0, u"plain", 128, 0, 0, false, -1, 1, 0},  // no special field
      {0, u"<<d>>", 64, 0, 64, false, 1, 0, 0},   // another mask needs force
      {0, u"<<d>>", 64, 1, 64, false, 1, 1, 0},
      {0, u"<<d>>", 128, 0, 64, false, 1, 0, 0},  // the capability is missing
      {0, u"<<d>>", 128, 0, 128, true, 1, 0, 0},  // a date setting without 0x100
      {0, u"<<d>>", 128, 0, 128 | 0x100, true, 1, 1, 0},
      {0, u"<<d>>", 128, 0, 128, false, 2, 1, 1},  // a printer date field
      {0, u"<<d>>", 128, 0, 128, false, -1, 0, 0},
  };
  for (const auto& c : cases) {
    sink().Reset();
    label.printer.FreeLabelDriver(nullptr);
    sink().Answer(subcode::Capabilities, c.caps);
    sink().Answer(subcode::DateField, c.answer143);
    ASSERT_EQ(Load(u"xyz"), 1);
    label.optionBits = c.options;
    label.dateSettingActive = c.dateSetting;
    label.state.printerDateFields = 0;
    std::u16string text = c.text;
    text.resize(40);
    EXPECT_EQ(label.printer.PrinterSupportDateField(c.mask, c.force, text.data(), 40), c.expected)
        << plat::Utf16ToUtf8(c.text) << " mask " << c.mask << " caps " << c.caps;
    EXPECT_EQ(label.state.printerDateFields, c.counted);
  }
}

TEST_F(DriverJobTest, SmallQueries) {
  sink().Answer(subcode::RefusesNonNumeric, 1);
  EXPECT_EQ(label.printer.PrinterSupportNonNumeric(5, u"0123"), 1);
  EXPECT_TRUE(sink().Calls().empty());
  EXPECT_EQ(label.printer.PrinterSupportNonNumeric(5, u"12A"), 0);
  EXPECT_EQ(sink().Calls().back().args[0], 5);
  label.whiteIndex = 3;
  EXPECT_EQ(label.printer.GetPrnTransparentColor(3), 0u);
  EXPECT_EQ(label.printer.GetPrnTransparentColor(4), 0xFFFFFFu);
  sink().Answer(subcode::PrinterVariablesFor, 1);
  EXPECT_EQ(label.printer.PrinterSupportsPrinterVariables(12), 1);

  sink().AnswerCode(PRNIO_GetPrintMaxWidth, 832);
  sink().AnswerCode(PRNIO_GetPrintMaxHeight, 16000);
  sink().OnCall([](const testsupport::DriverCall& c, PrnWord* args) -> std::optional<PrnWord> {
    if (c.code != PRNIO_PrinterToActual) return std::nullopt;
    RECT* out = FromPrnWord<RECT>(args[0]);
    const RECT* in = FromPrnWord<RECT>(args[1]);
    *out = RECT{in->left / 8 * 10, in->top / 8 * 10, in->right * 10 / 8, in->bottom * 10 / 8};
    return 1;
  });
  EXPECT_EQ(label.printer.GetDefaultLabelWidth(), 1000);  // 1040 units, at most 1000
  EXPECT_EQ(label.printer.GetDefaultLabelHeight(), 1000);
  sink().AnswerCode(PRNIO_GetPrintMaxWidth, 400);
  EXPECT_EQ(label.printer.GetDefaultLabelWidth(), 1000);  // converted once per driver
  label.printer.FreeLabelDriver(nullptr);
  ASSERT_EQ(Load(u"xyz"), 1);
  EXPECT_EQ(label.printer.GetDefaultLabelWidth(), 500);
}

}  // namespace
