#include "testsupport/barcode/Decoders.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>
// ZXing's error-making macros, unused here, would rename zbar's exception classes in a batch
#undef FormatError
#undef ChecksumError
#undef UnsupportedError

namespace testsupport {

Decoded ReadWithZxing(const GreyImage& image, const ZxingOptions& o) {
  ZXing::DecodeHints hints;
  if (!o.formats.empty()) hints.setFormats(ZXing::BarcodeFormatsFromString(o.formats));
  hints.setTryHarder(o.tryHarder);
  hints.setTryRotate(o.tryRotate);
  hints.setIsPure(o.pure);
  hints.setTryCode39ExtendedMode(o.code39Extended);
  hints.setValidateCode39CheckSum(o.code39CheckDigit);
  hints.setValidateITFCheckSum(o.itfCheckDigit);
  hints.setReturnCodabarStartEnd(o.codabarStartStop);
  if (o.readAddOn) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
  ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
  auto r = ZXing::ReadBarcode(view, hints);
  Decoded d;
  d.ok = r.isValid();
  d.format = ZXing::ToString(r.format());
  d.text = ZXing::TextUtfEncoding::ToUtf8(r.text());
  d.bytes = std::string(r.bytes().begin(), r.bytes().end());
  d.symbologyId = r.symbologyIdentifier();
  if (!d.ok) d.error = ZXing::ToString(r.error());
  return d;
}

}  // namespace testsupport
