// The last picture a text field was rendered into for the printer, with what it was made
// from. A text that stays the same from label to label (a fixed text beside a counter)
// then prints the stored picture instead of being laid out and drawn again; the key holds
// every input of the drawing (the field's values that shape it, the text as drawn, the
// printer's answers, the rectangle in dots), so any change to one of them draws anew.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Owned.h"

class TextPictureCache {
 public:
  // A picture's key: the values it is drawn from, appended one by one. Never a record's
  // bytes (its padding differs between equal records) nor a handle (what it holds can
  // change under the same handle).
  class Key {
   public:
    Key() : bytes_(new char[kRoom]), room_(kRoom) {}
    Key(Key&& other) noexcept { *this = std::move(other); }
    Key& operator=(Key&& other) noexcept {
      bytes_ = std::move(other.bytes_);
      size_ = std::exchange(other.size_, 0);
      room_ = std::exchange(other.room_, 0);
      return *this;
    }
    template <class T>
      requires(std::is_integral_v<T> || std::is_enum_v<T>)
    Key& Add(T value) {
      Put(&value, sizeof value);
      return *this;
    }
    Key& Add(const RECT& r) { return Add(r.left).Add(r.top).Add(r.right).Add(r.bottom); }
    Key& Add(std::u16string_view text) {
      Add(text.size());
      Put(text.data(), text.size() * sizeof(char16_t));
      return *this;
    }
    Key& Add(std::span<const std::uint8_t> bytes) {
      Add(bytes.size());
      Put(bytes.data(), bytes.size());
      return *this;
    }
    // Numbers gathered by the caller, each widened to 64 bits: one copy for them all.
    Key& Add(std::span<const std::int64_t> numbers) {
      Add(numbers.size());
      Put(numbers.data(), numbers.size_bytes());
      return *this;
    }
    // Empty again, its room kept.
    void Clear() { size_ = 0; }
    bool Empty() const { return size_ == 0; }
    bool operator==(const Key& other) const {
      return size_ == other.size_ && (size_ == 0 || std::memcmp(bytes_.get(), other.bytes_.get(), size_) == 0);
    }

   private:
    // Room for a text picture's values, so that they are appended without growing it.
    static constexpr std::size_t kRoom = 1024;
    void Put(const void* from, std::size_t n) {
      if (n == 0) return;  // an empty text's data may be null
      if (n > room_ - size_) Grow(n);
      std::memcpy(bytes_.get() + size_, from, n);
      size_ += n;
    }
    void Grow(std::size_t n);
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0, room_ = 0;
  };

  // The key of the next picture, empty, built in the room of an earlier one: keys are made
  // for every picture printed, and most find the picture they name.
  Key& NextKey() {
    next_.Clear();
    return next_;
  }
  // The stored picture (still the cache's) when it was made from the next key; null otherwise.
  HBITMAP Find() const { return bitmap_ && !next_.Empty() && next_ == key_ ? bitmap_.get() : nullptr; }
  // Stores `bitmap` (the cache's from now on) under the next key; the previous one is deleted.
  HBITMAP Keep(HBITMAP bitmap);
  void Clear();

 private:
  Key key_, next_;
  plat::gdi::OwnedBitmap bitmap_;
};
