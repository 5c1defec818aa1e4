#include "modules/barcode/BarcodeEngine/Layout.h"

#include "platform/WinMath.h"

namespace bce {
namespace {

// How many modules the plan's narrow-multiple elements take, and how many wide and
// one-and-a-half wide elements it has: its widths are sums of these.
struct Kinds {
  long long modules = 0;
  int wide = 0, wide15 = 0;
};

Kinds KindsOf(const Plan& plan) {
  Kinds k;
  for (int i = 0; i < plan.elements.size(); ++i) {
    const W w = plan.elements[i].width;
    if (w == W::Wide)
      ++k.wide;
    else if (w == W::Wide15)
      ++k.wide15;
    else
      k.modules += int(w);
  }
  return k;
}

// Symbol width in tenths of a module.
long long Tenths(const Kinds& k, const Ratio& r) {
  return k.wide * (long long)r.tenths + k.wide15 * (long long)(r.tenths * 15 / 10) + 10 * k.modules;
}

// Symbol width in dots at the geometry's element widths.
int Laid(const Kinds& k, const Geometry& g) {
  return int(k.wide * (long long)g.wide + k.wide15 * (long long)g.wideAndHalf + k.modules * g.narrow);
}

// Space that EAN/UPC keep outside the symbol for digits, before and after it.
struct Outside {
  int before = 0;
  int after = 0;
};

Outside OutsideDigits(const Plan& plan, const Placement& w, int m) {
  Outside o;
  if (!w.text) return o;
  int symbol = plan.fixedModules * m;
  const OutsideRoom& room = plan.outside;
  if (room.firstDigit) {
    // The first digit stands before the symbol unless a leading quiet zone holds it.
    if (w.quietLead == 0) o.before = plat::MulDiv(symbol, room.firstDigit, 100);
  } else if (w.quietLead + w.quietTrail == 0) {
    if (w.upcPositions & 0xFF) o.before = plat::MulDiv(symbol, room.numberSystem, 100);
    if ((w.upcPositions >> 8) & 0xFF) o.after = plat::MulDiv(symbol, room.checkDigit, 100);
  }
  return o;
}

int TotalAt(const Plan& plan, const Placement& w, int m) {
  Outside o = OutsideDigits(plan, w, m);
  return o.before + plan.fixedModules * m + o.after + m * (w.quietLead + w.quietTrail);
}

// Largest module width whose symbol, outside digits and quiet zones fit into L.
int FitReserved(const Plan& plan, const Placement& w) {
  int per = plan.fixedModules + w.quietLead + w.quietTrail;
  if (per <= 0) return 0;
  int m = w.length / per;
  while (m > 0 && TotalAt(plan, w, m) > w.length) --m;
  while (TotalAt(plan, w, m + 1) <= w.length) ++m;
  return m;
}

bool Reserves(const Plan& plan, const Placement& w) {
  if (plan.fit != Fit::EanReserve || !w.text) return false;
  if (plan.outside.firstDigit) return w.quietLead == 0;
  return w.quietLead + w.quietTrail == 0 && (w.upcPositions & 0xFFFF) != 0;
}

int LaidLength(const Kinds& k, const Ratio& r, int m) {
  Geometry g;
  g.narrow = m;
  g.wide = r.Wide(m);
  g.wideAndHalf = r.Wide15(m);
  return Laid(k, g);
}

}  // namespace

Ratio Ratio::From(int value) {
  Ratio r;
  if (value < 0) {
    int low = value & 0x7FFFFFFF;
    int num = (low / 10) % 10, den = low % 10;
    if (num > 0 && den > 0) {
      r.numerator = num;
      r.denominator = den;
      r.tenths = plat::MulDiv(10, num, den);
    }
  } else if (value >= 10 && value <= 100) {
    r.tenths = value;
  }
  // Anything else (no ratio given, a ratio below 1:1) is drawn 3:1.
  return r;
}

int Ratio::Wide(int narrow) const {
  return denominator ? plat::MulDiv(narrow, numerator, denominator) : (narrow * tenths + 5) / 10;
}

int Ratio::Wide15(int narrow) const { return narrow * tenths * 15 / 100; }

bool Place(const Plan& plan, const Ratio& ratio, const Placement& w, Geometry& g) {
  g = Geometry{};
  int q = w.quietLead + w.quietTrail;
  Outside outside;
  bool ms7 = plan.fit == Fit::Ms7 && w.module == 0;  // sizing lays MS7 out with the quiet zones given
  const Kinds kinds = KindsOf(plan);
  if (w.module > 0) {
    g.narrow = w.module;
    g.narrowTenths = 10 * w.module;
  } else if (ms7) {
    g.narrow = (w.length * 10 / 95 + 5) / 10;
    g.narrowTenths = 10 * g.narrow;
  } else if (Reserves(plan, w)) {
    g.narrow = FitReserved(plan, w);
    g.narrowTenths = 10 * g.narrow;
  } else {
    long long t = Tenths(kinds, ratio) + 10LL * q;
    if (t <= 0 || w.length <= 0) return false;
    g.narrowTenths = int(w.length * 100LL / t);
    bool round = plan.fit == Fit::Nearest || q > 0;
    g.narrow = g.narrowTenths / 10 + (round && g.narrowTenths % 10 >= 5 ? 1 : 0);
    // The 1.5-wide bar is truncated in device units, so T can overstate the symbol: take
    // the next module width when it still fits.
    if (!round && LaidLength(kinds, ratio, g.narrow + 1) + (g.narrow + 1) * q <= w.length) {
      ++g.narrow;
      g.narrowTenths = 10 * g.narrow;
    }
  }
  if (g.narrow <= 0) return false;
  if (plan.fit == Fit::EanReserve) outside = OutsideDigits(plan, w, g.narrow);
  g.wide = ratio.Wide(g.narrow);
  g.wideAndHalf = ratio.Wide15(g.narrow);
  // Quiet zones in whole modules of the drawn width, so the far edge equals the sized length.
  g.symbolStart = w.quietLead * g.narrow + outside.before;
  if (ms7) g.symbolStart = 14 * g.narrow;
  int x = g.symbolStart + Laid(kinds, g);
  g.symbolEnd = x;
  g.end = x + outside.after + w.quietTrail * g.narrow;
  if (ms7) g.end = x + 14 * g.narrow;
  return true;
}

}  // namespace bce
