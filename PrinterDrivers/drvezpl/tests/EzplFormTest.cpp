// The form logic on its own: the send mode of each label, the counters and variables of the
// marked fields, and the lines of a label in each mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/drvezpl/EzplForm.h"

namespace ezplformtest {

using Lines = std::vector<std::string>;

EzplFieldMarks Counter(const std::string& text, const std::string& mask, int step, bool barcode = false) {
  EzplFieldMarks m;
  m.counter = true;
  m.text = text;
  m.mask = mask;
  m.step = step;
  m.barcode = barcode;
  return m;
}

EzplFieldMarks Variable(const std::string& text, const std::string& name, const std::string& mask = "") {
  EzplFieldMarks m;
  m.variable = true;
  m.text = text;
  m.name = name;
  m.mask = mask;
  return m;
}

TEST(EzplForm, CountersAndVariablesOfALabel) {
  struct Case {
    const char* what;
    EzplFieldMarks marks;
    int quantity;
    EzplPreparedField want;
  } cases[] = {
      {"text counter", Counter("No 0042", "No ^^^^", 1), 1, {true, false, "No ^C0", "C0,0042,+1", "0042", "", ""}},
      {"falling text counter", Counter("A17", "A^^", -2), 1, {true, false, "A^C0", "C0,17,-2", "17", "", ""}},
      {"barcode counter", Counter("123", "^^^", -1, true), 1, {true, false, "^C0", "C0,123,-1", "123", "", ""}},
      {"counter without marks", Counter("123", "", 1), 1, {false, false, "123", "", "", "", ""}},
      {"whole variable", Variable("Apples", "FRUIT"), 1, {false, true, "^V00", "", "", "V00,54,FRUIT", "Apples"}},
      {"empty variable", Variable("", "FRUIT", "__"), 3, {false, true, "^V00", "", "", "V00,54,FRUIT", ""}},
      {"marked variable", Variable("LOT 12-B", "LOT", "LOT ____"), 3,
       {false, true, "LOT ^V00", "", "", "V00,4,LOT", "12-B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<EzplPreparedField> got = EzplPrepareFields({c.marks}, c.quantity);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].counter, c.want.counter);
    EXPECT_EQ(got[0].variable, c.want.variable);
    EXPECT_EQ(got[0].data, c.want.data);
    EXPECT_EQ(got[0].counterDefinition, c.want.counterDefinition);
    EXPECT_EQ(got[0].startValue, c.want.startValue);
    EXPECT_EQ(got[0].variableDefinition, c.want.variableDefinition);
    EXPECT_EQ(got[0].value, c.want.value);
  }
}

TEST(EzplForm, NumbersRunPerLabelUpToTheirLimits) {
  std::vector<EzplFieldMarks> fields;
  for (int i = 0; i < 12; ++i) fields.push_back(Counter("7", "^", 1));
  for (int i = 0; i < 31; ++i) fields.push_back(Variable("v", "N" + std::to_string(i)));
  const std::vector<EzplPreparedField> got = EzplPrepareFields(fields, 1);
  EXPECT_EQ(got[9].data, "^C9");
  EXPECT_FALSE(got[10].counter);  // the eleventh stays a plain field
  EXPECT_EQ(got[10].data, "7");
  EXPECT_EQ(got[12 + 28].data, "^V28");
  EXPECT_FALSE(got[12 + 29].variable);
  // a second label numbers from the start again
  EXPECT_EQ(EzplPrepareFields(fields, 1)[0].data, "^C0");
}

TEST(EzplForm, LinesOfEachMode) {
  EzplLabelParts parts;
  parts.formName = "Sam";
  parts.cutCount = 1;
  parts.fields = EzplPrepareFields({Counter("No 5", "No ^", 1), Variable("Pears", "FRUIT")}, 3);
  parts.fieldCommands = {"AC,10,10,1,1,0,0,No ^C0", "AC,10,60,1,1,0,0,^V00"};

  EzplForm stored;
  stored.StartJob(false);
  stored.FormatChanged(true);
  EXPECT_EQ(stored.Mode(), EzplSendMode::Store);
  EXPECT_EQ(stored.LabelLines(parts, 3), (Lines{"^FSam", "^L", "C0,5,+1", "V00,54,FRUIT", "AC,10,10,1,1,0,0,No ^C0",
                                                 "AC,10,60,1,1,0,0,^V00", "E", "^KSam", "5", "Pears", "E", "~P2"}));
  stored.LabelSent();
  EXPECT_EQ(stored.Mode(), EzplSendMode::Recall);
  EXPECT_EQ(stored.LabelLines(parts, 1), (Lines{"^KSam", "5", "Pears", "E"}));
  EXPECT_EQ(stored.LabelLines(parts, 3), (Lines{"^KSam", "5", "Pears", "E", "~P2"}));
  EXPECT_EQ(stored.LabelLines(parts, 0), (Lines{}));  // after an abort nothing prints
  // a job whose format is unchanged recalls the stored form from its first label
  stored.FormatChanged(false);
  EXPECT_EQ(stored.Mode(), EzplSendMode::Recall);

  EzplForm whole;
  whole.StartJob(true);
  EXPECT_TRUE(whole.FormatFlag());
  EXPECT_EQ(whole.Mode(), EzplSendMode::Whole);
  EXPECT_EQ(whole.LabelLines(parts, 3), (Lines{"^P3", "^D1", "^L", "C0,5,+1", "AC,10,10,1,1,0,0,No ^C0",
                                                "AC,10,60,1,1,0,0,^V00", "E"}));
  whole.LabelSent();
  whole.FormatChanged(false);
  EXPECT_EQ(whole.Mode(), EzplSendMode::Whole);  // every label whole
}

}  // namespace ezplformtest
