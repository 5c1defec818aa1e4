// The common lines of a field block: written in table order, read back into the record.
#include <gtest/gtest.h>

#include <string>

#include "engine/label/files/FieldText.h"

using fieldtext::CommonExtras;

namespace {
tagFIELD SampleField() {
  tagFIELD f{};
  f.valid = 1;
  f.locked = 1;
  f.backSide = 1;
  f.box = RECT{10, 20, 110, 70};
  f.rotation = static_cast<std::int16_t>(0x80B4);
  std::u16string name = u"Price \"\u00e9\"";
  std::copy(name.begin(), name.end(), f.name);
  return f;
}
}  // namespace

TEST(FieldText, HeaderLinesInTableOrderWithoutEmptyTexts) {
  std::string out;
  int indent = 2;
  CommonExtras extras{4, 0};
  fieldtext::MakeFieldStringCommonHeader(out, indent, "TEXT", SampleField(), extras);
  fieldtext::CloseFieldString(out, indent);
  EXPECT_EQ(indent, 2);
  EXPECT_EQ(out,
            "  FIELD(TEXT)\r\n  {\r\n    FIELDNUMBER=4\r\n    ORGAUTOID=0\r\n    NAME=\"Price \\\"\xc3\xa9\\\"\"\r\n"
            "    XPOS=10\r\n    YPOS=20\r\n    WIDTH=100\r\n    HEIGHT=50\r\n    ROTATION=45\r\n    LOCKED=1\r\n"
            "    DISABLEPRINTING=0\r\n    PREPRINTED=0\r\n    SKIPDISPLAY=0\r\n    ONBACKSIDE=1\r\n  }\r\n");
  int zero = 0;
  std::string tail;
  fieldtext::CloseFieldString(tail, zero);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(tail, "}\r\n");
}

TEST(FieldText, CommonLinesReadBackWithReadOffsetsClippedAtZero) {
  std::string out;
  int indent = 0;
  tagFIELD f = SampleField();
  std::u16string comment(300, u'c');  // longer than the member
  std::copy(comment.begin(), comment.begin() + kFieldCommentChars - 1, f.comment);
  fieldtext::MakeFieldStringCommonHeader(out, indent, "TEXT", f, CommonExtras{1, 77});
  fieldtext::CloseFieldString(out, indent);
  out += "FIELD(BAR)\r\n{\r\nNAME=\"other\"\r\n}\r\n";

  tagFIELD back{};
  CommonExtras extras;
  const char* rest = fieldtext::SetCommonFieldPropertiesFromString(back, extras, out.c_str());
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(std::string(rest).rfind("FIELD(BAR)", 0), 0u);
  EXPECT_EQ(std::u16string(back.name), std::u16string(f.name));
  EXPECT_EQ(std::u16string(back.comment), std::u16string(f.comment));
  EXPECT_EQ(back.box.left, 10);
  EXPECT_EQ(back.box.bottom, 70);
  EXPECT_EQ(back.rotation, f.rotation);
  EXPECT_EQ(back.locked, 1);
  EXPECT_EQ(back.backSide, 1);
  EXPECT_EQ(extras.orgAutoId, 77);

  tagFIELD moved{};
  fieldtext::SetCommonFieldPropertiesFromString(moved, extras, "XPOS=-20\r\nYPOS=5\r\nWIDTH=30\r\n", 10, -10);
  EXPECT_EQ(moved.box.left, 0);
  EXPECT_EQ(moved.box.top, 0);
  EXPECT_EQ(moved.box.right, 30);

  tagFIELD longName{};
  std::string line = "NAME=\"" + std::string(500, 'n') + "\"\r\n";
  fieldtext::SetCommonFieldPropertiesFromString(longName, extras, line.c_str());
  EXPECT_EQ(std::u16string(longName.name).size(), static_cast<std::size_t>(kFieldNameChars - 1));
}
