// The rests of pictures handed out in chunks, waiting in labels' data until fetched: a
// session keeps one (a new picture frees the rest of its earlier one, in whichever of its
// labels it waits), and the pictures waiting and being drawn of all sessions together hold
// at most kPendingPictureBytes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/label/control/RemoteMarks.h"

namespace pendingpicture {

constexpr std::size_t kPendingPictureBytes = std::size_t(768) << 20;

// Room for drawing a picture that takes `bytes` while it is drawn, for the life of the
// object: false (no room) while the other pictures hold too much.
class DrawingRoom {
 public:
  explicit DrawingRoom(std::size_t bytes);
  ~DrawingRoom();
  DrawingRoom(const DrawingRoom&) = delete;
  DrawingRoom& operator=(const DrawingRoom&) = delete;
  explicit operator bool() const { return taken_ != 0; }

 private:
  std::size_t taken_ = 0;
};

// Leaves `image` in the marks with `rest` bytes to hand out, for the session `owner` (a key,
// never followed). False, with the image freed, when the pictures of other sessions leave no
// room for it.
bool Keep(tagREMOTE_MARKS& marks, plat::HGLOBAL image, std::uint32_t rest, const void* owner);
// Frees the picture waiting in the marks, if any.
void Drop(tagREMOTE_MARKS& marks);
// The bytes all waiting pictures hold.
std::size_t Held();

}  // namespace pendingpicture
