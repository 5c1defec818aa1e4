#include "testsupport/desktop/Desktop.h"

#include <sstream>

#include "testsupport/Eventually.h"
#include "testsupport/TempFolder.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Looks that start a program are a few a second: a loaded machine is not loaded further.
constexpr std::chrono::milliseconds kLookEvery(250);

int ShellValue(const std::string& shell, const std::string& name) {
  const std::size_t at = shell.find(name + "=");
  if (at == std::string::npos) return 0;
  return std::atoi(shell.c_str() + at + name.size() + 1);
}

}  // namespace

Desktop::Desktop(int width, int height)
    : display_(std::to_string(width) + "x" + std::to_string(height) + "x24"), width_(width), height_(height) {
  if (!display_.ready) return;
  // the window manager's own settings folder, so that no user's set-up changes the test
  wmHome_ = fs::temp_directory_path() / ("orvane-desktop-" + std::to_string(display_.number));
  fs::create_directories(wmHome_);
  wm_ = std::make_unique<ChildProcess>(std::vector<std::string>{
      "/usr/bin/env", "DISPLAY=" + Name(), "HOME=" + wmHome_.string(), "XDG_CONFIG_HOME=" + (wmHome_ / "config").string(),
      "openbox", "--sm-disable"});
  // the manager has taken the screen when the root window names it
  ready_ = Eventually(
      [&] { return Run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos; },
      std::chrono::seconds(60), kLookEvery);
}

Desktop::~Desktop() {
  wm_.reset();
  std::error_code ignored;
  if (!wmHome_.empty()) fs::remove_all(wmHome_, ignored);
}

std::string Desktop::Run(const std::string& command, int* status) const {
  return RunCommand("DISPLAY=" + Name() + " " + command, status);
}

void Desktop::Click(int x, int y, int button) const {
  Run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button));
}

void Desktop::DoubleClick(int x, int y) const {
  Run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click --repeat 2 --delay 80 1");
}

void Desktop::Drag(int x, int y, int toX, int toY) const {
  auto at = [](int px, int py) { return " mousemove --sync " + std::to_string(px) + " " + std::to_string(py); };
  Run("xdotool" + at(x, y) + " mousedown 1" + at(x + (toX > x ? 4 : -4), y + (toY > y ? 4 : -4)) +
      at((x + toX) / 2, (y + toY) / 2) + at(toX, toY) + " mouseup 1");
}

void Desktop::Key(const std::string& keys) const { Run("xdotool key --delay 60 " + ShellQuote(keys)); }

void Desktop::Type(const std::string& text) const { Run("xdotool type --delay 60 -- " + ShellQuote(text)); }

std::vector<std::string> Desktop::Windows(const std::string& namePattern) const {
  std::istringstream in(Run("xdotool search --onlyvisible --name " + ShellQuote(namePattern) + " 2>/dev/null"));
  std::vector<std::string> ids;
  for (std::string id; in >> id;) ids.push_back(id);
  return ids;
}

std::string Desktop::WaitForWindow(const std::string& namePattern, std::chrono::milliseconds wait) const {
  std::string id;
  Eventually(
      [&] {
        const auto ids = Windows(namePattern);
        id = ids.empty() ? std::string() : ids.front();
        return !id.empty();
      },
      wait, kLookEvery);
  return id;
}

bool Desktop::WaitForNoWindow(const std::string& namePattern, std::chrono::milliseconds wait) const {
  return Eventually([&] { return Windows(namePattern).empty(); }, wait, kLookEvery);
}

std::string Desktop::ActiveWindowName() const {
  std::string name = Run("xdotool getactivewindow getwindowname 2>/dev/null");
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

std::optional<WindowBox> Desktop::Box(const std::string& id) const {
  int status = -1;
  const std::string shell = Run("xdotool getwindowgeometry --shell " + id + " 2>/dev/null", &status);
  if (status != 0 || shell.find("WIDTH=") == std::string::npos) return std::nullopt;
  WindowBox box;
  box.x = ShellValue(shell, "X");
  box.y = ShellValue(shell, "Y");
  box.width = ShellValue(shell, "WIDTH");
  box.height = ShellValue(shell, "HEIGHT");
  // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
  const std::string extents = Run("xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null");
  if (const std::size_t at = extents.find(" = "); at != std::string::npos) {
    std::istringstream in(extents.substr(at + 3));
    char comma = 0;
    in >> box.frameLeft >> comma >> box.frameRight >> comma >> box.frameTop >> comma >> box.frameBottom;
  }
  return box;
}

bool Desktop::Shot(const fs::path& png) const {
  fs::create_directories(png.parent_path());
  int status = -1;
  RunCommand("import -display " + Name() + " -window root " + ShellQuote(png.string()) + " 2>/dev/null", &status);
  return status == 0 && fs::exists(png);
}

std::vector<ScreenLine> Desktop::Read(const fs::path& png) const {
  if (!Shot(png)) return {};
  return ReadScreenText(png);
}

std::vector<ScreenLine> Desktop::ReadArea(const fs::path& png, const ScreenRect& area) const {
  fs::create_directories(png.parent_path());
  const std::string crop = std::to_string(area.Width()) + "x" + std::to_string(area.Height()) + "+" +
                           std::to_string(area.left) + "+" + std::to_string(area.top);
  int status = -1;
  RunCommand("import -display " + Name() + " -window root -crop " + crop + " +repage " + ShellQuote(png.string()) +
                 " 2>/dev/null",
             &status);
  if (status != 0) return {};
  std::vector<ScreenLine> lines = ReadScreenText(png);
  auto shift = [&](auto& box) {
    box.left += area.left;
    box.right += area.left;
    box.top += area.top;
    box.bottom += area.top;
  };
  for (ScreenLine& line : lines) {
    shift(line);
    for (ScreenLine::Word& w : line.words) shift(w);
  }
  return lines;
}

std::optional<ScreenLine> Desktop::WaitForText(const std::string& phrase, std::chrono::milliseconds wait,
                                               const fs::path& png) const {
  std::optional<ScreenLine> found;
  Eventually([&] { return (found = FindPhrase(Read(png), phrase)).has_value(); }, wait, std::chrono::milliseconds(300));
  return found;
}

bool Desktop::ClickText(const std::string& phrase, std::chrono::milliseconds wait, const fs::path& png) const {
  const auto found = WaitForText(phrase, wait, png);
  if (found) Click(found->CentreX(), found->CentreY());
  return found.has_value();
}

}  // namespace testsupport
