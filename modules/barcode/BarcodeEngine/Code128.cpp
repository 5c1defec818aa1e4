// Code 128 and GS1-128 (ISO/IEC 15417): the symbol-character string drawn with its modulo
// 103 check character and the 13-module stop.
#include <string_view>

#include "modules/barcode/BarcodeEngine/Code128Encoder.h"
#include "modules/barcode/BarcodeEngine/Gs1.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"

namespace bce::code128 {
namespace {

constexpr int kBuffer = 100;        // the symbol-character string, end byte included
constexpr std::size_t kText = 200;  // human-readable line

constexpr std::string_view kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Lays out a symbol-character string (ended by 255); the STOP is added when missing.
bool LayOut(const unsigned char* s, Plan& p) {
  int values[kBuffer + 2];
  int n = 0;
  for (int i = 0; i < kBuffer && s[i] != kEnd; ++i) {
    int v = SymbolValue(s[i]);
    if (v < 0) return false;
    if (v == 106) break;
    values[n++] = v;
  }
  if (n == 0 || values[0] < 103) return false;
  // Modulo 103: the start's value, then each character times its position; a start
  // character further on adds its value unweighted but still takes a position.
  int sum = values[0];
  for (int i = 1; i < n; ++i) sum += values[i] >= 103 ? values[i] : values[i] * i;
  values[n++] = sum % 103;
  values[n++] = 106;
  for (int i = 0; i < n; ++i)
    if (!p.elements.AddRun(kPatterns[values[i]], true)) return false;
  p.fit = Fit::Nearest;
  return true;
}

bool Draw(const Request& r, Plan& p, bool gs1) {
  unsigned char symbol[kBuffer];
  int options = r.options | (gs1 ? 1 : 0);
  if (options & 4) {
    // Already a symbol-character string: copied up to its end byte, which must come in time.
    std::size_t i = 0;
    for (; i < r.data.size() && i < kBuffer; ++i) {
      symbol[i] = static_cast<unsigned char>(r.data[i]);
      if (symbol[i] == kEnd) break;
    }
    if (i == r.data.size() && i < kBuffer)
      symbol[i] = kEnd;
    else if (i >= kBuffer)
      return false;
  } else if (!EncodeShortest(reinterpret_cast<const unsigned char*>(r.data.data()), r.data.size(), options & 1, symbol,
                             kBuffer)) {
    return false;
  }
  if (!LayOut(symbol, p)) return false;
  if (options & 4) return true;  // such rows are drawn without text
  std::string_view shown = r.data.substr(0, 400);
  if (options & 8) shown = shown.size() >= 2 ? shown.substr(1, shown.size() - 2) : std::string_view();
  p.text = gs1::HumanReadable(shown, options & 0x0A, false).substr(0, kText);
  return true;
}

}  // namespace

bool ContentOk(std::string_view data, int options) { return !(options & 2) || gs1::SyntaxOk(data); }

bool Encode(const Request& r, Plan& p) { return Draw(r, p, false); }
bool EncodeGs1(const Request& r, Plan& p) { return Draw(r, p, true); }

}  // namespace bce::code128
