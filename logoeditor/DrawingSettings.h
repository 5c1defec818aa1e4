// The current drawing settings of a run, read by the view on every paint and mouse event
// and written by the tool bars and panes. Start values are those of a fresh run.
#pragma once
#include <cstdint>
#include <string>

namespace logo {

using COLORREF = std::uint32_t;  // 0x00BBGGRR; a top byte of 0xFF is "no colour"
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr bool IsNoColour(COLORREF c) { return (c >> 24) == 0xFF; }

enum Tool : int {
  kToolLine = 0,
  kToolRectangle = 1,
  kToolEllipse = 2,
  kToolText = 3,
  kToolBrush = 4,
  kToolSelect = 5,
  kToolEraser = 6,
  kToolNone = 7,
};

// Styles of lines and outlines: 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot;
// any other value (-1 from a list without selection) draws solid.
constexpr int kLastStoredStyle = 7;

// A style list of a tool bar. Its first query after it is made answers the stored style,
// not its selection.
class StyleList {
 public:
  virtual ~StyleList() = default;
  // The selected entry, -1 with none.
  virtual int Selection() const = 0;
  bool firstQuery = true;
};

// A list of the text bar (the face or the size list): the text it currently shows.
class TextList {
 public:
  virtual ~TextList() = default;
  virtual std::string CurrentText() const = 0;
};

struct DrawingSettings {
  int currentTool = kToolNone;
  int lineStyle = 0;
  int rectStyle = 0;
  COLORREF lineColor = kBlack;
  COLORREF fillColor = kBlack;
  COLORREF textColor = kBlack;
  COLORREF textBack = kWhite;
  double thickness = 1.0;
  double zoomPercent = 100.0;
  int textFontIndex = 34;
  int textSizeIndex = 3;  // "9" of the size list
  int greyLevel = 1;      // slider position + 10
  StyleList* lineStyleList = nullptr;
  StyleList* rectStyleList = nullptr;
  TextList* textFontList = nullptr;
  TextList* textSizeList = nullptr;
};

}  // namespace logo
