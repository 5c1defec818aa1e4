#include "engine/fields/TextPictureCache.h"

#include <algorithm>
#include <utility>

void TextPictureCache::Key::Grow(std::size_t n) {
  const std::size_t room = std::max(2 * room_, size_ + n);
  std::unique_ptr<char[]> bigger(new char[room]);
  if (size_) std::memcpy(bigger.get(), bytes_.get(), size_);
  bytes_ = std::move(bigger);
  room_ = room;
}

HBITMAP TextPictureCache::Keep(HBITMAP bitmap) {
  bitmap_.reset(bitmap);
  if (bitmap)
    std::swap(key_, next_);
  else
    key_.Clear();
  // the next key is built anew for the next picture: none is found or kept under this one
  next_.Clear();
  return bitmap_.get();
}

void TextPictureCache::Clear() {
  bitmap_.reset();
  key_.Clear();
}
