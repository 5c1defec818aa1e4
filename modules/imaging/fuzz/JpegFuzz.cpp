// Any bytes decoded by the JPEG module from memory: a bitmap or an error code, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/module/Module.h"

namespace {
struct Jpeg {
  plat::Module* module = nullptr;
  HBITMAP (*load)(const char*, int*) = nullptr;
  int (*enable)(void*, DWORD) = nullptr;
  int (*disable)() = nullptr;
};
const Jpeg& Module() {
  static Jpeg j = [] {
    Jpeg r;
    // Kept loaded for the whole run; the modules' folder "bin" lies beside the program's.
    std::error_code ec;
    const auto bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "bin";
    plat::Module* m = r.module = plat::Module::Open(bin / "JpegIO.so").release();
    if (!m) return r;
    r.load = m->Get<HBITMAP (*)(const char*, int*)>("JpegIOLoadGraphic");
    r.enable = m->GetOrdinal<int (*)(void*, DWORD)>(7);
    r.disable = m->GetOrdinal<int (*)()>(8);
    return r;
  }();
  return j;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Jpeg& j = Module();
  if (!j.load || !j.enable || !j.disable || size > 1 << 20) return 0;
  std::vector<std::uint8_t> copy(data, data + size);
  j.enable(copy.empty() ? nullptr : copy.data(), DWORD(copy.size()));
  int error = 0;
  const plat::gdi::OwnedBitmap b(j.load(nullptr, &error));
  j.disable();
  return 0;
}
