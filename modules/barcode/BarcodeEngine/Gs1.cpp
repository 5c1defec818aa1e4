// Walking GS1-128 text field by field.
#include "modules/barcode/BarcodeEngine/Gs1.h"

#include <cstring>

#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "platform/text/Digits.h"

namespace bce::gs1 {
namespace {

// Punctuation of GS1 character set 82, and the space; it applies to every
// alphanumeric identifier, as GS1 allows it in all of them.
bool IsPunctuation(unsigned char b) {
  return (b >= 32 && b <= 34) || (b >= 37 && b <= 47) || (b >= 58 && b <= 63) || b == 95;
}

// Character rule of field data (FNC1 is the caller's business).
bool CharOk(unsigned char b, bool digitsOnly) {
  if (plat::IsAsciiDigit(b) || b == 254) return true;
  if (digitsOnly) return false;
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || IsPunctuation(b);
}

struct Shape {
  std::size_t idLength;  // characters shown as the identifier
  std::size_t fixed;     // fixed digits after the record's AI text
  std::size_t allowed;   // data characters after the AI text
};

Shape ShapeOf(const tagAIDEFINITION& r) {
  std::size_t aiLength = std::strlen(r.ai);
  std::size_t fixed = std::size_t(r.prefixLength) > aiLength ? r.prefixLength - aiLength : 0;
  return {std::size_t(r.aiDigits ? r.aiDigits : r.prefixLength), fixed, std::size_t(r.maxLength) + fixed};
}

// Measures the field data from `pos` (after the AI text): returns the end offset; `consumed`
// tells whether an ending FNC1 was taken, `refused` whether a byte broke the rule.
std::size_t Measure(std::string_view t, std::size_t pos, const tagAIDEFINITION& r, std::string* value, bool& refused) {
  Shape s = ShapeOf(r);
  refused = false;
  std::size_t taken = 0;
  while (pos < t.size() && taken < s.allowed) {
    unsigned char b = t[pos];
    if (b == kFnc1) return pos + 1;
    if (!CharOk(b, taken < s.fixed || r.numeric)) {
      refused = true;
      return pos;
    }
    if (value) *value += char(b);
    ++taken;
    ++pos;
  }
  return pos;
}

}  // namespace

bool IsSpecial(unsigned char b) { return (b >= 170 && b <= 172) || (b >= 174 && b <= 178) || (b >= 185 && b <= 187); }

int Match(std::string_view text) {
  const tagAIDEFINITION* t = Table();
  for (int i = 0; t[i].ai[0]; ++i) {
    std::size_t n = std::strlen(t[i].ai);
    if (text.size() >= n && text.compare(0, n, t[i].ai) == 0) return i;
  }
  return -1;
}

bool NextField(std::string_view t, std::size_t pos, Field& f) {
  f = Field{};
  while (pos < t.size()) {
    unsigned char b = t[pos];
    if (b == kEscape) {
      ++pos;
      break;
    }
    if (!IsSpecial(b)) break;
    ++pos;
  }
  if (pos >= t.size()) return false;
  int i = Match(t.substr(pos));
  if (i < 0) return false;
  const tagAIDEFINITION& r = Table()[i];
  if (ShapeOf(r).allowed == 0) return false;
  f.record = i;
  f.aiStart = pos;
  f.valueStart = pos + std::strlen(r.ai);
  f.end = Measure(t, f.valueStart, r, &f.value, f.refused);
  return true;
}

bool SyntaxOk(std::string_view t) {
  std::size_t pos = 0;
  while (pos < t.size()) {
    unsigned char b = t[pos];
    if (b == kEscape) {
      pos += 2;
      continue;
    }
    int i = IsSpecial(b) ? -1 : Match(t.substr(pos));
    if (i < 0) {
      ++pos;
      continue;
    }
    const tagAIDEFINITION& r = Table()[i];
    bool refused;
    pos = Measure(t, pos + std::strlen(r.ai), r, nullptr, refused);
    if (refused) return false;
  }
  return true;
}

int FillCheckDigits(char* text, std::size_t length) {
  std::string_view t(text, length);
  int last = -1;
  std::size_t pos = 0;
  while (pos < length) {
    int i = Match(t.substr(pos));
    if (i < 0) {
      ++pos;
      continue;
    }
    const tagAIDEFINITION& r = Table()[i];
    std::size_t start = pos + std::strlen(r.ai);
    bool refused;
    std::size_t end = Measure(t, start, r, nullptr, refused);
    std::size_t dataEnd = end > start && (unsigned char)text[end - 1] == kFnc1 ? end - 1 : end;
    std::string_view ai(r.ai);
    if ((ai == "00" || ai == "01" || ai == "02") && dataEnd - start >= 2) {
      int d = Gs1Mod10(t.substr(start, dataEnd - start - 1));
      if (d >= 0) {
        text[dataEnd - 1] = char('0' + d);
        last = int(start);
      }
    }
    pos = end > pos ? end : pos + 1;
  }
  return last;
}

std::string HumanReadable(std::string_view t, bool showAi, bool keep) {
  std::string out;
  std::size_t pos = 0;
  if (!showAi) {
    for (; pos < t.size(); ++pos) {
      unsigned char b = t[pos];
      if (b == kEscape) {
        if (++pos < t.size()) out += t[pos];
      } else if (!IsSpecial(b) && b != kFnc1) {
        out += char(b);
      }
    }
    return out;
  }
  while (pos < t.size()) {
    unsigned char b = t[pos];
    if (b == kEscape) {
      if (pos + 1 < t.size()) out += t[pos + 1];
      pos += 2;
      continue;
    }
    if (IsSpecial(b)) {
      if (keep) out += char(b);
      ++pos;
      continue;
    }
    int i = Match(t.substr(pos));
    if (i < 0) {
      out += char(b);
      ++pos;
      continue;
    }
    const tagAIDEFINITION& r = Table()[i];
    Shape s = ShapeOf(r);
    std::size_t aiLength = std::strlen(r.ai);
    // Identifier: prefixLength characters, or aiDigits where the prefix holds fixed data.
    std::size_t idLength = s.idLength;
    if (pos + idLength > t.size()) idLength = t.size() - pos;
    out += '(';
    out += t.substr(pos, idLength);
    out += ')';
    // Field data after the identifier; the identifier's own digits beyond the AI text
    // count against the record's fixed digits.
    std::size_t p = pos + idLength;
    std::size_t shownFixed = idLength > aiLength ? idLength - aiLength : 0;
    std::size_t taken = shownFixed;
    while (p < t.size() && taken < s.allowed) {
      unsigned char c = t[p];
      if (c == kFnc1) {
        ++p;
        break;
      }
      if (!CharOk(c, taken < s.fixed || r.numeric)) break;
      out += char(c);
      ++taken;
      ++p;
    }
    pos = p;
  }
  return out;
}

}  // namespace bce::gs1
