// What a card printer does with a stream of its escape commands. No public programming
// reference of this command language was found; the model reads the command forms this
// system's card driver is documented to send: each command is ESC, its text and CR; a
// panel command ("Db", "Dbc") is followed by its data and a CR; a card is "Ss" ... "Se",
// with "Sr" (front) or "Sv" (back) before each side's panels and "Sc;n" for further copies.
//
// It keeps the ribbon the job declared ("Pr"), the panels received for each side of each
// card (decoded to dots) and the magnetic tracks, and refuses, recording it, what the printer
// cannot read: a panel the ribbon has no place for, a card end without a card start, an
// unknown command, a malformed parameter or panel data that do not fill the card. A card
// that came with expansion-board data (ended by "ENDMAD:") ends without "Se".
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

inline constexpr int kCardPanelWidth = 1016, kCardPanelHeight = 648;

// One panel of one side: a value a dot, row by row from the top (0 or 1 for one-bit panels,
// 0-127 for colour planes).
struct CardPanel {
  char letter = 0;
  int levels = 2;       // 2 or 128
  bool trimmed = false;  // sent with "Dbc"
  std::vector<unsigned char> dots;
  int At(int x, int y) const { return dots[std::size_t(y) * kCardPanelWidth + std::size_t(x)]; }
  int Count() const;  // dots that are not 0
};

struct PrintedCard {
  std::string ribbon;
  std::array<std::vector<CardPanel>, 2> sides;  // 0 front, 1 back
  bool backSelected = false;                    // "Sv" came
  int copies = 1;
  std::map<int, std::string> tracks;       // "Dm" by track
  std::vector<std::string> commands;       // every command text of the card, in order
  const CardPanel* Panel(int side, char letter) const;
  std::string Letters(int side) const;  // the panels of the side, in arrival order
};

class CardPrinterModel {
 public:
  void Feed(std::string_view bytes);
  void Finish();

  std::string ribbon;                    // of the last "Pr"
  std::vector<std::string> jobCommands;  // commands outside cards
  std::vector<PrintedCard> cards;        // ended with "Se"
  std::vector<std::string> expansionData;  // card data texts before "ENDMAD:"
  std::vector<std::string> refusals;

 private:
  void Command(const std::string& text);
  bool Panel(const std::string& head, std::string_view data);
  std::size_t DataLength(const std::string& head) const;  // the data a panel head announces

  std::string stream_;
  bool inCard_ = false;
  int side_ = 0;
  PrintedCard card_;
};

}  // namespace testsupport
