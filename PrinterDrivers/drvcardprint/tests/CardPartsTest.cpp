// The card driver's option words and panel coders on their own.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "PrinterDrivers/drvcardprint/CardLog.h"
#include "PrinterDrivers/drvcardprint/CardOptions.h"
#include "PrinterDrivers/drvcardprint/CardPanels.h"

namespace cardpartstest {

TEST(CardOptionsTest, Words) {
  struct Case {
    const char* text;
    CardModel model;
    int ribbon;
    bool colour, blackResin, rfid, doubleSided, timeLox;
  } cases[] = {
      {"PRIMACY C0 BR MAD", CardModel::Primacy, cardribbon::kYmcko, true, true, true, false, false},
      {"C0 QUANTUM", CardModel::Quantum, cardribbon::kBlack, false, false, false, false, false},
      {"M MC-GO", CardModel::Tattoo, cardribbon::kGold, false, false, false, false, false},
      {"TATTOO DS", CardModel::Tattoo, cardribbon::kBlack, false, false, false, false, false},
      {"DUALYS DS", CardModel::Dualys, cardribbon::kBlack, false, false, false, true, false},
      {"RF=1 TL", CardModel::Tattoo, cardribbon::kBlack, false, false, true, false, false},
      {"dualys c2 br mad rlc tl hico", CardModel::Dualys, cardribbon::kYmckok, true, true, true, false, true},
      {"pebble m mc-sv", CardModel::Pebble, cardribbon::kSilver, false, false, false, false, false},
      {"pebble m mc-si", CardModel::Pebble, cardribbon::kSignature, false, false, false, false, false},
      {"C0 MC-R PRIMACY", CardModel::Primacy, cardribbon::kRed, false, false, false, false, false},
      {"PRIMACY C1 MC-R", CardModel::Primacy, cardribbon::kYmckos, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CardOptions o = ParseCardOptions(c.text);
    EXPECT_EQ(o.model, c.model);
    EXPECT_EQ(o.ribbon, c.ribbon);
    EXPECT_EQ(o.colorPrinter, c.colour);
    EXPECT_EQ(o.monochrome, !c.colour);
    EXPECT_EQ(o.blackResin, c.blackResin);
    EXPECT_EQ(o.rfidEnabled, c.rfid);
    EXPECT_EQ(o.doubleSided, c.doubleSided);
    EXPECT_EQ(o.timeLox, c.timeLox);
  }
  EXPECT_EQ(CardRibbonWord(ParseCardOptions("PRIMACY C0").ribbon), "ymcko");
  EXPECT_EQ(CardRibbonWord(ParseCardOptions("M MC-GO").ribbon), "kgo");
  EXPECT_EQ(CardRibbonWord(ParseCardOptions("M MC-SV").ribbon), "ksi");
  EXPECT_EQ(CardRibbonWord(ParseCardOptions("M MC-SI").ribbon), "114;t");
  EXPECT_EQ(ParseCardOptions("M MC-GO").palette[0], (CardRgb{240, 230, 140}));
  const CardOptions six = ParseCardOptions("DUALYS C2 DS");
  EXPECT_TRUE(six.sixPanel);
  EXPECT_EQ(six.paletteTotal, 5);
  EXPECT_EQ(six.backColours, 1);
  const CardOptions eight = ParseCardOptions("DUALYS C0 DS");
  EXPECT_EQ(eight.paletteTotal, 8);
  EXPECT_EQ(eight.backColours, 4);
  EXPECT_EQ(eight.palette[6], (CardRgb{0, 128, 128}));
  EXPECT_LE(eight.paletteCount, kCardPaletteRoom);
  EXPECT_GT(eight.paletteCount, 16);
  const CardOptions eject = ParseCardOptions("PRIMACY EJR V4 HICO ET");
  EXPECT_EQ(eject.ejectMode, 'r');
  EXPECT_TRUE(eject.firmwareV4);
  EXPECT_TRUE(eject.highCoercivity);
  EXPECT_TRUE(eject.standbyTimer);
}

TEST(CardPanelsTest, PlaneRows) {
  struct Case {
    std::vector<std::uint8_t> values;
    std::string packed;
  } cases[] = {
      {std::vector<std::uint8_t>(648, 0), std::string("\x80\x00", 2)},
      {std::vector<std::uint8_t>(648, 5), std::string("\x85\xFF\x85\xFF\x85\x8A")},
      {{1, 2, 2, 3, 3, 3}, std::string("\x01\x02\x02\x83\x03")},
      {{0, 0, 0, 7}, std::string("\x80\x03\x07")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cardpanel::PackPlaneRow(c.values.data(), int(c.values.size())), c.packed);
}

TEST(CardPanelsTest, TrimmedOneBitRows) {
  struct Case {
    std::vector<std::uint8_t> line;  // byte 0 the count byte
    std::string sent;
  } cases[] = {
      {{0, 0, 0, 0}, std::string(1, '\0')},
      {{0, 255, 255, 255}, std::string("\xFF")},
      {{0, 0x80, 0, 0}, std::string("\x01\x80")},
      {{0, 0, 0x10, 0}, std::string("\x02\x00\x10", 3)},
  };
  for (Case& c : cases) EXPECT_EQ(cardpanel::TrimPanelRow(c.line), c.sent);
}

// The panel turned a quarter: the first line is the left column read from the bottom up.
TEST(CardPanelsTest, FaceTurned) {
  QImage face(kCardWidthDots, kCardHeightDots, QImage::Format_RGB32);
  face.fill(Qt::white);
  face.setPixel(0, kCardHeightDots - 1, qRgb(0, 0, 0));  // bottom left
  face.setPixel(1, 0, qRgb(0, 0, 0));                    // top of the second column
  const std::string k = cardpanel::MonoPanel(face, false, true);
  ASSERT_GE(k.size(), 3u);
  EXPECT_EQ(k.substr(0, 2), std::string("\x01\x80"));
  EXPECT_EQ(std::uint8_t(k[2]), 81u);  // the second line's dot is its last
  EXPECT_EQ(std::uint8_t(k[2 + 81]), 0x80u >> ((kCardHeightDots - 1) % 8));
  const std::string whole = cardpanel::MonoPanel(face, false, false);
  EXPECT_EQ(whole.size(), std::size_t(kCardWidthDots) * 81);
  QImage black = face;
  black.fill(Qt::black);
  EXPECT_EQ(cardpanel::MonoPanel(black, true, false), "");  // white prints, and none is white
  QImage yellow = face;
  yellow.fill(qRgb(255, 255, 0));  // no red or green taken: blue is missing, the yellow plane is full
  EXPECT_EQ(cardpanel::ColourPlane(yellow, 1), "");
  EXPECT_EQ(cardpanel::ColourPlane(yellow, 0).substr(0, 2), std::string("\xFF\xFF"));
}

TEST(CardLogTest, PrefixAndRedaction) {
  EXPECT_EQ(CardLogPrefix(65432109), "DrvCardPrint: (65432.109 sec) ");
  EXPECT_EQ(CardLogPrefix(7), "DrvCardPrint: (0.007 sec) ");
  EXPECT_EQ(CardLogRedacted("key 5E0D2B97A4C8 id A1B2C3D4"), "key * id A1B2C3D4");
}

}  // namespace cardpartstest
