// The DPL parameter text, the model table and the command forms, as plain functions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PrinterDrivers/drvdpl/DplCommands.h"
#include "PrinterDrivers/drvdpl/DplSettings.h"

namespace {

TEST(DplSettings, ParameterTextAsOneTable) {
  struct Case {
    const char* text;
    const char* model;
    int horizontal, vertical, formStop;
    bool pcx;
  } cases[] = {
      {"I4210 dpi=300 w2", "I4210", 59, 118, 0, true},  // MulDiv(300, 100, 254) / 2
      {"I4210 dpi 300 h3", "I4210", 118, 39, 0, true},
      {"I4210 w3 h2", "I4210", 26, 40, 0, true},  // the page's third width reads back
      {"A-4212 f12", "A-4212", 80, 80, 0, true},  // three characters: no form stop
      {"A-4212 f012", "A-4212", 80, 80, 12, true},
      {"a-4212 HEX", "A-4212", 80, 80, 0, true},  // graphics column 1: "HEX" dropped
      {"Charlie hex", "Charlie", 80, 80, 0, false},  // column 2: kept
      {"Charlie", "Charlie", 80, 80, 0, true},
      {"TT2000", "TT2000", 80, 80, 0, false},    // column 0: hex images
      {"H-4606 dpi=-5", "H-4606", 236, 236, 0, true},  // not positive: the model's
      {"H-4606 dpi=abc", "H-4606", 236, 236, 0, true},
      {"nonsense V", "", 80, 80, 0, false},  // no model: the first row's values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DplSettings s;
    ParseDplParams(c.text, s);
    EXPECT_STREQ(s.model ? s.model->name : "", c.model);
    const DplDerived d = ApplyDplModel(s);
    EXPECT_EQ(d.horizontal, c.horizontal);
    EXPECT_EQ(d.vertical, c.vertical);
    EXPECT_EQ(s.formStop, c.formStop);
    EXPECT_EQ(d.pcx, c.pcx);
  }
}

TEST(DplSettings, OptionWords) {
  DplSettings s;
  ParseDplParams("A-4212 v s2 m512 bw", s);
  EXPECT_TRUE(s.optimise);
  EXPECT_TRUE(s.sensorSet);
  EXPECT_EQ(s.sensor, 2);
  EXPECT_TRUE(s.extraMemory);
  EXPECT_TRUE(s.monochrome);
  ParseDplParams("A-4212 v nv", s);  // read in order
  EXPECT_FALSE(s.optimise);
  // a text far longer than the host's edit is read whole
  std::string longText = "A-4212";
  for (int i = 0; i < 100; ++i) longText += " nv";
  longText += " f007";
  ParseDplParams(longText, s);
  EXPECT_EQ(s.formStop, 7);
}

TEST(DplSettings, ModelTableWhole) {
  const auto models = DplModels();
  ASSERT_EQ(models.size(), 70u);
  EXPECT_STREQ(models.front().name, "TT2000");
  EXPECT_STREQ(models.back().name, "W-8306");
  std::set<std::string> names;
  for (const DplModel& m : models) {
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(names.insert(m.name).second);
    EXPECT_GE(m.col(DPL_ModelId), 1);
    EXPECT_LE(m.col(DPL_ModelId), 60);
    const int r = m.col(DPL_Resolution);
    EXPECT_TRUE(r == 80 || r == 118 || r == 160 || r == 236);
    EXPECT_EQ(m.col(DPL_FontTable), r);
    EXPECT_TRUE(m.col(DPL_HeatSteps) == 20 || m.col(DPL_HeatSteps) == 30);
    EXPECT_LE(m.col(DPL_Graphics), 2);
    // a speed letter never passes 'Z'
    EXPECT_LE(64 + m.col(DPL_SpeedOffset) + m.col(DPL_SpeedSteps), 'Z');
  }
  // the rows as the telling rows give them
  const DplModel* charlie = FindDplModel("charlie");
  ASSERT_NE(charlie, nullptr);
  EXPECT_EQ(charlie->col(DPL_ModelId), 5);
  EXPECT_EQ(charlie->col(DPL_SpeedSteps), 22);
  EXPECT_EQ(charlie->col(DPL_Graphics), 2);
  EXPECT_EQ(charlie->col(DPL_ShortImageName), 1);
  EXPECT_EQ(charlie->col(DPL_AlwaysSpeed), 1);
  EXPECT_EQ(FindDplModel("A-4408_Mk2")->col(DPL_Resolution), 160);
  EXPECT_EQ(FindDplModel("MP-Nova6_8")->col(DPL_MaxWidth), 1679);
  EXPECT_EQ(FindDplModel("NoSuchModel"), nullptr);
}

TEST(DplSettings, OptionWordList) {
  const char* const* words = DplOptionWords();
  EXPECT_STREQ(words[0], "__TT2000");
  EXPECT_STREQ(words[69], "__W-8306");
  const char* rest[] = {"PCX", "HEX", "V", "Dpi=300", "Dpi=403", "Dpi=600", "h1", "h2", "h3", "w1", "w2", "bw", ""};
  for (int i = 0; i < 13; ++i) EXPECT_STREQ(words[70 + i], rest[i]);
}

TEST(DplSettings, FontTables) {
  for (int resolution : {80, 118, 160, 236}) {
    const auto fonts = DplFontTable(resolution);
    ASSERT_EQ(fonts.size(), 11u);
    EXPECT_STREQ(fonts[5].name, "DUMMY");
    EXPECT_EQ(fonts[10].id, '9');
  }
  EXPECT_EQ(DplFontTable(236)[7].height, 190);
  EXPECT_EQ(DplFontTable(118)[1].gap, 3);
  EXPECT_EQ(DplKnownFont(42), 100);
  EXPECT_EQ(DplKnownFont(111), 100);
  EXPECT_EQ(DplKnownFont(107), 107);
}

TEST(DplCommands, UnitsMultipliersAndRecords) {
  EXPECT_EQ(DplUnits(721), 284);
  EXPECT_EQ(DplUnits(100), 39);
  EXPECT_EQ(DplUnits(254), 100);
  const struct {
    int value;
    char letter;
  } multipliers[] = {{0, '1'}, {1, '1'}, {9, '9'}, {10, 'A'}, {24, 'O'}, {25, 'O'}, {74, 'O'}};
  for (const auto& m : multipliers) EXPECT_EQ(DplMultiplier(m.value), m.letter) << m.value;
  EXPECT_EQ(DplRow(1016, 1100), 0);  // below the label: row 0
  DplFieldRecord r;
  r.rotation = 3;
  r.id = 'Y';
  r.size = 7;
  r.row = 12;
  r.column = 345;
  EXPECT_EQ(DplRecordLine(r, "LOGO001"), "4Y11007" "0012" "0345" "LOGO001\r\n");
}

TEST(DplCommands, DateCodes) {
  const struct {
    const char* text;
    const char* codes;
  } cases[] = {
      {"<<dDD.MM.20YY>>", "\x02TPQ.EF.RSTU"},
      {"<<dYY>>", "\x02TRSTU"},
      {"ab12<<dYY>>", "ab12\x02TRSTU"},  // digits before the escape stay
      {"<<dMM+12/DD>>", "\x02TEF/PQ"},
      {"<<q>>abc", "abc"},
      {"x<<dhh>>y<<n>>z", "x\x02TVWyz"},
      {"open<<d", "open\x02T"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(DplDateCodes(c.text), c.codes) << c.text;
}

// The engine's answer decoded into the shared tokens, written in DPL's notation from them.
TEST(DplCommands, Code128Symbols) {
  const std::uint8_t answer[] = {241, 'A', '&', 231, 242, 128 + 12, 128 + 7, 230, 1, 236, 243, 255};
  const auto tokens = DecodeCode128Answer(answer, sizeof answer);
  ASSERT_TRUE(tokens);
  EXPECT_EQ(DplCode128(*tokens), "BA&&&DC1207&Ca&G");
  // FNC4 by the set in force; the engine's NUL of set A is a control character as the others
  using Op = Code128Op;
  EXPECT_EQ(DplCode128({{Op::Start, 'B'}, {Op::Fnc4}, {Op::Data, 'x'}, {Op::Code, 'A'}, {Op::Fnc4}, {Op::Data, 0},
                        {Op::Fnc2}, {Op::Fnc3}, {Op::Stop}, {Op::Data, 'Z'}}),
            "B&Ex&F&F`&B&A");
}

}  // namespace
