// Where a field's data comes from, as a field page offers it: the entries of the data
// source combo with the code (and database kind) each stores, one codec per family of field
// types, and the "other fields" expression (field names and formulas joined with "+" and
// "*"). No widgets here: `DataSourceCombo.h` binds the model to the combo boxes.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "engine/core/labelif/DataSource.h"

class CField;
class CLabel;

namespace designer::datasource {

// One entry of a page's data source combo.
struct Entry {
  int item;       // the entry's item value and position
  int text;       // its language text
  char16_t code;  // the stored data source character
  int dbKind;     // the database kind stored beside "#": 1 the server program, 2 the label's own
};

// The stored source of a field: its code and database kind (0 when none).
struct Source {
  char16_t code = kDataFixed;
  int dbKind = 0;
  bool operator==(const Source&) const = default;
};

// The entries one family of field types offers, and how its stored sources map to them.
struct Codec {
  std::span<const Entry> entries;
  // The entry of a stored code that no entry has; null: the first entry.
  int (*unmatched)(char16_t code) = nullptr;
  // The entry a stored source shows.
  int EntryOf(Source source) const;
  // The source an entry stores; nothing for an entry the codec lacks.
  std::optional<Source> SourceOf(int entry) const;
  bool IsDatabase(int entry) const;
};

// Text, barcode, graphic and the two-dimensional fields: fixed " ", typed at print time "!",
// other fields '"', and "#" with kind 1 or 2.
const Codec& TextCodec();
// Multi-line text fields: fixed, other fields, and "#" with kind 1 or 2 (nothing is typed
// into them at print time).
const Codec& MultiLineCodec();
// The four parts of a MaxiCode field: fixed 127, other fields 126, database 1 0x81 and
// database 2 0x82; any other stored code shows as fixed.
const Codec& MaxiCodeCodec();
// The three tracks of a magnetic stripe: fixed 127, other fields 126, database 1 1 and
// database 2 2; 0 and codes from 128 show as fixed, any other code as database 1.
const Codec& MagStripeCodec();
// RFID fields: fixed " ", other fields '"', database 1 "#" and database 2 "$".
const Codec& RfidCodec();

// Repeated choices of the same entry do nothing; opening the list records the entry shown.
class Choice {
 public:
  // The entry when it differs from the last one handled, which it then becomes.
  std::optional<int> Choose(int entry);
  void ListOpened(int shown) { last_ = shown; }
  int Last() const { return last_; }

 private:
  int last_ = -1;
};

// --- The other-fields expression -------------------------------------------------------

// A name chosen from the list after a text typed so far: appended when the text ends with
// "+" or "*" (so several fields are joined), else the chosen name replaces it.
std::u16string JoinChosenName(const std::u16string& typed, const std::u16string& chosen);

enum class Expression { None, Field, Formula, Literal };
// What the text (without its ":decimals") names on the label: a field, a valid formula of
// the label's formulas, or nothing. With `literals`, a text that names no field and is a
// quoted literal (below) counts as one.
Expression ClassifyExpression(CLabel& label, const std::u16string& text, bool literals = false);
// Whether the text opens with a quoted literal that is closed (a doubled mark inside
// stands for one).
bool IsQuotedLiteral(const std::u16string& text);

// The stored source name of an expression: the text, ":" and the decimals.
std::u16string WithDecimals(const std::u16string& text, int decimals);

// The data `field` would take from the expression (the name with its decimals, which only a
// formula uses), computed from the label's fields and formulas as the field kind `mode`
// copies them, at most `chars` characters; empty when it names nothing.
std::u16string ExpressionSample(CField& field, const std::u16string& nameWithDecimals, int mode = 0,
                                int chars = 2000);

// The decimals a preview uses: the typed number when there is one, else those of the
// source field the text names (0 for a formula or none).
int PreviewDecimals(CLabel& label, const std::u16string& text, std::optional<int> typed);

}  // namespace designer::datasource
