#include "testsupport/barcode/Decoders.h"

#include <zbar.h>

namespace testsupport {

Decoded ReadWithZbar(const GreyImage& image, bool expandUpcE) {
  // zbar.h declares its C calls inside namespace zbar in C++
  using namespace zbar;
  Decoded d;
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
  if (expandUpcE) zbar_image_scanner_set_config(scanner, ZBAR_UPCE, ZBAR_CFG_ENABLE, 0);
  zbar_image_t* img = zbar_image_create();
  zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(img, unsigned(image.width), unsigned(image.height));
  zbar_image_set_data(img, image.pixels.data(), image.pixels.size(), nullptr);
  if (zbar_scan_image(scanner, img) > 0) {
    const zbar_symbol_t* s = zbar_image_first_symbol(img);
    d.ok = true;
    d.format = zbar_get_symbol_name(zbar_symbol_get_type(s));
    d.text.assign(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
    d.bytes = d.text;
  } else {
    d.error = "no symbol";
  }
  zbar_image_destroy(img);
  zbar_image_scanner_destroy(scanner);
  return d;
}

}  // namespace testsupport
