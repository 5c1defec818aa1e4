#include "engine/fields/TextPictureCache.h"

#include "platform/gdi/Gdi.h"

TextPictureCache::~TextPictureCache() { Clear(); }

void TextPictureCache::Add(std::string& key, std::u16string_view text) {
  Add(key, text.size());
  key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

HBITMAP TextPictureCache::Find(const std::string& key) const { return bitmap_ && key == key_ ? bitmap_ : nullptr; }

HBITMAP TextPictureCache::Keep(std::string key, HBITMAP bitmap) {
  Clear();
  bitmap_ = bitmap;
  if (bitmap_) key_ = std::move(key);
  return bitmap_;
}

void TextPictureCache::Clear() {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  key_.clear();
}
