// Cards printed through the driver host to the card printer peer: the command stream, the
// panels of each side in the dots of the card, magnetic tracks and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcardprint/tests/CardDriverFixture.h"

namespace cardjobtest {

using cardtest::CardDriverTest;
using testsupport::CardPrinterModel;
using testsupport::PrintedCard;

constexpr COLORREF kBlack = RGB(0, 0, 0), kOrange = RGB(255, 128, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kBrown = RGB(200, 100, 50);
constexpr int kCardDots = 1016 * 648;

std::string CardLine(const std::string& text) { return "\x1b" + text + "\r"; }

// The panels as the printer's rules compose them, from a function that gives each dot's
// value: one line per card column, its dots from the bottom up.
std::string PlaneData(const std::function<int(int x, int y)>& ink) {
  std::string out;
  for (int x = 0; x < 1016; ++x) {
    std::vector<int> v;
    for (int k = 0; k < 648; ++k) v.push_back(ink(x, 647 - k));
    if (std::all_of(v.begin(), v.end(), [](int d) { return d == 0; })) {
      out += std::string("\x80\x00", 2);
      continue;
    }
    for (std::size_t i = 0; i < v.size();) {
      std::size_t run = 1;
      while (i + run < v.size() && v[i + run] == v[i]) ++run;
      if (run < 3) {
        for (std::size_t j = 0; j < run; ++j) out += char(v[i]);
        i += run;
        continue;
      }
      run = std::min<std::size_t>(run, 255);
      out += char(0x80 + v[i]);
      out += char(run);
      i += run;
    }
  }
  return out;
}
std::string BitData(const std::function<bool(int x, int y)>& dot) {
  std::string out;
  for (int x = 0; x < 1016; ++x) {
    std::string bytes(81, '\0');
    for (int k = 0; k < 648; ++k)
      if (dot(x, 647 - k)) bytes[std::size_t(k / 8)] = char(bytes[std::size_t(k / 8)] | (0x80 >> (k % 8)));
    const std::size_t last = bytes.find_last_not_of('\0');
    if (last == std::string::npos) out += '\0';
    else if (bytes == std::string(81, '\xFF')) out += '\xFF';
    else out += char(last + 1) + bytes.substr(0, last + 1);
  }
  return out;
}
std::string Panel(const std::string& head, const std::string& data) {
  return "\x1b" + head + std::to_string(data.size()) + ";" + data + "\r";
}

// The heads of the card's commands, panels as their head without the length.
std::string Heads(const PrintedCard& card) {
  std::string all;
  for (const std::string& c : card.commands) all += (c.rfind("Dbc;", 0) == 0 ? c.substr(0, c.find(';', 6)) : c) + " ";
  return all;
}

TEST_F(CardDriverTest, ColourCardStream) {
  const CardPrinterModel m = PrintCard(u"PRIMACY C0 BR MAD", [&] {
    EXPECT_EQ(Picture(100, 50, Solid(200, 100, kBrown)), 1);
    EXPECT_EQ(Picture(600, 400, Solid(80, 40, kBlack)), 1);
  });
  ASSERT_EQ(m.cards.size(), 1u);
  EXPECT_EQ(m.ribbon, "ymcko");
  EXPECT_EQ(m.jobCommands, (std::vector<std::string>{"Pr;ymcko", "Psdc;D"}));
  const PrintedCard& card = m.cards[0];
  EXPECT_EQ(Heads(card), "Ss Sr Dbc;y;128 Dbc;m;128 Dbc;c;128 Dbc;k;2 Dbc;o;2 Se ");
  EXPECT_EQ(card.copies, 1);
  // the stream as the rules compose it: header, card start, panels each ended by CR, card end
  auto inPicture = [](int x, int y) { return x >= 100 && x < 300 && y >= 50 && y < 150; };
  auto inLogo = [](int x, int y) { return x >= 600 && x < 680 && y >= 400 && y < 440; };
  auto plane = [&](int lacking) { return [=](int x, int y) { return inPicture(x, y) ? (255 - lacking) / 2 : 0; }; };
  const std::string composed = CardLine("Pr;ymcko") + CardLine("Psdc;D") + CardLine("Ss") + CardLine("Sr") +
                               Panel("Dbc;y;128;", PlaneData(plane(50))) + Panel("Dbc;m;128;", PlaneData(plane(100))) +
                               Panel("Dbc;c;128;", PlaneData(plane(200))) + Panel("Dbc;k;2;", BitData(inLogo)) +
                               Panel("Dbc;o;2;", BitData([&](int x, int y) { return !inLogo(x, y); })) + CardLine("Se");
  EXPECT_EQ(stream.size(), composed.size());
  EXPECT_TRUE(stream == composed);
  // a dot's ink is half the colour it lacks: yellow from blue, magenta from green, cyan from red,
  // in the picture's place only
  const auto* y = card.Panel(0, 'y');
  const auto* mg = card.Panel(0, 'm');
  const auto* c = card.Panel(0, 'c');
  ASSERT_TRUE(y && mg && c);
  EXPECT_EQ(y->At(100, 50), (255 - 50) / 2);
  EXPECT_EQ(y->At(299, 149), (255 - 50) / 2);
  EXPECT_EQ(y->At(300, 150), 0);
  EXPECT_EQ(mg->At(150, 100), (255 - 100) / 2);
  EXPECT_EQ(c->At(150, 100), (255 - 200) / 2);
  EXPECT_EQ(y->Count(), 200 * 100);
  EXPECT_EQ(c->Count(), 200 * 100);
  // the logo goes to the black panel alone; the overlay covers all but the logo
  const auto* k = card.Panel(0, 'k');
  const auto* o = card.Panel(0, 'o');
  ASSERT_TRUE(k && o);
  EXPECT_EQ(k->Count(), 80 * 40);
  EXPECT_EQ(k->At(600, 400), 1);
  EXPECT_EQ(k->At(679, 439), 1);
  EXPECT_EQ(y->At(600, 400), 0);
  EXPECT_EQ(o->Count(), kCardDots - 80 * 40);
}

TEST_F(CardDriverTest, PanelsBySide) {
  struct Case {
    const char16_t* params;
    bool logoOnly;
    std::string front;
    int overlay;  // dots of the overlay, -1 without one
  } cases[] = {
      {u"PRIMACY C0 BR", true, "ko", kCardDots - 50 * 20},
      {u"PRIMACY C0", true, "ymc", -1},
      {u"PRIMACY C0 BR OE", true, "ko", kCardDots},
      {u"PRIMACY C0 BR", false, "mcko", kCardDots - 50 * 20},  // blue has no yellow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params, c.params + std::char_traits<char16_t>::length(c.params)));
    const CardPrinterModel m = PrintCard(c.params, [&] {
      if (!c.logoOnly) Picture(10, 10, Solid(30, 30, kBlue));
      Picture(500, 300, Solid(50, 20, kBlack));
    });
    ASSERT_EQ(m.cards.size(), 1u);
    const PrintedCard& card = m.cards[0];
    EXPECT_EQ(card.Letters(0), c.front);
    if (c.overlay >= 0) {
      ASSERT_TRUE(card.Panel(0, 'o'));
      EXPECT_EQ(card.Panel(0, 'o')->Count(), c.overlay);
    }
    if (c.front == "ymc" && c.logoOnly) {
      // the logo as composite black: full ink in all three planes
      for (char plane : {'y', 'm', 'c'}) EXPECT_EQ(card.Panel(0, plane)->At(500, 300), 127);
    }
  }
  // a side without items sends no panel and no command of its own
  const CardPrinterModel empty = PrintCard(u"PRIMACY C0 BR", [] {});
  ASSERT_EQ(empty.cards.size(), 1u);
  EXPECT_EQ(Heads(empty.cards[0]), "Ss Sr Se ");
}

TEST_F(CardDriverTest, BackOfSixPanelCardCarriesOnlyBlack) {
  const CardPrinterModel m = PrintCard(u"DUALYS C2 BR DS", [&] {
    Picture(0, 0, Solid(100, 100, kOrange));
    EXPECT_EQ(Function(subcode::PageSide, 1), 1);
    Picture(20, 20, Solid(40, 40, kBlack));
    Picture(200, 200, Solid(40, 40, kOrange));
  });
  ASSERT_EQ(m.cards.size(), 1u);
  const PrintedCard& card = m.cards[0];
  EXPECT_EQ(Heads(card), "Ss Sr Dbc;y;128 Dbc;m;128 Sv Dbc;k;2 Se ");
  EXPECT_EQ(card.Letters(1), "k");
  EXPECT_EQ(card.Panel(1, 'k')->Count(), 40 * 40);
  EXPECT_EQ(card.Panel(1, 'k')->At(20, 20), 1);
  EXPECT_EQ(card.Panel(1, 'k')->At(200, 200), 0);
}

TEST_F(CardDriverTest, FramesAndCopies) {
  struct Case {
    const char16_t* params;
    int quantity;
    bool back;
    std::string heads;
    int copies;
  } cases[] = {
      {u"PRIMACY C0", 4, false, "Ss Sr Dbc;y;128 Dbc;m;128 Dbc;c;128 Se ", 4},
      {u"PRIMACY C0", 1, false, "Ss Sr Dbc;y;128 Dbc;m;128 Dbc;c;128 Se ", 1},
      {u"TATTOO", 1, false, "Ss Db;k;2; Se ", 1},
      {u"DUALYS C0 DS", 1, true, "Ss Sr Dbc;y;128 Dbc;m;128 Dbc;c;128 Sv Dbc;y;128 Dbc;m;128 Dbc;c;128 Se ", 1},
      {u"TATTOO DS", 1, true, "Ss Db;k;2; Se ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heads);
    const CardPrinterModel m = PrintCard(
        c.params,
        [&] {
          Picture(10, 10, Solid(30, 30, kBlack));
          if (c.back) {
            Function(subcode::PageSide, 1);
            Picture(40, 40, Solid(30, 30, kBlack));
            Function(subcode::PageSide, 0);
          }
        },
        c.quantity);
    ASSERT_EQ(m.cards.size(), 1u);
    EXPECT_EQ(Heads(m.cards[0]), c.heads);
    EXPECT_EQ(m.cards[0].copies, c.copies);
    EXPECT_EQ(stream.find("Sc;3") != std::string::npos, c.quantity == 4);
  }
}

TEST_F(CardDriverTest, JobHeaders) {
  struct Case {
    const char16_t* params;
    int intensity, contrast;
    std::vector<std::string> header;
  } cases[] = {
      {u"PRIMACY C0 EJR ET", 5, 10,
       {"Pr;ymcko", "Pcem;r", "Pc;a;=;10", "Ps;y;=;5", "Ps;m;=;5", "Ps;c;=;5", "Ps;o;=;5", "Ps;k;=;5", "Psdc;E;3600"}},
      {u"QUANTUM M MC-W EJD", 7, 0, {"Pr;kw", "Pmi;F", "Ps;k;=;7"}},
      {u"DUALYS C1", 0, 0, {"Pr;ymckos"}},
      {u"TATTOO M MC-SI", 0, 3, {"Pr;114;t", "Pc;a;=;3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.front());
    testsupport::CardPrinterPeer peer;
    Params(c.params);
    const std::string port = peer.PortName();
    ASSERT_EQ(label.printer.IO_StartPrintLabel(std::u16string(port.begin(), port.end()).c_str(), u"/labels/Card.lbl",
                                               1, 648, 1016, 0, (unsigned char)c.intensity,
                                               (unsigned char)c.contrast, 0),
              1);
    Picture(10, 10, Solid(30, 30, kBlack));
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    EXPECT_EQ(peer.Model().jobCommands, c.header);
  }
}

TEST_F(CardDriverTest, MagneticTracks) {
  std::string t1 = "%B1234^ORVANE?", t2 = ";1234=5678?", t3 = "123";
  PRNIO_MAGSTRIPE record{};
  record.enabled[0] = record.enabled[1] = record.enabled[2] = 1;
  record.hexFormat[2] = 1;
  record.track[0] = ToPrnWord(t1.c_str());
  record.track[1] = ToPrnWord(t2.c_str());
  record.track[2] = ToPrnWord(t3.c_str());
  const CardPrinterModel m = PrintCard(u"PEBBLE V4 HICO", [&] {
    EXPECT_EQ(Function(subcode::MagStripeEncode, ToPrnWord(&record)), 1);
    Picture(10, 10, Solid(30, 30, kBlack));
  });
  ASSERT_EQ(m.cards.size(), 1u);
  EXPECT_EQ(m.jobCommands, (std::vector<std::string>{"Pr;kb", "Pmi;F", "Pmc;h", "Pmt;3;c2", "Pmt;2;2", "Pmt;1;1"}));
  EXPECT_EQ(m.cards[0].tracks.at(3), "0000000000123000000");
  EXPECT_EQ(m.cards[0].tracks.at(2), t2);
  EXPECT_EQ(m.cards[0].tracks.at(1), t1);
  EXPECT_EQ(Heads(m.cards[0]), "Ss Sr Dm;3;0000000000123000000 Dm;2;" + t2 + " Dm;1;" + t1 + " Db;k;2; Se ");
}

TEST_F(CardDriverTest, PicturesCutAtTheLabelEdge) {
  Function(subcode::PaperSize, PrnWord((500 << 16) | 648));
  const CardPrinterModel m = PrintCard(u"TATTOO", [&] {
    EXPECT_EQ(Picture(400, 100, Solid(121, 10, kBlack)), 1);  // its right edge 20 dots past the label's
    RECT box{0, 0, 500, 100};
    EXPECT_EQ(label.printer.IO_pText(&box, u"TEXT", 0, 0, 301, 351, 102, 0, 0, 0), 1);
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 108, 0, 2, 100, 1, 0, u"ORV-1", 0), 1);
  });
  ASSERT_EQ(m.cards.size(), 1u);
  const auto* k = m.cards[0].Panel(0, 'k');
  ASSERT_TRUE(k);
  EXPECT_EQ(k->Count(), 101 * 10);
  EXPECT_EQ(k->At(500, 100), 1);
  EXPECT_EQ(k->At(501, 100), 0);
}

// Option SM: the card goes into the smart-card station and waits for the user, who is not
// there without a screen: the card is not printed.
TEST_F(CardDriverTest, SmartCardStationAsksBeforePrinting) {
  testsupport::CardPrinterPeer peer;
  Params(u"PRIMACY C0 SM");
  ASSERT_EQ(StartOn(peer), 1);
  Picture(10, 10, Solid(30, 30, kBlue));
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_EQ(peer.RefusalText(), "");
  const CardPrinterModel m = peer.Model();
  EXPECT_EQ(m.jobCommands, (std::vector<std::string>{"Pem;2", "Sic"}));
  EXPECT_TRUE(m.cards.empty());
}

TEST_F(CardDriverTest, AnAbortedJobSendsNoCard) {
  testsupport::CardPrinterPeer peer;
  Params(u"PRIMACY C0");
  ASSERT_EQ(StartOn(peer, 2), 1);
  Picture(10, 10, Solid(30, 30, kBlue));
  Function(subcode::AbortOutput);
  label.printer.IO_EndPrintLabel(0);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1, 60000) || peer.Connections() == 0);
  EXPECT_TRUE(peer.Model().cards.empty());
}

TEST_F(CardDriverTest, ACardWithoutRoomForItsItemsFails) {
  testsupport::CardPrinterPeer peer;
  Params(u"TATTOO");
  ASSERT_EQ(StartOn(peer), 1);
  for (int i = 0; i < 800; ++i) ASSERT_EQ(Picture(i % 1000, 0, Solid(1, 1, kBlack)), 1);
  EXPECT_EQ(Picture(0, 0, Solid(1, 1, kBlack)), 0);
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_TRUE(peer.Model().cards.empty());
}

}  // namespace cardjobtest
