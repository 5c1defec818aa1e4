// Code set choice for Code 128: automatic mode picks sets A, B and C itself; manual mode
// (the text holds set or start characters) follows the user's set changes.
#include "modules/barcode/BarcodeEngine/Code128Encoder.h"

#include <array>

#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "platform/text/Digits.h"

namespace bce::code128 {
namespace {

constexpr std::size_t kPrepared = 400;

bool IsControl(unsigned char b) { return b < 32 || b == kNulA; }
bool IsUpperRange(unsigned char b) { return (b >= 64 && b <= 127) || b == kFnc4B; }

// Decimal digits at the start, FNC1 counting as two positions where it stands at an even
// count; at an odd count it ends the run.
int LeadingDigits(const unsigned char* t, std::size_t n) {
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (plat::IsAsciiDigit(t[i]))
      ++count;
    else if (t[i] == kFnc1 && count % 2 == 0)
      count += 2;
    else
      break;
  }
  return count;
}

bool IsManualByte(unsigned char b) {
  return b == kInFnc2 || b == kInFnc3 || (b >= kInFnc4 && b <= kInCodeC) || (b >= kInStartA && b <= kInStartC);
}

unsigned char MapSpecial(unsigned char b) {
  switch (b) {
    case kInFnc1:
      return kFnc1;
    case kInFnc2:
      return kFnc2;
    case kInFnc3:
      return kFnc3;
    case kInFnc4:
      return kFnc4B;
    case kInShift:
      return kShift;
    case kInCodeA:
      return kCodeA;
    case kInCodeB:
      return kCodeB;
    case kInCodeC:
      return kCodeC;
    case kInStartA:
      return kStartA;
    case kInStartB:
      return kStartB;
    case kInStartC:
      return kStartC;
    default:
      return b == kNulA ? kNulA : b & 0x7F;
  }
}

struct Prepared {
  std::array<unsigned char, kPrepared> bytes;
  std::size_t size = 0;
  bool Put(unsigned char b) {
    if (size >= bytes.size()) return false;
    bytes[size++] = b;
    return true;
  }
};

bool Prepare(const unsigned char* t, std::size_t n, bool& manual, Prepared& p) {
  manual = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (t[i] == kInEscape) {
      ++i;
    } else if (IsManualByte(t[i])) {
      manual = true;
      break;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char b = t[i];
    bool escaped = false;
    if (b == kInEscape) {
      if (++i >= n) break;
      b = t[i];
      escaped = true;
    }
    bool ok;
    if (manual)
      ok = p.Put(escaped ? (b == kNulA ? b : b & 0x7F) : MapSpecial(b));
    else if (!escaped && b == kInFnc1)
      ok = p.Put(kFnc1);
    else if (b == kNulA)
      ok = p.Put(kNulA);
    else if (b >= 128)  // an escaped byte above 127 is an ordinary character too
      ok = p.Put(kFnc4B) && p.Put(b - 128);
    else
      ok = p.Put(b);
    if (!ok) return false;
  }
  return true;
}

class Writer {
 public:
  Writer(unsigned char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}
  void Put(unsigned char b) {
    // Two places stay free for STOP and the end byte.
    if (size_ + 2 >= capacity_)
      ok_ = false;
    else
      out_[size_++] = b;
  }
  bool Finish() {
    if (!ok_ || size_ + 2 > capacity_) {
      if (capacity_) out_[0] = kEnd;
      return false;
    }
    out_[size_++] = kStop;
    out_[size_++] = kEnd;
    return true;
  }

 private:
  unsigned char* out_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool ok_ = true;
};

// Writes the digit run at t[i] as pairs (FNC1 on its own), `units` positions.
void WritePairs(Writer& w, const unsigned char* t, std::size_t& i, int units) {
  while (units > 0) {
    if (t[i] == kFnc1) {
      w.Put(kFnc1);
      ++i;
    } else {
      w.Put(static_cast<unsigned char>(128 + (t[i] - '0') * 10 + (t[i + 1] - '0')));
      i += 2;
    }
    units -= 2;
  }
}

void Manual(Writer& w, const unsigned char* t, std::size_t n, std::size_t i, char set) {
  while (i < n) {
    unsigned char b = t[i];
    if (b == kCodeC) {
      if (set != 'C') w.Put(kCodeC);
      set = 'C';
      ++i;
    } else if (b == kCodeB || b == kCodeA) {
      w.Put(b);
      set = b == kCodeB ? 'B' : 'A';
      ++i;
    } else if (set == 'C' && (plat::IsAsciiDigit(b) || b == kFnc1)) {
      int count = LeadingDigits(t + i, n - i);
      if (count == 0) {  // FNC1 at an odd count cannot happen at a run start
        w.Put(b);
        ++i;
        continue;
      }
      if (count % 2) {
        w.Put(kCodeB);
        w.Put(t[i++]);
        if (count == 1) {
          set = 'B';
          continue;
        }
        w.Put(kCodeC);
        --count;
      }
      WritePairs(w, t, i, count);
    } else if (set == 'C') {
      bool control = IsControl(b);
      w.Put(control ? kCodeA : kCodeB);
      w.Put(b);
      set = control ? 'A' : 'B';
      ++i;
    } else {
      w.Put(b);
      ++i;
    }
  }
}

void Automatic(Writer& w, const unsigned char* t, std::size_t n, std::size_t i, char set) {
  while (i < n) {
    if (set == 'C') {
      int count = LeadingDigits(t + i, n - i);
      WritePairs(w, t, i, count / 2 * 2);
      if (i < n) {
        bool a = ControlCharsBeforeLowercase(t + i, n - i) != 0;
        w.Put(a ? kCodeA : kCodeB);
        set = a ? 'A' : 'B';
      }
      continue;
    }
    unsigned char b = t[i];
    int count = LeadingDigits(t + i, n - i);
    if (count >= 4) {
      if (count % 2 == 0) {
        w.Put(kCodeC);
        set = 'C';
        continue;
      }
      if (LeadingDigits(t + i + 1, n - i - 1) >= 4) {
        w.Put(b);
        ++i;
        w.Put(kCodeC);
        set = 'C';
        continue;
      }
    }
    ++i;
    if (set == 'B' && IsControl(b)) {
      if (LowercaseCharsBeforeControl(t + i, n - i) != 0) {
        w.Put(kShift);
      } else {
        w.Put(kCodeA);
        set = 'A';
      }
      w.Put(b);
    } else if (set == 'A' && b == kFnc4B) {
      w.Put(kFnc4A);
    } else if (set == 'A' && b >= 64 && b <= 127) {
      if (ControlCharsBeforeLowercase(t + i, n - i) != 0) {
        w.Put(kShift);
      } else {
        w.Put(kCodeB);
        set = 'B';
      }
      w.Put(b);
    } else {
      w.Put(b);
    }
  }
}

}  // namespace

int ControlCharsBeforeLowercase(const unsigned char* t, std::size_t n) {
  int count = 0;
  // 254 stands for NUL and counts as the control character it is.
  for (std::size_t i = 0; i < n && !IsUpperRange(t[i]); ++i)
    if (IsControl(t[i])) ++count;
  return count;
}

int LowercaseCharsBeforeControl(const unsigned char* t, std::size_t n) {
  int count = 0;
  for (std::size_t i = 0; i < n && !IsControl(t[i]); ++i)
    if (IsUpperRange(t[i])) ++count;
  return count;
}

bool EncodeShortest(const unsigned char* text, std::size_t length, bool gs1, unsigned char* out, std::size_t capacity) {
  bool manual;
  Prepared p;
  Writer w(out, capacity);
  if (!Prepare(text, length, manual, p)) {
    if (capacity) out[0] = kEnd;
    return false;
  }
  const unsigned char* t = p.bytes.data();
  std::size_t n = p.size, i = 0;
  char set;
  if (n && t[0] >= kStartA && t[0] <= kStartC) {
    set = char('A' + (t[0] - kStartA));
    w.Put(t[0]);
    i = 1;
  } else {
    int count = LeadingDigits(t, n);
    if (count >= 4 || (count == 2 && (n == 2 || (n == 1 && t[0] == kFnc1)))) {
      set = 'C';
    } else {
      set = ControlCharsBeforeLowercase(t, n) == 0 ? 'B' : 'A';
    }
    w.Put(static_cast<unsigned char>(kStartA + (set - 'A')));
  }
  if (gs1 && !(i < n && t[i] == kFnc1)) w.Put(kFnc1);
  if (manual)
    Manual(w, t, n, i, set);
  else
    Automatic(w, t, n, i, set);
  return w.Finish();
}

int SymbolValue(unsigned char b) {
  if (b < 32) return b + 64;
  if (b < 128) return b - 32;
  if (b < 228) return b - 128;
  switch (b) {
    case kFnc3:
      return 96;
    case kFnc2:
      return 97;
    case kShift:
      return 98;
    case kCodeC:
      return 99;
    case kCodeB:
    case kFnc4B:
      return 100;
    case kCodeA:
    case kFnc4A:
      return 101;
    case kFnc1:
      return 102;
    case kStartA:
      return 103;
    case kStartB:
      return 104;
    case kStartC:
      return 105;
    case kStop:
      return 106;
    case kNulA:
      return 64;
    default:
      return -1;
  }
}

}  // namespace bce::code128
