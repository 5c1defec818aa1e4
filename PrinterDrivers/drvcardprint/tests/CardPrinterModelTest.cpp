// The card printer model reads the commands of the card printer's language as the driver's
// description gives them (no public reference of the language was found): streams it
// accepts and streams it refuses.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/cardprint/CardPrinterModel.h"

namespace cardprintermodeltest {

using testsupport::CardPrinterModel;

std::string CardModelLine(const std::string& text) { return "\x1b" + text + "\r"; }
// A trimmed one-bit panel whose lines are all empty but the first, which holds one byte.
std::string OneDotPanel(char letter) {
  std::string data = std::string("\x01\x80", 2) + std::string(1015, '\0');
  return "\x1b" "Dbc;" + std::string(1, letter) + ";2;" + std::to_string(data.size()) + ";" + data + "\r";
}
// A colour plane of one value everywhere.
std::string FlatPlane(char letter, int value) {
  std::string line;
  for (int left = 648; left > 0; left -= 255) {
    line += char(0x80 + value);
    line += char(std::min(left, 255));
  }
  std::string data;
  for (int x = 0; x < 1016; ++x) data += line;
  return "\x1b" "Dbc;" + std::string(1, letter) + ";128;" + std::to_string(data.size()) + ";" + data + "\r";
}

TEST(CardPrinterModelTest, AcceptedAndRefused) {
  struct Case {
    std::string stream;
    std::string refusal;  // empty: accepted
    int cards;
  } cases[] = {
      {CardModelLine("Pr;ymcko") + CardModelLine("Psdc;D") + CardModelLine("Ss") + CardModelLine("Sr") + FlatPlane('y', 5) + OneDotPanel('k') +
           OneDotPanel('o') + CardModelLine("Se"),
       "", 1},
      {CardModelLine("Pr;kb") + CardModelLine("Ss") + std::string("\x1b" "Db;k;2;") + std::string(1016 * 81, '\0') + "\r" + CardModelLine("Se") +
           CardModelLine("Sc;3"),
       "", 1},
      {CardModelLine("Pr;ymcko") + CardModelLine("Pmc;h") + CardModelLine("Pmt;3;c2") + CardModelLine("Ss") + CardModelLine("Sr") + CardModelLine("Dm;3;123") + CardModelLine("Se"), "", 1},
      {CardModelLine("Pr;ymcko") + CardModelLine("Pc;a;=;10") + CardModelLine("Ps;k;=;5") + CardModelLine("Pcem;r") + CardModelLine("Ss") + CardModelLine("Sr") + CardModelLine("Sv") +
           CardModelLine("Se"),
       "", 1},
      {CardModelLine("Sic") + CardModelLine("Ser") + CardModelLine("Srs") + CardModelLine("Pem;0;s"), "", 0},
      {CardModelLine("Pr;kb") + CardModelLine("Ss") + CardModelLine("Sr") + FlatPlane('y', 5) + CardModelLine("Se"), "panel y on ribbon 'kb'", 1},
      {CardModelLine("Pr;kb") + CardModelLine("Se"), "card end without a card start: Se", 0},
      {CardModelLine("Pr;kb") + CardModelLine("Zz"), "unknown command: Zz", 0},
      {CardModelLine("Pr;kb") + CardModelLine("Psdc;X"), "malformed: Psdc;X", 0},
      {CardModelLine("Pr;kb") + CardModelLine("Ss") + CardModelLine("Sc;x"), "malformed: Sc;x", 0},
      {CardModelLine("Pr;ymcko") + CardModelLine("Ss") + std::string("\x1b" "Dbc;k;2;5;") + "\x01\x80" "\r", "malformed panel: Dbc;k;2;5;", 0},
      {CardModelLine("Pr;ymcko") + CardModelLine("Ss") + std::string("\x1b" "Dbc;k;2;2;") + "\x01\x80" "\r" + CardModelLine("Se"),
       "panel data that do not fill the card: Dbc;k;2;2;", 1},
      {CardModelLine("Pr;kb") + CardModelLine("Ss"), "card not ended", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    CardPrinterModel m;
    m.Feed(c.stream);
    m.Finish();
    if (c.refusal.empty()) {
      EXPECT_TRUE(m.refusals.empty()) << m.refusals.front();
    } else {
      ASSERT_FALSE(m.refusals.empty());
      EXPECT_EQ(m.refusals.front(), c.refusal);
    }
    EXPECT_EQ(int(m.cards.size()), c.cards);
  }
}

TEST(CardPrinterModelTest, PanelsDecodedToDots) {
  CardPrinterModel m;
  m.Feed(CardModelLine("Pr;ymcko") + CardModelLine("Ss") + CardModelLine("Sr") + FlatPlane('c', 9) + OneDotPanel('k') + CardModelLine("Sv") +
         OneDotPanel('o') + CardModelLine("Se") + CardModelLine("Sc;1"));
  m.Finish();
  ASSERT_EQ(m.cards.size(), 1u);
  const auto& card = m.cards[0];
  EXPECT_EQ(card.copies, 2);
  EXPECT_EQ(card.Letters(0), "ck");
  EXPECT_EQ(card.Letters(1), "o");
  EXPECT_EQ(card.Panel(0, 'c')->At(500, 300), 9);
  EXPECT_EQ(card.Panel(0, 'c')->Count(), 1016 * 648);
  // the first line's first bit is the bottom dot of the left column
  EXPECT_EQ(card.Panel(0, 'k')->Count(), 1);
  EXPECT_EQ(card.Panel(0, 'k')->At(0, 647), 1);
  EXPECT_EQ(card.Panel(1, 'o')->At(0, 647), 1);
}

}  // namespace cardprintermodeltest
