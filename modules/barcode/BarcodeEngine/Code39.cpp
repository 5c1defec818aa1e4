// Code 39 (ISO/IEC 16388) and its form with a modulo 10 check digit: nine elements a
// character, three of them wide, a narrow gap between characters, '*' as start and stop.
#include <cstring>
#include <string_view>

#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::code39 {
namespace {

// Values of the modulo 43 check; '*' is start and stop only.
constexpr char kSet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr std::string_view kPatterns[44] = {
    "nnnwwnwnn", "wnnwnnnnw", "nnwwnnnnw", "wnwwnnnnn", "nnnwwnnnw", "wnnwwnnnn", "nnwwwnnnn", "nnnwnnwnw", "wnnwnnwnn",
    "nnwwnnwnn", "wnnnnwnnw", "nnwnnwnnw", "wnwnnwnnn", "nnnnwwnnw", "wnnnwwnnn", "nnwnwwnnn", "nnnnnwwnw", "wnnnnwwnn",
    "nnwnnwwnn", "nnnnwwwnn", "wnnnnnnww", "nnwnnnnww", "wnwnnnnwn", "nnnnwnnww", "wnnnwnnwn", "nnwnwnnwn", "nnnnnnwww",
    "wnnnnnwwn", "nnwnnnwwn", "nnnnwnwwn", "wwnnnnnnw", "nwwnnnnnw", "wwwnnnnnn", "nwnnwnnnw", "wwnnwnnnn", "nwwnwnnnn",
    "nwnnnnwnw", "wwnnnnwnn", "nwwnnnwnn", "nwnwnwnnn", "nwnwnnnwn", "nwnnnwnwn", "nnnwnwnwn", "nwnnwnwnn"};
// Longest data taken, as the working buffers of the callers allow.
constexpr std::size_t kMaxData = 199;

int Value(char c) {
  const char* p = c ? std::strchr(kSet, c) : nullptr;
  return p ? int(p - kSet) : -1;
}

// The data without its '*' characters; false when a character is not in the set.
bool Strip(std::string_view data, std::string& out) {
  out.clear();
  for (char c : data) {
    if (c == '*') continue;
    if (Value(c) < 0) return false;
    out += c;
  }
  return out.size() <= kMaxData;
}

}  // namespace

bool AddCharacter(Elements& e, char c, bool gap) {
  int v = Value(c);
  if (v < 0 || !e.AddRun(kPatterns[v], true)) return false;
  return !gap || e.Add(W::M1, false);
}

bool ContentOk(std::string_view data, int) {
  std::string s;
  return !data.empty() && Strip(data, s);
}

int CheckChar(std::string_view data, int) {
  if (data.empty()) return 0;
  int sum = 0;
  for (char c : data.substr(0, data.size() - 1)) {
    if (c == '*') continue;
    int v = Value(c);
    if (v < 0) return 0;
    sum += v;
  }
  return kSet[sum % 43];
}

bool Mod10ContentOk(std::string_view data, int) { return plat::AllAsciiDigits(data) && data.size() <= kMaxData; }

int Mod10CheckChar(std::string_view data, int) {
  if (data.empty()) return 0;
  int d = DoublingMod10(data.substr(0, data.size() - 1));
  return d < 0 ? 0 : '0' + d;
}

bool Encode(const Request& r, Plan& p) {
  std::string s;
  if (!Strip(r.data, s) || s.empty()) return false;
  if (!AddCharacter(p.elements, '*', true)) return false;
  for (char c : s)
    if (!AddCharacter(p.elements, c, true)) return false;
  if (!AddCharacter(p.elements, '*', false)) return false;
  p.text = "*" + s + "*";
  return true;
}

}  // namespace bce::code39
