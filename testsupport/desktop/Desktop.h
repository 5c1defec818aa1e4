// A desktop of the test's own: an X server (Xvfb) with a window manager (openbox), where a
// program is driven only by X input events (xdotool, through the XTest extension) and what
// it shows is read back from the screen (ImageMagick's import, then tesseract).
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/ChildProcess.h"
#include "testsupport/VirtualDisplay.h"
#include "testsupport/desktop/ScreenPicture.h"
#include "testsupport/desktop/ScreenText.h"

namespace testsupport {

// A window's place on the screen: its client area, and the frame the window manager drew
// around it (title bar on top).
struct WindowBox {
  int x = 0, y = 0, width = 0, height = 0;
  int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
};

class Desktop {
 public:
  explicit Desktop(int width = 1280, int height = 1024);
  ~Desktop();
  bool Ready() const { return ready_; }
  std::string Name() const { return display_.Name(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // A command line run with this desktop's display; its output.
  std::string Run(const std::string& command, int* status = nullptr) const;

  // Input, as the X server delivers a user's: pointer moves and clicks at screen points,
  // keys (xdotool's names: "ctrl+n", "Return", "Tab") and text typed key by key.
  void Click(int x, int y, int button = 1) const;
  void DoubleClick(int x, int y) const;
  // Button 1 held from the point to the other, the pointer moved in steps as a hand does.
  void Drag(int x, int y, int toX, int toY) const;
  void Key(const std::string& keys) const;
  void Type(const std::string& text) const;

  // The visible top-level windows whose name matches the pattern (a regular expression);
  // the first one's id after waiting for it, empty when none came.
  std::vector<std::string> Windows(const std::string& namePattern) const;
  std::string WaitForWindow(const std::string& namePattern, std::chrono::milliseconds wait) const;
  bool WaitForNoWindow(const std::string& namePattern, std::chrono::milliseconds wait) const;
  std::string ActiveWindowName() const;
  std::optional<WindowBox> Box(const std::string& id) const;

  // The screen as a PNG file, and its text lines as OCR reads them.
  bool Shot(const std::filesystem::path& png) const;
  std::vector<ScreenLine> Read(const std::filesystem::path& png) const;
  // The text of a part of the screen only (a small box reads faster), in screen pixels.
  std::vector<ScreenLine> ReadArea(const std::filesystem::path& png, const ScreenRect& area) const;
  // The screen's line that holds the phrase, after reading the screen until it shows.
  std::optional<ScreenLine> WaitForText(const std::string& phrase, std::chrono::milliseconds wait,
                                        const std::filesystem::path& png) const;
  // Clicks the middle of the phrase once the screen shows it.
  bool ClickText(const std::string& phrase, std::chrono::milliseconds wait, const std::filesystem::path& png) const;

 private:
  VirtualDisplay display_;
  std::unique_ptr<ChildProcess> wm_;
  std::filesystem::path wmHome_;
  int width_, height_;
  bool ready_ = false;
};

}  // namespace testsupport
