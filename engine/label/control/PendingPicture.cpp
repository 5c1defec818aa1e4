#include "engine/label/control/PendingPicture.h"

#include <map>
#include <mutex>

namespace pendingpicture {
namespace {

struct Waiting {
  tagREMOTE_MARKS* marks;
  std::size_t bytes;
};

std::mutex g_lock;
std::size_t g_held = 0;
std::map<const void*, Waiting> g_bySession;
std::map<const tagREMOTE_MARKS*, const void*> g_sessionOf;

// Under the lock: the block the marks hold leaves them and the books.
plat::HGLOBAL Release(tagREMOTE_MARKS& marks) {
  plat::HGLOBAL image = marks.pendingImage;
  marks.pendingImage = nullptr;
  marks.pendingBytes = 0;
  auto owner = g_sessionOf.find(&marks);
  if (owner != g_sessionOf.end()) {
    auto waiting = g_bySession.find(owner->second);
    if (waiting != g_bySession.end() && waiting->second.marks == &marks) {
      g_held -= waiting->second.bytes;
      g_bySession.erase(waiting);
    }
    g_sessionOf.erase(owner);
  }
  return image;
}

}  // namespace

bool Keep(tagREMOTE_MARKS& marks, plat::HGLOBAL image, std::uint32_t rest, const void* owner) {
  const std::size_t bytes = plat::GlobalSize(image);
  plat::HGLOBAL earlier = nullptr, other = nullptr;
  bool kept = false;
  {
    std::lock_guard lock(g_lock);
    earlier = Release(marks);
    auto waiting = g_bySession.find(owner);
    if (waiting != g_bySession.end()) other = Release(*waiting->second.marks);
    if (bytes <= kPendingPictureBytes - g_held) {
      g_held += bytes;
      g_bySession[owner] = Waiting{&marks, bytes};
      g_sessionOf[&marks] = owner;
      marks.pendingImage = image;
      marks.pendingBytes = rest;
      kept = true;
    }
  }
  // freed outside the lock
  plat::GlobalFree(earlier);
  plat::GlobalFree(other);
  if (!kept) plat::GlobalFree(image);
  return kept;
}

void Drop(tagREMOTE_MARKS& marks) {
  plat::HGLOBAL image;
  {
    std::lock_guard lock(g_lock);
    image = Release(marks);
  }
  plat::GlobalFree(image);
}

DrawingRoom::DrawingRoom(std::size_t bytes) {
  std::lock_guard lock(g_lock);
  if (bytes && bytes <= kPendingPictureBytes - g_held) {
    g_held += bytes;
    taken_ = bytes;
  }
}

DrawingRoom::~DrawingRoom() {
  if (!taken_) return;
  std::lock_guard lock(g_lock);
  g_held -= taken_;
}

std::size_t Held() {
  std::lock_guard lock(g_lock);
  return g_held;
}

}  // namespace pendingpicture
