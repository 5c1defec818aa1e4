// What a RING label printer does with a stream. No public programming reference of the
// RING command language could be found (searched for the language and for the commands
// themselves): this model follows the command descriptions of the driver's own design
// notes, and judges only the form of the stream - every argument in its documented
// range, nothing cut short - not whether a printer of that maker reads it the same way.
// Commands are "NAME(arguments)" each ended by CR LF. It keeps what the printer keeps
// between commands and jobs: the label formats it holds (size, fields, variable-data
// boxes), the selected format, the draw modes, the adjustment, the foil-saver regions per
// head and the reset state. It refuses, and records, an unknown command, a command without
// CR LF, a malformed or out-of-range argument, a format wider than the printer's head, a
// field command without a selected format, data for a field the format does not hold, data
// with a reserved character ("(", ")", "|", a lone "/") not escaped by "//", text data with
// characters its OCR font (40 to 45) lacks, a text magnification outside 1 to 99, a
// selection of a format it does not hold, a print of no format, a picture whose rows
// do not match its command (count, hex digits, the "AIX" header and run-length data), and
// at the end of the stream a command or picture still cut short. Each print is kept with
// the format's fields and their data.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct RingPrinterField {
  std::string kind;                 // "CFL", "SCF", "BOX", "BFL", "SBF"
  std::vector<std::string> values;  // after the field number
  std::string data;                 // the last DAT as sent
  std::string text;                 // the same as printed: escapes undone, "##" removed,
                                    // Code 128 function codes as "{2}" to "{8}"
  int countFrom = -1;               // where the counted digits start in text ("##")
};

// A PDF417 ("PDF") or QR Code ("QRC") symbol: its arguments and its data without the end
// marks (eight 0x04, or eight "@").
struct RingPrinterSymbol {
  std::string kind;
  std::vector<std::string> values;
  std::string data;
};

// A picture: "BIM" (binary rows), "BTG" (hexadecimal rows) or "BIF" (a run-length coded
// "AIX" block), decoded into rows of dots (a set bit prints, most significant bit first).
struct RingPrinterImage {
  std::string kind;
  std::string x, y;  // as sent
  int width = 0;     // pixels: from the "AIX" header, else 8 x the bytes of a row
  int height = 0, rowBytes = 0;
  std::vector<unsigned char> dots;
  bool Dot(int column, int row) const {
    return column >= 0 && row >= 0 && column < rowBytes * 8 && row < height &&
           (dots[std::size_t(row) * std::size_t(rowBytes) + std::size_t(column / 8)] & (0x80 >> (column % 8))) != 0;
  }
};

struct RingPrinterFormat {
  std::string width, length;  // as sent ("1239d", "100.0")
  std::map<int, RingPrinterField> fields;
  std::vector<RingPrinterSymbol> symbols;
  std::map<int, RingPrinterImage> images;  // by image number: a later one replaces it
};

struct RingPrintedLabel {
  int format = 0;
  int quantity = 0;
  std::string second;  // the copies or cut value
  std::vector<std::string> extra;
  RingPrinterFormat content;
};

class RingPrinterModel {
 public:
  // The printer's head width in dots (formats wider are refused); 0: no limit.
  explicit RingPrinterModel(int maxWidthDots = 0) : maxWidth_(maxWidthDots) {}

  // Reads more of the stream; a command cut at the end waits for the next bytes.
  void Feed(std::string_view bytes);
  // The end of the stream (a connection or file ended): a command or picture still cut
  // short is refused and dropped, so nothing waits for bytes that will not come.
  void EndOfStream();
  bool Idle() const { return pending_.empty(); }

  std::vector<std::string> commands;  // every command read, without CR LF
  std::vector<std::string> refusals;
  std::vector<RingPrintedLabel> printed;
  std::map<int, RingPrinterFormat> formats;
  int selected = 0;  // 0: none
  int drawMode = -1, bitmapDrawMode = -1;
  std::string adjust;                          // the last ADJ arguments
  std::map<std::string, std::string> regions;  // RUF/RUS/RUT/RUR: their arguments
  std::string mode;                            // the last MOD arguments
  int resets = 0;
  int copies = 0;  // CPY()

 private:
  void Symbol(const std::string& line);
  // A picture at the start of the stream; false while its bytes have not all come.
  bool Image();
  void Command(const std::string& name, const std::vector<std::string>& args, const std::string& line);
  bool FieldCommand(const std::string& name, const std::vector<std::string>& args);
  void Refuse(const std::string& why) { refusals.push_back(why); }
  RingPrinterFormat* Current();

  int maxWidth_;
  std::string pending_;
};

// A position or length as the printer takes it: "<dots>d" or millimetres "[-]<mm>.<tenth>".
bool RingPositionText(std::string_view text);
// The dots of a "<n>d" text; -1 for another form.
int RingDots(std::string_view text);

}  // namespace testsupport
