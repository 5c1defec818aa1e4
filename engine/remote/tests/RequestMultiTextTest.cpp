// The text field property line of a multi-line text field.
#include <gtest/gtest.h>

#include "engine/fields/FldMultiLineText.h"
#include "engine/remote/tests/RequestTest.h"

using remotetest::RemoteFixture;
using remotetest::Request;

TEST(RequestMultiText, PropertyLineOfAMultiLineField) {
  RemoteFixture f;
  RegisterMultiLineTextFieldType();
  auto* field = new CFldMultiLineText(f.label.get());
  field->SetFieldName(u"M");
  field->Record().box = RECT{10, 20, 300, 200};
  field->Record().rotation = 1;
  tagLABEL_MULTITEXT& m = field->MultiText();
  m.fontId = 0;
  std::char_traits<char16_t>::copy(m.ttFontName, u"DejaVu Sans", 12);
  m.heightCode = 0x4000 | 42;
  m.widthCode = 300 + 12;  // twelve steps: 256
  m.spacingCode = 402;
  m.style = 0x1000 | 0x2 | 0x8;
  m.alignment = 1;
  m.flags = kMtInverse;
  m.flags3 = kMt3FontSizeFixed;
  f.label->AddFieldEx(field, 0, 0);
  const std::string line = Request(f.ep, "GETPROPTEXTFIELD M").reply;
  // style: bold 1 and underline 4, and 8 for the fixed font; no fit; centred; inverse
  EXPECT_EQ(line, "90 \"DejaVu Sans\" 42 256 2 13 0 1 1 0 10 20 300 200");
  EXPECT_EQ(Request(f.ep, "GETPROPTEXTFIELDEX M").reply, line + " 0");
  // the plain style word has none of the style bits; a printer font gives its own name
  m.style = 0x1000;
  m.flags3 = 0;
  m.alignment = 3;
  m.fontId = 2;
  std::char_traits<char16_t>::copy(m.printerFontName, u"Font B", 7);
  EXPECT_EQ(Request(f.ep, "GETPROPTEXTFIELD M").reply, "90 \"Font B\" 42 256 2 0 0 0 1 0 10 20 300 200");
  EXPECT_EQ(Request(f.ep, "GETPROPTEXTFIELD NAME").reply, "0");  // a field of another class
}
