#include "PrinterDrivers/cardencoder/Skidata.h"

#include <algorithm>

#include "PrinterDrivers/cardencoder/HexText.h"
#include "PrinterDrivers/cardencoder/LockRecords.h"
#include "PrinterDrivers/cardencoder/MadText.h"

namespace cardenc {

namespace {
constexpr std::uint32_t kNone = 0xFFFF;
bool IsDescriptor(std::uint32_t w) { return (w & 0x800) != 0; }
bool IsEndWord(std::uint32_t w) { return !IsDescriptor(w) && (w >> 12) == 0; }
int LowValue(std::uint32_t w) { return int(w & 0x1FF); }
int TypeOf(std::uint32_t w) { return int((w >> 12) & 15); }
}  // namespace

std::uint32_t PageWord(std::string_view pageText) {
  const auto bytes = HexToBytes(pageText);
  if (!bytes || bytes->size() != 4) return 0;
  return std::uint32_t((*bytes)[0]) | std::uint32_t((*bytes)[1]) << 8 | std::uint32_t((*bytes)[2]) << 16 |
         std::uint32_t((*bytes)[3]) << 24;
}

std::string PageText(std::uint32_t word) {
  const std::uint8_t bytes[4] = {std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16),
                                 std::uint8_t(word >> 24)};
  return BytesToHex(bytes, 4);
}

namespace {

// A decimal field of the date: leading blanks and a sign allowed, at least one digit.
bool DateNumber(std::string_view field, int* out) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && field[i] == '-') negative = true, ++i;
  if (i == field.size()) return false;
  int value = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    value = value * 10 + (field[i] - '0');
  }
  *out = negative ? -value : value;
  return true;
}

}  // namespace

bool ReadSkidataDate(std::string_view endDate, int* monthCount, int* day) {
  int year = 0, month = 0;
  if (endDate.size() < 8 || !DateNumber(endDate.substr(0, 4), &year) || !DateNumber(endDate.substr(4, 2), &month) ||
      !DateNumber(endDate.substr(6, 2), day))
    return false;
  *monthCount = (year * 12 + month - 23953) & 0xFFFF;
  return true;
}

std::uint32_t SkidataHeaderWord(int monthCount, int day) {
  return (std::uint32_t(day & 31) | std::uint32_t(monthCount) << 5) << 16;
}

namespace {

void ReadHeader(const std::uint32_t* words, int count, SkidataEntry* e) {
  if (e->address >= count || words[e->address] == 0) return;
  const std::uint32_t h = words[e->address];
  e->headerFlag = (h & 0x8000) != 0;
  const int months = int((h >> 21) & 0x1FF);
  e->year = months / 12 + 1996;
  e->month = months % 12 + 1;
  e->day = int((h >> 16) & 31);
}

SkidataEntry EntryFromWord(std::uint32_t w) {
  SkidataEntry e;
  e.address = LowValue(w);
  e.lengthClass = TypeOf(w);
  e.tag2 = std::uint8_t(w >> 16);
  e.tag1 = std::uint8_t(w >> 24);
  return e;
}

// Data lengths from the addresses; refused where an area would leave the image or overlap.
bool SizeEntries(const std::uint32_t* words, int count, int endValue, std::vector<SkidataEntry>& list) {
  int above = endValue + 1;
  for (auto& e : list) {
    if (e.address >= above || e.address < 2) return false;
    e.length = (above - e.address) * 4 - 4;
    if (e.day != 0) {
      for (int p = e.address + 1; p < above; ++p)
        for (int b = 0; b < 4; ++b) e.data.push_back(std::uint8_t(words[p] >> (8 * b)));
    }
    above = e.address;
  }
  (void)count;
  return true;
}

bool ReadList(const std::uint32_t* words, int from, int to, int badWord, SkidataDirectory* dir,
              std::vector<SkidataEntry>& list, int* endValue) {
  for (int i = from; i < to; ++i) {
    const std::uint32_t w = words[i];
    if (IsEndWord(w)) {
      *endValue = LowValue(w);
      return true;
    }
    if (IsDescriptor(w)) {
      dir->error = badWord;
      return false;
    }
    list.push_back(EntryFromWord(w));
  }
  return true;
}

}  // namespace

bool ParseSkidataImage(const std::uint32_t* words, int count, SkidataDirectory* dir) {
  *dir = {};
  if (count < 3 || count > kSkidataPages) return dir->error = 8, false;
  if (!IsDescriptor(words[0]) || TypeOf(words[0]) != 0) return dir->error = 1, false;
  if (!IsDescriptor(words[1]) || TypeOf(words[1]) != 1) return dir->error = 2, false;
  int i = 2, lower = -1, upper = -1;
  for (; i < count && IsDescriptor(words[i]); ++i) {
    const std::uint32_t w = words[i];
    const int a = LowValue(w);
    const int top = int((w >> 16) & 0xFF) + 256 * int((w >> 24) & 1);
    if (lower >= 0 && i >= lower) return dir->error = 3, false;
    if (TypeOf(w) == 4 && a > 0 && a < top) lower = a, upper = top;
  }
  const int mainEnd = lower >= 0 ? std::min(lower, count) : count;
  if (!ReadList(words, i, mainEnd, 5, dir, dir->mainEntries, &dir->endValue)) return false;
  // without an end word the areas have no bound
  if (dir->endValue < 0 || dir->endValue >= count) return dir->error = 8, false;
  if (lower >= 0) {
    if (upper >= count) return dir->error = 8, false;
    if (!ReadList(words, lower, upper + 1, 6, dir, dir->secondEntries, &dir->secondEndValue)) return false;
  }
  for (auto* list : {&dir->mainEntries, &dir->secondEntries})
    for (auto& e : *list) ReadHeader(words, count, &e);
  if (!SizeEntries(words, count, dir->endValue, dir->mainEntries)) return dir->error = 8, false;
  if (!dir->secondEntries.empty() &&
      (dir->secondEndValue < 0 || dir->secondEndValue >= count ||
       !SizeEntries(words, count, dir->secondEndValue, dir->secondEntries)))
    return dir->error = 8, false;
  return true;
}

std::vector<std::uint8_t> PackSkidataText(std::size_t outLength, std::string_view hexText) {
  std::vector<std::uint8_t> out;
  const auto bytes = HexToBytes(hexText);
  if (!bytes) {
    if (outLength) out.push_back(0x80);
    return out;
  }
  const auto isDigit = [](std::uint8_t c) { return c >= '0' && c <= '9'; };
  std::size_t n = 0;
  while (n < bytes->size() && (*bytes)[n] != 0) ++n;
  for (std::size_t i = 0; i < n && out.size() < outLength;) {
    const std::uint8_t c = (*bytes)[i];
    if (isDigit(c) && i + 1 < n && isDigit((*bytes)[i + 1])) {
      out.push_back(std::uint8_t((c - '0') * 10 + ((*bytes)[i + 1] - '0')));
      i += 2;
    } else {
      out.push_back(std::uint8_t(c | 0x80));
      ++i;
    }
  }
  if (out.size() < outLength) out.push_back(0x80);
  return out;
}

std::string UnpackSkidataText(const std::uint8_t* bytes, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = bytes[i];
    if (b == 0x80) break;
    if (b & 0x80) {
      out += char(b & 0x7F);
    } else {
      out += char('0' + (b % 100) / 10);
      out += char('0' + b % 10);
    }
  }
  return out;
}

std::string SkidataText(const std::uint32_t* words, int count) {
  SkidataDirectory dir;
  if (!ParseSkidataImage(words, count, &dir)) return {};
  for (const auto& e : dir.mainEntries) {
    if (e.tag1 != 0x4C || e.tag2 != 0x43) continue;
    if (e.data.size() != 28) return {};
    return UnpackSkidataText(e.data.data(), 9) + UnpackSkidataText(e.data.data() + 9, 1);
  }
  return {};
}

namespace {

// The directory pass of one encoding over the tag's image.
struct TagImage {
  std::vector<std::uint32_t> words = std::vector<std::uint32_t>(kSkidataPages, 0);
  int endIndex = -1, endValue = -1, firstDirectoryWord = -1;
  int lastEntryAddress = -1;
  int firstChanged = int(kNone);
  int lockAddress = 0, textAddress = 0;
  int error = 0;
};

bool WriteEntry(TagImage& img, std::uint8_t tag1, std::uint8_t tag2, int lengthClass, int address,
                std::string_view endDate, const std::vector<std::uint8_t>& data) {
  int months = 0, day = 0;
  if (!ReadSkidataDate(endDate, &months, &day)) return img.error = 7, false;
  const int pages = int(data.size() / 4);
  if (address != 0) {
    if (address <= img.endIndex || address + pages > img.endValue) return img.error = 8, false;
    img.firstChanged = std::min(img.firstChanged, address);
  } else {
    const int top = img.lastEntryAddress < 0 ? img.endValue : img.lastEntryAddress - 1;
    if (top - img.endIndex < pages + 2) return false;
    address = top - pages;
    img.words[std::size_t(img.endIndex + 1)] = img.words[std::size_t(img.endIndex)];
    img.firstChanged = std::min(img.firstChanged, img.endIndex);
    img.words[std::size_t(img.endIndex)] =
        std::uint32_t(address) | std::uint32_t(lengthClass) << 12 | std::uint32_t(tag2) << 16 | std::uint32_t(tag1) << 24;
    ++img.endIndex;
    img.lastEntryAddress = address;
  }
  img.words[std::size_t(address)] = SkidataHeaderWord(months, day);
  for (int p = 0; p < pages; ++p) {
    std::uint32_t w = 0;
    for (int b = 0; b < 4; ++b) w |= std::uint32_t(data[std::size_t(4 * p + b)]) << (8 * b);
    img.words[std::size_t(address + 1 + p)] = w;
  }
  return true;
}

bool ReadTagPage(BlockTransport& t, int page, std::uint32_t* word) {
  std::string text;
  if (!t.ReadBlockText(0, page, &text) || !IsHexOfLength(text, 8)) return false;
  *word = PageWord(text);
  return true;
}

}  // namespace

bool WriteSkidataCard(BlockTransport& t, std::string_view lockHex, std::string_view endDate,
                      const std::vector<std::uint8_t>& packed, int* error) {
  *error = 0;
  const auto lock = IsHexOfLength(lockHex, 96) ? HexToBytes(lockHex) : std::nullopt;
  if (!lock || packed.size() != 28) return false;
  TagImage img;
  if (!ReadTagPage(t, 0, &img.words[0]) || !IsDescriptor(img.words[0]) || TypeOf(img.words[0]) != 0)
    return *error = 1, false;
  if (!ReadTagPage(t, 1, &img.words[1]) || !IsDescriptor(img.words[1]) || TypeOf(img.words[1]) != 1)
    return *error = 2, false;
  for (int page = 2; page < kSkidataPages; ++page) {
    std::uint32_t& w = img.words[std::size_t(page)];
    if (!ReadTagPage(t, page, &w)) break;
    if (IsDescriptor(w)) continue;
    if (img.firstDirectoryWord < 0) img.firstDirectoryWord = page;
    if (IsEndWord(w)) {
      img.endIndex = page;
      img.endValue = LowValue(w);
      break;
    }
    img.lastEntryAddress = LowValue(w);
    if ((w >> 16) == 0x5643) img.lockAddress = LowValue(w);
    if ((w >> 16) == 0x4C43) img.textAddress = LowValue(w);
  }
  if (img.endIndex < 0 || img.firstDirectoryWord < 0) return false;
  if (img.endValue >= kSkidataPages || img.endValue <= img.endIndex) return *error = 8, false;
  // the areas are read too, so that rewriting from the first changed page keeps what others hold
  for (int page = img.endIndex + 1; page <= img.endValue; ++page)
    if (!ReadTagPage(t, page, &img.words[std::size_t(page)])) return false;
  if (!WriteEntry(img, 0x56, 0x43, 8, img.lockAddress, endDate, *lock) ||
      !WriteEntry(img, 0x4C, 0x43, 8, img.textAddress, endDate, packed)) {
    *error = img.error;
    return false;
  }
  for (int page = img.firstChanged; page <= img.endValue; ++page)
    if (!t.WriteBlockText(0, page, PageText(img.words[std::size_t(page)]))) return false;
  return true;
}

bool EncodeSkidataCard(BlockTransport& t, std::string_view lockCode, std::string_view cardData,
                       std::string_view endDate, int* error) {
  *error = 0;
  const std::string lock = LockCodeDigits(lockCode);
  const auto records = ParseLockRecords(cardData);
  if (!records) return false;
  std::vector<std::uint8_t> packed(28, 0);
  const auto put = [&](std::size_t at, std::size_t length, const std::string& hex) {
    const auto bytes = PackSkidataText(length, hex);
    std::copy(bytes.begin(), bytes.end(), packed.begin() + std::ptrdiff_t(at));
  };
  std::string blocks;
  if (CopyRecordBlockPairs(*records, 0, 2, 0x0770, &blocks)) put(10, 12, blocks);
  if (CopyRecordBlockPairs(*records, 2, 1, 0x0770, &blocks)) put(22, 6, blocks);
  if (CopyRecordBlockPairs(*records, 0, 2, 0x2E07, &blocks)) {
    put(0, 9, blocks.substr(2, 58));
    put(9, 1, blocks.substr(60, 4));
  }
  return WriteSkidataCard(t, lock, endDate, packed, error);
}

}  // namespace cardenc
