// The engine's binding of the JPEG module, loaded by file name with its two reader entry
// points bound by name (both, or the module is unloaded again).
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/memory/GlobalMem.h"

namespace plat {
class Module;
}

class CJpg {
 public:
  using LoadFn = HBITMAP (*)(const char*, int*);
  CJpg();
  virtual ~CJpg();
  CJpg(const CJpg&) = delete;
  CJpg& operator=(const CJpg&) = delete;

  int jpgInit(const std::filesystem::path& moduleFile, void* language);
  void jpgExit();
  int jpgModuleOK() const { return module_ ? 1 : 0; }
  // 1 when the module is loaded and the name's extension is JPG or JIF (any case).
  int jpgCheckFileType(const std::u16string& name) const;
  // The module's readers on the name in the ANSI code page; null when not loaded.
  HBITMAP jpgLoadGraphicFile(const std::u16string& name, int* status);
  HBITMAP jpgLoadGifGraphicFile(const std::u16string& name, int* status);
  // A bitmap block compressed to a JPEG image through the module's memory mode; empty when
  // the module is not loaded or the compression fails.
  std::string jpgWriteToMemory(plat::HGLOBAL dib);

 private:
  HBITMAP Call(LoadFn fn, const std::u16string& name, int* status);
  void* language_ = nullptr;
  std::unique_ptr<plat::Module> module_;
  LoadFn load_ = nullptr;
  LoadFn loadGif_ = nullptr;
};
