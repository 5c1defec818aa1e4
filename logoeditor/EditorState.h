// The state of one editing run: what the caller handed in, the drawing settings, the run
// log and the ini file, and the seams the frame and its bars plug into when they exist.
// One run at a time: Open refuses a second while one is open.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "logoeditor/DrawingSettings.h"
#include "logoeditor/TraceLog.h"
#include "platform/gdi/GdiTypes.h"

namespace logo {

// A shape the caller asks to have drawn at start, seven 32-bit fields as the caller lays
// them out. Only the low byte of `kind` counts: 0 a rectangle, any other a line.
struct PresetShape {
  std::int32_t kind;
  std::int32_t x1, y1, x2, y2;
  std::uint32_t colour;  // 0x00BBGGRR
  std::int32_t reserved;
};
static_assert(sizeof(PresetShape) == 28);

// The editing view as the settings see it.
class ViewSeam {
 public:
  virtual ~ViewSeam() = default;
  // Whole view repainted, background included.
  virtual void InvalidateAll() = 0;
};

// What the view tells the frame, once there is one; every call may be left unanswered.
class FrameSeam {
 public:
  virtual ~FrameSeam() = default;
  virtual void SetZoomSlider(int) {}
  virtual void SetZoomText(const std::string&) {}
  virtual void ShowLogoSize(int /*height*/, int /*width*/) {}
  // The grey-scale pane is open and shown.
  virtual bool GreyPaneShown() const { return false; }
};

// The tools that hold pixels outside the buffers (the text being typed, a lifted
// selection), once they exist: the hand-back asks them to put those in first.
class ToolSeam {
 public:
  virtual ~ToolSeam() = default;
  virtual void TextSave() {}
  virtual void UpdateBufferWithSelectedRegion() {}
};

struct RunStart {
  bool blackWhite = false;
  int* logoSize = nullptr;       // {width, height}, the caller's; may be null
  HBITMAP bitmap = nullptr;      // the caller's input, left to the caller; may be null
  const PresetShape* presets = nullptr;
  int presetCount = 0;
  std::filesystem::path iniPath{};  // empty: LogoEditor.ini in the user's configuration folder
  std::filesystem::path logPath{};  // empty: the run log in the user's state folder
};

class EditorState {
 public:
  // The run's state, or null while another run is open.
  static std::unique_ptr<EditorState> Open(RunStart start);
  static std::filesystem::path DefaultIniPath();
  ~EditorState();
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  const bool blackWhite;
  // The caller's size record, or the run's own when the caller gave none.
  int* logoSize;
  const PresetShape* presets;
  int presetCount;
  const std::string iniPath;
  const TraceLog log;
  DrawingSettings drawing;

  ViewSeam* view = nullptr;
  FrameSeam* frame = nullptr;
  ToolSeam* tools = nullptr;
  // The size dialog when no size record came: true with a size on OK, false on Cancel.
  // None (as now, before the dialogs exist) counts as Cancel.
  std::function<bool(int& width, int& height)> askLogoSize;

  // The bitmap the view shows and the run hands back. The caller's input until the model is
  // built; after that the run's own, deleted with the run unless handed back.
  HBITMAP LogoBitmap() const { return logoBitmap_; }
  void ReplaceLogoBitmap(HBITMAP own);
  void DropLogoBitmap();
  // The bitmap for the caller, who owns it from now on (null when nothing is to go back).
  HBITMAP HandBack();
  // Gives the run a size record of its own ({0, 0}) when the caller gave none.
  void AdoptOwnSizeRecord();

  void Trace(std::string_view text) const { log.Write(text); }

  // ---- drawing settings ----
  void ResetDrawingSettings();
  void SetCurrentTool(int tool) { drawing.currentTool = tool; }
  void SetCurrentLineStyle(int style) { drawing.lineStyle = style; }
  void SetCurrentLineColor(COLORREF c) { drawing.lineColor = c; }
  void SetCurrentFillColor(COLORREF c) { drawing.fillColor = c; }
  void SetCurrentTextColor(COLORREF c) { drawing.textColor = c; }
  void SetCurrentTextBack(COLORREF c) { drawing.textBack = c; }
  void SetCurrentThickness(double t) { drawing.thickness = t; }
  int GetLineStyle();
  int GetRectStyle();
  void SetRectStyle(int style);
  // Stored and shown only while a view is registered.
  void SetZoomPercent(double percent);

  // ---- stored settings, one ini section per mode ----
  void GetIniFileInfo();
  void GetIniBWFileInfo();
  void SetIniFileInfo();
  void SetIniBWFileInfo();
  void SaveIniSettings();
  // The current mode's section read and applied.
  void ReadStoredSettings();

 private:
  explicit EditorState(RunStart start);
  void WriteStyle(const char* colourKey, const char* bwKey, int style);

  HBITMAP logoBitmap_;
  bool ownsLogoBitmap_ = false;
  std::unique_ptr<std::array<int, 2>> ownSize_;
};

// The editor's zoom rule: 0 % reads as 100 %; below 100 % the factor is 0, else
// (percent + 50) / 100 truncated (250 % gives 3).
int ZoomFactor(double percent);

}  // namespace logo
