#include "PrinterDrivers/drvcoder/CoderVariables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr char kVt = '\x0B';
constexpr int kLongestEnd = 9999999;
constexpr int kOcrFont = 106;
constexpr std::size_t kMostVariableBars = 4;  // more than four '|'
constexpr std::size_t kRefusedBars = 6, kNumberedBars = 7;

std::string PaddedNumber(int value, int width) {
  char t[24];
  std::snprintf(t, sizeof t, "%0*d", width, value);
  return t;
}

bool Decimal(const std::string& t, int* out) {
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  *out = std::atoi(t.c_str());
  return true;
}

bool IsLink(std::string_view name) { return name.size() > 2 && (name[0] == 'V' || name[0] == 'v') && name[1] == ':'; }

}  // namespace

bool ParseCoderVariableDescription(std::string_view text, CoderVariable* out) {
  if (text.size() < 2 || text.front() != '|' || text.back() != '|') return false;
  const std::size_t bars = std::size_t(std::count(text.begin(), text.end(), '|'));
  if (bars <= kMostVariableBars || bars == kRefusedBars) return false;
  std::vector<std::string> f;
  std::size_t at = 1;
  for (std::size_t next; (next = text.find('|', at)) != std::string_view::npos; at = next + 1)
    f.emplace_back(text.substr(at, next - at));
  CoderVariable v;
  v.prompt = f[0];
  v.prefix = f[1];
  v.defaultText = f[2];
  v.suffix = f[3];
  if (bars >= kNumberedBars && (!Decimal(f[4], &v.length) || !Decimal(f[5], &v.maxLength))) return false;
  if (f.size() > 6) {
    if (f[6].size() > 1) return false;
    v.pad = f[6].empty() ? 0 : f[6][0];
  }
  if (f.size() > 7) {
    if (f[7].size() > 1) return false;
    if (!f[7].empty()) {
      const char side = f[7][0];
      if (side == 'L' || side == 'l')
        v.padSide = 0;
      else if (side == 'R' || side == 'r')
        v.padSide = 1;
      else if (side == '0')
        v.pad = 0;
      else
        return false;
    }
  }
  *out = v;
  return true;
}

std::string CoderVariableRecord(const CoderVariable& v) {
  std::string r = "VI" + v.name + kVt + v.defaultText + kVt + v.prompt + kVt;
  if (v.pad) {
    r += v.padSide == 1 ? 'R' : 'L';
    r += v.pad;
  } else {
    r += "0 ";
  }
  return r + PaddedNumber(v.length, 4) + PaddedNumber(v.maxLength, 4) + v.prefix + kVt + v.suffix + kVt;
}

std::string ComposeCoderVariableText(const CoderVariable& v) {
  std::string text = v.defaultText;
  if (v.pad && int(text.size()) < v.length) {
    const std::string padding(std::size_t(v.length) - text.size(), v.pad);
    text = v.padSide == 1 ? text + padding : padding + text;
  }
  return v.prefix + text + v.suffix;
}

CoderCounterParts SplitCoderCounterMask(std::string_view text, std::string_view mask) {
  CoderCounterParts p;
  std::size_t i = 0;
  for (; i < text.size() && (i >= mask.size() || mask[i] != '^'); ++i) p.prefix += text[i];
  for (; i < text.size() && i < mask.size() && mask[i] == '^'; ++i) p.digits += text[i];
  p.suffix = std::string(text.substr(std::min(i, text.size())));
  return p;
}

int SplitCoderVariableMask(std::string_view mask, std::string* before) {
  const std::size_t first = mask.find('_');
  if (first == std::string_view::npos) {
    if (before) before->clear();
    return 0;
  }
  if (before) *before = std::string(mask.substr(0, first));
  std::size_t end = first;
  while (end < mask.size() && mask[end] == '_') ++end;
  return int(end - first);
}

int CoderAllNines(int digits) {
  int v = 0;
  for (int i = 0; i < digits && v < kLongestEnd; ++i) v = v * 10 + 9;
  return v;
}

int CoderCounterEnd(int start, int step, int quantity, int digits) {
  long long end = 0;
  if (quantity > 0)
    end = std::min<long long>(start + static_cast<long long>(step) * (quantity - 1), kLongestEnd);
  else
    end = step <= 0 ? 0 : CoderAllNines(digits);
  return int(std::max<long long>(end, 0));
}

std::string CoderCounterRecord(const CoderCounter& c) {
  std::string r = "VC" + c.name + kVt + c.trigger + PaddedNumber(c.start, 9) + PaddedNumber(c.end, 9);
  r += c.step < 0 ? "-" + PaddedNumber(-c.step, 9) : PaddedNumber(c.step, 9);
  r += PaddedNumber(c.repeat, 9) + PaddedNumber(c.start, 9) + kVt;
  if (c.pad) {
    r += 'L';
    r += c.pad;
    r += PaddedNumber(c.digits, 4);
  } else {
    r += "0 0000";
  }
  return r + c.prefix + kVt + c.suffix + kVt;
}

bool CoderOcrKeeps(int font, char c) {
  const auto b = static_cast<unsigned char>(c);
  return font != kOcrFont || (b >= 32 && b <= 95);
}

std::string CoderPreviewText(const CoderPreviewInput& in, std::string text) {
  if (in.type == 0) return text;
  CoderVariable v;
  const bool described = in.newCommandSet && ParseCoderVariableDescription(text, &v);
  if (described && IsLink(in.dataName)) {
    text = "<" + in.dataName + ">";
  } else if (described) {
    if (in.measuring) std::fill(v.defaultText.begin(), v.defaultText.end(), 'W');
    text = ComposeCoderVariableText(v);
  } else if (const int n = SplitCoderVariableMask(in.mask, nullptr); n > 0) {
    const std::size_t count = std::size_t(n);
    const std::string tail = text.size() < count ? std::string() : text.substr(text.size() - count);
    if (tail.find_first_not_of(' ') == std::string::npos)
      text = std::string(count, in.measuring ? 'W' : '?');
    else
      text = tail;
  }
  text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return !CoderOcrKeeps(in.type, c); }), text.end());
  return text;
}
