// The content of text and barcode fields as the printer reads it: one test for what data may
// hold, the barcode forms, the counter placeholder over the marked digits and the date and
// time placeholders the printer fills from its own clock.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "PrinterDrivers/framework/DriverFrame.h"

// Data goes after the command's parameters up to the line end, and "[" opens the printer's
// own placeholders: data holding ";", CR, LF, a zero byte or "[" would act as commands, so
// such a field is refused and the engine draws it.
bool CabDataSafe(std::string_view data);

// GS1-128: the leading FNC1 (0xAA) is the symbol's own; each later one separates the
// variable-length identifiers and goes out as the group separator GS; other bytes of 128 or
// more have no place in the symbol.
inline constexpr unsigned char kEngineFnc1 = 0xAA;
inline constexpr char kCabFnc1 = 0x1D;
std::string CabGs1Content(std::string_view data);

// The run of "^" in the pattern replaced in the data by "[SER:start,step,first][D:digits,0]",
// the start read from the data under it; the data unchanged without such a run.
std::string CabCounterContent(std::string_view data, std::string_view pattern, PrnWord firstWord, PrnWord secondWord);

// The printer's placeholders for the date and time escapes of the content; nothing when the
// content has none or cannot be converted.
std::optional<std::string> CabDatePlaceholders(std::string_view content);
// True when the content holds escapes the engine expands.
bool CabHasEscapes(std::string_view content);
