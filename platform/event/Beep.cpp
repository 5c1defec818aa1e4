#include "platform/event/Beep.h"

#include <mutex>

namespace plat {
namespace {
std::mutex g_beepLock;
BeepSound& Sound() {
  static BeepSound s;
  return s;
}
}  // namespace

void SetBeepSound(BeepSound sound) {
  std::lock_guard l(g_beepLock);
  Sound() = std::move(sound);
}

}  // namespace plat

BOOL MessageBeep(UINT type) {
  plat::BeepSound sound;
  {
    std::lock_guard l(plat::g_beepLock);
    sound = plat::Sound();
  }
  if (sound) sound(type);
  return 1;
}
