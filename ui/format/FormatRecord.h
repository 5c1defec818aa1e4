// A column format as the format widgets edit it: its kind and the settings of a number or
// text format. Turning it into a format text and back is the owner's work.
#pragma once
#include <QString>

namespace ui {

struct FormatRecord {
  enum Kind { kNone = 0, kNumber = 1, kText = 2 };
  Kind kind = kNone;
  // Number: the decoding defaults (the value rounded to a whole number, no fill).
  int digits = 0;
  int decimals = 0;
  bool leadingZeros = false;
  bool removePoint = true;
  // Text: 0 none, 1 upper case, 2 lower case, 3 first character upper, 4 each word's first
  // character upper.
  int conversion = 0;
  int length = 0;  // 0: no fixed length
  char16_t padChar = u' ';
  bool padInFront = true;
};

// The captions of the format widgets; the owner fills them from its language.
struct FormatTexts {
  QString kindNone = QStringLiteral("<Nothing>"), kindNumber = QStringLiteral("Number"),
          kindText = QStringLiteral("Text");
  QString heading = QStringLiteral("Current Format"), set = QStringLiteral("Set");
  QString leadingZeros = QStringLiteral("Leading zeros"), removePoint = QStringLiteral("Remove decimal point"),
          digits = QStringLiteral("Digits"), decimals = QStringLiteral("Decimals"),
          keepDigits = QStringLiteral("Keep no. of digits"), removeDecimals = QStringLiteral("Remove decimals");
  QString conversion = QStringLiteral("Text conversion"), fixedLength = QStringLiteral("Fixed length"),
          length = QStringLiteral("Length"), padChar = QStringLiteral("Pad character"),
          padInFront = QStringLiteral("Pad in front");
  QString toUpper = QStringLiteral("To upper case"), toLower = QStringLiteral("To lower case"),
          upperFirst = QStringLiteral("First character upper case"),
          upperFirstInWords = QStringLiteral("First character of each word upper case");
  // The display name of a kind (empty for none, as a cell without format shows nothing).
  QString KindName(FormatRecord::Kind kind) const {
    return kind == FormatRecord::kNumber ? kindNumber : kind == FormatRecord::kText ? kindText : QString();
  }
};

}  // namespace ui
