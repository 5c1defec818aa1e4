#include "engine/label/files/LongData.h"
#include "platform/ByteOrder.h"

#include <algorithm>

namespace longdata {
namespace {

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Entry(std::vector<std::uint8_t>& b, std::uint8_t kind, const std::uint8_t* data, std::uint32_t n) {
  b.push_back(kEntryMark);
  b.push_back(kind);
  b.push_back(0);
  b.push_back(0);
  Put32(b, n);
  b.insert(b.end(), data, data + n);
}

void TextEntry(std::vector<std::uint8_t>& b, std::uint8_t kind, const std::optional<std::string>& text,
               std::size_t minimumWithTerminator) {
  if (!text || text->empty() || text->size() + 1 < minimumWithTerminator) return;
  std::string s = *text;
  s.push_back('\0');
  Entry(b, kind, reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<std::uint32_t>(s.size()));
}

// The entry's text up to its terminator, cut to a member of size bytes.
std::string Text(const std::uint8_t* p, std::size_t n, std::size_t size) {
  std::string s(reinterpret_cast<const char*>(p), n);
  s.resize(std::min(s.find('\0'), s.size()));
  if (size && s.size() > size - 1) s.resize(size - 1);
  return s;
}

}  // namespace

std::vector<std::uint8_t> Build(const Parts& parts) {
  std::vector<std::uint8_t> b;
  TextEntry(b, 1, parts.kind1, 1);
  TextEntry(b, 3, parts.kind3, 50);
  TextEntry(b, 2, parts.kind2, 50);
  TextEntry(b, 4, parts.kind4, 15);
  TextEntry(b, 5, parts.kind5, 1);
  if (parts.kind6) {
    std::vector<std::uint8_t> v;
    Put32(v, static_cast<std::uint32_t>(*parts.kind6));
    Entry(b, 6, v.data(), 4);
  }
  TextEntry(b, 7, parts.kind7, 1);
  if (b.empty()) return b;
  std::uint32_t total = static_cast<std::uint32_t>(b.size());
  b.push_back(kEntryMark);
  b.push_back(kEndKind);
  b.push_back(0);
  b.push_back(0);
  Put32(b, total);
  b.push_back(kEndMark);
  return b;
}

int Split(const std::uint8_t* block, std::size_t length, Parts& out) {
  int found = 0;
  std::size_t at = 0;
  while (block && length - at > kEntryHead) {
    const std::uint8_t* e = block + at;
    if (e[0] != kEntryMark) return 0;
    std::uint8_t kind = e[1];
    if (kind == kEndKind) return found;
    std::uint32_t n = plat::Le32(e + 4);
    if (n > length - at - kEntryHead) return 0;  // a length beyond the block
    const std::uint8_t* data = e + kEntryHead;
    switch (kind) {
      case 1:
        if (out.kind1) out.kind1 = Text(data, n, 0);
        found |= kFound1;
        break;
      case 2:
        if (out.kind2) out.kind2 = Text(data, n, 300), found |= kFound2;
        break;
      case 3:
        if (out.kind3) out.kind3 = Text(data, n, 300), found |= kFound3;
        break;
      case 4:
        if (out.kind4) out.kind4 = Text(data, n, 100), found |= kFound4;
        break;
      case 5:
        if (out.kind5) out.kind5 = Text(data, n, 100), found |= kFound5;
        break;
      case 6:
        if (n < 4) return 0;
        if (out.kind6) out.kind6 = static_cast<std::int32_t>(plat::Le32(data)), found |= kFound6;
        break;
      case 7:
        if (out.kind7) out.kind7 = Text(data, n, 200), found |= kFound7;
        break;
      default:
        return 0;
    }
    at += kEntryHead + n;
  }
  return found;
}

}  // namespace longdata
