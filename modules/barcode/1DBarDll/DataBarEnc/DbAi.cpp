#include "modules/barcode/1DBarDll/DataBarEnc/DbAi.h"

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace databar {
namespace {

constexpr unsigned char kEscape = 188;

std::string ReadBack(const unsigned char* s) {
  std::string out;
  for (; *s != 255; ++s) {
    const unsigned char b = *s;
    if (b < 128)
      out += char(b);
    else if (b <= 227) {
      out += char('0' + (b - 128) / 10);
      out += char('0' + (b - 128) % 10);
    } else if (b == 236)
      out += char(170);
    else if (b == 254)
      out += char(b);
    // start, stop, code set, shift, FNC2, FNC3 and FNC4 characters are dropped
  }
  return out;
}

}  // namespace

std::string NormaliseThroughCode128(std::string_view text) {
  // The encoder's string holds about 90 characters; longer texts go through in pieces,
  // never splitting an escape from the byte it guards.
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t n = std::min<std::size_t>(40, text.size() - pos);
    if (pos + n < text.size() && static_cast<unsigned char>(text[pos + n - 1]) == kEscape) ++n;
    const std::string piece(text.substr(pos, n));
    unsigned char buffer[OVBAR_CODE128_BUFFER];
    OVBar_EncodeShortestCode128FromAscii(buffer, piece.c_str(), 0);
    out += ReadBack(buffer);
    pos += n;
  }
  return out;
}

std::vector<AiField> SplitFields(std::string_view text, std::size_t* rest) {
  std::vector<AiField> fields;
  const std::string copy(text);
  const char* p = copy.c_str();
  const char* end = p + copy.size();
  while (p < end && fields.size() < kMaxFields) {
    char value[OVBAR_AI_VALUE_BUFFER];
    const tagAIDEFINITION* record = nullptr;
    int index = 0;
    const char* aiStart = nullptr;
    const char* next = OVBar_GetNextAIfieldFromString(p, value, &record, &index, &aiStart);
    if (!next || !record) break;
    AiField f;
    f.ai = record->ai;
    f.value = value;
    f.variable = record->variableLength != 0;
    fields.push_back(std::move(f));
    p = next;
  }
  if (rest) *rest = std::size_t(p - copy.c_str());
  return fields;
}

}  // namespace databar
