// The commands of the label stream, one writer per command with the dialect as a parameter,
// so the brace and the angle dialect are written by the same code. Sizes are label units.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvze4000/Ze4000Models.h"

// printf into a string
std::string Ze4000Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The family header's values from the printer data dialog.
struct Ze4000PrinterData {
  int heads = 1;          // bit mask, head 1 always on
  int printsPerHead = 1;  // 1-6
  int sideSteps = 0;      // 0-3
  int ribbonAdvance = 5400, partialAdvance = 0, advances = 1;
};

// The two words the host keeps the printer data in (sub-codes 216 and 217): heads in the
// low byte, prints per head and side steps in the next (low and high 4 bits), the number of
// advances in the third; the ribbon advance and the partial advance in the second word's
// low and high 16 bits.
Ze4000PrinterData Ze4000UnpackPrinterData(const std::int32_t words[2]);
void Ze4000PackPrinterData(const Ze4000PrinterData& data, std::int32_t words[2]);
// The dialog's limits: ribbon advance 0-9000, partial advance 0-3000 (0.1 mm).
inline constexpr int kZe4000MaxRibbonAdvance = 9000, kZe4000MaxPartialAdvance = 3000;
inline constexpr int kZe4000DefaultRibbonAdvance = 5400;
bool Ze4000AdvancesValid(int ribbonAdvance, int partialAdvance);

struct Ze4000HeaderValues {
  std::string name;
  int height = 0, width = 0;  // label units
  int ribbon = 0;             // label units
  bool ribbonInHeader = false;
  std::vector<int> fontCodes;  // angle: the distinct printer fonts, ascending
  Ze4000PrinterData data;
};
std::string Ze4000FormatHeader(const Ze4000Model& model, const Ze4000HeaderValues& v);

// The print setting command; empty when nothing is sent.
std::string Ze4000PrintSetting(Ze4000Dialect dialect, bool ribbonInHeader, int speedIndex, int darkness);

std::string Ze4000TextCommand(Ze4000Dialect dialect, int x, int y, int direction, int fontCode, int points,
                              int widthPercent, int style, std::string_view data);
std::string Ze4000BarcodeCommand(int x, int y, int direction, bool readable, int printerType, int narrow,
                                 std::string_view ratio, int height, std::string_view data);
std::string Ze4000LineCommand(Ze4000Dialect dialect, int x, int y, int direction, int thickness, int length);
std::string Ze4000GraphicPlacement(int x, int y, std::string_view name);

// A date or time placeholder text of one field turned into the printer's clock commands:
// the lines that go before the field and the data with the placeholders.
struct Ze4000ClockData {
  std::vector<std::string> commands;  // time command first
  std::string data;
};
struct DriverEscapeItem;
// False when the items hold what the printer's clock cannot print.
bool Ze4000CheckClockItems(const DriverEscapeItem* items, int count);
Ze4000ClockData Ze4000ClockCommands(Ze4000Dialect dialect, const DriverEscapeItem* items, int count, int* dateNumber,
                                    int* timeNumber, std::string_view lineEnd);

// The variable mask of sub-code 85: the prefix before its first underscore and the run.
struct Ze4000MaskRun {
  std::string prefix;
  int length = 0;           // underscores, plus 1 for a dot with underscores after it
  bool dot = false;
  int afterDot = 0;         // underscores after the dot
  bool Present() const { return length > 0 || dot; }
};
Ze4000MaskRun Ze4000ParseMask(std::string_view mask);
// Sub-codes 51 and 101: the marked part of the text, or the run of 'W' or '?' when the text
// ends inside it or it is blank.
std::string Ze4000MaskFilter(std::string_view mask, std::string_view text, bool wide);
// The definition line of a mask field and its placeholder.
struct Ze4000MaskField {
  std::string definition, placeholder;
};
Ze4000MaskField Ze4000MaskFieldOf(Ze4000Dialect dialect, const Ze4000MaskRun& run, std::string text, int number,
                                  bool barcode);

// Field data that would end its command or the format early, or make the printer read a
// placeholder it was not sent: refused rather than written.
bool Ze4000SafeData(Ze4000Dialect dialect, std::string_view data);
