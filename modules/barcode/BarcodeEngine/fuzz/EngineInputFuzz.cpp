// Arbitrary text through every entry point that takes text: content checks, check
// characters, sizing, the Code 128 and Code 93 encoders and the GS1 functions.
#include <cstdint>
#include <string>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  unsigned code = data[0] % 21;
  int options = data[1] | (data[1] & 0x80 ? 0x10000 : 0);
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  text = text.c_str();  // the entry points take zero-terminated text
  OVBar_CheckOKbarcodeContent(code, text.c_str(), options);
  OVBar_GetBarcodeChkDigit(code, options, text.c_str());
  OVBar_CalcBarcodeLength(code, options, 1 + data[1] % 4, text.c_str(), options & 1, options, data[1] % 20, 7);
  OVBar_CalcUPCEcheckDigit(text.c_str());
  unsigned char c128[OVBAR_CODE128_BUFFER];
  OVBar_EncodeShortestCode128FromAscii(c128, text.c_str(), options & 1);
  char c93[OVBAR_CODE93_BUFFER];
  int ok = 0;
  OVBar_MakeInternalCode93(c93, text.c_str(), &ok);
  OVBar_GetCode93ChkDigit(text.c_str());
  char value[OVBAR_AI_VALUE_BUFFER];
  const tagAIDEFINITION* record;
  int index;
  const char* start;
  for (const char* p = text.c_str(); p;) p = OVBar_GetNextAIfieldFromString(p, value, &record, &index, &start);
  char hr[OVBAR_HUMAN_READABLE_BUFFER];
  OVBar_MakeHumanReadableEAN128(hr, text.c_str(), 1, options & 2);
  OVBar_MakeHumanReadableEAN128(hr, text.c_str(), 0, 0);
  std::string copy = text;
  OVBar_CalcEAN128AIcheckDigits(copy.data());
  std::string buffer = text + std::string(4, '\0');
  Bar_MakeChkDigitsInData(code, options, buffer.data(), int(buffer.size()));
  Bar_DataHasOkChkDigit(code, text.c_str(), options);
  return 0;
}
