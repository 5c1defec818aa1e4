// Formulas computed against Python's evaluation of the same arithmetic, the number
// helpers, the bounds of the tree, and writing constants back to their own files.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "engine/label/content/Formula.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/TempWorkspace.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/label/model/Label.h"
#include "platform/file/FileIO.h"
#include "testsupport/TextConvert.h"

namespace {

using namespace testsupport::text;

struct FormulaFixture : ::testing::Test {
  FormulaFixture() {
    folder.Write("constant.ini",
                 "[Formula]\nTax=0.2\nTwice=($Tax*2)\nLoop=($Loop+1)\n"
                 "[FormulaFiles]\nfile1=more.ini\n");
    folder.Write("more.ini", "[Formula]\nRate=3\n");
    Load();
    fx.Text(u"Weight")->content = u"2,5";
    fx.Text(u"A")->content = u"2";
    fx.Text(u"B")->content = u"3";
    fx.Text(u"Bad")->content = u"1.2.3";
  }
  void Load() {
    formula.Formula_Init(W((folder / "constant.ini").string()).c_str(), W(folder.path().string()).c_str());
  }
  testsupport::TempFolder folder;
  labeltest::LabelFixture fx;
  CFormula formula;
};

struct FormulaCase {
  const char* formula;
  const char* python;  // the same arithmetic for Python; null when the formula must be invalid
  char decimal = '.';
};

TEST_F(FormulaFixture, ResultsAgreeWithPython) {
  const std::vector<FormulaCase> cases = {
      {"(2+3)*4", "(2+3)*4"},
      {"2+3*4", "2+3*4"},
      {"8-3-2", "8-3-2"},
      {"8/4/2", "8/4/2"},
      {"1/0", nullptr},
      {"1/0.0000001", "1/0.0000001"},
      {"-5", nullptr},
      {"0-5", "0-5"},
      {"($Tax*100)", "(0.2*100)"},
      {"($Twice)", "(0.2*2)"},
      {"($Rate*2)", "3*2"},
      {"($Missing*2)", nullptr},
      {"(#Weight*2)", "2.5*2", ','},
      {"(2*Weight)", "2*2.5", ','},
      {"(A+B)", "2+3"},
      {"A+B", nullptr},
      {"(Nobody+1)", nullptr},
      {"($Loop)", nullptr},
      {"( 1 + 2 ) * 3", "(1+2)*3"},
      {"(1+2", nullptr},
      {"1,234.5*2", "1234.5*2"},
  };
  std::string script =
      "import sys\nfor e in sys.stdin.read().split('\\n'):\n  print(repr(float(eval(e))) if e else '')\n";
  std::string input;
  for (const FormulaCase& c : cases)
    if (c.python) input += std::string(c.python) + "\n";
  folder.Write("oracle.py", script);
  folder.Write("oracle.txt", input);
  int status = -1;
  std::istringstream answers(testsupport::RunCommand(
      "/usr/bin/python3 " + (folder / "oracle.py").string() + " < " + (folder / "oracle.txt").string(), &status));
  ASSERT_EQ(status, 0);
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.formula);
    double value = 0;
    char16_t decimal = 0, thousands = 0;
    const int valid = formula.Formula_IsValid(fx.label.get(), 1, W(c.formula).c_str());
    if (!c.python) {
      EXPECT_EQ(valid, 0);
      continue;
    }
    double expected = 0;
    ASSERT_TRUE(answers >> expected);
    EXPECT_EQ(valid, 1);
    ASSERT_EQ(formula.Formula_GetValue(fx.label.get(), 1, W(c.formula).c_str(), &value, &decimal, &thousands), 1);
    EXPECT_DOUBLE_EQ(value, expected);
    EXPECT_EQ(decimal, char16_t(c.decimal));
  }
}

TEST_F(FormulaFixture, ErrorsNameTheirCause) {
  struct Row {
    std::string formula;
    FormulaError error;
  };
  std::string nodes149, nodes151, deep;
  for (int i = 0; i < 37; ++i) nodes149 += "1*1+";
  nodes151 = nodes149 + "1*1";
  nodes149 += "1";
  for (int i = 0; i < 45; ++i) deep += "1+(";
  deep += "1" + std::string(45, ')');
  const std::vector<Row> rows = {
      {nodes149, FormulaError::kNone},
      {nodes151, FormulaError::kTooManyNodes},
      {deep, FormulaError::kTooDeep},
      {"($Loop)", FormulaError::kTooDeep},
      {"(1/0)", FormulaError::kDivisionByZero},
      {"($None)", FormulaError::kUnknownName},
      {"(x1+1)", FormulaError::kUnknownName},
      {"(Bad+1)", FormulaError::kBadNumber},
      {"(1.2.3+1)", FormulaError::kUnknownName},
      {std::string(260, '1') + "+" + std::string(260, '1'), FormulaError::kTooLong},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.formula);
    FormulaError error = FormulaError::kNone;
    double value = 0;
    formula.Formula_GetValue(fx.label.get(), 1, W(r.formula).c_str(), &value, nullptr, nullptr, &error);
    EXPECT_EQ(error, r.error);
    if (r.error == FormulaError::kNone) {
      EXPECT_DOUBLE_EQ(value, 38);
    }
  }
}

TEST_F(FormulaFixture, NumberHelpers) {
  struct Row {
    const char* number;
    int decimals;
    char16_t decimal, thousands;
  };
  for (const Row& r : std::vector<Row>{{"1,234.56", 2, u'.', u','},
                                       {"1234", 4, u'.', 0},
                                       {"2,5", 1, u',', 0},
                                       {"1.234,5", 1, u',', u'.'},
                                       {"  12 345.678", 3, u'.', u' '}}) {
    SCOPED_TRACE(r.number);
    char16_t decimal = 1, thousands = 1;
    EXPECT_EQ(formula.Formula_GetNoDecimalsInNumber(W(r.number).c_str(), &decimal, &thousands), r.decimals);
    EXPECT_EQ(decimal, r.decimal);
    EXPECT_EQ(thousands, r.thousands);
  }
  std::u16string n = u"1234567";
  CFormula::Formula_InsertThousandDelimitters(n, u'.', u',');
  EXPECT_EQ(n, u"1,234,567");
  n = u"1234567.891";
  CFormula::Formula_InsertThousandDelimitters(n, u'.', u' ');
  EXPECT_EQ(n, u"1 234 567.891");
  n = u"123";
  CFormula::Formula_InsertThousandDelimitters(n, u'.', u',');
  EXPECT_EQ(n, u"123");
  const char16_t* p = u"12.5+1";
  int ok = 0;
  EXPECT_DOUBLE_EQ(CFormula::Formula_DoubleDecin(&p, &ok, u'.', 0), 12.5);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(*p, u'+');
  EXPECT_EQ(CFormula::FormulaSpecified(u"2*$Tax"), 1);
  EXPECT_EQ(CFormula::FormulaSpecified(u"2*Tax$"), 0);
}

TEST_F(FormulaFixture, DependencyWalksEveryToken) {
  EXPECT_EQ(CFormula::Formula_IsDependentOn(u"(2*Weight)", u"Weight"), 1);
  EXPECT_EQ(CFormula::Formula_IsDependentOn(u"(#weight*2)", u"Weight"), 1);
  EXPECT_EQ(CFormula::Formula_IsDependentOn(u"(1+2+3*Weight)", u"WEIGHT"), 1);
  EXPECT_EQ(CFormula::Formula_IsDependentOn(u"($Weight*2)", u"Weight"), 0);
  EXPECT_EQ(CFormula::Formula_IsDependentOn(u"(Weights*2)", u"Weight"), 0);
}

TEST_F(FormulaFixture, EnumerationPositionBelongsToTheCaller) {
  std::vector<std::string> names;
  std::u16string name;
  int mine = 0, other = 0;
  for (int more = formula.Formula_EnumVariables(1, name, mine); more;
       more = formula.Formula_EnumVariables(0, name, mine)) {
    names.push_back(N(name));
    formula.Formula_EnumVariables(1, name, other);  // a second caller does not move ours
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Tax", "Twice", "Loop", "Rate"}));
}

TEST_F(FormulaFixture, WritingChangesOnlyTheConstantsOwnFile) {
  const std::string constantBefore = testsupport::ReadAll(folder / "constant.ini");
  EXPECT_EQ(formula.WriteToFile({u"Tax:0.2", u"Twice:($Tax*2)", u"Loop:($Loop+1)", u"Rate:4"},
                                W(folder.path().string()).c_str()),
            4);
  EXPECT_EQ(testsupport::ReadAll(folder / "constant.ini"), constantBefore);
  int status = -1;
  const std::string rate = testsupport::RunCommand(
      "/usr/bin/python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]); "
      "print(c['Formula']['Rate'])\" " +
          (folder / "more.ini").string(),
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(rate, "4\n");
  double value = 0;
  ASSERT_EQ(formula.Formula_GetValue(fx.label.get(), 1, u"($Rate*2)", &value, nullptr, nullptr), 1);
  EXPECT_DOUBLE_EQ(value, 8);
  // a new constant goes to the first file, and the chain is still read whole
  formula.WriteToFile({u"Tax:0.2", u"Twice:($Tax*2)", u"Loop:($Loop+1)", u"Rate:4", u"Fresh:7"},
                      W(folder.path().string()).c_str());
  EXPECT_NE(testsupport::ReadAll(folder / "constant.ini").find("Fresh=7"), std::string::npos);
  EXPECT_EQ(testsupport::ReadAll(folder / "more.ini").find("Fresh"), std::string::npos);
  ASSERT_EQ(formula.Formula_GetValue(fx.label.get(), 1, u"($Fresh+$Rate)", &value, nullptr, nullptr), 1);
  EXPECT_DOUBLE_EQ(value, 11);
}

TEST_F(FormulaFixture, TwoLabelsOnTwoThreadsKeepTheirOwnResults) {
  labeltest::LabelFixture other;
  other.Text(u"Weight")->content = u"4.5";
  struct Run {
    CLabel* label;
    double expected;
    char16_t decimal;
    int wrong = 0;
  };
  Run runs[] = {{fx.label.get(), 5 + 0.4, u','}, {other.label.get(), 9 + 0.4, u'.'}};
  auto work = [this](Run& r) {
    for (int i = 0; i < 2000; ++i) {
      double value = 0;
      char16_t decimal = 0, thousands = 0;
      std::u16string name;
      int position = 0;
      if (!formula.Formula_GetValue(r.label, 1, u"(Weight*2+$Tax*2)", &value, &decimal, &thousands) ||
          value != r.expected || decimal != r.decimal || !formula.Formula_EnumVariables(1, name, position) ||
          !formula.Formula_EnumVariables(0, name, position) || name != u"Twice")
        ++r.wrong;
    }
  };
  std::thread a(work, std::ref(runs[0])), b(work, std::ref(runs[1]));
  a.join();
  b.join();
  EXPECT_EQ(runs[0].wrong, 0);
  EXPECT_EQ(runs[1].wrong, 0);
}

}  // namespace

namespace {

// The start-up makes the process's formulas from "constant.ini" in the formula folder;
// labels without formulas of their own compute with them.
TEST(WorkspaceFormula, StartUpLoadsTheFormulaFolderAndLabelsFindIt) {
  testsupport::TempWorkspace w;
  EXPECT_EQ(w.ws.Formula(), nullptr);
  testsupport::TempFolder formulas;
  formulas.Write("constant.ini", "[Formula]\nTax=0.2\n");
  const std::u16string folder = plat::WideFromPath(formulas.path());
  std::char_traits<char16_t>::copy(w.setup.Data().FormulaPath, folder.c_str(), folder.size() + 1);
  ASSERT_EQ(CFormula::InitWorkspaceFormula(w.ws), 1);
  ASSERT_NE(w.ws.Formula(), nullptr);

  CAppIf app(&w.ws, &w.setup);
  CLabel label(nullptr, &app, &w.ws, &w.setup);
  const CFormula* formula = label.GetFormula();
  ASSERT_NE(formula, nullptr);
  double value = 0;
  char16_t decimal = 0, thousands = 0;
  ASSERT_EQ(formula->Formula_GetValue(&label, 0, u"($Tax*100)", &value, &decimal, &thousands), 1);
  EXPECT_DOUBLE_EQ(value, 20);

  // the workspace's separators are read at each computation
  formula->Formula_GetNoDecimalsInNumber(u"12;5", &decimal, &thousands);
  EXPECT_EQ(decimal, u'.');
  w.ws.decimalSeparator = u';';
  EXPECT_EQ(formula->Formula_GetNoDecimalsInNumber(u"12;5", &decimal, &thousands), 1);
  EXPECT_EQ(decimal, u';');

  // a label's own formulas come first
  CFormula own;
  label.SetFormula(&own);
  EXPECT_EQ(label.GetFormula(), &own);
}

TEST(WorkspaceFormula, NoFolderNoFormulas) {
  CWorkspace ws;
  EXPECT_EQ(CFormula::InitWorkspaceFormula(ws), 0);
  EXPECT_EQ(ws.Formula(), nullptr);
}

}  // namespace
