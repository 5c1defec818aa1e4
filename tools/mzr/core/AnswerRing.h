// The receive ring between the line and the answer: 1024 bytes; a full ring refuses a byte.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace mzr {

class AnswerRing {
 public:
  static constexpr std::size_t kSize = 1024;
  bool Put(std::uint8_t byte) {
    if (count_ == kSize) return false;
    bytes_[write_] = byte;
    write_ = (write_ + 1) % kSize;
    ++count_;
    return true;
  }
  // Everything waiting, oldest first; the ring is empty afterwards.
  std::string TakeAll() {
    std::string out;
    out.reserve(count_);
    for (; count_ > 0; --count_, read_ = (read_ + 1) % kSize) out += char(bytes_[read_]);
    return out;
  }
  void Clear() { read_ = write_ = count_ = 0; }
  std::size_t Count() const { return count_; }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
  std::size_t read_ = 0, write_ = 0, count_ = 0;
};

}  // namespace mzr
