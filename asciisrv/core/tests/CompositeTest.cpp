// Composite command strings evaluated over one record, and their arithmetic computed again
// by Python's decimal module.
#include <gtest/gtest.h>

#include <sstream>

#include "asciisrv/core/Composite.h"
#include "asciisrv/core/LabelValues.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "platform/text/Codepage.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

const std::vector<std::u16string> kNames = {u"Qty", u"Price", u"Code", u"Name", u"Lot"};
const std::vector<std::u16string> kValues = {u"3", u"2.50", u"ABCDEFG", u"Blue box", u"L-17"};

}  // namespace

TEST(Composite, CommandStringsGiveTheirValues) {
  struct Case {
    const char16_t* command;
    CompositeFlags flags;
    const char16_t* value;
    std::vector<ArithmeticFault> faults;
  } cases[] = {
      {u"%{Price}<*>%{Qty}", {}, u"7.50", {}},
      {u"%{Qty}<*>%{Price}", {}, u"7", {}},
      {u"%[10]<->%[12.5]", {}, u"-2", {}},
      {u"%[1,250]<+>%[1]", {}, u"2,250", {}},
      {u"%{qty} <+> %[1] <*> %[2]", {}, u"8", {}},  // left to right, names without case
      {u"%{Qty}</>%[0]", {}, u"3", {ArithmeticFault::DivisionByZero}},
      {u"%{Name}<+>%{Qty}", {}, u"Blue box", {ArithmeticFault::NotANumber}},
      {u"%{Qty}<+>Qty", {}, u"3", {ArithmeticFault::NotANumber}},  // a bare word is no reference
      {u"%[999999999]<*>%[999999999]", {}, u"999999998000000001", {}},
      {u"%[99999999999]<*>%[99999999999]", {}, u"99999999999", {ArithmeticFault::Overflow}},
      {u"%{Code::2..3}", {}, u"CDE", {}},
      {u"%{Code::5..0}", {}, u"FG", {}},
      {u"%{Code::9..2}", {}, u"", {}},
      {u"%{Code::3}", {}, u"DEFG", {}},
      {u"Lot %{Lot}<L>Qty %{Qty}", {}, u"Lot L-17\r\nQty 3", {}},
      {u"%{Qty}<+>%[1] <L>%{Lot}", {}, u"4\r\nL-17", {}},
      {u"%{Price} EUR", {.skipDecimals = true}, u"2 EUR", {}},
      {u"%{Price} EUR", {.onlyDecimals = true}, u"50 EUR", {}},
      {u"%{Qty} pcs", {.onlyDecimals = true}, u" pcs", {}},
      {u"100%%", {}, u"100%", {}},
      {u"50% off", {}, u"50% off", {}},
      {u"<+>%{Qty}", {}, u"<+>3", {}},  // arithmetic starts only after an item
      {u"[%{Missing}]", {}, u"[]", {}},
      {u"%{Total}", {}, u"", {}},    // a composite's own name is not a data field
      {u"%[12.5", {}, u"12.5", {}},  // no closing bracket: to the end
      {u"a <x> b", {}, u"a <x> b", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.command));
    std::vector<CompositeProblem> problems;
    EXPECT_EQ(U8(ExpandCompositeField(c.command, c.flags, kNames, kValues, &problems)), U8(c.value));
    std::vector<ArithmeticFault> faults;
    for (const CompositeProblem& p : problems) {
      faults.push_back(p.fault);
      EXPECT_FALSE(DescribeCompositeProblem(p).empty());
    }
    EXPECT_EQ(faults, c.faults);
  }
}

TEST(Composite, TheValueStaysWithinItsLimit) {
  const std::u16string longValue(40000, u'x');
  const std::u16string value = ExpandCompositeField(u"%{A}%{A}", {}, {u"A"}, {longValue});
  EXPECT_EQ(value.size(), kCompositeValueChars);
}

TEST(Composite, ArithmeticAgreesWithPythonDecimal) {
  struct Row {
    const char16_t* left;
    char16_t op;
    const char16_t* right;
  } rows[] = {
      {u"2.50", u'*', u"3"},
      {u"3", u'*', u"2.50"},
      {u"10", u'-', u"12.5"},
      {u"1,250", u'+', u"1"},
      {u"3", u'/', u"0"},
      {u"7", u'/', u"2"},
      {u"7.000", u'/', u"3"},
      {u"0.5", u'-', u"1.25"},
      {u"", u'+', u"4"},
      {u"12.", u'+', u".5"},
      {u"1.5", u'*', u"1.5"},
      {u"100", u'/', u"0.3"},
      {u"999999999999999999", u'+', u"1"},
      {u"999999999999999999", u'*', u"10"},
      {u"4294967296", u'*', u"4294967296"},
      {u"1.23456789", u'*', u"987654321"},
      {u"Blue", u'+', u"1"},
      {u"1.2.3", u'+', u"1"},
      {u"-4", u'+', u"1"},
      {u"0,001", u'-', u"5"},
  };
  std::string input;
  for (const Row& r : rows) input += U8(r.left) + "\t" + static_cast<char>(r.op) + "\t" + U8(r.right) + "\n";
  testsupport::TempFolder dir;
  const auto file = dir.Write("rows.txt", input);
  int status = -1;
  const std::string out =
      asciitest::RunPython("decimal_rows.py", "< " + testsupport::ShellQuote(file.string()), &status);
  ASSERT_EQ(status, 0) << out;
  std::istringstream python(out);
  for (const Row& r : rows) {
    std::string expected;
    ASSERT_TRUE(std::getline(python, expected));
    const ArithmeticResult got = ApplyArithmeticOperator(r.left, r.right, r.op);
    SCOPED_TRACE(U8(r.left) + " " + static_cast<char>(r.op) + " " + U8(r.right));
    if (expected == "LEFT") {
      EXPECT_NE(got.fault, ArithmeticFault::None);
      EXPECT_EQ(U8(got.text), U8(r.left));
    } else {
      EXPECT_EQ(got.fault, ArithmeticFault::None);
      // "-0": a result cut to zero has no sign here
      EXPECT_EQ(U8(got.text), expected == "-0" ? "0" : expected);
    }
  }
}

TEST(Composite, ARecordGivesItsDataFieldsAndComposites) {
  DataFileSetup s;
  s.fields = {{.name = u"Qty"},
              {.name = u"Price"},
              {.name = u"Total", .kind = FieldKind::Composite, .command = u"%{Price}<*>%{Qty}"},
              {.name = u"Again", .kind = FieldKind::Composite, .command = u"[%{Total}]"},
              {.name = u"Bad", .kind = FieldKind::Composite, .command = u"%{Qty}</>%[0]"},
              {.name = u"Euros", .kind = FieldKind::Composite, .command = u"%{Price}", .skipDecimals = true}};
  s.dataFieldCount = 2;
  std::vector<CompositeReport> problems;
  const std::vector<LabelValue> values = RecordLabelValues(s, {u"3"}, &problems);
  const std::vector<LabelValue> expected = {{u"Qty", u"3"},    {u"Price", u""}, {u"Total", u"0"},
                                            {u"Again", u"[]"}, {u"Bad", u"3"},  {u"Euros", u""}};
  EXPECT_EQ(values, expected);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, u"Bad");
  EXPECT_EQ(problems[0].problem.fault, ArithmeticFault::DivisionByZero);
}
