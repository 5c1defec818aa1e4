// Entry points: checks, sizes, pattern, painting and the text line. No state is kept
// between calls.
#include "modules/barcode/1DBarDll/DataBarEnc/DataBarEnc.h"

#include <string>

#include "modules/barcode/1DBarDll/DataBarEnc/DbAi.h"
#include "modules/barcode/1DBarDll/DataBarEnc/DbRender.h"
#include "modules/barcode/common/GdiBitmap.h"
#include "platform/module/EntryGuard.h"

namespace {
constexpr const char* kModule = "DataBarEnc";
}  // namespace

namespace {

constexpr std::size_t kMaxExpandedData = 399;

int Set(int* out, int v) {
  if (out) *out = v;
  return v;
}

std::string_view DataOf(const char* data, int length) {
  if (!data || length <= 0) return {};
  return std::string_view(data, std::size_t(length));
}

// The 13 digits of "01" + GTIN-14, or a negative code.
int CheckGtin(std::string_view d, std::uint64_t& value) {
  if (d.size() != 16) return -4;
  if (d[0] != '0' || d[1] != '1') return -3;
  for (char c : d)
    if (c < '0' || c > '9') return -3;
  int sum = 0;
  for (int i = 0; i < 13; ++i) sum += (d[std::size_t(2 + i)] - '0') * (i % 2 ? 1 : 3);
  if ((10 - sum % 10) % 10 != d[15] - '0') return -6;
  value = 0;
  for (int i = 2; i < 15; ++i) value = value * 10 + std::uint64_t(d[std::size_t(i)] - '0');
  return 0;
}

HBITMAP Finish(std::unique_ptr<ovnbar::MonoBitmap> symbol, std::string_view data, const tagRSSTEXT* text) {
  if (text && text->showText)
    symbol = databar::WithText(std::move(symbol), *text, databar::HumanReadable(data, text->format));
  return ovnbar::ToGdiBitmap(*symbol);
}

bool SizeOk(long w, long h) { return w > 0 && h > 0 && w <= ovnbar::kMaxBitmapEdge && h <= ovnbar::kMaxBitmapEdge; }

}  // namespace

OVN_EXPORT HBITMAP RSS14_Encode(int* error, int* minHeight, int* fixedHeight, int x, int s, int h, int linkage,
                                int variant, const char* data, int length, const tagRSSTEXT* text) {
  Set(error, 0);
  return plat::GuardEntry(kModule, __func__, HBITMAP{}, [&]() -> HBITMAP {
    if (variant < 0 || variant > 3) return Set(error, -5), nullptr;
    std::uint64_t value = 0;
    const std::string_view d = DataOf(data, length);
    if (const int rc = CheckGtin(d, value)) return Set(error, rc), nullptr;
    if (linkage) value += 10000000000000ULL;
    static constexpr int kMinModules[3] = {33, 13, 0};
    const long min = variant == 2   ? long(s + 12) * x
                     : variant == 3 ? 3L * (s + 22) * x
                                    : long(kMinModules[variant]) * x;
    Set(minHeight, int(min));
    Set(fixedHeight, variant == 2 ? int(min) : 0);
    if (h == 0) h = int(min);
    if (h < min) return Set(error, -1), nullptr;
    if (variant == 2 && h > min) return Set(error, -2), nullptr;
    const databar::Pattern p = databar::OmniPattern(value, variant);
    std::vector<int> heights;
    if (variant <= 1)
      heights = {h};
    else if (variant == 2)
      heights = {5 * x, s * x, 7 * x};
    else
      heights = {(h - 3 * s * x) / 2, s * x, s * x, s * x, (h - 3 * s * x) / 2};
    if (!SizeOk(long(p.width) * x, h) || s < 0) return nullptr;
    return Finish(databar::Paint(p, x, heights, p.width * x), d, text);
  });
}

OVN_EXPORT HBITMAP RSS_Limited_Encode(int* error, int* minHeight, int x, int h, int linkage, const char* data,
                                      int length, const tagRSSTEXT* text) {
  Set(error, 0);
  return plat::GuardEntry(kModule, __func__, HBITMAP{}, [&]() -> HBITMAP {
    std::uint64_t value = 0;
    const std::string_view d = DataOf(data, length);
    if (const int rc = CheckGtin(d, value)) return Set(error, rc), nullptr;
    if (value >= 2000000000000ULL) return Set(error, -8), nullptr;
    if (linkage) value += 2015133531096ULL;
    const long min = 10L * x;
    Set(minHeight, int(min));
    if (h == 0) h = int(min);
    if (h < min) return Set(error, -1), nullptr;
    const databar::Pattern p = databar::LimitedPattern(value);
    if (!SizeOk(long(p.width) * x, h)) return nullptr;
    return Finish(databar::Paint(p, x, {h}, p.width * x), d, text);
  });
}

OVN_EXPORT HBITMAP RSS_Enhanced_Encode(int* error, int* minHeight, int* totalHeight, int x, int s, int n, int h,
                                       int linkage, int aiFlag, const char* data, int length, const tagRSSTEXT* text) {
  Set(error, 0);
  return plat::GuardEntry(kModule, __func__, HBITMAP{}, [&]() -> HBITMAP {
    if (n < 0 || n % 2) return Set(error, -9), nullptr;
    const std::string_view d = DataOf(data, length);
    if (d.empty() || d.size() > kMaxExpandedData) return Set(error, -4), nullptr;
    std::string elements;
    int method = 2;
    if (aiFlag) {
      const std::string normal = databar::NormaliseThroughCode128(d);
      std::size_t rest = 0;
      const std::vector<databar::AiField> fields = databar::SplitFields(normal, &rest);
      if (fields.empty() || rest < normal.size()) return Set(error, -3), nullptr;
      method = databar::ChooseMethod(fields);
      elements = databar::ElementString(fields);
    } else {
      elements.assign(d);
    }
    std::string bits;
    if (!databar::ExpandedBits(elements, method, linkage != 0, n, bits)) return Set(error, -3), nullptr;
    const databar::Pattern p = databar::ExpandedPattern(bits, n);
    int rows = 0;
    for (const databar::Row& r : p.rows) rows += r.separator ? 0 : 1;
    const long min = (34L * rows + 3L * s * (rows - 1)) * x;
    Set(minHeight, int(min));
    Set(totalHeight, n ? int(min) : 0);
    if (h == 0) h = int(min);
    if (h < min) return Set(error, -1), nullptr;
    std::vector<int> heights;
    for (const databar::Row& r : p.rows) heights.push_back(r.separator ? s * x : n ? 34 * x : h);
    const long width = long(p.width + 2) * x;
    if (!SizeOk(width, h) || s < 0) return nullptr;
    return Finish(databar::Paint(p, x, heights, int(width)), d, text);
  });
}
