// What a hot-stamp or thermal-transfer coder does with its command stream. No public
// programming reference of this coder's command sets could be found, so the model follows
// the driver's documented framing and record layouts: messages framed as "~0" or "~1" with
// six length digits, or loose records; each record ESC and a letter; a label format opened
// by "F" and a ten-character name, printed by the byte 0xFF and "Q" with five digits; a
// stored batch announced by "~1" and ESC "X34" (name, count, speed, density, total).
//
// Variable data is the mask name, VT, its default text (a barcode's "?" placeholders) and VT;
// counter data ("S", "T", "R") the counter's numbers and texts up to the record's end. The
// newer records' "VC", "VD" and "VI" data names a variable declared before in the format.
// It keeps the open format until its "Q", the messages stored for a batch, and every printed
// format with its fields and job settings, and it refuses, recording it, a record outside an
// open format, a frame whose length disagrees with its payload, an unknown record and a
// malformed field.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct CoderField {
  std::string record;  // "T", "B", "L", "G", "#T", "#B"
  int kind = 0;        // font or barcode kind
  int x = 0, y = 0;    // dots
  int size = 0;        // text points, barcode height, line width, picture bytes per row
  int height = 0;      // line height, picture rows
  int strokeV = 0, strokeH = 0;
  int rotation = 0;
  bool inverse = false;
  int textType = 0;       // "T": 0 plain, 1 and 2 the older date and time, 3 to 6 date codes
  std::string dateCodes;  // "T" of text types 1 to 6: what follows the type, as received
  char dataKind = 'F';
  std::string data;    // up to its VT; a variable's name
  std::string defaultText;  // a variable's default text, or its placeholders in a barcode
  std::string params;  // of the newer records, and a barcode's element widths
  std::vector<std::string> rows;  // a picture's rows as received
};

// A variable the format declared: "VC" (counter), "VD" (date) or "VI" (entered value).
struct CoderDeclaration {
  std::string kind;  // "VC", "VD", "VI"
  std::string name;
  std::string rest;  // the record after its name's VT, as received
};

struct CoderFormat {
  std::string name;  // ten characters
  std::vector<CoderDeclaration> declarations;
  std::string dateOrder;  // the "ZC" record's digit
  std::vector<CoderField> fields;
  int speed = -1, density = -1, pressure = -1;
  bool printByte = false;  // 0xFF came before the "Q"
  int quantity = -1;
  bool stored = false;  // came in a "~1" message
};

struct CoderBatch {
  std::string name;
  int count = 0, speed = 0, density = 0, total = 0;
};

class CoderPrinterModel {
 public:
  // Five-digit coordinates ("wide numbers") or four; the model's dots across.
  explicit CoderPrinterModel(bool wideNumbers = false, int widthDots = 0, bool longLine = false)
      : wide_(wideNumbers), widthDots_(widthDots), longLine_(longLine) {}
  // An older date field carries its separator and day offset (firmware 520 and later).
  bool dateSeparators = true;

  // Reads the bytes as far as they make whole messages; the answers the coder owes for them
  // (each stored message and batch header is acknowledged) count up in acksOwed.
  void Feed(std::string_view bytes);
  // The end of the stream: loose records are read and a message cut short is refused.
  void Finish();

  std::vector<CoderFormat> printed;
  std::vector<CoderBatch> batches;
  int storedMessages = 0, directMessages = 0;
  int acksOwed = 0;
  std::vector<std::string> queries;  // loose ESC "Z..." queries
  std::vector<std::string> refusals;
  bool formatOpen() const { return open_; }

 private:
  void Frames();
  void Message(std::string_view payload, bool stored);
  void Records(std::string_view bytes, bool stored);
  void Refuse(const std::string& why) { refusals.push_back(why); }

  bool wide_;
  int widthDots_;
  bool longLine_;  // models 107 and 160: four-digit width and horizontal stroke
  std::string pending_;
  bool open_ = false;
  CoderFormat current_;
};

}  // namespace testsupport
