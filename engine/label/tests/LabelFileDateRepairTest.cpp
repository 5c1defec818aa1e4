// The repair of date fields read with a format too short for their date code.
#include <gtest/gtest.h>

#include <string>

#include "engine/label/files/LabelFileIO.h"
#include "engine/label/tests/LabelTestBase.h"

namespace {

// A text field that builds its data from other fields as the field base does and keeps
// what it is given.
class FromOther : public testsupport::TestTextField {
 public:
  using TestTextField::TestTextField;
  int CopyOtherFields(int mode, char16_t* text, int capacity, const char16_t* reference, int* automatic,
                      int* concatenated, int first) override {
    return CField::CopyOtherFields(mode, text, capacity, reference, automatic, concatenated, first);
  }
  int SetFieldContent(const char16_t* text, const char16_t* mask) override {
    content = text;
    format = mask;
    ++sets;
    return 1;
  }
  int sets = 0;
};

}  // namespace

TEST(LabelFileDateRepair, MissingPlaceholdersGoWhereTheDateCodeStarts) {
  struct Case {
    const char* what;
    const char16_t* reference;
    char dataType;
    int databaseFlag;
    const char16_t* format;
    const char16_t* content;
    const char16_t* wantFormat;
    const char16_t* wantContent;
  } cases[] = {
      {"cut date code", u"Src", kDataOtherFields, 0, u"Lot ***", u"Lot <<d", u"Lot ******", u"Lot <<d1>>"},
      {"whole date code", u"Src", kDataOtherFields, 0, u"Lot ******", u"Lot <<d1>>", u"Lot ******", u"Lot <<d1>>"},
      {"no such source", u"Nobody", kDataOtherFields, 0, u"Lot ***", u"Lot <<d", u"Lot ***", u"Lot <<d"},
      {"fixed data", u"Src", kDataFixed, 0, u"Lot ***", u"Lot <<d", u"Lot ***", u"Lot <<d"},
      {"copied from a database field", u"Src", kDataOtherFields, 1, u"Lot ***", u"Lot <<d", u"Lot ***", u"Lot <<d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    labeltest::LabelFixture fix;
    fix.Text(u"Src")->content = u"<<d1>>";
    auto* target = new FromOther(fix.label.get(), u"Target", c.reference, c.content);
    target->dataType = c.dataType;
    target->databaseFlag = c.databaseFlag;
    target->format = c.format;
    fix.label->AddFieldEx(target, 0, 0);
    fix.label->FileIO().FixBadDateFieldsFromTooShortFormats();
    EXPECT_EQ(target->format, c.wantFormat);
    EXPECT_EQ(target->content, c.wantContent);
  }
}
