// Automatic segmentation: one pass over runs of like characters with a window of up to two
// earlier runs kept open, fixed thresholds for most decisions and bit costs for the rest;
// repeated while the chosen version moves into a larger count-field group.
#include "modules/barcode/2DBarDll/QuickRespEnc/QrSegment.h"

namespace qr {
namespace {

// Rows: a run's mode; columns: its neighbour's (numeric, alphanumeric, byte, Kanji).
constexpr int kThreshold[4][4] = {{0, 7, 3, 3}, {1, 0, 6, 6}, {1, 1, 0, 1}, {8, 8, 8, 0}};
constexpr int kIsland[4][4] = {{0, 13, 6, 0}, {0, 0, 10, 0}, {0, 0, 0, 0}, {0, 0, 8, 0}};

bool Absorb(Mode a, Mode b) {
  return (a == kNumeric && (b == kAlnum || b == kByte)) || (a == kAlnum && b == kByte) || (a == kKanji && b == kByte);
}

struct Run {
  Mode mode;
  std::size_t start;
  std::size_t len;
};

class Pass {
 public:
  Pass(std::string_view data, Model model, int version) : d_(data), model_(model), version_(version) {}

  std::vector<Run> Run_() {
    std::size_t i = 0;
    c_ = Next(i);
    while (i < d_.size()) {
      Run n = Next(i);
      if (n.mode == c_.mode) {
        c_.len += n.len;
        continue;
      }
      if (p_.empty())
        NoPending(n);
      else if (p_.size() == 1)
        OnePending(n);
      else
        TwoPending(n);
    }
    End();
    return out_;
  }

 private:
  Run Next(std::size_t& i) {
    const Mode m = ClassAt(d_, i);
    const std::size_t len = m == kKanji ? 2 : 1;
    Run r{m, i, len};
    i += len;
    return r;
  }
  int Thr(Mode a, Mode b) const { return kThreshold[a][b]; }
  long Header(Mode m) const { return ModeBits(model_, version_) + CountBits(model_, version_, m); }
  long Cost(Mode m, std::size_t n) const { return Header(m) + DataBits(m, n); }
  long Cost(const Run& r) const { return Cost(r.mode, r.len); }
  void Emit(const Run& r) { out_.push_back(r); }
  static Run Join(const Run& a, const Run& b, Mode m) { return {m, a.start, a.len + b.len}; }
  bool ByteCheaper(const Run& a, const Run& b, long extra = 0) const {
    return Cost(kByte, a.len + b.len) < Cost(a) + Cost(b) + extra;
  }

  // Window (C, N) with nothing pending.
  void NoPending(const Run& n) {
    const int thr = Thr(c_.mode, n.mode);
    if (int(c_.len) < thr && Absorb(c_.mode, n.mode)) {
      c_.mode = n.mode;
      c_.len += n.len;
    } else if (int(c_.len) < thr) {
      p_.push_back(c_);
      c_ = n;
    } else if (Absorb(c_.mode, n.mode) || thr > 1) {
      Emit(c_);
      c_ = n;
    } else {
      p_.push_back(c_);
      c_ = n;
    }
  }

  void OnePending(const Run& n) {
    Run p = p_[0];
    if (int(p.len) < Thr(p.mode, c_.mode)) {
      if (Absorb(c_.mode, n.mode) || Absorb(n.mode, c_.mode)) {
        if (n.mode != kByte && Absorb(n.mode, c_.mode)) {
          p_.push_back(c_);
          c_ = n;
        } else if (n.mode != kByte) {
          c_.mode = n.mode;
          c_.len += n.len;
        } else if (ByteCheaper(p, c_, Header(kByte))) {
          p_.clear();
          c_ = {kByte, p.start, p.len + c_.len + n.len};
        } else {
          Emit(p);
          p_.clear();
          NoPending(n);
        }
      } else if (ByteCheaper(p, c_)) {
        p_.clear();
        c_ = Join(p, c_, kByte);
        NoPending(n);
      } else {
        Emit(p);
        Emit(c_);
        p_.clear();
        c_ = n;
      }
      return;
    }
    if (n.mode == p.mode) {
      if (int(c_.len) < kIsland[c_.mode][p.mode]) {
        p_.clear();
        c_ = {p.mode, p.start, p.len + c_.len + n.len};
      } else {
        Emit(p);
        p_.clear();
        NoPending(n);
      }
    } else if (int(c_.len) >= Thr(c_.mode, p.mode)) {
      Emit(p);
      p_.clear();
      NoPending(n);
    } else if (p.mode == kByte && Absorb(c_.mode, n.mode)) {
      c_.mode = n.mode;
      c_.len += n.len;
    } else if (p.mode == kByte && Absorb(n.mode, c_.mode)) {
      p_.push_back(c_);
      c_ = n;
    } else {
      p_.clear();
      c_ = Join(p, c_, p.mode);
      NoPending(n);
    }
  }

  void TwoPending(const Run& n) {
    Run p1 = p_[0], p2 = p_[1];
    if (int(c_.len) < Thr(c_.mode, p2.mode)) {
      if (n.mode == p2.mode) {
        p_.pop_back();
        c_ = {p2.mode, p2.start, p2.len + c_.len + n.len};
      } else {
        p_.pop_back();
        c_ = Join(p2, c_, p2.mode);
        OnePending(n);
      }
      return;
    }
    if (p1.mode == kByte || ByteCheaper(p1, p2)) {
      Emit(Join(p1, p2, kByte));
    } else {
      Emit(p1);
      Emit(p2);
    }
    Emit(c_);
    p_.clear();
    c_ = n;
  }

  void EmitPair(const Run& p1, const Run& p2) {
    if (ByteCheaper(p1, p2)) {
      Emit(Join(p1, p2, kByte));
    } else {
      Emit(p1);
      Emit(p2);
    }
  }

  void End() {
    if (p_.empty()) {
      Emit(c_);
    } else if (p_.size() == 1) {
      const Run p = p_[0];
      if (int(p.len) < Thr(p.mode, c_.mode)) {
        if (Absorb(p.mode, c_.mode))
          Emit(Join(p, c_, c_.mode));
        else
          EmitPair(p, c_);
      } else if (Absorb(p.mode, c_.mode) || int(c_.len) >= Thr(c_.mode, p.mode)) {
        Emit(p);
        Emit(c_);
      } else {
        Emit(Join(p, c_, p.mode));
      }
    } else {
      Run p1 = p_[0], p2 = p_[1];
      if (p1.mode == kByte) {
        if (int(c_.len) < Thr(c_.mode, p2.mode)) {
          p2 = Join(p2, c_, p2.mode);
          if (int(p2.len) < Thr(p2.mode, p1.mode)) {
            Emit(Join(p1, p2, kByte));
          } else {
            Emit(p1);
            Emit(p2);
          }
        } else {
          Emit(Join(p1, p2, kByte));
          Emit(c_);
        }
      } else if (int(c_.len) >= Thr(c_.mode, p2.mode)) {
        EmitPair(p1, p2);
        Emit(c_);
      } else {
        EmitPair(p1, Join(p2, c_, p2.mode));
      }
    }
  }

  std::string_view d_;
  Model model_;
  int version_;
  std::vector<Run> p_;
  Run c_{kNumeric, 0, 0};
  std::vector<Run> out_;
};

void ToSegments(std::string_view data, const std::vector<Run>& runs, std::vector<Segment>& out) {
  out.clear();
  for (const Run& r : runs) {
    Segment s{r.mode, std::string(data.substr(r.start, r.len)), r.start};
    // A run joined to a neighbour keeps the neighbour's mode; where that mode cannot carry
    // the bytes unchanged, byte mode carries them.
    if (!ModeHolds(s.mode, s.bytes)) s.mode = kByte;
    out.push_back(std::move(s));
  }
}

}  // namespace

bool SegmentAutomatically(std::string_view data, Model model, int level, int& version, std::vector<Segment>& out) {
  out.clear();
  if (data.size() > kMaxDataBytes) return false;
  if (data.empty()) {
    version = ChooseVersion(out, model, level);
    return true;
  }
  int current = version;
  for (int round = 0; round < 8; ++round) {
    const std::vector<Run> runs = Pass(data, model, current).Run_();
    if (runs.size() > kMaxSegments) return false;
    ToSegments(data, runs, out);
    const int chosen = ChooseVersion(out, model, level);
    const int f = chosen - 1, a = current - 1;
    bool stop = chosen == 0 || chosen == current;
    if (model != Model::Micro) stop = stop || f < 9 || (f <= 25 && a >= 9) || (f >= 26 && a >= 26);
    if (stop) {
      version = chosen;
      return true;
    }
    current = chosen;
  }
  version = ChooseVersion(out, model, level);
  return true;
}

}  // namespace qr
