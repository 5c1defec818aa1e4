// Codabar: "0123456789-$:/.+" between start and stop letters A to D, seven elements a
// character with a narrow gap between characters.
#include <cstring>
#include <string_view>

#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::codabar {
namespace {

constexpr char kSet[] = "0123456789-$:/.+ABCD";
// 1 = wide; bar, space, bar, space, bar, space, bar.
constexpr std::string_view kPatterns[20] = {"nnnnnww", "nnnnwwn", "nnnwnnw", "wwnnnnn", "nnwnnwn", "wnnnnwn", "nwnnnnw",
                                       "nwnnwnn", "nwwnnnn", "wnnwnnn", "nnnwwnn", "nnwwnnn", "wnnnwnw", "wnwnnnw",
                                       "wnwnwnn", "nnwnwnw", "nnwwnwn", "nwnwnnw", "nnnwnww", "nnnwwwn"};

bool IsStartStop(char c) { return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'); }
char Upper(char c) { return c >= 'a' && c <= 'd' ? char(c - 32) : c; }
int Value(char c) {
  const char* p = c ? std::strchr(kSet, c) : nullptr;
  return p ? int(p - kSet) : -1;
}

}  // namespace

bool Normalise(std::string_view data, std::string& out) {
  out.clear();
  bool clean = true;
  std::size_t i = 0;
  if (!data.empty() && IsStartStop(data[0])) {
    out += Upper(data[0]);
    i = 1;
  } else {
    out += 'A';
  }
  bool stopped = false;
  for (; i < data.size(); ++i) {
    char c = data[i];
    if (IsStartStop(c)) {
      out += Upper(c);
      stopped = true;
      clean = i + 1 == data.size();  // anything after the stop is dropped
      break;
    }
    if (Value(c) >= 0 && Value(c) < 16)
      out += c;
    else
      clean = false;
  }
  if (!stopped) out += 'A';
  return clean;
}

bool ContentOk(std::string_view data, int options) {
  std::string n;
  if (data.empty() || !Normalise(data, n)) return false;
  if (options & 0x20) return plat::AllAsciiDigits(std::string_view(n).substr(1, n.size() - 2));
  return true;
}

int CheckChar(std::string_view data, int options) {
  std::string n;
  Normalise(data, n);
  if (n.size() < 3) return 0;
  std::string_view body(n);  // start, data, check place, stop
  if (options & 0x20) {
    int d = DoublingMod10(body.substr(1, body.size() - 3));
    return d < 0 ? 0 : '0' + d;
  }
  int sum = 0;
  for (std::size_t i = 0; i + 2 < body.size(); ++i) sum += Value(body[i]);
  sum += Value(body.back());
  return kSet[(16 - sum % 16) % 16];
}

bool Encode(const Request& r, Plan& p) {
  std::string n;
  if (r.data.empty() || !Normalise(r.data, n)) return false;
  for (std::size_t i = 0; i < n.size(); ++i) {
    if (!p.elements.AddRun(kPatterns[Value(n[i])], true)) return false;
    if (i + 1 < n.size() && !p.elements.Add(W::M1, false)) return false;
  }
  p.text = n;
  return true;
}

}  // namespace bce::codabar
