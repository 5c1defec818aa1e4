// The card data text of an RFID field as the driver reads it before the encoder does: an
// optional "LOCKDATA:" line, the header that names the card size and mode, the sector lines,
// and the lock code the encoder gets.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/cardencoder/MadText.h"

struct CardDataHeader {
  int size = 0;  // 1 (Mifare 1K) or 4 (4K), 0 without a header
  bool directory = true;  // "MAD:" and "MAD2:"; "MF1K:" and "MF4K:" give sector numbers
  std::size_t after = 0;  // the first line after the header
};

// Lines ended by CR, LF or CR LF.
std::vector<std::string> CardDataLines(const std::string& text);
CardDataHeader ReadCardDataHeader(const std::vector<std::string>& lines);
// The sector records, or nothing when the text is refused (an empty first line too).
std::optional<std::vector<cardenc::MadSectorRecord>> CardSectorRecords(const std::vector<std::string>& lines,
                                                                       const CardDataHeader& header, bool timeLox);
// The digits of an end-date text "ENDDATE:2025-12-31 23:59" ("202512312359", at most 12);
// nothing for a text without the "ENDDATE:" mark.
std::optional<std::string> CardEndDate(const std::string& text);
// 24 "F" and blocks 0-2 of the first record of the lock application (0970 with TimeLox,
// else 0670); only the 24 "F" without such a record.
std::string CardLockCode(const std::string& cardText, bool timeLox, bool* found);
