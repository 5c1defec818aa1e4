// The date settings that printer drivers ask for, written into the drivers' fixed blocks.
#include <cstring>

#include "engine/label/dates/Dates.h"
#include "platform/text/Codepage.h"

namespace {

void PutWord(void* block, int index, std::int32_t value) {
  std::memcpy(static_cast<char*>(block) + index * 4, &value, 4);
}

// At most `bytes` bytes of UTF-8, never half a character.
std::string Utf8Cut(const std::u16string& text, std::size_t bytes) {
  std::string utf8 = plat::Utf16ToUtf8(text);
  if (utf8.size() <= bytes) return utf8;
  std::size_t n = bytes;
  while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  return utf8.substr(0, n);
}

}  // namespace

void CDates::vGetRollOverData(std::int32_t* block) const {
  if (!block) return;
  block[0] = rolloverMinutes_ / 60;
  block[1] = rolloverMinutes_ % 60;
  block[2] = rolloverMode_;
  block[3] = rolloverMode_ == kWeekly ? rolloverWeekday_ : rolloverMode_ == kMonthly ? rolloverDay_ : 0;
}

void CDates::vGetShiftCodes(void* block) const {
  if (!block) return;
  constexpr int kRecordWords = 5;  // start hour, start minute, 8 name bytes, a zero and 3 bytes
  // Only six shifts fit the block; the count says how many records hold one.
  int count = static_cast<int>(shifts_.size()) < kDriverShifts ? static_cast<int>(shifts_.size()) : kDriverShifts;
  PutWord(block, 0, count);
  for (int i = 0; i < kDriverShifts; ++i) {
    char* record = static_cast<char*>(block) + (1 + i * kRecordWords) * 4;
    std::memset(record, 0, kRecordWords * 4);
    std::memset(record + 8, ' ', 8);
    if (i >= count) continue;
    const Shift& s = shifts_[static_cast<std::size_t>(i)];
    PutWord(record, 0, s.start / 60);
    PutWord(record, 1, s.start % 60);
    std::string name = Utf8Cut(s.name, 8);
    std::memcpy(record + 8, name.data(), name.size());
  }
  PutWord(block, 1 + kDriverShifts * kRecordWords, shift1SetsRollover_);
}

void CDates::vGetSpecialNames(void* block) {
  if (!block) return;
  auto* wide = static_cast<char16_t*>(block);
  std::u16string set;
  for (int i = 0; i < 7 && wide[i]; ++i) set += wide[i];
  std::int32_t kind = 0;
  std::memcpy(&kind, static_cast<char*>(block) + 16, 4);
  bool months = kind == 1;
  for (int i = 0; i < (months ? 12 : 7); ++i) {
    std::u16string name = months ? GetMonthName(i, set.c_str()) : GetWeekDayName(i, set.c_str());
    char16_t* slot = wide + 10 + kNameChars * i;
    std::memset(slot, 0, kNameChars * sizeof(char16_t));
    std::memcpy(slot, name.data(), std::min<std::size_t>(name.size(), kNameChars - 1) * sizeof(char16_t));
  }
}
