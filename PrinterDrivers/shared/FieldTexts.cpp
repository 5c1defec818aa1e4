#include "PrinterDrivers/shared/FieldTexts.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "platform/WinMath.h"

std::string MakeGraphicName(const char* name, int number) {
  if (name && *name) return std::string(name, strnlen(name, 8));
  char text[32];
  std::snprintf(text, sizeof text, "%s%03d", "BM", number);
  return text;
}

std::vector<std::string> SplitFieldLines(const char* text) {
  std::vector<std::string> lines(1);
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\r')
      lines.emplace_back();
    else if (*p != '\n')
      lines.back() += *p;
  }
  return lines;
}

int ExtractMarkedRun(char marker, MarkedRun* run, const char* data, const char* pattern) {
  if (!data || !*data || !pattern || !*pattern) return 0;
  const char* at = std::strchr(pattern, marker);
  if (!at || marker == '\0') {
    *run = MarkedRun{};
    return 0;
  }
  int first = int(at - pattern);
  int last = first;
  while (pattern[last + 1] == marker) ++last;
  if (last - first + 1 > kLongestMarkedRun) first = last - (kLongestMarkedRun - 1);
  const int length = last - first + 1;
  const int dataLength = int(std::strlen(data));
  run->length = length;
  run->first = first;
  run->last = last;
  run->text = first < dataLength ? std::string(data + first, std::size_t(std::min(length, dataLength - first))) : "";
  return length;
}

namespace {
bool IsCodabarGuard(char c) { return c >= 'A' && c <= 'D'; }
}  // namespace

void EnsureCodabarStartStop(std::string& text) {
  if (text.empty() || !IsCodabarGuard(text.front())) text.insert(text.begin(), 'A');
  if (!IsCodabarGuard(text.back())) text += 'A';
}

void AppendWordWithSpace(std::string& text, const char* word) {
  if (!word) return;
  if (!text.empty()) text += ' ';
  text += word;
}

void DotsForResolutionType(int type, int number, int* outNumber, int* outScaled) {
  if (outNumber) *outNumber = number;
  if (!outScaled) return;
  if (type == 1)
    *outScaled = plat::MulDiv(number, 5, 2);
  else
    *outScaled = number * (type == 2 ? 2 : 3);
}

unsigned char MapNordicLetterToPrinterCode(unsigned char byte) {
  switch (byte) {
    case 197:
      return 155;
    case 198:
      return 146;
    case 216:
      return 145;
    case 229:
      return 143;
    case 230:
      return 157;
    case 248:
      return 134;
    default:
      return byte;
  }
}
