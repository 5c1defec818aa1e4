#include "PrinterDrivers/framework/util/DriverConvert.h"

namespace drvutil {

void ReplaceAllW(std::u16string& text, std::u16string_view search, std::u16string_view replacement) {
  if (search.empty()) {
    text.insert(0, replacement);
    return;
  }
  ovn::ReplaceAll(text, search, replacement);
}

int FreeGlobalHandle(plat::HGLOBAL block, plat::HGLOBAL* handle) {
  if (!block) return -1;
  while (plat::GlobalUnlock(block)) {
  }
  plat::GlobalFree(block);
  if (handle) *handle = nullptr;
  return 0;
}

plat::HGLOBAL ReallocGlobal(plat::HGLOBAL block, std::size_t size, void** address) {
  if (address) *address = nullptr;
  plat::HGLOBAL h;
  if (block) {
    while (plat::GlobalUnlock(block)) {
    }
    h = plat::GlobalReAlloc(block, size, plat::GHND);
  } else {
    h = plat::GlobalAlloc(plat::GHND, size);
  }
  if (!h) return nullptr;
  void* p = plat::GlobalLock(h);
  if (address) *address = p;
  return h;
}

}  // namespace drvutil
