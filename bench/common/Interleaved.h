// Time ratios of two pieces of work measured in alternating rounds, so that the load of a
// shared machine weighs on both alike, and the median of the rounds' ratios.
#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

namespace benchutil {

template <class F>
double NanosPerCall(F&& f, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) f();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Interleaved {
  double ratio;   // median over the rounds of (time of b) / (time of a)
  double aNanos;  // median time of one call of a
  double bNanos;
};

// `rounds` rounds, each timing `calls` calls of a and then of b.
template <class A, class B>
Interleaved MeasureInterleaved(A&& a, B&& b, int calls, int rounds = 9) {
  std::vector<double> ratios, as, bs;
  for (int r = 0; r < rounds; ++r) {
    const double ta = NanosPerCall(a, calls), tb = NanosPerCall(b, calls);
    ratios.push_back(tb / ta);
    as.push_back(ta);
    bs.push_back(tb);
  }
  return {Median(ratios), Median(as), Median(bs)};
}

}  // namespace benchutil
