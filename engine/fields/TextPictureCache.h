// The last picture a text field was rendered into for the printer, with what it was made
// from. A text that stays the same from label to label (a fixed text beside a counter)
// then prints the stored picture instead of being laid out and drawn again; the key holds
// every input of the drawing (the field's values that shape it, the text as drawn, the
// printer's answers, the rectangle in dots), so any change to one of them draws anew.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Owned.h"

class TextPictureCache {
 public:
  // A picture's key: the values it is drawn from, appended one by one. Never a record's
  // bytes (its padding differs between equal records) nor a handle (what it holds can
  // change under the same handle).
  class Key {
   public:
    // Room for a text picture's values, so that they are appended without growing it.
    Key() { bytes_.reserve(1024); }
    template <class T>
      requires(std::is_integral_v<T> || std::is_enum_v<T>)
    Key& Add(T value) {
      bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
      return *this;
    }
    Key& Add(const RECT& r) { return Add(r.left).Add(r.top).Add(r.right).Add(r.bottom); }
    Key& Add(std::u16string_view text);
    Key& Add(std::span<const std::uint8_t> bytes);
    bool operator==(const Key&) const = default;

   private:
    std::string bytes_;
  };

  // The stored picture (still the cache's) when it was made from `key`; null otherwise.
  HBITMAP Find(const Key& key) const { return bitmap_ && key == key_ ? bitmap_.get() : nullptr; }
  // Stores `bitmap` (the cache's from now on) under `key`; the previous one is deleted.
  HBITMAP Keep(Key key, HBITMAP bitmap);
  void Clear();

 private:
  Key key_;
  plat::gdi::OwnedBitmap bitmap_;
};
