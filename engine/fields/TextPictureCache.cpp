#include "engine/fields/TextPictureCache.h"

#include <utility>

TextPictureCache::Key& TextPictureCache::Key::Add(std::u16string_view text) {
  Add(text.size());
  bytes_.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  return *this;
}

TextPictureCache::Key& TextPictureCache::Key::Add(std::span<const std::uint8_t> bytes) {
  Add(bytes.size());
  bytes_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return *this;
}

HBITMAP TextPictureCache::Keep(Key key, HBITMAP bitmap) {
  bitmap_.reset(bitmap);
  key_ = bitmap ? std::move(key) : Key{};
  return bitmap_.get();
}

void TextPictureCache::Clear() {
  bitmap_.reset();
  key_ = Key{};
}
