#include "testsupport/zint/ZintReference.h"

#include <zint.h>

#include <memory>

namespace testsupport {

ZintSymbol EncodeWithZint(const ZintOptions& o, const std::string& data) {
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
  ZintSymbol out;
  if (!s) return out;
  s->symbology = o.symbology;
  s->input_mode = o.inputMode;
  s->option_1 = o.option1;
  s->option_2 = o.option2;
  s->option_3 = o.option3;
  if (!o.primary.empty()) snprintf(s->primary, sizeof s->primary, "%s", o.primary.c_str());
  out.rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
  out.error = s->errtxt;
  out.text = reinterpret_cast<const char*>(s->text);
  if (!out.Ok()) return out;
  for (int r = 0; r < s->rows; ++r) {
    std::vector<bool> row(std::size_t(s->width));
    for (int c = 0; c < s->width; ++c) row[std::size_t(c)] = (s->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    out.rows.push_back(std::move(row));
    out.rowHeights.push_back(s->row_height[r]);
  }
  return out;
}

std::string ImbBarLetters(const std::string& tracking, const std::string& routing) {
  ZintOptions o;
  o.symbology = BARCODE_USPS_IMAIL;
  const ZintSymbol z = EncodeWithZint(o, routing.empty() ? tracking : tracking + "-" + routing);
  if (!z.Ok() || z.rows.size() != 3) return "error: " + z.error;
  std::string out;
  for (std::size_t c = 0; c < z.rows[1].size(); c += 2) {
    const bool up = z.rows[0][c], down = z.rows[2][c];
    out += up ? (down ? 'F' : 'A') : (down ? 'D' : 'T');
  }
  return out;
}

OneBitPicture Code128Picture(const std::string& data) {
  ZintOptions options;
  options.symbology = BARCODE_CODE128;
  const ZintSymbol symbol = EncodeWithZint(options, data);
  OneBitPicture p;
  if (!symbol.Ok() || symbol.rows.empty()) return p;
  const std::vector<bool>& row = symbol.rows[0];
  p.width = (int(row.size()) + 20) * 3;
  p.height = 60;
  const int rowBytes = (p.width + 15) / 16 * 2;
  p.bits.assign(std::size_t(rowBytes) * p.height, 0xFF);
  for (int y = 0; y < p.height; ++y)
    for (int m = 0; m < int(row.size()); ++m)
      if (row[std::size_t(m)])
        for (int k = 0; k < 3; ++k) {
          const int x = (m + 10) * 3 + k;
          p.bits[std::size_t(y) * rowBytes + std::size_t(x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
        }
  return p;
}

}  // namespace testsupport
