#include "logoeditor/EditorState.h"

#include <atomic>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/runtime/RuntimeDir.h"

namespace logo {

namespace {
// The one run the process may have open: the editor's state belongs to it alone.
std::atomic<bool> g_runOpen{false};
}  // namespace

int ZoomFactor(double percent) {
  if (percent == 0) percent = 100;
  if (percent < 100) return 0;
  return int((percent + 50) / 100);
}

std::filesystem::path EditorState::DefaultIniPath() {
  auto dir = plat::ConfigDir();
  return dir ? *dir / "LogoEditor.ini" : std::filesystem::path();
}

std::unique_ptr<EditorState> EditorState::Open(RunStart start) {
  bool expected = false;
  if (!g_runOpen.compare_exchange_strong(expected, true)) return nullptr;
  try {
    return std::unique_ptr<EditorState>(new EditorState(std::move(start)));
  } catch (...) {
    g_runOpen = false;
    throw;
  }
}

EditorState::EditorState(RunStart start)
    : blackWhite(start.blackWhite),
      logoSize(start.logoSize),
      presets(start.presets),
      presetCount(start.presets ? start.presetCount : 0),
      iniPath((start.iniPath.empty() ? DefaultIniPath() : start.iniPath).string()),
      log(start.logPath.empty() ? TraceLog::DefaultPath() : start.logPath),
      hostText(start.hostText),
      logoBitmap_(start.bitmap) {}

EditorState::~EditorState() {
  DropLogoBitmap();
  g_runOpen = false;
}

void EditorState::AdoptOwnSizeRecord() {
  if (logoSize) return;
  ownSize_ = std::make_unique<std::array<int, 2>>(std::array<int, 2>{0, 0});
  logoSize = ownSize_->data();
}

void EditorState::ReplaceLogoBitmap(HBITMAP own) {
  // the caller's input stays the caller's; a bitmap of the run's own that is replaced goes
  if (ownsLogoBitmap_ && logoBitmap_ && logoBitmap_ != own) DeleteObject(logoBitmap_);
  logoBitmap_ = own;
  ownsLogoBitmap_ = own != nullptr;
}

void EditorState::DropLogoBitmap() {
  if (ownsLogoBitmap_ && logoBitmap_) DeleteObject(logoBitmap_);
  logoBitmap_ = nullptr;
  ownsLogoBitmap_ = false;
}

std::string EditorState::HostText(int id, int size) const {
  if (!hostText || size <= 0) return {};
  std::string buffer(std::size_t(size), '\0');
  // the buffer is cleared first: a host that writes nothing has no text
  hostText(id, buffer.data(), size);
  buffer.back() = '\0';
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

HBITMAP EditorState::HandBack() {
  if (!ownsLogoBitmap_) return nullptr;
  ownsLogoBitmap_ = false;
  return std::exchange(logoBitmap_, nullptr);
}

}  // namespace logo
