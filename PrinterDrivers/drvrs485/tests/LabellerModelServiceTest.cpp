// The tests' labeller with the service commands (ended by CR alone) and its TrueType font
// store: the list reply, deleting, and a download of exactly the announced bytes. No public
// reference of the protocol was found; the cases are the protocol's own commands.
#include <gtest/gtest.h>

#include <vector>

#include "testsupport/etipack/LabellerModel.h"

namespace {

std::string ServiceLine(const std::string& text) { return "\x1b" + text; }

TEST(LabellerModel, ServiceCommandsAndFonts) {
  using Fonts = std::vector<std::string>;
  struct Case {
    std::string stream, answer;
    Fonts fontsAfter;
    std::size_t refusals;
  } cases[] = {
      {ServiceLine(">R3\r"), "READY\r", {}, 0},
      {ServiceLine(">R3\r\n") + ServiceLine("?n\r"), "READY\r000000\r", {}, 0},  // an LF after the CR belongs to it
      {ServiceLine(">R20\r") + ServiceLine(">R21\r") + ServiceLine(">R5\r"), "", {}, 0},
      {ServiceLine("?NAME_FONT_TTF\r\n"), "\r", {}, 0},
      {ServiceLine("F,1,\"A.ttf\",5\r") + "\r\n\x1b" "AB" + ServiceLine("?NAME_FONT_TTF\r\n"), "\"A.ttf\"\r", {"A.ttf"}, 0},
      {ServiceLine("F,1,\"A.ttf\",1\rx") + ServiceLine("F,1,\"B C.ttf\",0\r") + ServiceLine("?NAME_FONT_TTF\r\n"), "\"A.ttf\",\"B C.ttf\"\r",
       {"A.ttf", "B C.ttf"}, 0},
      {ServiceLine("F,1,\"A.ttf\",1\rx") + ServiceLine("F,0,\"A.ttf\"\r\n"), "", {}, 0},
      {ServiceLine("F,1,\"A.ttf\",1\rx") + ServiceLine("F,1,\"B.ttf\",1\ry") + ServiceLine("F,0,\"*\"\r\n"), "", {}, 0},
      // malformed: no quotes, no size, a size that is not a number, a font it does not hold
      {ServiceLine("F,1,A.ttf,5\r"), "", {}, 1},
      {ServiceLine("F,1,\"A.ttf\"\r"), "", {}, 1},
      {ServiceLine("F,1,\"A.ttf\",5x\r"), "", {}, 1},
      {ServiceLine("F,0,\"Gone.ttf\"\r\n"), "", {}, 1},
      {ServiceLine("F,2,\"A.ttf\"\r\n"), "", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.stream));
    testsupport::LabellerModel m;
    EXPECT_EQ(m.Feed(c.stream), c.answer);
    EXPECT_EQ(m.fonts, c.fontsAfter);
    EXPECT_EQ(m.refusals.size(), c.refusals) << (m.refusals.empty() ? "" : m.refusals[0]);
  }
  // the bytes of a download are kept whatever they hold, CR, LF and ESC too
  testsupport::LabellerModel m;
  const std::string bytes("\r\n\x1b\x00\x05", 5);
  m.Feed(ServiceLine("F,1,\"Bin.ttf\",5\r") + bytes);
  ASSERT_EQ(m.downloads.size(), 1u);
  EXPECT_EQ(m.downloads[0].second, bytes);
  EXPECT_EQ(m.enqs, 0);
}

}  // namespace
