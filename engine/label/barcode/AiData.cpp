// GS1 application identifiers inside GS1-128 data. The AI table and the field parser are
// the barcode module's; this side only looks them up.
#include <cstring>
#include <string>
#include <vector>

#include "engine/label/barcode/BarUtils.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace {

constexpr std::size_t kSearchChars = 600;  // wide data narrowed for the AI walk
constexpr std::size_t kFixupChars = 400;   // data converted for the check-digit fix-up

// One byte per character, so that a position in the narrow copy is the same position in
// the wide data (the barcode module's special bytes 170-188 are the same code points in
// code page 1252 and in UTF-16).
std::string AiDataNarrow(std::u16string_view wide, std::size_t most) {
  std::string out;
  out.reserve(std::min(wide.size(), most));
  for (std::size_t i = 0; i < wide.size() && i < most; ++i) {
    char16_t c = wide[i];
    out += c < 0x100 ? static_cast<char>(c) : '?';
  }
  return out;
}

}  // namespace

const char* CBarUtils::SearchForEanAi(const char* data, const char* aiText) {
  if (!data || !aiText || std::strlen(aiText) < 2) return nullptr;
  const char* p = data;
  while (*p) {
    const char* aiStart = nullptr;
    char value[OVBAR_AI_VALUE_BUFFER];
    const char* next = OVBar_GetNextAIfieldFromString(p, value, nullptr, nullptr, &aiStart);
    if (!next || !aiStart) return nullptr;
    if (aiStart[0] == aiText[0] && aiStart[1] == aiText[1]) return aiStart;
    if (next <= p) return nullptr;  // no progress: the walk would never end
    p = next;
  }
  return nullptr;
}

const char16_t* CBarUtils::wSearchForEanAi(const char16_t* data, const char16_t* aiText) {
  if (!data || !aiText) return nullptr;
  std::string narrow = AiDataNarrow(data, kSearchChars);
  std::string ai = AiDataNarrow(aiText, kSearchChars);
  const char* hit = SearchForEanAi(narrow.c_str(), ai.c_str());
  return hit ? data + (hit - narrow.c_str()) : nullptr;
}

int CBarUtils::GetAiDataLength(const char16_t* aiText) {
  if (!aiText) return 0;
  std::string ai = AiDataNarrow(aiText, 16);
  for (const tagAIDEFINITION* r = OVBar_GetEan128AItab(); r && r->ai && r->ai[0]; ++r)
    if (ai == r->ai) return r->maxLength;
  return 0;
}

int CBarUtils::FixupEanAiCheckDigits(char16_t* data, int capacity) {
  if (!data) return 0;
  std::u16string_view wide(data);
  if (capacity <= 0 || wide.size() >= static_cast<std::size_t>(capacity)) return 0;
  std::string narrow = AiDataNarrow(wide, kFixupChars);
  // Every AI is checked before anything is written, so refused data stays as it was.
  std::vector<std::pair<std::size_t, char>> fixes;
  for (const char* ai : {"00", "01", "02"}) {
    const char* hit = SearchForEanAi(narrow.c_str(), ai);
    if (!hit) continue;
    std::u16string wideAi(ai, ai + 2);
    std::size_t length = static_cast<std::size_t>(GetAiDataLength(wideAi.c_str()));
    std::size_t start = static_cast<std::size_t>(hit - narrow.c_str()) + 2;
    if (length == 0 || start + length > narrow.size()) return 0;  // fewer characters than the AI's data
    std::string digits = narrow.substr(start, length);
    int check = OVBar_GetBarcodeChkDigit(OVBAR_EAN13, 0, digits.c_str()) & 0xFF;
    if (!check) return 0;  // not digits
    narrow[start + length - 1] = static_cast<char>(check);
    fixes.emplace_back(start + length - 1, static_cast<char>(check));
  }
  for (const auto& [position, digit] : fixes) data[position] = static_cast<char16_t>(digit);
  return 1;
}

void CBarUtils::StripAIfromData(char16_t* destination, const char16_t* source) {
  if (!destination || !source) return;
  char16_t* out = destination;
  for (const char16_t* p = source; *p; ++p)
    if (*p != u'(' && *p != u')') *out++ = *p;
  *out = 0;
}

void CBarUtils::StripAIfromDataA(char* destination, const char* source) {
  if (!destination || !source) return;
  char* out = destination;
  for (const char* p = source; *p; ++p)
    if (*p != '(' && *p != ')') *out++ = *p;
  *out = 0;
}
