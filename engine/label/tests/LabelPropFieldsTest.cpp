// The field blocks of a label's property text, alone and through a SQLite label file.
#include <gtest/gtest.h>

#include "engine/core/sql/tests/SqlTestSupport.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/tests/LabelTestBase.h"

using labeltest::LabelFixture;

namespace {

// Text written from one label's fields is parsed into a fresh label and written again, and equal
// text means that the written properties survived the trip. The same comparison is made once more
// with a SQLite label file in between. Two further tests cover how a parsed block finds the field
// it updates, and how a box is pushed back onto the label. The helpers add a filled text field to
// a fixture and collect field names in list order.
testsupport::TestTextField* Text(LabelFixture& f, const std::u16string& name, const std::u16string& content,
                                 RECT box) {
  auto* field = f.Text(name);
  field->content = content;
  field->Record().box = box;
  return field;
}

// An unnamed field yields an empty string, so the size of the result is also the number of fields.
std::vector<std::u16string> Names(CLabel& label) {
  std::vector<std::u16string> names;
  for (CField* f = label.FieldList().FldGetFirstField(); f; f = label.FieldList().FldGetNextField(f))
    names.push_back(f->FieldName());
  return names;
}

}  // namespace

TEST(LabelPropFields, WrittenInListOrderAndReadBackIntoANewLabel) {
  LabelFixture a;
  Text(a, u"First", u"one \"quoted\"\ttab", RECT{10, 20, 110, 60});
  // A name of twenty letters has to come back whole, and the rotation is set so that the rewritten
  // text covers it too.
  Text(a, u"ABCDEFGHIJKLMNOPQRST", u"two", RECT{0, 0, 50, 50})->Record().rotation = 1;
  a.label->AddFieldEx(new testsupport::TestRectField(a.label.get(), RECT{5, 5, 25, 45}), 0, 0);
  std::string text = a.label->LabelFieldsText(2, 1);
  // Found at position 0, so nothing precedes the first block. Numbers count from 0 in list order
  // across types, which gives the rectangle 2.
  EXPECT_EQ(text.find("  FIELD(TEXT)\r\n  {\r\n    FIELDNUMBER=0\r\n"), 0u);
  EXPECT_NE(text.find("    FIELDNUMBER=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("  FIELD(RECTANGLE)\r\n  {\r\n    FIELDNUMBER=2\r\n"), std::string::npos);
  // Inside a value a quote is written as backslash and quote, and a tab as backslash and t.
  EXPECT_NE(text.find("    CONTENT=\"one \\\"quoted\\\"\\ttab\"\r\n"), std::string::npos);

  plat::HGLOBAL block = a.label->LabelFieldsToString(2, 1);
  ASSERT_NE(block, nullptr);
  // The block holds the same text, zero-terminated. The caller has to lock it for reading, then
  // unlock and free it.
  EXPECT_EQ(std::string(static_cast<const char*>(plat::GlobalLock(block))), text);
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);

  LabelFixture b;
  b.label->StringToLabelFields(text.c_str());
  EXPECT_EQ(Names(*b.label), (std::vector<std::u16string>{u"First", u"ABCDEFGHIJKLMNOPQRST", u""}));
  EXPECT_EQ(b.label->LabelFieldsText(2, 1), text);

  LabelFixture empty;
  // A label without fields gives a null handle, not an empty block.
  EXPECT_EQ(empty.label->LabelFieldsToString(2, 1), nullptr);
}

TEST(LabelPropFields, TargetsByNameThenNumberAndOnlyOfTheSameType) {
  LabelFixture f;
  auto* a = Text(f, u"A", u"old", RECT{0, 0, 10, 10});
  auto* rect = new testsupport::TestRectField(f.label.get(), RECT{0, 0, 10, 10});
  f.label->AddFieldEx(rect, 0, 0);
  const std::string text =
      // Named like the text field: updates it.
      "FIELD(TEXT)\r\n{\r\nFIELDNUMBER=7\r\nORGAUTOID=0\r\nNAME=\"A\"\r\nXPOS=30\r\nCONTENT=\"new\"\r\n}\r\n"
      // Numbered like the rectangle but of another type: not applied.
      "FIELD(TEXT)\r\n{\r\nFIELDNUMBER=1\r\nXPOS=99\r\nCONTENT=\"ignored\"\r\n}\r\n"
      // No name, a database column whose line holds "NAME=", a value holding a field head.
      "FIELD(TEXT)\r\n{\r\nDBFIELDNAME=\"A\"\r\nCONTENT=\"x FIELD(TEXT) y\"\r\n}\r\n"
      // Unknown type: no field.
      "FIELD(NOSUCHTYPE)\r\n{\r\nNAME=\"Z\"\r\n}\r\n";
  // The first block names A, which outranks its number 7. The third must become a new field:
  // taking DBFIELDNAME for NAME would update A instead, and splitting at the head inside the
  // quoted value would cut its content.
  f.label->StringToLabelFields(text.c_str());
  EXPECT_EQ(a->content, u"new");
  EXPECT_EQ(a->Record().box.left, 30);
  EXPECT_EQ(rect->Record().box.left, 0);
  // The two original fields plus the unnamed one; the mismatched and unknown blocks added nothing.
  ASSERT_EQ(Names(*f.label).size(), 3u);
  CField* added = f.label->FieldList().FldGetNextField(rect);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(static_cast<testsupport::TestTextField*>(added)->content, u"x FIELD(TEXT) y");
  EXPECT_EQ(std::u16string(added->FieldName()), u"");
}

TEST(LabelPropFields, FieldBoxesAreMovedInsideTheLabel) {
  LabelFixture f(800, 600);
  // The box keeps its size and is only shifted. On 800 x 600 the last allowed edges are 799 and
  // 599, so 750..850 becomes 699..799, while a negative edge goes to 1. A box 910 wide cannot fit:
  // its left edge goes to 1 and its right edge stays outside at 911.
  struct Case {
    RECT in, out;
  } cases[] = {
      {{10, 10, 100, 100}, {10, 10, 100, 100}},     {{750, 10, 850, 50}, {699, 10, 799, 50}},
      {{10, 580, 50, 640}, {10, 539, 50, 599}},     {{-20, -5, 30, 15}, {1, 1, 51, 21}},
      {{-10, 10, 900, 20}, {1, 10, 911, 20}},
  };
  for (const Case& c : cases) {
    RECT r = c.in;
    f.label->MakeSureFieldIsWithinLabel(&r);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
  }
}

TEST(LabelPropFields, ALabelSavedAsALabelFileReadsBackTheSameFields) {
  sqltest::BoundEngine engine;
  ASSERT_TRUE(engine.bound());
  testsupport::TempFolder dir;
  LabelFixture a;
  Text(a, u"ABCDEFGHIJKLMNOPQRST", u"twenty", RECT{10, 20, 110, 60})->Record().locked = 1;
  // The apostrophe would end a string literal in SQL, so this content also checks how the text is
  // handed to the database.
  Text(a, u"Second", u"it's \"2\"", RECT{0, 0, 50, 50})->Record().rotation = 3;
  a.label->AddFieldEx(new testsupport::TestRectField(a.label.get(), RECT{5, 5, 25, 45}), 0, 0);
  std::string fields = a.label->LabelFieldsText(2, 1);
  const std::string format =
      "LABELFILE\r\n{\r\n  LABELFORMAT\r\n  {\r\n    PRINTERNAME=\"P\"\r\n    WIDTH=800\r\n    HEIGHT=600\r\n  }\r\n";

  auto path = dir / "label.lbld";
  CDbFileIO io(nullptr, engine.get(), u"1.01", u"0.1", u"Qx7tRw2nBv", 0);
  ASSERT_EQ(io.CreateEmptyLabelFile(sqltest::W(path).c_str()), 1);
  ASSERT_EQ(io.OpenLabelFile(sqltest::W(path).c_str(), 0, 0), 1);
  ASSERT_EQ(io.SaveLabel(0, format.c_str(), fields.c_str(), 0), 1);
  std::string image;
  ASSERT_TRUE(io.GetTextLabelImage(0, 1, image));
  io.CloseLabelFile();

  LabelFixture b;
  b.label->StringToLabelFields(image.c_str());
  EXPECT_EQ(b.label->LabelFieldsText(2, 1), fields);
}
