// What a coder field carries as data: the declarations of counters, dates and entered values,
// the escapes that keep a text's bytes from meaning a record, and the coder's date codes.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvcoder/CoderEscapes.h"
#include "PrinterDrivers/drvcoder/CoderSettings.h"
#include "PrinterDrivers/drvcoder/CoderVariables.h"
#include "PrinterDrivers/drvcoder/tests/CoderDriverFixture.h"
#include "testsupport/coder/CoderLinePeer.h"

namespace {

const std::string kVt = "\x0B";

CoderSettings SettingsOf(const char* words) {
  CoderSettings s;
  ParseCoderParams(words, s);
  return s;
}

TEST(CoderDeclarations, RecordsOfTheTable) {
  CoderCounter lot;
  const CoderCounterParts parts = SplitCoderCounterMask("LOT00123-A", "LOT^^^^^-A");
  EXPECT_EQ(parts.prefix, "LOT");
  EXPECT_EQ(parts.digits, "00123");
  EXPECT_EQ(parts.suffix, "-A");
  lot.name = "Count001";
  lot.start = std::stoi(parts.digits);
  lot.digits = int(parts.digits.size());
  lot.step = 1;
  lot.repeat = 1;
  lot.end = CoderCounterEnd(lot.start, lot.step, 10, lot.digits);
  lot.prefix = parts.prefix;
  lot.suffix = parts.suffix;
  CoderCounter down = lot;
  down.step = -2;
  down.end = CoderCounterEnd(down.start, down.step, 0, down.digits);
  CoderVariable batch;
  batch.name = "Var00";
  batch.prompt = "Batch ";
  batch.defaultText = "1234";
  batch.length = batch.maxLength = 4;
  struct Case {
    const char* name;
    std::string record, expected;
  } cases[] = {
      {"a counter", CoderCounterRecord(lot),
       "VCCount001" + kVt + "S000000123000000132000000001000000001000000123" + kVt + "L00005LOT" + kVt + "-A" + kVt},
      {"counting down without a quantity", CoderCounterRecord(down),
       "VCCount001" + kVt + "S000000123000000000-000000002000000001000000123" + kVt + "L00005LOT" + kVt + "-A" + kVt},
      {"an entered value", CoderVariableRecord(batch),
       "VIVar00" + kVt + "1234" + kVt + "Batch " + kVt + "0 00040004" + kVt + kVt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.record, c.expected) << c.name;
  std::string before;
  EXPECT_EQ(SplitCoderVariableMask("Batch ____", &before), 4);
  EXPECT_EQ(before, "Batch ");
  EXPECT_EQ(CoderAllNines(3), 999);
}

TEST(CoderDeclarations, VariableDescriptions) {
  CoderVariable v;
  ASSERT_TRUE(ParseCoderVariableDescription("|Lot|L-|7|/A|4|6|0|R|", &v));
  EXPECT_EQ(v.prompt, "Lot");
  EXPECT_EQ(v.prefix, "L-");
  EXPECT_EQ(v.defaultText, "7");
  EXPECT_EQ(v.suffix, "/A");
  EXPECT_EQ(v.length, 4);
  EXPECT_EQ(v.maxLength, 6);
  EXPECT_EQ(v.pad, '0');
  EXPECT_EQ(v.padSide, 1);
  EXPECT_EQ(ComposeCoderVariableText(v), "L-7000/A");
  struct Case {
    const char* text;
    bool description;
  } cases[] = {
      {"|a|b|c|d|", true},       {"|a|b|c|d|e|", false},   {"|a|b|c|d|x|6|", false},
      {"|a|b|c|d|4|6|", true},   {"|a|b|c|d|4|6|00|", false}, {"|a|b|c|d|4|6|*|Q|", false},
      {"|a|b|c|d|4|6|*|0|", true}, {"a|b|c|d|", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCoderVariableDescription(c.text, &v), c.description) << c.text;
}

TEST(CoderEscapes, TextMadeSafeForARecord) {
  struct Case {
    std::string text;
    bool unicode;
    std::string escaped;
  } cases[] = {
      {"A\\\x0B" "B", false, "A\\\\\\<VT>B"},
      {"\x07", false, "\\<ASC(007)>"},
      {"\x1B\x7F", false, "\\<ESC>\\<ASC(127)>"},
      {"caf\xC3\xA9 \xE2\x82\xAC", true, "caf\xE9 \\<UNIC(0x20AC)>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.unicode ? CoderEscapeTextUnicode(c.text) : CoderEscapeText(c.text), c.escaped) << c.text;
  const std::vector<Code128Token> tokens = {{Code128Op::Start, 'C'}, {Code128Op::Fnc1}, {Code128Op::Pair, 1},
                                            {Code128Op::Code, 'B'},  {Code128Op::Data, 'A'}, {Code128Op::Shift},
                                            {Code128Op::Data, '\\'}, {Code128Op::Stop}};
  EXPECT_EQ(RenderCode128(tokens, kCoderCode128Notation),
            "\\<C128_START_C>\\<C128_FNC1>01\\<C128_B>A\\<C128_SHIFT>\\\\");
}

TEST(CoderDates, CodesOfTheDateItems) {
  const CoderSettings s = SettingsOf("NG8 V700");
  std::string text = "<<dDD/MM+1/YY>>";
  CoderDateText d;
  ASSERT_EQ(ClassifyCoderDateText(s, text, &d), kCoderDateItems);
  const CoderDateCodes newer = BuildCoderDateCodes(s, d, 1, {});
  const CoderDateCodes older = BuildCoderDateCodes(s, d, 0, {});
  EXPECT_EQ(newer.codes, "01" "17/\x03" "05" "17/\x03" "08");
  EXPECT_EQ(newer.parameters, "F000001000");
  EXPECT_EQ(older.parameters, kVt + "5001000");
  struct Case {
    const char* words;
    const char* text;
    int kind;
  } cases[] = {
      {"NG8 V700", "<<dDD+1/MM+1>>", kCoderNoDate},  // two offsets
      {"NG8 V700", "<<dDD-1>>", kCoderNoDate},       // a negative offset
      {"NG8 V700", "<<dNN>>", kCoderNoDate},
      {"NG8 V700", "<<dS>>", kCoderShift},
      {"NG8 V700", "<<dS DD>>", kCoderNoDate},
      {"NG8 V700", "<<dW>>", kCoderDateItems},  // a week item in the newer set
      {"TT64", "<<dW>>", kCoderNoDate},
      {"TT64 V520", "<<dDD.MM.20YY>>", kCoderOlderDate},
      {"TT64 V520", "<<dhh:mm", kCoderNoDate},
      {"TT64 V520", "<<dhh:mm:ss", kCoderOlderTime},
      {"TT64 V520", "<<dhh:mm>>", kCoderOlderTime},
      {"TT64 V520", "plain", kCoderNoDate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string t = c.text;
    CoderDateText dt;
    EXPECT_EQ(ClassifyCoderDateText(SettingsOf(c.words), t, &dt), c.kind);
  }
  std::string older520 = "<<dDD+7.MM.20YY>>";
  CoderDateText od;
  ASSERT_EQ(ClassifyCoderDateText(SettingsOf("TT64 V520"), older520, &od), kCoderOlderDate);
  EXPECT_EQ(od.order, 0);
  EXPECT_EQ(od.separator, '.');
  EXPECT_EQ(od.dayOffset, 7);
  EXPECT_EQ(older520, "");  // the coder prints the value
  RollOverSettings weekly;
  weekly.kind = 1;
  weekly.day = 3;
  weekly.hour = 6;
  weekly.minute = 30;
  EXPECT_EQ(FormatCoderResetRule(weekly), "1030630");
}

// The newer command set on the coder's line: each declaration before the field that names it.
TEST_F(CoderComPort, DeclarationsComeBeforeTheFieldsThatNameThem) {
  testsupport::CoderLinePeer coder(testsupport::CoderPrinterModel(true));
  Map("COM1", coder.TerminalPath());
  Params(u"NG8 V700");
  const std::string port = "COM1";
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 10, &port), 1);
  const PrnWord counter[4] = {1, 1, 0, 0};
  Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(counter));
  Function(subcode::FieldMask, reinterpret_cast<PrnWord>(u"LOT^^^^^-A"));
  Text({100, 200, 600, 300}, u"LOT00123-A");
  Function(subcode::FieldMask, reinterpret_cast<PrnWord>(u"Batch ____"));
  Text({100, 400, 600, 500}, u"Batch 1234");
  Function(subcode::FieldMask, reinterpret_cast<PrnWord>(u""));
  // a field that defines the variable, then one that links to it
  Function(subcode::FieldName, reinterpret_cast<PrnWord>(u"V:WEIGHT"));
  Text({100, 800, 600, 900}, u"|Weight||1.0| kg|4|6|0|L|");
  Function(subcode::VariableField, reinterpret_cast<PrnWord>(u"V:WEIGHT"));
  Text({100, 600, 600, 700}, u"12.5");
  Function(subcode::VariableField, reinterpret_cast<PrnWord>(u""));
  Text({100, 1000, 600, 1100}, u"<<dDD/MM+1/YY>>");
  Text({100, 1200, 600, 1300}, u"A\\B");
  label.printer.IO_EndPrintLabel(0);
  ASSERT_TRUE(coder.WaitForPrinted(1));
  const testsupport::CoderPrinterModel m = coder.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  const testsupport::CoderFormat& f = m.printed[0];
  ASSERT_EQ(f.declarations.size(), 4u);
  EXPECT_EQ(f.declarations[0].kind, "VC");
  EXPECT_EQ(f.declarations[0].name, "Count001");
  EXPECT_EQ(f.declarations[0].rest, "S000000123000000132000000001000000001000000123" + kVt + "L00005LOT" + kVt + "-A" + kVt);
  EXPECT_EQ(f.declarations[1].kind, "VI");
  EXPECT_EQ(f.declarations[1].name, "Var00");
  EXPECT_EQ(f.declarations[2].name, "WEIGHT");
  EXPECT_EQ(f.declarations[2].rest, "1.0" + kVt + "Weight" + kVt + "L000040006" + kVt + " kg" + kVt);
  EXPECT_EQ(f.declarations[3].kind, "VD");
  EXPECT_EQ(f.declarations[3].name, "Date001");
  EXPECT_EQ(f.declarations[3].rest, "01" "17/\x03" "05" "17/\x03" "08" + kVt + "F000001000");
  ASSERT_EQ(f.fields.size(), 5u);  // the definition field writes its declaration alone
  const char* names[] = {"Count001", "Var00", "WEIGHT", "Date001", "A\\\\B"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(f.fields[i].data, names[i]) << i;
  const std::string stream = coder.Received();
  EXPECT_LT(stream.find("\x1BVCCount001"), stream.find("\x1B#T"));
}

// The older command set: a counter's numbers, a date the coder fills in after its order.
TEST_F(CoderDriverTest, OlderRecordsCarryCountersAndDates) {
  Params(u"TT64 V520");
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 5), 1);
  const PrnWord counter[4] = {2, 3, 0, 0};
  Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(counter));
  Function(subcode::FieldMask, reinterpret_cast<PrnWord>(u"N^^^"));
  Text({100, 200, 600, 300}, u"N007");
  Function(subcode::FieldMask, reinterpret_cast<PrnWord>(u""));
  Text({100, 400, 600, 500}, u"<<dDD.MM.20YY>>");
  Text({100, 600, 600, 700}, u"<<dMM/DD/YY>>");
  label.printer.IO_EndPrintLabel(0);
  const testsupport::CoderPrinterModel m = Read(Stream());
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  const testsupport::CoderFormat& f = m.printed[0];
  ASSERT_EQ(f.fields.size(), 3u);
  EXPECT_EQ(f.fields[0].dataKind, 'S');
  // start 7, end 7 + 3 x 4, step 3, repeat 2, then the text
  EXPECT_EQ(f.fields[0].data, "0000007000001900000030000002N007" + kVt);
  EXPECT_EQ(f.fields[1].textType, 1);
  EXPECT_EQ(f.fields[1].dateCodes, ".0");
  EXPECT_EQ(f.dateOrder, "0");  // once, before the first date
  EXPECT_EQ(f.fields[2].textType, 1);
}

}  // namespace
