// The comparison kinds of the list controls, each a total order over cell texts, so that a
// sort routine never sees an inconsistent answer. Texts are turned into keys once per sort.
#pragma once
#include <QString>
#include <cstdint>

namespace ui {

// Which control's numbering a comparison kind follows: the grid list knows 0-7 (other
// values compare as case-sensitive text), the auto list 0-9 (other values case-insensitive).
enum class ListFamily { Grid, Auto };

enum class CellOrder {
  Equal,                // every cell equal: the rows keep their order
  Integer,              // signed decimal integer read from the start (0 when none)
  Real,                 // floating-point number read from the start (0 when none)
  Text,                 // code unit by code unit
  IntegerOrText,        // whole-text integers first, numerically; other texts after them, as text
  TextNoCase,           // case-insensitive, as the platform's lstrcmpi
  IntegerOrTextNoCase,  // as IntegerOrText with case-insensitive texts
  Date,                 // date and time in the user's locale, to the second; unreadable ones last
  NumbersFirst,         // texts of digits and points (empty too) first by their integer part
  Checked,              // unchecked before checked
};

CellOrder OrderOfKind(ListFamily family, int kind);

// A cell reduced to what its order compares: a group first, then a number or a text.
struct CellKey {
  int group = 0;
  std::int64_t integer = 0;
  double real = 0;
  QString text;
};

CellKey MakeCellKey(CellOrder order, const QString& text, bool checked = false);
// Negative, zero or positive; never subtracts.
int CompareCellKeys(CellOrder order, const CellKey& a, const CellKey& b);
int CompareCells(CellOrder order, const QString& a, const QString& b);

// The integer at the start of a text as the C library's atol reads it (leading blanks, a
// sign, digits), held at the 64-bit limits instead of overflowing.
std::int64_t LeadingInteger(const QString& text);
// The floating-point number at the start of a text in the C locale; 0 when there is none.
double LeadingReal(const QString& text);

}  // namespace ui
