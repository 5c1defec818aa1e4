// What a TEC printer does with a stream, written from the public programming reference of
// the TPCL language ("TPCL Interface Commands", the format, data, graphic, clear-area and
// issue commands): every command framed as ESC ... LF NUL, or "{" ... "|}" when the printer
// takes the brace framing, optionally followed by CR LF. It reads the label size (D), the
// image buffer clear (C), the fine adjustments (AX, AY), the bitmap and outline font
// formats (PC, PV) and their data (RC, RV), the barcode format (XB) and data (RB), the
// clear/reverse area (XR), the graphic command (SG, hex mode, raw rows of (width + 7) / 8
// bytes), the forward and reverse feed (U1, U2), the reset (WR) and the issue (XS).
//
// The older command families (the B-602/B-X and B-30/B-65/B-402 languages) have no public
// reference that could be found; for them the model reads the same framing and keeps
// format and data commands by number, and it reads their nibble-coded graphic rows (SG0,
// SG1), each character 0x30 plus four bits.
//
// It keeps the format commands by field number and refuses, recording it, a data command
// for a field without a format, a command that breaks the framing, an unknown command or a
// malformed parameter list.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A picture: rows top-down, true = ink.
struct TecPicture {
  int x = 0, y = 0;  // 0.1 mm
  int width = 0, rows = 0;  // dots
  char mode = '1';
  std::vector<std::vector<bool>> ink;
  std::vector<unsigned char> bytes;  // the rows as received
};

struct TecFormat {
  std::string command;  // "PC", "PV", "XB"
  int x = 0, y = 0;
  std::vector<std::string> parameters;  // after the number, split at commas
};

struct TecPrintedField {
  std::string command;  // "PC", "PV", "XB"
  int number = 0, x = 0, y = 0;
  std::vector<std::string> parameters;
  std::string data;
  // EAN and UPC with the check digit the printer attaches: the digits the symbol encodes
  std::string symbol;
};

struct TecPrintedLabel {
  int copies = 0;
  int cutInterval = -1;  // labels between cuts, of the TPCL issue command; -1 on the older families
  int pitch = 0, width = 0, length = 0;  // of the last D, 0.1 mm
  std::string issue;                     // the issue command as received
  std::vector<TecPrintedField> fields;
  std::vector<TecPicture> pictures;
  std::vector<std::string> areas;  // XR commands
};

class TecPrinterModel {
 public:
  // family 3 is TPCL; 1 and 2 the older families.
  explicit TecPrinterModel(int family = 3, bool brace = false) : family_(family), brace_(brace) {}

  void Feed(std::string_view bytes);
  void Finish();

  std::vector<TecPrintedLabel> printed;
  std::vector<std::string> refusals;
  std::vector<std::string> commands;  // every command text read, in order (graphic rows left out)
  std::map<int, TecFormat> textFormats, barcodeFormats;
  int pitch = 0, width = 0, length = 0;
  std::string darkness;  // the last AY

 private:
  void Command(const std::string& text);
  void Refuse(const std::string& why);
  bool Graphic(const std::string& text, std::size_t* used);
  void Older(const std::string& text);
  void Issue(const std::string& text);
  TecPrintedLabel Current() const;

  int family_;
  bool brace_;
  std::string pending_;
  std::map<int, std::string> textData_, barcodeData_, barcodeSymbol_;
  std::vector<TecPicture> pictures_;
  std::vector<std::string> areas_;
  int issueCopies_ = 0;  // of the older language's "rC01" issue, printed by "i"
  TecPicture older_;  // the nibble rows of the older families' graphic
  bool olderOpen_ = false;
};

}  // namespace testsupport
