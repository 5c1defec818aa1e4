// The printf form of the driver's command lines, and the engine's font codes of the five
// resident fonts.
#pragma once
#include <cstdio>
#include <string>

inline constexpr int kEplFirstFont = 100, kEplLastFont = 104;

template <class... Values>
std::string EplFmt(const char* format, Values... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
