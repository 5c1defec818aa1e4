// The character widths of the resident fonts: a table of widths for a 12-point character, or
// a fixed pitch, by font code; [Fonts] fonts named as OCR fonts take the OCR tables.
#include <cstdint>
#include <cstring>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"

namespace {

constexpr int kFpWidthEntries = 224;  // codes 32-255
#include "PrinterDrivers/drvintermec/FingerprintWidths.inc"

constexpr int kPitchTenths = 208, kPrestigePitchTenths = 250;

struct TableOfCode {
  int code;
  const std::uint8_t* table;
  int pitchTenths;
};
constexpr TableOfCode kTables[] = {
    {129, kFpCentury, 0},       {130, kFpDutchRoman, 0},   {131, kFpDutchBold, 0},
    {132, kFpFuturaLight, 0},   {133, nullptr, kPitchTenths}, {134, kFpMonospace, 0},
    {135, kFpMonospace, 0},     {136, kFpOcrA, 0},         {137, kFpOcrB, 0},
    {138, nullptr, kPrestigePitchTenths}, {139, kFpSwiss, 0}, {140, kFpSwissBold, 0},
    {141, kFpSwissBoldCondensed, 0}, {142, kFpDingbats, 0}, {143, kFpZurichCondensed, 0},
    {144, kFpSwiss, 0},         {145, nullptr, kPitchTenths}, {146, kFpSwiss, 0},
};

}  // namespace

FpCharWidths FpWidthsOfCode(int font) {
  for (const TableOfCode& t : kTables)
    if (t.code == font) return {t.table, t.pitchTenths};
  return {nullptr, kPitchTenths};
}

FpCharWidths FpWidthsOfIniFont(const std::string& printerName) {
  if (printerName == "OCRA") return {kFpOcrA, 0};
  if (printerName.rfind("OCR", 0) == 0) return {kFpOcrB, 0};
  return {};
}

int FpCharWidth(const std::uint8_t* table, unsigned char code) {
  return code < 32 ? 0 : table[code - 32];
}
