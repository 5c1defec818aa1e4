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

}  // namespace testsupport
