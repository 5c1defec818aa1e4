// The field set-up's and composite dialogs' rules: the appended items, the accepted
// constants and names, renames carried into commands exactly, the kinds a row may take,
// names from a header line read by the record reader, the sample and the label's values.
#include <gtest/gtest.h>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/FieldSetupRules.h"
#include "asciisrv/core/tests/OrderFile.h"

using namespace asciisrv;
using asciitest::U8;

namespace {
std::u16string FieldTexts(int id) {
  switch (id) {
    case asciitext::IDS_FIELDTYP_DATA:
      return u"Data";
    case asciitext::IDS_FIELDTYP_NOLABELS:
      return u"Number of labels";
    case asciitext::IDS_FIELDTYP_LABELNAME:
      return u"Label name";
    case asciitext::IDS_DATA:
      return u"data";
  }
  return u"other " + std::u16string(1, char16_t(u'A' + id % 26));
}
}  // namespace

TEST(FieldSetupRules, TheComposeButtonsAppendAndAcceptAsTheyShould) {
  EXPECT_EQ(U8(DataFieldItem(u"Name", 0, 0)), "%{Name::0..0}");
  EXPECT_EQ(U8(DataFieldItem(u"Name", 3, 5)), "%{Name::3..5}");
  struct Case {
    std::u16string text;
    bool accepted;
  } constants[] = {{u"1.5", true}, {u"15", true}, {u"-1", false}, {u"1,5", false}, {u"1e3", false}, {u"", false}};
  for (const Case& c : constants) EXPECT_EQ(NumericConstantAccepted(c.text), c.accepted) << U8(c.text);
  EXPECT_FALSE(CompositeAccepted(u"total", u"%{Qty}", {u"Sum", u"Total"}));
  EXPECT_TRUE(CompositeAccepted(u"Total2", u"%{Qty}", {u"Sum", u"Total"}));
  EXPECT_FALSE(CompositeAccepted(u"Total2", u"", {}));
  EXPECT_FALSE(CompositeAccepted(u"", u"%{Qty}", {}));
}

TEST(FieldSetupRules, ARenameReachesExactlyTheSameNameInCommands) {
  const std::u16string command = u"%{Weight} kg, %{weight}, %{Weight}";
  const std::u16string renamed = RenameInCommand(command, u"Weight", u"Netto");
  EXPECT_EQ(U8(renamed), "%{Netto} kg, %{weight}, %{Netto}");
  EXPECT_EQ(RenameInCommand(renamed, u"Netto", u"Weight"), command);
}

TEST(FieldSetupRules, ASpecialKindBelongsToOneRowAtMost) {
  const std::vector<FieldKind> rows = {FieldKind::Data, FieldKind::NoLabels, FieldKind::Data};
  const std::vector<FieldKind> other = OfferedKinds(rows, 0);
  EXPECT_EQ(std::count(other.begin(), other.end(), FieldKind::NoLabels), 0);
  EXPECT_EQ(other.front(), FieldKind::Data);
  const std::vector<FieldKind> own = OfferedKinds(rows, 1);
  EXPECT_EQ(std::count(own.begin(), own.end(), FieldKind::NoLabels), 1);
  EXPECT_EQ(own.size(), 5u);
  EXPECT_EQ(KindOfText(u"Number of labels", FieldTexts), FieldKind::NoLabels);
  EXPECT_EQ(KindOfText(u"number of labels", FieldTexts), FieldKind::Data);  // exactly, or Data
  EXPECT_EQ(KindOfText(u"nothing", FieldTexts), FieldKind::Data);
}

TEST(FieldSetupRules, NamesFromTheHeaderLineLoseTheirTrailingBlanks) {
  asciitest::OrderFile orders(3);
  ASSERT_TRUE(orders.python.size() == 3u);
  // the reader's first line is the header "Name ;Price  ;Qty"
  const DataFileLines read = ReadDataFile(orders.dir / "orders.txt", CharEncoding::Utf8, 0);
  ASSERT_FALSE(read.lines.empty());
  const std::vector<std::u16string> header = SplitRecord(read.lines[0], u';', false);
  EXPECT_EQ(NamesFromHeader(header, 3), (std::vector<std::u16string>{u"Name", u"Price", u"Qty"}));
  EXPECT_EQ(NamesFromHeader(header, 2).size(), 2u);
}

TEST(FieldSetupRules, TheSampleIsTheSecondLineWhenTheFirstIsSkipped) {
  asciitest::OrderFile orders(3);
  const DataFileLines read = ReadDataFile(orders.dir / "orders.txt", CharEncoding::Utf8, 0);
  const std::vector<std::u16string> names = {u"Name", u"Price", u"Qty"};
  std::vector<std::u16string> sample = SampleValues(orders.setup, read.lines, true, names, FieldTexts);
  ASSERT_EQ(sample.size(), 3u);
  EXPECT_EQ(U8(sample[0]), orders.python[0][0]);
  sample = SampleValues(orders.setup, read.lines, false, names, FieldTexts);
  EXPECT_EQ(U8(sample[0]), "Name ");
  sample = SampleValues(orders.setup, {}, true, names, FieldTexts);
  EXPECT_EQ(U8(sample[2]), "Qty data3");
}

TEST(FieldSetupRules, TheLabelReceivesTheDataValuesThenEachComposite) {
  const std::vector<FieldSetup> composites = {FieldSetup{u"Sum", FieldKind::Composite, 0, u"%{Qty}<*>%[2]"},
                                              FieldSetup{u"Text", FieldKind::Composite, 0, u"%{Name} x"}};
  const std::vector<std::u16string> values = LabelValuesOf(composites, {u"Name", u"Qty"}, {u"Bolt", u"4"});
  EXPECT_EQ(values, (std::vector<std::u16string>{u"Bolt", u"4", u"8", u"Bolt x"}));
}
