// The spooler driver's parameter text, its port or printer text, its model names and its
// colour table: plain functions on plain records, used by the driver and its dialog.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The model names the module loads under; NBS mode is the default under "DRVPLASTIC".
bool WinModelAccepted(std::string_view moduleFileName);
bool WinModelDefaultsToNbs(std::string_view moduleFileName);

enum class WinSelect { PrintTime, Default, OnPort };
enum class WinRop { And, Copy, Or };

struct WinSettings {
  bool colour = false;
  bool nbs = false;
  int rotation = 0;  // 0, 90, 180, 270
  WinSelect select = WinSelect::Default;
  bool sendSize = false;  // "D": the label's size as a user-defined paper
  bool keepSize = false;  // "K": the page size of the printer stays; without either the page is the label's size
  bool printerFonts = false;
  WinRop rop = WinRop::Copy;
  bool copyLimit = false;  // "X": the printer is asked for one copy
  int maxCopies = 0;       // the number after "X"
  bool singleImage = false;
  bool linesAsRects = false;
  int bin = 0;  // "P" n, 0 for none
};

// Longest parameter text and port text the driver keeps.
inline constexpr std::size_t kWinParamChars = 59;
inline constexpr std::size_t kWinPortChars = 259;

// Words split at blanks, any case, read in order from the defaults; unknown words are
// ignored. False for a text longer than kWinParamChars (nothing is changed then).
bool ParseWinParams(std::string_view text, bool nbsModel, WinSettings& out);
// The text the parameter dialog writes for the settings: the words that the dialog shows,
// and the rotation, copy maximum and mode the dialog cannot show, so that nothing is lost.
std::string ComposeWinParams(const WinSettings& s, bool nbsModel);
// The words offered to the host (sub-code 139), ending with an empty one.
const char* const* WinKeywords();

// A port text "printer (port)": the printer without the blank before the parentheses and
// the port inside them; any other text is the printer text alone, with no port.
struct WinPortText {
  std::string printer;
  std::string port;
};
WinPortText SplitWinPortText(std::string_view text);

// The colour table: empty in monochrome; in colour the screen's sixteen pen colours, then a
// colour cube until 272 entries or the cube's end.
inline constexpr int kWinMaxColours = 272;
std::vector<std::uint32_t> WinColourTable(bool colour);  // COLORREF values (0x00BBGGRR)
