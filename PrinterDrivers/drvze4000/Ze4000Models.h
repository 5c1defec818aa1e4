// The ZE4000 family's model table, resident fonts, size lists and print speeds.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

enum class Ze4000Dialect { Brace, Angle };

struct Ze4000Model {
  int number;
  const char* name;
  bool angle;
  int factor;                 // dots per 100 label units
  int maxWidth, maxLength;    // label units
  bool ribbonInFormat;        // default of the header's ribbon length
  bool printerData;           // the printer data dialog
  bool sideSteps;             // side steps and the long header
  bool ze4000Format;          // the family's own header
  bool extraFonts;            // extra fonts in the options page
  bool barcodeStartAdjust;    // EAN-13 start edge moved inward
  bool textBaselineAdjust;
  Ze4000Dialect Dialect() const { return angle ? Ze4000Dialect::Angle : Ze4000Dialect::Brace; }
};

std::span<const Ze4000Model> Ze4000Models();
// Exact, case-sensitive; null for a name not in the table.
const Ze4000Model* FindZe4000Model(std::string_view name);
const Ze4000Model& DefaultZe4000Model();

inline constexpr int kZe4000BuiltinFonts = 8;
inline constexpr int kZe4000AngleFonts = 3;
inline constexpr int kZe4000FontEntries = 28;
inline constexpr int kZe4000FirstExtraEntry = 8;
inline constexpr int kZe4000ExtraFontBase = 122;  // printer code NN is font number NN + 122

struct Ze4000Font {
  std::string name;
  int code = 0;    // the printer's font code
  int number = 0;  // the engine's font number
  int flags = 0;
  int weight = 400;
  bool boldAllowed = false;
};
using Ze4000FontTable = std::array<Ze4000Font, kZe4000FontEntries>;

// The eight built-in entries, the extra ones empty.
Ze4000FontTable Ze4000BuiltinFonts();
// The entry of a font number with a name; entry 0 for a number not in the table.
const Ze4000Font& FindZe4000Font(const Ze4000FontTable& fonts, int number);
// The point sizes offered for a font number.
std::span<const int> Ze4000SizeList(int fontNumber);
// The size in points of a size argument (400 + index into the list).
int Ze4000Points(int fontNumber, int sizeArgument);
// The width percentage of a font at a horizontal magnification argument.
int Ze4000WidthPercent(Ze4000Dialect dialect, int fontNumber, int xArgument);
// Measured widths and heights are scaled per mille by font.
struct Ze4000Scale {
  int width, height;
};
Ze4000Scale Ze4000MeasureScale(int fontNumber);

// The print speed of an index (0-14); above 14: the fastest.
int Ze4000Speed(int index);
// The index of a speed; 0 when not in the table.
int Ze4000SpeedIndex(int speed);
inline constexpr int kZe4000SpeedCount = 15;
