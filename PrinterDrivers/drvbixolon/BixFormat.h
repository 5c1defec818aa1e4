// printf-style formatting of SLCS command lines.
#pragma once
#include <cstdio>
#include <string>

template <class... Args>
std::string BixFmt(const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  std::string out(std::size_t(n > 0 ? n : 0), '\0');
  std::snprintf(out.data(), out.size() + 1, format, args...);
  return out;
}
