// The fields of a label kept for "Optimize Variable Data": the labeller holds the format and
// numbers its variable fields by letters, so after the first label only the variable
// fields' data go, as "=<letter>,<data>" lines. Each item keeps the field's own call so the
// whole format can be written again.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverFrame.h"

enum class Rs485ItemKind : int { kText = 0, kBarcode, kBitmap, kLine, kRectangle, kCircle, kTwoDimensional };

inline constexpr int kRs485MaxItems = 1000;
inline constexpr int kRs485VariableLetters = 26;  // "A" to "Z"

struct Rs485Item {
  int field = 0;  // the field's index in the label plus 1
  Rs485ItemKind kind = Rs485ItemKind::kText;
  PrnRect box{};
  int extra = 0, fill = 0;  // a line's thickness, a circle's fill flag
  int letter = -1;          // 0 is "A"; -1 fixed in the format
  bool counter = false;
  int barcodeType = 0;
  std::string text;  // the data of a text, barcode or two-dimensional code
  // the call as the engine made it, its pointers onto the copies below
  std::array<PrnWord, 10> args{};
  std::string callText;
  // what sub-codes said of the field before it
  int counterArg = 0, counterStep = 0;
  std::string fieldMask;
  int counterNumber = -1;  // the labeller's counter the kept format shows this field's in
  // sub-code 201's values for a readable text of GS1 data: where its check digit follows a counter
  bool dateField = false;
  int dateField1 = 0, dateField2 = 0;
  std::string face;  // a TrueType text's face, as sub-code 108 named it before the field
};

// The marks a field takes from what the engine said just before it.
struct Rs485FieldMarks {
  bool variable = false, counter = false;
};

class Rs485ItemTable {
 public:
  // A new item; none when the table holds 1000 already.
  Rs485Item* Add(Rs485ItemKind kind, int fieldIndex, const PrnRect& box);
  // The item of that kind and field number; a box given renews its box.
  Rs485Item* Find(Rs485ItemKind kind, int field, const PrnRect* box = nullptr);
  void DropNewest();
  void Clear();
  const std::vector<Rs485Item>& Items() const { return items_; }
  std::vector<Rs485Item>& Items() { return items_; }

  // The letter of the next variable field: the one its name gives ("b:lot" is "B") when no
  // field of the format took it yet, else the first one free; none when all 26 are taken.
  std::optional<int> TakeLetter(const std::string& name);

 private:
  std::vector<Rs485Item> items_;
  std::array<bool, kRs485VariableLetters> taken_{};
};

// The item's data as its field record carries it: EAN without its check digit, UPC-A with
// "0" in its place, a blank for an empty two-dimensional code.
std::string Rs485ItemRecordData(const Rs485Item& item);
// The data line of a variable item (without ESC and line end); none when the item sends
// nothing (fixed, a counter, a date the labeller fills). Barcode data as the labeller takes
// it: EAN without its check digit, UPC-A with "0" in its place.
std::optional<std::string> Rs485VariableDataLine(const Rs485Item& item);
// A data value the line can carry: no control bytes, at most the field's length.
bool Rs485DataValueFits(const Rs485Item& item, const std::string& line);
