// The six encodation schemes. Each runs from a position in the values until it hands over
// to ASCII (or, from ASCII, to the scheme the look-ahead names); the rules near the end of
// the symbol avoid an unlatch where the symbol is then exactly full.
#include "modules/barcode/2DBarDll/DmEnc/DmEncodation.h"

#include "modules/barcode/2DBarDll/DmEnc/DmClasses.h"
#include "modules/barcode/2DBarDll/DmEnc/DmTypes.h"
#include "platform/text/Digits.h"

namespace dm {

bool AppendC40Values(std::uint16_t v, bool text, std::vector<std::uint8_t>& out) {
  if (text) {
    if (IsUpper(v))
      v = std::uint16_t(v + 32);
    else if (IsLower(v))
      v = std::uint16_t(v - 32);
  }
  if (v == ' ') {
    out.push_back(3);
  } else if (plat::IsAsciiDigit(v)) {
    out.push_back(std::uint8_t(v - '0' + 4));
  } else if (IsUpper(v)) {
    out.push_back(std::uint8_t(v - 'A' + 14));
  } else if (v < 32) {
    out.insert(out.end(), {0, std::uint8_t(v)});
  } else if (v <= 47) {
    out.insert(out.end(), {1, std::uint8_t(v - 33)});
  } else if (v >= 58 && v <= 64) {
    out.insert(out.end(), {1, std::uint8_t(v - 58 + 15)});
  } else if (v >= 91 && v <= 95) {
    out.insert(out.end(), {1, std::uint8_t(v - 91 + 22)});
  } else if (v >= 96 && v <= 127) {
    out.insert(out.end(), {2, std::uint8_t(v - 96)});
  } else if (v == kFnc1) {
    out.insert(out.end(), {1, 27});
  } else if (v == kUpperShift) {
    out.insert(out.end(), {1, 30});
  } else {
    return false;
  }
  return true;
}

namespace {

constexpr std::uint8_t kUnlatch = 254;

struct Step {
  std::size_t pos;  // first value not consumed
  Scheme next;
  bool finished;
};

class Encoder {
 public:
  Encoder(const std::vector<std::uint16_t>& values, int fixedSize, std::vector<std::uint8_t>& cw)
      : v_(values), fixed_(fixedSize), cw_(cw) {
    while (v_[end_] != kEnd) ++end_;
  }

  int Run() {
    std::size_t pos = 0;
    Scheme scheme = Scheme::Ascii;
    for (;;) {
      Step s{};
      runStart_ = pos;
      switch (scheme) {
        case Scheme::Ascii:
          s = Ascii(pos);
          break;
        case Scheme::C40:
          s = C40Text(pos, false);
          break;
        case Scheme::Text:
          s = C40Text(pos, true);
          break;
        case Scheme::X12:
          s = X12(pos);
          break;
        case Scheme::Edifact:
          s = Edifact(pos);
          break;
        case Scheme::Base256:
          s = Base256(pos);
          break;
      }
      if (error_) return error_;
      if (s.finished) return SUCCESS;
      pos = s.pos;
      scheme = s.next;
    }
  }

 private:
  // Whether n codewords fill the symbol exactly.
  bool Fills(std::size_t n) const {
    if (fixed_ >= 0) return n == std::size_t(kSizes[std::size_t(fixed_)].dataCodewords);
    for (int i = 0; i < kSquareCount; ++i)
      if (n == std::size_t(kSizes[std::size_t(i)].dataCodewords)) return true;
    return false;
  }
  // Every scheme stops at the first kEnd, so no position lies beyond it.
  std::size_t Remaining(std::size_t pos) const { return end_ - pos; }
  void Put(unsigned c) { cw_.push_back(std::uint8_t(c)); }

  Step Ascii(std::size_t pos) {
    for (;;) {
      const std::uint16_t v = v_[pos];
      if (v == kEnd) return {pos, Scheme::Ascii, true};
      if (plat::IsAsciiDigit(v) && plat::IsAsciiDigit(v_[pos + 1])) {
        Put(130 + (v - '0') * 10 + (v_[pos + 1] - '0'));
        pos += 2;
        continue;
      }
      const Scheme next = LookAheadFrom(v_, pos, runStart_, Scheme::Ascii);
      if (next != Scheme::Ascii) return {pos, next, false};
      ++pos;
      if (IsExtended(v)) {
        Put(235);
        Put(v - 128 + 1);
      } else if (v < 128) {
        Put(v + 1);
      } else if (v == kFnc1) {
        if (!Fnc1Allowed()) {
          error_ = USER_INVALID_DATA;
          return {pos, Scheme::Ascii, true};
        }
        Put(232);
      } else if (v == kStructuredAppend) {
        Put(233);
        for (int i = 0; i < 3; ++i) Put(v_[pos++]);
      } else if (v == kReaderProgramming) {
        Put(234);
      } else if (v == kMacro05) {
        Put(236);
      } else if (v == kMacro06) {
        Put(237);
      } else if (v == kEci) {
        Put(241);
        const std::uint16_t first = v_[pos];
        const int count = first <= 127 ? 1 : first <= 191 ? 2 : 3;
        for (int i = 0; i < count; ++i) Put(v_[pos++]);
      }
    }
  }

  // FNC1 as the second codeword (or the sixth after structured append) must follow a
  // letter or a digit pair 01-99; anything else makes an invalid application identifier.
  bool Fnc1Allowed() const {
    const std::size_t n = cw_.size();
    const bool second = n == 1 || (n == 5 && cw_[0] == 233);
    if (!second) return true;
    const unsigned p = cw_.back();
    return (p >= 66 && p <= 91) || (p >= 98 && p <= 123) || (p >= 131 && p <= 229);
  }

  void PutTriple(const std::uint8_t* t) {
    const unsigned v = 1600u * t[0] + 40u * t[1] + t[2] + 1;
    Put(v >> 8);
    Put(v & 0xFF);
  }

  Step C40Text(std::size_t pos, bool text) {
    Put(text ? 239 : 230);
    const std::size_t runStart = pos;
    std::vector<std::uint8_t> pending;     // values not yet in a group
    std::vector<std::size_t> pendingFrom;  // the character each pending value came from
    std::vector<std::uint8_t> vals;
    bool wroteGroup = false;
    for (;;) {
      const std::uint16_t v = v_[pos];
      if (v == kEnd || (IsSpecial(v) && v != kFnc1)) return C40End(pos, pending, pendingFrom, v == kEnd);
      vals.clear();
      if (IsExtended(v)) {
        vals.insert(vals.end(), {1, 30});
        AppendC40Values(std::uint16_t(v - 128), text, vals);
      } else {
        AppendC40Values(v, text, vals);
      }
      for (std::uint8_t x : vals) {
        pending.push_back(x);
        pendingFrom.push_back(pos);
      }
      ++pos;
      while (pending.size() >= 3) {
        PutTriple(pending.data());
        pending.erase(pending.begin(), pending.begin() + 3);
        pendingFrom.erase(pendingFrom.begin(), pendingFrom.begin() + 3);
        wroteGroup = true;
      }
      if (!pending.empty() || !wroteGroup) continue;
      const std::size_t n = cw_.size();
      const std::size_t left = Remaining(pos);
      if (Fills(n + 1) && (left == 0 || (left == 1 && v_[pos] < 128) ||
                           (left == 2 && plat::IsAsciiDigit(v_[pos]) && plat::IsAsciiDigit(v_[pos + 1]))))
        return {pos, Scheme::Ascii, false};
      if (Fills(n + 2) && left == 1) {
        const std::uint16_t last = v_[pos];
        vals.clear();
        if (last < 128 && AppendC40Values(last, text, vals) && vals.size() == 1) {
          Put(kUnlatch);
          return {pos, Scheme::Ascii, false};
        }
        if (IsExtended(last)) {
          vals.clear();
          if (AppendC40Values(std::uint16_t(last - 128), text, vals) && vals.size() == 1) continue;
        }
      }
      if (LookAheadFrom(v_, pos, runStart, text ? Scheme::Text : Scheme::C40) != (text ? Scheme::Text : Scheme::C40)) {
        Put(kUnlatch);
        return {pos, Scheme::Ascii, false};
      }
    }
  }

  Step C40End(std::size_t pos, std::vector<std::uint8_t>& pending, const std::vector<std::size_t>& from, bool atEnd) {
    const std::size_t n = cw_.size();
    const std::size_t k = pending.size();
    if (atEnd && Fills(n + k)) {
      if (k == 0) return {pos, Scheme::Ascii, true};
      if (k == 1) return {from[0], Scheme::Ascii, false};
      pending.push_back(0);  // Shift 1 completes the group
      PutTriple(pending.data());
      return {pos, Scheme::Ascii, true};
    }
    Put(kUnlatch);
    return {k ? from[0] : pos, Scheme::Ascii, false};
  }

  Step X12(std::size_t pos) {
    Put(238);
    const std::size_t runStart = pos;
    std::uint8_t group[3];
    std::size_t pending = 0;
    std::size_t groupStart = pos;
    for (;;) {
      const std::uint16_t v = v_[pos];
      if (v == kEnd) {
        if (pending) {
          Put(kUnlatch);
          return {groupStart, Scheme::Ascii, false};
        }
        if (Fills(cw_.size())) return {pos, Scheme::Ascii, true};
        Put(kUnlatch);
        return {pos, Scheme::Ascii, false};
      }
      if (!IsX12Native(v)) {
        Put(kUnlatch);
        return {pending ? groupStart : pos, Scheme::Ascii, false};
      }
      if (pending == 0) groupStart = pos;
      group[pending++] = v == 13                 ? 0
                         : v == '*'              ? 1
                         : v == '>'              ? 2
                         : v == ' '              ? 3
                         : plat::IsAsciiDigit(v) ? std::uint8_t(v - '0' + 4)
                                                 : std::uint8_t(v - 'A' + 14);
      ++pos;
      if (pending < 3) continue;
      PutTriple(group);
      pending = 0;
      if (Fills(cw_.size() + 1) && Remaining(pos) <= 1) return {pos, Scheme::Ascii, false};
      if (LookAheadFrom(v_, pos, runStart, Scheme::X12) != Scheme::X12) {
        Put(kUnlatch);
        return {pos, Scheme::Ascii, false};
      }
    }
  }

  void PutEdifact(const std::uint8_t* q, std::size_t count) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits = (bits << 6) | (i < count ? q[i] : 0);
    const std::size_t bytes = count == 4 ? 3 : 1;
    for (std::size_t i = 0; i < bytes; ++i) Put((bits >> (16 - 8 * i)) & 0xFF);
  }

  Step Edifact(std::size_t pos) {
    Put(240);
    const std::size_t runStart = pos;
    std::uint8_t q[4];
    std::size_t pending = 0;
    std::size_t groupStart = pos;
    for (;;) {
      const std::uint16_t v = v_[pos];
      const std::size_t n = cw_.size();
      if (pending == 0 && v != kEnd) {
        const std::size_t left = Remaining(pos);
        if ((left == 1 && (Fills(n + 1) || Fills(n + 2))) || (left == 2 && Fills(n + 2)))
          return {pos, Scheme::Ascii, false};
      }
      if (v == kEnd) {
        if (pending == 0 && (Fills(n) || Fills(n + 1) || Fills(n + 2))) return {pos, Scheme::Ascii, true};
        if (pending == 3) {
          q[3] = 31;
          PutEdifact(q, 4);
          return {pos, Scheme::Ascii, true};
        }
        Put(124);
        return {pending ? groupStart : pos, Scheme::Ascii, pending == 0};
      }
      if (!IsEdifactNative(v)) {
        if (pending == 3) {
          q[3] = 31;
          PutEdifact(q, 4);
          return {pos, Scheme::Ascii, false};
        }
        Put(124);
        return {pending ? groupStart : pos, Scheme::Ascii, false};
      }
      if (pending == 0) groupStart = pos;
      q[pending++] = std::uint8_t(v & 0x3F);
      ++pos;
      if (pending == 4) {
        PutEdifact(q, 4);
        pending = 0;
        continue;
      }
      if (pending < 3) continue;
      const std::size_t left = Remaining(pos);
      bool stay = false;
      if (v_[pos] != kEnd && IsEdifactNative(v_[pos]) &&
          (((left == 1 || left == 2) && (Fills(n + 4) || Fills(n + 5))) || (left == 3 && Fills(n + 5))))
        stay = true;
      if (!stay && LookAheadFrom(v_, pos, runStart, Scheme::Edifact) == Scheme::Edifact) stay = true;
      if (!stay) {
        q[3] = 31;
        PutEdifact(q, 4);
        return {pos, Scheme::Ascii, false};
      }
    }
  }

  Step Base256(std::size_t pos) {
    Put(231);
    const std::size_t latchAt = cw_.size();  // 0-based index of the first codeword after the latch
    const std::size_t runStart = pos;
    std::vector<std::uint8_t> bytes;
    while (v_[pos] != kEnd && !IsSpecial(v_[pos])) {
      if (LookAheadFrom(v_, pos, runStart, Scheme::Base256) != Scheme::Base256) break;
      bytes.push_back(std::uint8_t(v_[pos++]));
    }
    const std::size_t count = bytes.size();
    if (v_[pos] == kEnd && Fills(latchAt + 1 + count)) {
      Put(0);
    } else if (count >= 250) {
      Put(count / 250 + 249);
      Put(count % 250);
    } else {
      Put(count);
    }
    for (std::uint8_t b : bytes) Put(b);
    for (std::size_t i = latchAt; i < cw_.size(); ++i) {
      const unsigned position = unsigned(i + 1);
      const unsigned r = (149 * position) % 255 + 1;
      const unsigned t = cw_[i] + r;
      cw_[i] = std::uint8_t(t <= 255 ? t : t - 256);
    }
    return {pos, Scheme::Ascii, false};
  }

  const std::vector<std::uint16_t>& v_;
  int fixed_;
  std::vector<std::uint8_t>& cw_;
  std::size_t runStart_ = 0;
  std::size_t end_ = 0;  // where kEnd stands
  int error_ = 0;
};

}  // namespace

int EncodeValues(const std::vector<std::uint16_t>& values, int fixedSize, std::vector<std::uint8_t>& codewords) {
  codewords.clear();
  return Encoder(values, fixedSize, codewords).Run();
}

}  // namespace dm
