// Date and time placeholders of a text ("Best before <<dDD.MM.YY>>") turned into the
// printer's own clock fields: the text gets a mark where the printer writes its date or
// time, and the label the date and time formats of its "TD" and "TT" lines.
#pragma once
#include <string>

struct EplClockFormats {
  std::string date, time;  // "dd.mn.y2", "h:m"; empty when unset
};

struct EplClockResult {
  bool clockText = false;  // converted, no conflict, no month or day offset: a fixed field
  bool conflict = false;   // the text is unchanged and goes to the printer as data
  bool offsets = false;    // a month or day offset, which the printer's clock cannot add
};

// Converts the text in place; the formats are the label's so far and take the new ones.
EplClockResult ConvertEplDatePlaceholders(std::string& text, EplClockFormats& formats);
