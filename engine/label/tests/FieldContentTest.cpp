// A field's content from other fields, formulas and variables; counter parts and their
// reset time; masks fitted to sources.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/setup/SetupData.h"
#include "platform/time/TimeDate.h"
#include "engine/label/content/Depend.h"
#include "engine/label/content/Formula.h"
#include "engine/label/model/SdkCommon.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/TempWorkspace.h"
#include "testsupport/TextConvert.h"

namespace {

using namespace testsupport::text;

struct Content : ::testing::Test {
  Content() {
    folder.Write("constant.ini", "[Formula]\nTax=0.2\n");
    formula.Formula_Init(W((folder / "constant.ini").string()).c_str(), W(folder.path().string()).c_str());
    fx.label->SetFormula(&formula);
    fx.Text(u"Src")->content = u"ABC";
    fx.Text(u"Weight")->content = u"2,5";
    fx.Text(u"Big")->content = u"1.234,5";
    target = fx.Text(u"Target");
  }
  std::u16string Compose(const std::u16string& reference, int mode = 0, int capacity = 400) {
    std::vector<char16_t> out(static_cast<std::size_t>(capacity) + 1, u'#');
    int automatic = -1, concatenated = -1;
    const int first = fx.label->Depend().SearchForOtherFieldName(CField::ExtractOtherFieldName(reference.c_str()).c_str());
    target->CField::CopyOtherFields(mode, out.data(), capacity, reference.c_str(), &automatic, &concatenated, first);
    return out.data();
  }
  testsupport::TempFolder folder;
  labeltest::LabelFixture fx;
  CFormula formula;
  testsupport::TestTextField* target = nullptr;
};

TEST_F(Content, CompositionTable) {
  struct Row {
    const char16_t* reference;
    const char16_t* composed;
  };
  for (const Row& r : std::vector<Row>{
           {u"Src+\"\\nXY\"", u"ABC\nXY"},
           {u"Src+ \"a+b\\t\\q\" + Src", u"ABCa+b\t\\qABC"},
           {u"\"<\"+Src+\">\"", u"<ABC>"},
           {u"\"a\"\"b\"+Src", u"a\"bABC"},
           {u"\"\"+Src+\"\"\"\"", u"ABC\""},
           {u"Nobody+Src", u"ABC"},
           // a text field's source name carries the decimals of the page: not a name's part
           {u"Src+Src:2", u"ABCABC"},
           {u"Src+\"a:b\":2", u"ABCa:b"},
           {u"Nobody", u""},
           {u"(2*Weight):2", u"5,00"},
           {u"(2*Weight):0", u"5"},
           {u"(2*Weight)", u"5"},
           {u"($Tax*100):1", u"20.0"},
           {u"(Big*2):2", u"2.469,00"},
           {u"(1/3):3", u"0.333"},
       }) {
    EXPECT_EQ(N(Compose(r.reference)), N(r.composed)) << N(r.reference);
  }
  // nothing is written beyond the capacity
  EXPECT_EQ(Compose(u"Src+\"defgh\"", 0, 5), u"ABCd");
  EXPECT_EQ(Compose(u"\"12345678\"+Src", 0, 5), u"1234");
}

TEST_F(Content, ReferencesNamesAndDecimals) {
  struct Row {
    const char16_t* reference;
    const char16_t* name;
    int decimals;
  };
  for (const Row& r : std::vector<Row>{{u"V:Count", u"V:Count", 0},
                                       {u"V:2", u"V", 2},
                                       {u"(A+B):3", u"(A+B)", 3},
                                       {u"A+\"x:y\"", u"A+\"x:y\"", 0},
                                       {u"A++B", u"A+", 0},
                                       {u"A:4:5", u"A", 4}}) {
    EXPECT_EQ(CField::ExtractOtherFieldName(r.reference), r.name) << N(r.reference);
    int decimals = -1;
    CField::ExtractNumDecimals(r.reference, &decimals);
    EXPECT_EQ(decimals, r.decimals) << N(r.reference);
  }
  EXPECT_EQ(CField::HasFieldNameVariableSyntax(u"V:Count"), 1);
  EXPECT_EQ(CField::HasFieldNameVariableSyntax(u"v:x1"), 1);
  EXPECT_EQ(CField::HasFieldNameVariableSyntax(u"V:2"), 0);
  EXPECT_EQ(CField::HasFieldNameVariableSyntax(u"V:"), 0);
  EXPECT_EQ(CField::HasFieldNameVariableSyntax(u"W:Count"), 0);
  EXPECT_EQ(CField::CheckIfFieldSourceForOtherMulti(u"src", u"\"Src\" + Other+ SRC"), 1);
  EXPECT_EQ(CField::CheckIfFieldSourceForOtherMulti(u"src", u"\"Src\"+Other"), 0);
  int rename = -1;
  EXPECT_EQ(CField::bOtherFieldNameChanged(768, &rename), 1);
  EXPECT_EQ(rename, 1);
  EXPECT_EQ(CField::bOtherFieldNameChanged(9, &rename), 1);
  EXPECT_EQ(rename, 0);
  EXPECT_EQ(CField::bOtherFieldNameChanged(4, &rename), 0);
  EXPECT_EQ(rename, 0);
}

TEST_F(Content, MultiLineContentExpandsDatesOfCopiedParts) {
  plat::HGLOBAL h = target->GetMultiLineContentFromOtherFields(u"Src + \"\\x41\\n\" + Nobody + Weight");
  ASSERT_TRUE(h);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(plat::GlobalLock(h))), u"ABCA\n2,5");
  EXPECT_EQ(plat::GlobalSize(h), 9 * sizeof(char16_t));
  plat::GlobalUnlock(h);
  plat::GlobalFree(h);
}

// While the host holds updates nothing is composed from other fields.
TEST_F(Content, HeldUpdatesComposeNothing) {
  fx.hosts.app.SetUpdateHold(1);
  EXPECT_EQ(target->GetMultiLineContentFromOtherFields(u"Src"), nullptr);
  char16_t content[301] = {'o', 'l', 'd', 0};
  target->MakeContentFromOther(content, u"AB**", u"12345", 3);
  EXPECT_EQ(std::u16string(content), u"old");
  fx.hosts.app.SetUpdateHold(0);
  target->MakeContentFromOther(content, u"AB**", u"12345", 3);
  EXPECT_EQ(std::u16string(content), u"AB34");
}

TEST_F(Content, BaseCommonValuesCarryTheNameOnly) {
  tagSDK_COMMON common;
  common.content[0] = u'x';
  target->CField::GetSDKcommonValues(&common);
  EXPECT_EQ(std::u16string(common.name), u"Target");
  EXPECT_EQ(common.content[0], u'x');
}

TEST_F(Content, FormatCharactersOfTheSetupData) {
  struct Row {
    const char16_t* text;
    int answer;
  };
  // the defaults: _ \ | ~ ^, and the apostrophe
  for (const Row& r : std::vector<Row>{{u"ABC-12", 0}, {u"AB_", 1}, {u"\\x", 1}, {u"A|", 1}, {u"~1", 1},
                                       {u"12^", 1}, {u"it's", 1}, {u"*#", 0}, {u"", 0}})
    EXPECT_EQ(target->CheckIfStringContainsFormatChar(r.text), r.answer) << N(r.text);
  EXPECT_EQ(target->CheckIfStringContainsFormatChar(nullptr), 0);
  // characters the set-up data names instead
  tagINIFILE_SETUPDATA setup{};
  setup.FORMCHAR_DECDIGIT = u'#';
  fx.label->Data().setup = &setup;
  EXPECT_EQ(target->CheckIfStringContainsFormatChar(u"*#"), 1);
  EXPECT_EQ(target->CheckIfStringContainsFormatChar(u"12^"), 0);
  EXPECT_EQ(target->CheckIfStringContainsFormatChar(u"AB_"), 1);
  fx.label->Data().setup = nullptr;
}

TEST_F(Content, CounterFieldsInReferences) {
  auto* counter = fx.Text(u"Cnt");
  counter->Record().fieldType = kFieldAutonumText;
  counter->content = u"0001";
  auto* counter2 = fx.Text(u"Cnt2");
  counter2->Record().fieldType = kFieldAutonumBarcode;
  target->format = u"^^^^^^";
  int flag = -1, count = -1, length = -1;
  EXPECT_EQ(target->bIsFieldOKComposed(u"Cnt+Cnt2", &flag, &count, &length), 0);
  EXPECT_EQ(target->bIsFieldOKComposed(u"Cnt+Src", &flag, &count, &length), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(length, 6);
  EXPECT_EQ(target->bIsFieldOKComposed(u"Nobody+Cnt", &flag, &count, &length), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(target->bIsFieldOKComposed(u"Nobody", &flag, &count, &length), 1);
  EXPECT_EQ(count, 0);

  std::u16string reference = u"Src+ Cnt2";
  int index = 0, kind = 0;
  EXPECT_EQ(target->CheckIfOtherFieldIsAuto(reference, &index, &kind), 1);
  EXPECT_EQ(reference, u"Cnt2");
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(fx.label->Depend().FieldAt(index), counter2);
  reference = u"Src";
  EXPECT_EQ(target->CheckIfOtherFieldIsAuto(reference, &index, &kind), 0);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(kind, -1);
}

TEST_F(Content, CounterParts) {
  struct Extract {
    const char16_t* data;
    const char16_t* mask;
    const char16_t* counter;
    int start, end;
  };
  for (const Extract& e : std::vector<Extract>{{u"LOT0045A", u"", u"0045", 3, 6},
                                               {u"LOT0045A", nullptr, u"0045", 3, 6},
                                               {u"AB12CD34", u"", u"34", 6, 7},
                                               {u"AB12CD34", u"__^^____", u"12", 2, 3},
                                               {u"ABCD", u"", u"", -1, -1},
                                               {u"", u"", u"", -1, -1}}) {
    int start = -1, end = -1;
    std::u16string counter;
    const int n = CField::extractAutostringFromString(&start, &end, counter, e.data, e.mask);
    EXPECT_EQ(counter, e.counter) << N(e.data);
    EXPECT_EQ(n, static_cast<int>(counter.size()));
    EXPECT_EQ(start, e.start) << N(e.data);
    EXPECT_EQ(end, e.end) << N(e.data);
  }
  struct Merge {
    const char16_t* mask;
    const char16_t* data;
    const char16_t* result;
  };
  for (const Merge& m : std::vector<Merge>{{u"^^-^^", u"12x4", u"12-04"},
                                           {u"", u"12x4", u"12x4"},
                                           {u"||~\\_*", u"aB-%?!", u"0B-0?!"},
                                           {u"^^^^", u"1", u"1000"},
                                           {u"\\\\", u"\u00e9x", u"0x"}}) {
    std::u16string result;
    target->MergeCountFieldFormatWithNewData(result, m.mask, m.data);
    EXPECT_EQ(result, m.result) << N(m.mask);
  }
  std::u16string data = u"AB1234CD";
  target->ResetCounterData(data, u"__^^^_^^");
  EXPECT_EQ(data, u"AB0004CD");
  EXPECT_EQ(target->ExtrackCounterOnlyFromData(u"AB1234CD", u"__^^^_^^"), u"123");
  EXPECT_EQ(target->ExtrackCounterOnlyFromData(u"AB1", u"__^^^"), u"1");
  data = u"AB1234CD";
  target->MergeCounterOnlyInfoData(data, u"__^^^_^^", u"98765");
  EXPECT_EQ(data, u"AB9874CD");
  data = u"AB";
  target->ResetCounterData(data, u"^^^^");
  EXPECT_EQ(data, u"00");

  for (auto [text, n] : std::vector<std::pair<const char16_t*, int>>{
           {u"12,345", 3}, {u"1.5", 1}, {u"12", 0}, {u"1.5x", 0}, {u"1,2.3", 0}, {u"7.", 0}})
    EXPECT_EQ(CField::GetNoDecimalsInString(text), n) << N(text);
}

TEST_F(Content, PrintStateCounts) {
  auto& p = fx.label->Data().printState;
  p.printedCount = 4;
  p.startOffset = 2;
  EXPECT_EQ(target->GetCurrentAutofieldIndex(), 6);
  p.explicitStep = 9;
  EXPECT_EQ(target->GetCurrentAutofieldIndex(), 9);
  p.repeat = 1;
  EXPECT_EQ(target->GetCurrentAutofieldIndex(), 6);
  EXPECT_EQ(target->DatabaseFieldConstantDuringPrinting(), 0);
  p.printCounter = 3;
  p.printLimit = 3;
  EXPECT_EQ(target->DatabaseFieldConstantDuringPrinting(), 1);
  p.printLimit = 4;
  EXPECT_EQ(target->DatabaseFieldConstantDuringPrinting(), 0);
  p.constantData = 1;
  EXPECT_EQ(target->DatabaseFieldConstantDuringPrinting(), 1);
}

TEST_F(Content, MasksFromSources) {
  // a mask fitted to the source's length, and remembered when the source is empty
  char16_t content[301] = {}, mask[301] = {};
  std::char_traits<char16_t>::copy(mask, u"#-", 3);
  target->DirtyCopyContentMakeFormat(content, mask, u"ABCD");
  EXPECT_EQ(std::u16string(content), u"ABCD");
  EXPECT_EQ(std::u16string(mask), u"#-##");
  std::char_traits<char16_t>::copy(mask, u"XYZ", 4);
  target->DirtyCopyContentMakeFormat(content, mask, u"");
  EXPECT_EQ(std::u16string(mask), u"");
  target->DirtyCopyContentMakeFormat(content, mask, u"12");
  EXPECT_EQ(std::u16string(mask), u"XX");
  target->DirtyCopyContentMakeFormat(content, nullptr, u"zz");
  EXPECT_EQ(std::u16string(content), u"zz");

  EXPECT_EQ(CField::CopyOldToNew(u'|', 0xAB), 0xAB);
  EXPECT_EQ(CField::CopyOldToNew(u'|', 0xAD), u'|');
  EXPECT_EQ(CField::CopyOldToNew(u'*', 0xAB), u'*');

  std::u16string m;
  EXPECT_EQ(CField::InitFormatFromStartpos(m, u"ABCDE", 3, 0), 3);
  EXPECT_EQ(m, u"***");
  m = u"**A*";
  EXPECT_EQ(CField::InitFormatFromStartpos(m, u"ABCDE", 1, 0), 1);
  EXPECT_EQ(m, u"**A*");
  m = u"**";
  CField::InitFormatFromStartpos(m, u"ABCDE", 0, 0);
  EXPECT_EQ(m, u"*****");
  m = u"**";
  CField::InitFormatFromStartpos(m, u"ABCDE", 0, 1);
  EXPECT_EQ(m, u"**");
  m = u"";
  EXPECT_EQ(CField::InitFormatFromStartpos(m, u"AB", 9, 0), 3);
  EXPECT_EQ(m, u"");

  EXPECT_EQ(CField::MergeFormatWithFormatFromOtherFields(u"^^", u"A*-*\u00ab*"), u"A^-^");

  // Src (ABC) then Weight: Weight grew from 3 to 5 characters, then shrank to 1
  std::u16string multi = u"<***>|***";
  target->UpdateMultifieldFormat(0, u"weight", u"Src+\">\"+Weight", u"2,5", u"2,500", u"", multi, 0);
  EXPECT_EQ(multi, u"<***>|*****");
  multi = u"<***>|*-**";
  target->UpdateMultifieldFormat(0, u"Weight", u"Src+Weight", u"2,5", u"2", u"", multi, 0);
  EXPECT_EQ(multi, u"<***>|*-");
  multi = u"**|";
  target->UpdateMultifieldFormat(0, u"Src", u"Src", u"ABC", u"AB", u"\u00ac\u00ac\u00ab", multi, 0);
  EXPECT_EQ(multi, u"**\u00ab");
  multi = u"***";
  target->UpdateMultifieldFormat(0, u"Src", u"Src", u"ABC", u"XYZ", u"", multi, 0);
  EXPECT_EQ(multi, u"***");
  target->UpdateMultifieldFormat(0, u"Src", u"Src", u"ABC", u"XY", u"", multi, 1);
  EXPECT_EQ(multi, u"***");
}

TEST_F(Content, FormatsCollectOnlyWhilePrinting) {
  target->AddOtherFieldFormatToBuffer(u"abc");
  EXPECT_EQ(std::u16string(fx.label->Data().otherFieldFormats), u"");
  fx.label->Data().printing = 1;
  target->AddOtherFieldFormatToBuffer(u"abc");
  target->AddOtherFieldFormatToBuffer(std::u16string(997, u'x').c_str());
  EXPECT_EQ(std::u16string(fx.label->Data().otherFieldFormats), u"abc");
  target->AddOtherFieldFormatToBuffer(std::u16string(996, u'y').c_str());
  EXPECT_EQ(std::u16string(fx.label->Data().otherFieldFormats).size(), 999u);
}

TEST_F(Content, SimpleCopies) {
  struct Row {
    const char16_t* reference;
    const char16_t* own;
    const char16_t* source;
    int simple;
  };
  for (const Row& r : std::vector<Row>{{u"A+B", u"", u"", 0},
                                       {u"A*2", u"", u"", 0},
                                       {u"Src", u"", u"", 1},
                                       {u"Src", u"**", u"***", 1},
                                       {u"Src", u"*^", u"^^", 0},
                                       {u"Src", u"*^", u"^_", 1},
                                       {u"Src", u"x^", u"^", 0}}) {
    target->format = r.own;
    EXPECT_EQ(target->IsSimpleCopyFromOther(r.reference, r.source), r.simple) << N(r.own) << " " << N(r.source);
  }
}

TEST_F(Content, VariableReferences) {
  auto* own = new CLabelVariable_FixedText(u"local");
  auto* global = new CLabelVariable_Counter(fx.label.get());
  global->data.Digits = 3;
  global->SetGlobal(1);
  fx.label->Variables().push_back(new CLabelVariable(u"Lot", own));
  fx.label->Variables().push_back(new CLabelVariable(u"Lot", global));
  std::u16string type, name;
  int isGlobal = -1;
  EXPECT_EQ(CField::GetVariableNameAndType(type, name, u"COUNTER;Lot", &isGlobal), 1);
  EXPECT_EQ(type, u"COUNTER");
  EXPECT_EQ(name, u"Lot");
  EXPECT_EQ(isGlobal, 1);
  EXPECT_EQ(CField::GetVariableNameAndType(type, name, u"A:B:C", &isGlobal), 0);
  EXPECT_EQ(CField::GetVariableNameAndType(type, name, u"plain", &isGlobal), 0);

  char16_t text[20] = {u'#', 0};
  EXPECT_EQ(target->GetVariableDataFromNameAndType(text, 20, u"FIXEDTEXT:Lot"), 1);
  EXPECT_EQ(std::u16string(text), u"local");
  EXPECT_EQ(target->GetVariableDataFromNameAndType(text, 20, u"COUNTER;Lot"), 1);
  EXPECT_EQ(std::u16string(text), u"001");
  text[0] = u'#';
  EXPECT_EQ(target->GetVariableDataFromNameAndType(text, 20, u"X:Nobody"), 0);
  EXPECT_EQ(text[0], u'#');

  int typeText = -1;
  EXPECT_EQ(target->CheckIfVariable(u"COUNTER;Lot", &isGlobal, &name, &typeText), 0);
  EXPECT_EQ(typeText, 1805);
  target->CheckIfVariable(u"X:Nobody", &isGlobal, &name, &typeText);
  EXPECT_EQ(typeText, 0);

  EXPECT_EQ(target->UpdateOrvaneVariableDataForMultiLineField(u"FIXEDTEXT:Lot"), 1);
  ASSERT_TRUE(target->Record().dataObject);
  EXPECT_EQ(plat::GlobalSize(target->Record().dataObject), 6 * sizeof(char16_t));
  own->text[0] = 0;
  EXPECT_EQ(target->UpdateOrvaneVariableDataForMultiLineField(u"FIXEDTEXT:Lot"), 1);
  EXPECT_EQ(target->Record().dataObject, nullptr);
  EXPECT_EQ(target->UpdateOrvaneVariableDataForMultiLineField(u"FIXEDTEXT:None"), 0);
}

// One minute before the stored reset time nothing happens; at it the next time is stored
// once, as Python's configparser reads the settings file.
TEST(CounterReset, StoredOnceAtTheResetTime) {
  testsupport::TempWorkspace tw;
  const std::string ini = (tw.tmp / "Ovn.ini").string();
  tw.ws.WS_SetIniFilePath(W(ini).c_str());
  tw.setup.MakeNewDynamicIniFileTable();
  labeltest::Hosts hosts;
  CLabel label(nullptr, &hosts.app, &tw.ws, &tw.setup);
  testsupport::TestTextField field(&label, u"Cnt");
  tagINIFILE_SETUPDATA& s = tw.setup.Data();
  s.ResetInterval = 0;  // daily
  s.Hour = 6;
  s.Minute = 30;

  using namespace std::chrono;
  const auto at = sys_days{year{2026} / 3 / 10} + hours{6} + minutes{30};
  const plat::LocalTime local = plat::ToLocal(at);
  TIMEDATE_struc t{};
  t.year = static_cast<std::uint16_t>(local.year);
  t.month = static_cast<std::uint8_t>(local.month);
  t.day = static_cast<std::uint8_t>(local.day);
  t.hour = static_cast<std::uint8_t>(local.hour);
  t.minute = static_cast<std::uint8_t>(local.minute);
  const auto stored = static_cast<std::int32_t>(CTimeDate::time2min(t));
  s.ResetTime = stored;
  {
    plat::ScopedClock clock(at - minutes{1});
    EXPECT_EQ(field.CheckIfCounterShouldReset(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(ini));
  EXPECT_EQ(s.ResetTime, stored);
  std::int32_t next = 0;
  {
    plat::ScopedClock clock(at);
    next = static_cast<std::int32_t>(tw.setup.CalcNextTimeCounterShouldReset(1));
    EXPECT_EQ(field.CheckIfCounterShouldReset(), 1);
    EXPECT_EQ(s.ResetTime, next);
    EXPECT_GT(next, stored);
    // the next call finds the new time ahead
    EXPECT_EQ(field.CheckIfCounterShouldReset(), 0);
  }
  int status = -1;
  const std::string read = testsupport::RunCommand(
      "/usr/bin/python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]); "
      "print(c['NextResetCounterTime']['ResetTime'])\" " +
          ini,
      &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(read, std::to_string(next) + "\n");
}

}  // namespace
