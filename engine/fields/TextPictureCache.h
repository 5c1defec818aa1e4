// The last picture a text field was rendered into for the printer, with what it was made
// from. A text that stays the same from label to label (a fixed text beside a counter)
// then prints the stored picture instead of being laid out and drawn again; the key holds
// every input of the drawing (the field's records, the text as drawn, its font, the
// printer's answers, the rectangle in dots), so any change to one of them draws anew.
#pragma once
#include <string>
#include <string_view>

#include "platform/gdi/GdiTypes.h"

class TextPictureCache {
 public:
  TextPictureCache() = default;
  TextPictureCache(const TextPictureCache&) = delete;
  TextPictureCache& operator=(const TextPictureCache&) = delete;
  ~TextPictureCache();

  // The bytes of a value appended to a key.
  template <class T>
  static void Add(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  static void Add(std::string& key, std::u16string_view text);

  // The stored picture (still the cache's) when it was made from `key`; null otherwise.
  HBITMAP Find(const std::string& key) const;
  // Stores `bitmap` (the cache's from now on) under `key`; the previous one is deleted.
  HBITMAP Keep(std::string key, HBITMAP bitmap);
  void Clear();

 private:
  std::string key_;
  HBITMAP bitmap_ = nullptr;
};
