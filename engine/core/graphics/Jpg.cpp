#include "engine/core/graphics/Jpg.h"

#include "platform/module/Module.h"
#include "platform/text/Codepage.h"

CJpg::CJpg() = default;
CJpg::~CJpg() = default;

int CJpg::jpgInit(const std::filesystem::path& moduleFile, void* language) {
  jpgExit();
  language_ = language;
  std::error_code ec;
  if (!std::filesystem::exists(moduleFile, ec)) return 0;
  auto bound = plat::OpenWithSymbols(moduleFile, {"JpegIOLoadGraphic", "JpegIOLoadGifGraphic"});
  if (!bound) return 0;
  load_ = reinterpret_cast<LoadFn>(bound->symbols[0]);
  loadGif_ = reinterpret_cast<LoadFn>(bound->symbols[1]);
  module_ = std::move(bound->module);
  return 1;
}

void CJpg::jpgExit() {
  load_ = loadGif_ = nullptr;
  module_.reset();
}

int CJpg::jpgCheckFileType(const std::u16string& name) const {
  if (!module_) return 0;
  std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos) return 0;
  std::u16string ext = name.substr(dot + 1);
  for (auto& c : ext)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return ext == u"JPG" || ext == u"JIF" ? 1 : 0;
}

HBITMAP CJpg::Call(LoadFn fn, const std::u16string& name, int* status) {
  if (!module_ || !fn) return nullptr;
  std::string ansi = plat::Utf16ToAnsi(name);
  if (ansi.size() >= 260) return nullptr;
  int s = 0;
  HBITMAP b = fn(ansi.c_str(), &s);
  if (status) *status = s;
  return b;
}

HBITMAP CJpg::jpgLoadGraphicFile(const std::u16string& name, int* status) { return Call(load_, name, status); }
HBITMAP CJpg::jpgLoadGifGraphicFile(const std::u16string& name, int* status) { return Call(loadGif_, name, status); }

std::string CJpg::jpgWriteToMemory(plat::HGLOBAL dib) {
  using EnableFn = int (*)(void*, DWORD);
  using WriteFn = int (*)(const char*, plat::HGLOBAL);
  using WrittenFn = DWORD (*)(void*);
  using DisableFn = int (*)();
  if (!module_ || !dib) return {};
  auto enable = reinterpret_cast<EnableFn>(module_->Symbol("JpgEnableMemoryFile"));
  auto write = reinterpret_cast<WriteFn>(module_->Symbol("JpgWriteGraphicFile"));
  auto written = reinterpret_cast<WrittenFn>(module_->Symbol("JpgGetBytesWrittenToMemory"));
  auto disable = reinterpret_cast<DisableFn>(module_->Symbol("JpgDisableMemoryFile"));
  if (!enable || !write || !written || !disable) return {};
  // four times the bitmap's size holds any JPEG image of it
  const std::size_t capacity = plat::GlobalSize(dib) * 4 + 4096;
  if (capacity > 0xFFFFFFFFu) return {};
  std::string buffer(capacity, '\0');
  enable(buffer.data(), DWORD(capacity));
  const int result = write("", dib);
  const DWORD bytes = written(buffer.data());
  disable();
  if (result != 0 || bytes == 0 || bytes > capacity) return {};
  buffer.resize(bytes);
  return buffer;
}
