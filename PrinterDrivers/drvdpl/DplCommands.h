// The DPL command forms: units, field records, multiplier characters, date codes and the
// Code 128 rewriting. Plain functions on texts, used by the driver and its tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/shared/Code128Tokens.h"

// Label units (0.1 mm) to 1/100 inch.
constexpr int DplUnits(int u) { return (u * 100 + 127) / 254; }

inline constexpr int kDplLargestMultiplier = 24;
// '1'-'9' for 1-9 (0 counts as 1), 'A'-'O' for 10-24, 'O' above.
char DplMultiplier(int value);

struct DplFieldRecord {
  int rotation = 0;  // 0-3
  char id = '0';
  int widthMultiplier = 1, heightMultiplier = 1;
  int size = 0;
  int row = 0, column = 0;  // 1/100 inch
};
// One record as the printer reads it: the seven items of the header, the data on the same
// line, and the line end.
std::string DplRecordLine(const DplFieldRecord& r, std::string_view data);
// Whether field data holds no control byte: the printer acts on SOH wherever it arrives
// (reset, cancel), CR ends the record, and DPL has no escape for them in data. With
// `clockCodes`, STX 'T' (the printer's clock codes the driver writes) is allowed.
bool DplPrintableData(std::string_view data, bool clockCodes);
// Row and column of a point in label units: rows count from the label's lower edge.
int DplRow(int labelLength, int y);
int DplColumn(int x);

// The text with its "<<d...>>" escapes as the printer's clock codes (STX, 'T' and the
// codes of the pattern) and any other "<<...>>" escape dropped.
std::string DplDateCodes(std::string_view text);
// Whether the text holds a date escape.
bool DplHasDateEscape(std::string_view text);

// The engine's Code 128 symbol (the shared token stream, up to its stop) as DPL writes it.
std::string DplCode128(const std::vector<Code128Token>& tokens);

// "%s%04d" and kin, without buffers of fixed size.
std::string DplDigits(int value, int width);
