// The records of a coder label format, as texts without their ESC lead-in: number widths by
// the model, the format name, the field records of both command sets and the job settings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "PrinterDrivers/drvcoder/CoderSettings.h"

inline constexpr char kCoderVt = '\x0B';
inline constexpr int kCoderNameLength = 10;

// The value with leading zeros to `width` digits (a negative one as "-" and width - 1 digits).
std::string CoderNumber(int value, int width);
// The label file's name: after the last backslash or slash, up to the last dot, blank-padded
// or cut to 10 characters, upper case.
std::string CoderFormatName(std::string_view labelPath);

// The point sizes of the engine's size index, one table for the text records of both sets,
// the screen fonts and the text extents: index 0-20 gives 6, 7, 8, 9, 10, 11, 12, 14, 16, 18,
// 20, 22, 24, 28, 32, 36, 40, 48, 56, 64, 72 points; an index past the end the largest.
int CoderPointSize(int sizeIndex);
// Four fifths of the character height (label units) in front of the text's base by rotation.
struct CoderPoint {
  int x, y;
};
struct CoderBox {
  int left, top, right, bottom;  // label units
};
CoderPoint CoderTextAnchor(const CoderBox& box, int rotation, int points);
// Left and top moved to 0 at least, the width and height kept.
CoderBox ClampCoderBox(CoderBox box);

// "L": x, y, width, height and the two strokes, in dots.
std::string CoderLineRecord(const CoderSettings& s, int x, int y, int width, int height, int vertical,
                            int horizontal);
// "G": x, y, bytes per row and rows; the rows follow the record.
std::string CoderGraphicRecord(const CoderSettings& s, int x, int y, int rowBytes, int rows);
// The picture's numbers fit the widths of its "G" record (a larger picture is not sent cut).
bool CoderGraphicFits(const CoderSettings& s, int x, int y, int rowBytes, int rows);

// The older text record "T" with fixed data.
struct CoderTextRecord {
  int font = 1;  // the coder's
  int x = 0, y = 0, points = 12, rotation = 0;
  bool inverse = false;
  int textType = 0;       // 0 plain, 1 and 2 older date and time, 3 to 6 date items and shift codes
  std::string afterType;  // what follows the text type: a date's separator and offset, or its codes
  char kind = 'F';
  std::string data;  // the data part after the kind letter, its VT included
};
std::string CoderTextRecordText(const CoderSettings& s, const CoderTextRecord& t);
// The older barcode record "B".
struct CoderBarcodeRecord {
  int kind = 0;  // the coder's
  int x = 0, y = 0, height = 0, rotation = 0;
  int bars[4] = {}, spaces[4] = {};
  bool readable = false;
  char dataKind = 'F';
  std::string data;  // the data part, its VT included
};
std::string CoderBarcodeRecordText(const CoderSettings& s, const CoderBarcodeRecord& b);

// A variable field's mask as the engine names it: the name, then one '_' a character.
struct CoderMask {
  std::string name;
  int length = 0;  // at most 139
};
// False for a text that names no variable (no name or no '_').
bool ParseCoderMask(std::string_view mask, CoderMask* out);

// The newer set's "#T" and "#B" field records.
std::string CoderNgFieldRecord(char recordKind, int number, int x, int y, int rotation, bool flag,
                               std::string_view dataType, std::string_view text, std::string_view parameters);

// The job settings: "S" (empty for continuous-motion models), "D", and "P", "N000", "O000"
// for models outside class 4.
std::string CoderSpeedRecord(const CoderSettings& s, int speed);
std::string CoderDensityRecord(const CoderSettings& s, int density);
// The pressure value kept: 0 becomes 20, above 26 becomes 26.
int CoderPressure(int pressure);
