// What an FGL ticket printer does with a stream, written from the public "FGL Programming
// Guide": commands between angle brackets, case significant, the
// row/column position (RC), the orientations (NR, RR, RU, RL), the fonts (F), the
// height/width factors (HW, height first), inverse and normal printing (EI, DI), the line
// thickness (LT), horizontal and vertical lines (HX, VX), boxes (BX height,width), the bar
// code expansion (X), the bar code interpretation (BI), the bar code commands (letter, an
// optional X for the wide ratio, P picket fence or L ladder, the height in units of eight
// dots) with their data, the graphics of eight-dot bands (G with the byte count, g with the
// count of hexadecimal characters) and the end of a ticket (p with a cut, q without).
//
// For the magnetic stripe commands (ef, T1-T3, WM) and for a PCX image placed after a
// position no public reference could be found: the model reads them as the driver writes
// them (the track's data up to CR LF; a PCX image is a 128-byte header and run-length rows).
// Nor for the card data handed to a smart RFID board in the ticket stream: the model takes a
// line "LOCKDATA:", "MAD:" or "MAD2:" outside a command as its start and the line "ENDMAD:"
// as its end, as the driver writes it.
//
// It keeps what the printer keeps between tickets (the magnetic configuration, the position,
// font, factors and line thickness) and refuses, recording it, an unknown command, a
// malformed parameter, bar code data its symbology cannot hold, and a graphic whose byte
// count does not match its header.
#pragma once
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

struct FglPrintedText {
  int row = 0, column = 0;
  std::string orientation;  // "NR", "RR", "RU", "RL"
  int font = 0, height = 1, width = 1;
  bool inverse = false;
  std::string text;
};

struct FglPrintedBarcode {
  int row = 0, column = 0;
  std::string orientation;
  char letter = 0;       // as sent: n, c, f, e, u, o (or upper case)
  bool wide = false;     // the X form: the wide ratio
  char direction = 'P';  // P picket fence, L ladder
  int height = 0;        // dots
  int expand = 0;        // the X command before it
  bool interpretation = false;
  std::string data;
};

struct FglPrintedLine {
  int row = 0, column = 0, thickness = 0, length = 0;
  bool vertical = false;
};

struct FglPrintedBox {
  int row = 0, column = 0, thickness = 0, height = 0, width = 0;
};

struct FglPcxImage {
  int row = 0, column = 0, width = 0, rows = 0;
  std::string file;  // the image as received, header and rows
};

struct FglMagneticWrite {
  int config = 0;  // the configuration in force
  std::array<std::string, 3> tracks;  // as received, empty for a track not sent
};

struct FglTicket {
  bool cut = false;
  std::vector<FglPrintedText> texts;
  std::vector<FglPrintedBarcode> barcodes;
  std::vector<FglPrintedLine> lines;
  std::vector<FglPrintedBox> boxes;
  std::vector<FglPcxImage> pcx;
  std::set<std::pair<int, int>> ink;  // graphic dots (row, column), all forms
  std::vector<FglMagneticWrite> magnetic;
  std::string smartBoard;  // the board's card data lines, each ended by CR LF, "ENDMAD:" left out
};

// The dots across a printed symbol, true for a bar: Code 39, interleaved 2 of 5 and Codabar
// from the symbologies' element tables, narrow elements of the expansion's dots, wide ones
// twice that (three times in the X form); EAN-13, UPC-A, EAN-8 and Code 128 from libzint's
// modules, each of the expansion's dots. Empty for data the model cannot draw.
std::vector<bool> FglBarDots(const FglPrintedBarcode& barcode);

class FglPrinterModel {
 public:
  void Feed(std::string_view bytes);
  void Finish();

  std::vector<FglTicket> tickets;
  std::vector<std::string> refusals;
  std::vector<std::string> commands;  // every command text read, in order (graphic data left out)
  std::vector<int> configsReceived;   // every ef number, in order
  int magConfig = 0;

 private:
  void Command(const std::string& text);
  void Refuse(const std::string& why);
  void EndText();
  void Barcode(const std::string& text);
  bool Graphic(char form, int count);
  bool Pcx();
  void Track(int number);
  bool SmartBoard();

  std::string buffer_;
  std::size_t at_ = 0;
  FglTicket ticket_;
  std::string text_;
  int row_ = 0, column_ = 0, font_ = 1, height_ = 1, width_ = 1, thickness_ = 1, expand_ = 1;
  std::string orientation_ = "NR";
  bool inverse_ = false, interpretation_ = false;
  bool pending_ = false;  // a barcode command waits for its data
  FglPrintedBarcode barcode_;
  bool afterPosition_ = false;
  FglMagneticWrite magnetic_;
};

}  // namespace testsupport
