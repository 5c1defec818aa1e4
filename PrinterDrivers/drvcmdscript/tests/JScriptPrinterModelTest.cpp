// The JScript printer model against command shapes of the language's programming manual,
// read and refused.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/jscript/JScriptPrinterModel.h"

namespace jscriptprintermodeltest {

std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

TEST(JScriptPrinterModel, ReferenceCommands) {
  struct Case {
    std::string stream;
    bool accepted;
  } cases[] = {
      {Lines({"m m", "J", "H 100,0,T", "S l1;0,0,68,70,100", "A 1"}), true},
      {Lines({"J", "S l1;0,0,68,70,100,2,2", "A 1"}), true},  // two columns
      {Lines({"J", "S l1;0,0,68", "A 1"}), false},
      {Lines({"J", "S e;0,0,68,68,100", "O R", "O T", "A 2"}), true},
      {Lines({"J", "H fast,0"}), false},
      {Lines({"J", "T 10,10,0,3,5;Hello", "A 1"}), true},
      {Lines({"J", "T:Name;10,10,0,5,5,b,u;Hello", "A 1"}), true},
      {Lines({"J", "T 10,10,0,-1,x2,y2;Bitmap", "A 1"}), true},
      {Lines({"J", "T 10,10,0;Too few", "A 1"}), false},
      {Lines({"J", "B 10,20,0,EAN13,10,0.33;400638133393", "A 1"}), true},
      {Lines({"J", "B:BC;10,20,0,code39,10,0.33,3.0;ABC", "A 1"}), true},
      {Lines({"J", "B 10,20,0,NOSUCH,10,0.33;1", "A 1"}), false},
      {Lines({"J", "G 10,10,0;L:50,0.3", "G 10,10,0;R:30,20,0.3,0.3", "G 20,20,0;C:5,5,0.3", "A 1"}), true},
      {Lines({"J", "G 10,10,0;Q:50,0.3"}), false},
      {Lines({"J", "T:N1;10,10,0,3,5;One", "R N1;Two", "A 1"}), true},
      {Lines({"J", "R N1;Two", "A 1"}), false},  // no such field
      {Lines({"J", "I 10,10,0;LOGO", "A 1"}), false},  // no such image
      {Lines({"J", "T:N1;10,10,0,3,5;One", "T:N1;10,20,0,3,5;Two"}), false},  // a name twice
      {Lines({"J", "A x"}), false},
      {Lines({"J", "Q 1"}), false},
      {Lines({"C 2", "C p", "C s", "C e"}), true},
      {Lines({"e PCX;*", "e PCX;LOGO"}), true},
      {"J\r\nA 1", false},  // cut short
      {"\x1bt", true},       // the immediate cancel
      {Lines({"J", "T:N1;10,10,0,3,5;One"}) + "\x1bt" + Lines({"R N1;Two", "A 1"}), false},  // format cancelled
      {"\x1bq\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream);
    testsupport::JScriptPrinterModel m;
    m.Feed(c.stream);
    m.Finish();
    EXPECT_EQ(m.refusals.empty(), c.accepted) << (m.refusals.empty() ? "" : m.refusals[0]);
  }
}

TEST(JScriptPrinterModel, PictureUploadAndImageField) {
  // an 8 x 2 picture: the first row all ink, the second 0x1B (ink where its bits are 0)
  std::string pcx(128, '\0');
  pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 1, pcx[8] = 7, pcx[10] = 1, pcx[65] = 1, pcx[66] = 1;
  pcx += std::string("\x00\x1B", 2);
  std::string stuffed;
  for (char c : pcx) stuffed += c == 0x1B ? std::string("\x1B\x1B") : std::string(1, c);
  testsupport::JScriptPrinterModel m;
  m.Feed("e PCX;*\r\nd PCX;LOGO\r\n\x1B." + stuffed + "\x1B.\r\nJ\r\nS l1;0,0,10,12,20\r\nI:L1;1,1,0;LOGO\r\nA 1\r\n");
  m.Finish();
  ASSERT_TRUE(m.refusals.empty()) << m.refusals[0];
  ASSERT_EQ(m.images.count("LOGO"), 1u);
  const testsupport::JScriptImage& image = m.images.at("LOGO");
  EXPECT_EQ(image.width, 8);
  EXPECT_EQ(image.rows, 2);
  EXPECT_EQ(image.ink[0], std::vector<bool>(8, true));
  EXPECT_EQ(image.ink[1], std::vector<bool>({true, true, true, false, false, true, false, false}));
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].text, "LOGO");
  // an unstuffed ESC inside the picture is refused
  testsupport::JScriptPrinterModel bad;
  bad.Feed("d PCX;LOGO\r\n\x1B." + pcx + "\x1B.\r\n");
  bad.Finish();
  EXPECT_FALSE(bad.refusals.empty());
}

}  // namespace jscriptprintermodeltest
