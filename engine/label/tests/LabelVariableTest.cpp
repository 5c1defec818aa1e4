// Label variables: the type table, the JSON of each kind against golden texts and jq, the
// shown values, concatenations, the table, and the global variables file read back with
// the sqlite3 tool.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/sql/Sql3If.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/TempWorkspace.h"
#include "testsupport/TextConvert.h"

namespace {

using namespace testsupport::text;

TEST(LabelVariableTypes, TableAnswersExactNamesOnly) {
  EXPECT_EQ(CLabelVariable_Common::GetTypeFromName(u"PRNVARIABLE"), 1);
  EXPECT_EQ(CLabelVariable_Common::GetTypeFromName(u"prnvariable"), -1);
  EXPECT_EQ(CLabelVariable_Common::GetTypeFromName(u"GS128DM"), 10);
  EXPECT_EQ(CLabelVariable_Common::GetTypeFromName(u""), -1);
  EXPECT_EQ(std::u16string(CLabelVariable_Common::GetNameFromType(8)), u"FORMULA");
  EXPECT_EQ(std::u16string(CLabelVariable_Common::GetNameFromType(12)), u"");
  EXPECT_EQ(std::u16string(CLabelVariable_Common::GetNameFromType(-1)), u"");
  EXPECT_EQ(CLabelVariable_Common::GetGroupTextIdFromType(6), 0);
  EXPECT_EQ(CLabelVariable_Common::GetGroupTextIdFromType(4), 1805);
  for (int type = 1; type <= 11; ++type)
    EXPECT_EQ(CLabelVariable_Common::GetTypeFromName(CLabelVariable_Common::GetNameFromType(type)), type);
  EXPECT_EQ(CLabelVariable_Common::Create(6, nullptr), nullptr);
}

TEST(LabelVariableKinds, ConstantsOfEachKind) {
  struct Row {
    int type;
    int text;
    COLORREF color;
    int blockSize;
  };
  for (const Row& r : std::vector<Row>{{1, 2130, RGB(152, 251, 152), 420},
                                       {2, 2129, RGB(64, 0, 0), 602},
                                       {3, 1801, RGB(135, 206, 250), 200},
                                       {4, 1805, RGB(192, 192, 192), 64},
                                       {5, 2109, RGB(255, 255, 255), 604}}) {
    std::unique_ptr<CLabelVariable_Common> v(CLabelVariable_Common::Create(r.type, nullptr));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetType(), r.type);
    EXPECT_EQ(v->GetGuiNameTextID(), r.text);
    EXPECT_EQ(v->GetGuiColor(), r.color);
    int size = 0;
    EXPECT_NE(v->GetDataStart(&size), nullptr);
    EXPECT_EQ(size, r.blockSize);
  }
}

// Every kind with its construction values and with set values, as golden texts; jq must
// read each and print it back unchanged, and reading it into a new object gives the same block.
TEST(LabelVariableJson, GoldenTextsReadByJqAndRoundTrip) {
  std::vector<std::unique_ptr<CLabelVariable_Common>> vars;
  std::vector<std::string> golden;
  auto add = [&](CLabelVariable_Common* v, const std::string& text) {
    vars.emplace_back(v);
    golden.push_back(text);
  };
  auto* printer = new CLabelVariable_PrinterVariable();
  printer->data.ID = 3;
  add(printer,
      R"({"ID":3,"Prompt":"","OperatorSample":"","MinLength":0,"MaxLength":8,"Numeric":false,)"
      R"("UpdateEveryPrint":false,"Global":false})");
  auto* printer2 = new CLabelVariable_PrinterVariable();
  std::char_traits<char16_t>::copy(printer2->data.Prompt, u"Lot \"nr\"\u00e9", 10);
  std::char_traits<char16_t>::copy(printer2->data.OperatorSample, u"AB", 2);
  printer2->data.MinLength = 5;
  printer2->data.Numeric = 1;
  printer2->data.UpdateEveryPrint = 1;
  printer2->SetGlobal(1);
  add(printer2,
      "{\"ID\":-1,\"Prompt\":\"Lot \\\"nr\\\"\xc3\xa9\",\"OperatorSample\":\"AB\",\"MinLength\":5,\"MaxLength\":8,"
      "\"Numeric\":true,\"UpdateEveryPrint\":true,\"Global\":true}");
  add(new CLabelVariable_FixedText(u"Hello\tworld"), R"({"FixedText":"Hello\tworld","Global":false})");
  auto* date = new CLabelVariable_DateTime(nullptr);
  std::char_traits<char16_t>::copy(date->format, u"<<dYYYY>>", 9);
  add(date, R"({"DateTime":"<<dYYYY>>","Global":false})");
  auto* counter = new CLabelVariable_Counter(nullptr);
  counter->data.Digits = 4;
  counter->data.Step = -2;
  counter->data.Group = -1;
  counter->data.GroupType = 1;
  counter->data.SuppressZeros = 1;
  counter->data.Option = 7;
  std::char_traits<char16_t>::copy(counter->data.StartValue, u"42", 2);
  add(counter,
      R"({"Digits":4,"Step":-2,"Group":-1,"GroupType":1,"SuppressZeros":true,"StartValue":"42","Option":7,)"
      R"("Global":false})");
  add(new CLabelVariable_Counter(nullptr),
      R"({"Digits":0,"Step":0,"Group":0,"GroupType":0,"SuppressZeros":false,"StartValue":"","Option":0,)"
      R"("Global":false})");
  auto* concat = new CLabelVariable_Concatenate(nullptr);
  std::char_traits<char16_t>::copy(concat->format, u"$(A)+\"-\"+$[B]", 14);
  concat->SetGlobal(1);
  add(concat, R"({"Concatenate":"$(A)+\"-\"+$[B]","Global":true})");

  testsupport::TempFolder folder;
  std::string lines;
  for (std::size_t i = 0; i < vars.size(); ++i) {
    const std::string json = N(vars[i]->Json());
    EXPECT_EQ(json, golden[i]) << "kind " << vars[i]->GetType();
    lines += json + "\n";
    std::unique_ptr<CLabelVariable_Common> back(CLabelVariable_Common::Create(vars[i]->GetType(), nullptr));
    back->SetGlobal(1 - vars[i]->GetGlobal());
    back->SetDataFromJsonString(W(json).c_str());
    EXPECT_EQ(back->GetGlobal(), vars[i]->GetGlobal());
    EXPECT_EQ(back->IsDataDifferent(vars[i].get()), 0) << json;
  }
  folder.Write("vars.json", lines);
  int status = -1;
  const std::string jq = testsupport::RunCommand("jq -c . " + (folder / "vars.json").string(), &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(jq, lines);
}

TEST(LabelVariableJson, AbsentMembersAndBadTexts) {
  CLabelVariable_PrinterVariable printer;
  printer.SetDataFromJsonString(u"{\"ID\":4,\"Numeric\":1,\"Global\":true}");
  EXPECT_EQ(printer.data.ID, 4);
  EXPECT_EQ(printer.data.MaxLength, 0);  // absent: 0, not the construction value 8
  EXPECT_EQ(printer.data.Numeric, 0);    // only the literal true counts
  EXPECT_EQ(printer.GetGlobal(), 1);
  printer.SetDataFromJsonString(u"not json");
  EXPECT_EQ(printer.data.ID, -1);
  EXPECT_EQ(printer.GetGlobal(), 0);

  CLabelVariable_Counter counter(nullptr);
  counter.data.Digits = 6;
  counter.data.Step = 3;
  counter.SetGlobal(1);
  counter.SetDataFromJsonString(u"{\"Step\":5,\"StartValue\":\"0123456789012345678901\"}");
  EXPECT_EQ(counter.data.Digits, 6);  // kept
  EXPECT_EQ(counter.data.Step, 5);
  EXPECT_EQ(std::u16string(counter.data.StartValue), u"0123456789012345678");  // 20 with the terminator
  EXPECT_EQ(counter.GetGlobal(), 0);  // the global flag does not keep its value
  counter.SetDataFromJsonString(u"[1,2");
  EXPECT_EQ(counter.data.Step, 5);

  CLabelVariable_FixedText text(u"old");
  text.SetGlobal(1);
  text.SetDataFromJsonString(u"{}");
  EXPECT_EQ(std::u16string(text.text), u"");
  EXPECT_EQ(text.GetGlobal(), 0);
}

// Settings texts come from label files: however deep a text nests, reading it ends with a
// reason (a million "[" overflowed the stack of a recursive parser), and a text nested too
// deep reads as the defaults.
TEST(LabelVariableJson, SettingsThatCannotBeReadSayWhy) {
  const std::u16string deep(1000000, u'[');
  const std::u16string eleven = std::u16string(10, u'[') + u"{}" + std::u16string(10, u']');
  const std::u16string ten = u"{\"a\":" + std::u16string(8, u'[') + u"{}" + std::u16string(8, u']') + u"}";
  struct Case {
    const char* name;
    std::u16string json;
    std::string problem;
  } cases[] = {
      {"ours", u"{\"FixedText\":\"x\",\"Global\":false}", ""},
      {"nothing stored", u"", ""},
      {"ten levels", ten, ""},
      {"eleven levels", eleven, "nested deeper than 10 levels"},
      {"a million [", deep, "nested deeper than 10 levels"},
      {"broken", u"{\"FixedText\":", "not JSON"},
      {"an array", u"[1]", "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CLabelVariable_Common::SettingsProblem(c.json.c_str()), c.problem);
  }
  CLabelVariable_FixedText text(u"old");
  text.SetDataFromJsonString((u"{\"FixedText\":\"new\",\"x\":" + deep + u"}").c_str());
  EXPECT_EQ(std::u16string(text.text), u"");
}

// A prompt of 99 characters of three UTF-8 bytes each makes a text far over 298 bytes: it
// reads back whole.
TEST(LabelVariableJson, LongPromptInAWideScriptReadsBackWhole) {
  CLabelVariable_PrinterVariable printer;
  const std::u16string prompt(99, u'\u6587');
  std::char_traits<char16_t>::copy(printer.data.Prompt, prompt.c_str(), prompt.size());
  printer.data.MinLength = 3;
  const std::u16string json = printer.Json();
  ASSERT_GT(N(json).size(), 400u);
  CLabelVariable_PrinterVariable back;
  back.SetDataFromJsonString(json.c_str());
  EXPECT_EQ(std::u16string(back.data.Prompt), prompt);
  EXPECT_EQ(back.data.MinLength, 3);
  EXPECT_EQ(back.data.MaxLength, 8);
  // a longer text is cut to the block, never in the middle of a surrogate pair
  std::u16string pairs;
  for (int i = 0; i < 60; ++i) pairs += u"\U0001F600";
  back.SetDataFromJsonString((u"{\"Prompt\":\"" + pairs + u"\"}").c_str());
  EXPECT_EQ(std::u16string(back.data.Prompt), pairs.substr(0, 98));
  // a JSON text cut short by the caller's size stays terminated
  char16_t small[10];
  printer.GetJsonStringFromData(small, 10);
  EXPECT_EQ(std::u16string(small), u"{\"ID\":-1,");
}

TEST(LabelVariableValues, PrinterVariableSamples) {
  struct Row {
    int minLength;
    int numeric;
    const char16_t* sample;
    const char16_t* shown;
  };
  for (const Row& r : std::vector<Row>{{5, 1, u"AB", u"AB345"},
                                       {5, 0, u"AB", u"ABcAb"},
                                       {0, 0, u"", u"A"},
                                       {0, 1, u"", u"1"},
                                       {12, 1, u"", u"123456789012"},
                                       {1, 0, u"XYZ", u"XYZ"}}) {
    CLabelVariable_PrinterVariable v;
    v.data.MinLength = r.minLength;
    v.data.Numeric = r.numeric;
    std::char_traits<char16_t>::copy(v.data.OperatorSample, r.sample, std::char_traits<char16_t>::length(r.sample));
    EXPECT_EQ(v.Value(), r.shown) << r.minLength << " " << r.numeric;
  }
  CLabelVariable_PrinterVariable big;
  big.data.MinLength = 5000;
  EXPECT_EQ(big.Value().size(), 199u);
  char16_t cut[4];
  big.ToString(cut, 4);
  EXPECT_EQ(std::u16string(cut), u"Abc");
}

TEST(LabelVariableValues, CounterTexts) {
  struct Row {
    int digits;
    const char16_t* start;
    int suppress;
    const char16_t* shown;
  };
  for (const Row& r : std::vector<Row>{{4, u"", 0, u"0001"},
                                       {4, u"42", 0, u"0042"},
                                       {4, u"42", 1, u"42"},
                                       {4, u"", 1, u"1"},
                                       {0, u"", 0, u"1"},
                                       {2, u"12345", 0, u"12345"},
                                       {4, u"0042", 0, u"0042"},
                                       {3, u"x", 0, u"001"},
                                       {3, u" 7", 0, u"007"}}) {
    CLabelVariable_Counter v(nullptr);
    v.data.Digits = r.digits;
    v.data.SuppressZeros = r.suppress;
    std::char_traits<char16_t>::copy(v.data.StartValue, r.start, std::char_traits<char16_t>::length(r.start));
    EXPECT_EQ(v.Value(), r.shown) << r.digits << " " << N(r.start);
  }
}

struct VariableLabel : ::testing::Test {
  CLabelVariable* Add(const char16_t* name, CLabelVariable_Common* data, int global = 0) {
    data->SetGlobal(global);
    auto* v = new CLabelVariable(name, data);
    fx.label->Variables().push_back(v);
    return v;
  }
  CLabelVariablesIO& Io() { return fx.label->VariablesIO(); }
  labeltest::LabelFixture fx;
};

TEST_F(VariableLabel, ConcatenationJoinsPartsAndDropsUnknownOnes) {
  Add(u"Lot", new CLabelVariable_FixedText(u"L1"));
  Add(u"Lot", new CLabelVariable_FixedText(u"G1"), 1);
  Add(u"Site", new CLabelVariable_FixedText(u"S9"), 1);
  auto* c = new CLabelVariable_Concatenate(fx.label.get());
  Add(u"Joined", c);
  struct Row {
    const char16_t* format;
    const char16_t* shown;
  };
  for (const Row& r : std::vector<Row>{{u"$(Lot)+\"a+b\"+$[Site]", u"L1a+bS9"},
                                       {u"$[Lot]+  $(Lot)", u"G1L1"},
                                       {u"$(Nobody)+\"x\"", u"x"},
                                       {u"$(Lot)++$[Site]", u"L1"},
                                       {u"plain + text", u"plain text"},
                                       {u"\"open", u"open"},
                                       {u"", u""}}) {
    std::char_traits<char16_t>::copy(c->format, r.format, std::char_traits<char16_t>::length(r.format) + 1);
    EXPECT_EQ(c->Value(), r.shown) << N(r.format);
  }
  auto* parts = c->ParseConcateFormatToVariableVector(u"$(Nobody)");
  EXPECT_EQ(parts, nullptr);
  parts = c->ParseConcateFormatToVariableVector(u"$(Lot)+\"-\"");
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->size(), 2u);
  EXPECT_EQ(std::u16string((*parts)[0]->GetName()), u"Lot");
  EXPECT_EQ(std::u16string((*parts)[1]->GetName()), u"");
  CLabelVariable_Concatenate::EraseTemporaryVariableVector(parts);
  char16_t placeholder[20];
  CLabelVariable_Concatenate::GetPlaceholderName(placeholder, 20, u"Site", 1);
  EXPECT_EQ(std::u16string(placeholder), u"$[Site]");
  CLabelVariable_Concatenate::GetPlaceholderName(placeholder, 20, u"Site", 0);
  EXPECT_EQ(std::u16string(placeholder), u"$(Site)");
}

// Two concatenations naming each other stop instead of recursing without end.
TEST_F(VariableLabel, ConcatenationsNamingEachOtherStop) {
  auto* a = new CLabelVariable_Concatenate(fx.label.get());
  auto* b = new CLabelVariable_Concatenate(fx.label.get());
  std::char_traits<char16_t>::copy(a->format, u"\"a\"+$(B)", 9);
  std::char_traits<char16_t>::copy(b->format, u"\"b\"+$(A)", 9);
  Add(u"A", a);
  Add(u"B", b);
  const std::u16string shown = a->Value();
  EXPECT_EQ(shown.substr(0, 4), u"abab");
  EXPECT_LE(shown.size(), 8u);
}

TEST_F(VariableLabel, TableOperations) {
  CLabelVariable* own1 = Add(u"One", new CLabelVariable_FixedText(u"1"));
  Add(u"G1", new CLabelVariable_FixedText(u"g"), 1);
  CLabelVariable* own2 = Add(u"Two", new CLabelVariable_FixedText(u"2"));
  Add(u"G2", new CLabelVariable_FixedText(u"g"), 1);
  EXPECT_EQ(Io().Var_GetLabelVariableFromName(u"One", 0), own1);
  EXPECT_EQ(Io().Var_GetLabelVariableFromName(u"one", 0), nullptr);
  EXPECT_EQ(Io().Var_GetLabelVariableFromName(u"One", 1), nullptr);
  EXPECT_EQ(Io().VAR_FindIItemInVector(own2), 2);
  Io().Var_ClearVariableTable(1);
  ASSERT_EQ(fx.label->Variables().size(), 2u);
  EXPECT_EQ(fx.label->Variables()[0], own1);
  EXPECT_EQ(fx.label->Variables()[1], own2);
  Io().VAR_DeleteVariableFromVector(0);
  EXPECT_EQ(Io().VAR_FindIItemInVector(own1), -1);
  delete own1;
  std::unique_ptr<CLabelVariable_Common> made(Io().Var_CreateNewVariable(kVarCounter));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetType(), kVarCounter);
  std::unique_ptr<CLabelVariable_Common> copy(CLabelVariablesIO::Var_Clone(own2->GetCommonVariable()));
  EXPECT_EQ(copy->IsDataDifferent(own2->GetCommonVariable()), 0);
  EXPECT_EQ(std::u16string(copy->GetName()), u"Two");
  copy->SetGlobal(1);
  EXPECT_EQ(copy->IsDataDifferent(own2->GetCommonVariable()), 1);
  EXPECT_EQ(copy->IsDataDifferent(nullptr), 1);
  EXPECT_EQ(copy->IsDataDifferent(made.get()), 1);  // another kind, another block
  Io().Var_ClearVariableTable(0);
  EXPECT_TRUE(fx.label->Variables().empty());
}

// The global variables go to OvnExtra.dta, which the sqlite3 tool opens without a key and
// whose settings jq reads; the label's own go to its label file.
TEST(LabelVariableFiles, GlobalFileAndLabelFile) {
  testsupport::TempWorkspace tw;
  ASSERT_TRUE(tw.bound);
  labeltest::Hosts hosts;
  CLabel label(nullptr, &hosts.app, &tw.ws, &tw.setup);
  std::vector<CLabelVariable*> table;
  CLabelVariablesIO io(&label, &table, &tw.ws);
  auto add = [&](const char16_t* name, CLabelVariable_Common* data, int global) {
    data->SetGlobal(global);
    table.push_back(new CLabelVariable(name, data));
  };
  add(u"Shop", new CLabelVariable_FixedText(u"it's \"here\""), 1);
  add(u"Count", io.Var_CreateNewVariable(kVarCounter), 1);
  add(u"Own", new CLabelVariable_FixedText(u"mine"), 0);

  const std::u16string labelPath = W((tw.tmp / "label.lbld").string());
  ASSERT_EQ(label.DbFileIO().CreateEmptyLabelFile(labelPath.c_str()), 1);
  EXPECT_EQ(io.Var_SaveAllVariablesToFiles(labelPath.c_str(), 1), 1);

  // the global file is a label file of its own form, readable without a key
  const std::string global = (tw.tmp / "OvnExtra.dta").string();
  int status = -1;
  EXPECT_EQ(testsupport::RunCommand("sqlite3 -separator '|' " + global +
                                        " 'SELECT SETTING, VALUE FROM DESCRIPTION ORDER BY SETTING;'",
                                    &status),
            "FILEVERSION|1.01\nPROGRAMVERSION|7.0.001.151\n");
  const std::string rows = testsupport::RunCommand(
      "sqlite3 -separator '|' " + global + " 'SELECT NAME, TYPE, SETTINGS FROM VARIABLES ORDER BY NAME;'", &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(rows,
            "Count|COUNTER|{\"Digits\":0,\"Step\":0,\"Group\":0,\"GroupType\":0,\"SuppressZeros\":false,"
            "\"StartValue\":\"\",\"Option\":0,\"Global\":true}\n"
            "Shop|FIXEDTEXT|{\"FixedText\":\"it's \\\"here\\\"\",\"Global\":true}\n");
  const std::string parsed = testsupport::RunCommand(
      "sqlite3 " + global + " 'SELECT SETTINGS FROM VARIABLES ORDER BY NAME;' | jq -r '.FixedText // .Digits'",
      &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(parsed, "0\nit's \"here\"\n");

  // reading back: the global file alone, then with the label's open label file appended
  std::vector<CLabelVariable*> read;
  CLabelVariablesIO reader(&label, &read, &tw.ws);
  EXPECT_EQ(reader.VAR_ReadVariablesFromLabelFileAndGlobalFile(1, 1), 1);
  ASSERT_EQ(read.size(), 2u);
  CLabelVariable* shop = reader.Var_GetLabelVariableFromName(u"Shop", 1);
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->GetCommonVariable()->Value(), u"it's \"here\"");
  EXPECT_EQ(reader.VAR_ReadVariablesFromLabelFileAndGlobalFile(0, 1), 0);  // no label file open
  ASSERT_EQ(label.DbFileIO().OpenLabelFile(labelPath.c_str(), 0, 0), 1);
  EXPECT_EQ(reader.VAR_ReadVariablesFromLabelFileAndGlobalFile(0, 1), 1);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(std::u16string(read[2]->GetName()), u"Own");
  EXPECT_EQ(read[2]->GetCommonVariable()->GetGlobal(), 0);
  // the label's reader holding its file open does not keep the variables from being saved
  EXPECT_EQ(io.Var_SaveAllVariablesToFiles(labelPath.c_str(), 0), 1);
  label.DbFileIO().CloseLabelFile();
  reader.Var_ClearVariableTable(0);
  for (CLabelVariable* v : table) delete v;
}

TEST(LabelVariableFiles, RowsOfOtherKindsAreSkippedAndAFailedSaveKeepsTheTable) {
  testsupport::TempWorkspace tw;
  ASSERT_TRUE(tw.bound);
  const std::string path = (tw.tmp / "OvnExtra.dta").string();
  int status = -1;
  testsupport::RunCommand("sqlite3 " + path +
                              " \"CREATE TABLE VARIABLES (NAME TEXT NOT NULL DEFAULT '' PRIMARY KEY, TYPE TEXT NOT "
                              "NULL DEFAULT '', SETTINGS TEXT NOT NULL DEFAULT '');"
                              "INSERT INTO VARIABLES VALUES('F','FORMULA','{}'),('T','FIXEDTEXT','{\\\"FixedText\\\":"
                              "\\\"t\\\",\\\"Global\\\":true}'),('X','fixedtext','{}');\"",
                          &status);
  ASSERT_EQ(status, 0);
  std::vector<CLabelVariable*> table;
  CLabelVariablesIO io(nullptr, &table, &tw.ws);
  EXPECT_EQ(io.VAR_ReadVariablesFromLabelFileAndGlobalFile(1, 1), 1);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0]->GetCommonVariable()->Value(), u"t");
  // two global variables of one name cannot both be rows: nothing is written
  table.push_back(new CLabelVariable(u"T", new CLabelVariable_FixedText(u"again")));
  table.back()->GetCommonVariable()->SetGlobal(1);
  EXPECT_EQ(io.Var_SaveAllVariablesToFiles(nullptr, 1), 0);
  EXPECT_EQ(testsupport::RunCommand("sqlite3 " + path + " 'SELECT COUNT(*) FROM VARIABLES;'", &status), "3\n");
  io.Var_ClearVariableTable(0);
}

}  // namespace
