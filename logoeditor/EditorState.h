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

class QImage;
class QKeyEvent;
class QObject;
class QString;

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
  // The bold, italic and underline switches of the formatting bar.
  struct TextSwitches {
    bool bold = false, italic = false, underline = false;
  };
  virtual TextSwitches FormatSwitches() const { return {}; }
  // A notice the user must see while the editor goes on (the status bar's).
  virtual void ShowNotice(const QString&) {}
};

// The selection and text tools, once they exist: they hold pixels outside the buffers
// (the text being typed, a lifted selection), which the hand-back asks them to put in
// first, take the strokes of their tools, and answer the Edit commands and keys. Every
// call may be left unanswered.
class ToolSeam {
 public:
  virtual ~ToolSeam() = default;
  virtual void TextSave() {}
  virtual void UpdateBufferWithSelectedRegion() {}
  // strokes in client coordinates at zoom factor zf
  virtual void SelectDown(int /*x*/, int /*y*/, int /*zf*/) {}
  virtual void SelectMove(int /*x*/, int /*y*/, int /*zf*/) {}
  virtual void SelectUp(int /*x*/, int /*y*/, int /*zf*/) {}
  virtual void TextDown(int /*x*/, int /*y*/, int /*zf*/) {}
  virtual void TextMove(int /*x*/, int /*y*/, int /*zf*/) {}
  virtual void TextUp(int /*x*/, int /*y*/, int /*zf*/) {}
  // the open text box: its pointer shapes while the pointer moves (resizing with the left
  // button held on its edge), and the end of a resize
  virtual bool TextBoxOpen() const { return false; }
  virtual void TextBoxPointer(int /*x*/, int /*y*/, int /*zf*/, bool /*resizing*/) {}
  virtual void TextBoxReleased(bool /*resized*/) {}
  // A key for the open text box, addressed to `target`: true when it took the key.
  virtual bool TextBoxKey(QObject* /*target*/, QKeyEvent&) { return false; }
  // the Edit commands
  virtual void CopySelectedRegion() {}
  virtual void CutCopySelectedRegion() {}
  virtual void PasteSelectedRegion() {}
  // An imported picture placed as a floating region, the clipboard left alone.
  virtual void PasteImage(const QImage&) {}
  virtual void SelectAll() {}
  virtual void DeleteSelectedRegion() {}
  virtual void EscapeSelectedRegion() {}
  virtual void ClearAll() {}
};

// The file commands, once they exist.
class FileSeam {
 public:
  virtual ~FileSeam() = default;
  virtual void OnFileNew() {}
  virtual void OnFileOpen() {}
  virtual void OnFileSave() {}
  virtual void OnFileSaveas() {}
  virtual void SaveInViewMode() {}
  // The name the logo was opened or saved under; empty while it has none.
  virtual std::string FileName() const { return {}; }
};

// The host's text source: fills an 8-bit buffer of `size` characters for a text id.
using HostTextCallback = int (*)(int id, char* buffer, int size);

struct RunStart {
  bool blackWhite = false;
  int* logoSize = nullptr;   // {width, height}, the caller's; may be null
  HBITMAP bitmap = nullptr;  // the caller's input, left to the caller; may be null
  const PresetShape* presets = nullptr;
  int presetCount = 0;
  std::filesystem::path iniPath{};  // empty: LogoEditor.ini in the user's configuration folder
  std::filesystem::path logPath{};  // empty: the run log in the user's state folder
  HostTextCallback hostText = nullptr;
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
  FileSeam* files = nullptr;
  HostTextCallback hostText = nullptr;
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
  // The host's text for an id; empty without a callback or when the host has none.
  std::string HostText(int id, int size) const;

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
