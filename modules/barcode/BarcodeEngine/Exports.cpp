// The entry points that compute without drawing. Those that can throw run inside the entry
// guard: no exception leaves the module.
#include <cstring>
#include <string>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/Code128Encoder.h"
#include "modules/barcode/BarcodeEngine/Gs1.h"
#include "modules/barcode/BarcodeEngine/Registry.h"
#include "modules/barcode/BarcodeEngine/Sizing.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/WinMath.h"
#include "platform/module/EntryGuard.h"

namespace {

std::string_view View(const char* s) { return s ? std::string_view(s) : std::string_view(); }
const unsigned char* Bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

constexpr const char* kExportsModule = "BarcodeEngine";

}  // namespace

int OVBar_CalcBarcodeLength(unsigned code, int ratio, int moduleWidth, const char* data, int textFlag, int upcOption,
                            int quietLead, int quietTrail) {
  return plat::GuardEntry(kExportsModule, __func__, 0, [&] {
    return bce::SymbolLength(code, ratio, moduleWidth, View(data), textFlag != 0, upcOption, quietLead, quietTrail);
  });
}

int OVBar_CalcBarcodeHeight(unsigned code, int, int barHeight, int textFlag, const char*, int moduleWidthHundredths,
                            int options) {
  if (textFlag) return barHeight + plat::MulDiv(barHeight, 25, 100);
  bool guards = code == OVBAR_EAN13 || code == OVBAR_EAN8 || code == OVBAR_UPCA || code == OVBAR_UPCE;
  if (guards && !(options & 0x10000)) return barHeight + moduleWidthHundredths * 5 / 100;
  return barHeight;
}

int OVBar_GetQuietZoneLgForBarcode(unsigned code) {
  const bce::Symbology* s = bce::FindSymbology(code);
  return s ? s->quietLead | (s->quietTrail << 8) : 0;
}

int OVBar_CheckOKbarcodeContent(unsigned code, const char* data, int options) {
  return plat::GuardEntry(kExportsModule, __func__, 0, [&] {
    const bce::Symbology* s = bce::FindSymbology(code);
    return s && data && s->contentOk(View(data), options) ? 1 : 0;
  });
}

int OVBar_GetBarcodeChkDigit(unsigned code, int options, const char* data) {
  return plat::GuardEntry(kExportsModule, __func__, 0, [&] {
    const bce::Symbology* s = bce::FindSymbology(code);
    if (!s || !s->checkChar || !data || code > OVBAR_ITF) return 0;
    return s->checkChar(View(data), options) & 0xFF;
  });
}

int OVBar_CalcUPCEcheckDigit(const char* data) { return data ? bce::ean::UpcECheckChar(View(data)) : 0; }

int OVBar_MakeInternalCode93(char* out, const char* text, int* success) {
  if (!out) return 0;
  std::string_view t = View(text);
  int length = 0;
  if (bce::code93::MakeInternal(t, out, OVBAR_CODE93_BUFFER, length)) {
    if (success) *success = 1;
    return length;
  }
  if (success) *success = 0;
  std::size_t n = std::min<std::size_t>(t.size(), OVBAR_CODE93_BUFFER - 1);
  std::memcpy(out, t.data(), n);
  out[n] = 0;
  return int(n);
}

int OVBar_GetCode93ChkDigit(const char* internal) { return internal ? bce::code93::CheckChars(View(internal)) : 0; }

void OVBar_EncodeShortestCode128FromAscii(unsigned char* out, const char* text, int gs1) {
  if (!out) return;
  std::string_view t = View(text);
  // On failure (text too long for the buffer) the output is the empty string.
  if (!plat::GuardEntry(kExportsModule, __func__, false, [&] {
        return bce::code128::EncodeShortest(Bytes(t.data()), t.size(), gs1 != 0, out, OVBAR_CODE128_BUFFER);
      }))
    out[0] = bce::code128::kEnd;
}

int OVBar_ControlCharsBeforeLowercase(const char* text) {
  std::string_view t = View(text);
  return bce::code128::ControlCharsBeforeLowercase(Bytes(t.data()), t.size());
}

int OVBar_LowercaseCharsBeforeControl(const char* text) {
  std::string_view t = View(text);
  return bce::code128::LowercaseCharsBeforeControl(Bytes(t.data()), t.size());
}

const tagAIDEFINITION* OVBar_GetEan128AItab() { return bce::gs1::Table(); }

const char* OVBar_GetNextAIfieldFromString(const char* text, char* value, const tagAIDEFINITION** record,
                                           int* recordIndex, const char** aiStart) {
  return plat::GuardEntry(kExportsModule, __func__, nullptr, [&]() -> const char* {
    if (!text) return nullptr;
    bce::gs1::Field f;
    if (!bce::gs1::NextField(View(text), 0, f)) return nullptr;
    if (value) {
      std::size_t n = std::min<std::size_t>(f.value.size(), OVBAR_AI_VALUE_BUFFER - 1);
      std::memcpy(value, f.value.data(), n);
      value[n] = 0;
    }
    if (record) *record = &bce::gs1::Table()[f.record];
    if (recordIndex) *recordIndex = f.record;
    if (aiStart) *aiStart = text + f.aiStart;
    return text + f.end;
  });
}

int OVBar_CalcEAN128AIcheckDigits(char* text) { return text ? bce::gs1::FillCheckDigits(text, std::strlen(text)) : -1; }

void OVBar_MakeHumanReadableEAN128(char* out, const char* text, int showAi, int keep) {
  if (!out) return;
  out[0] = 0;
  plat::GuardEntry(kExportsModule, __func__, false, [&] {
    std::string s = bce::gs1::HumanReadable(View(text), showAi != 0, keep != 0);
    std::size_t n = std::min<std::size_t>(s.size(), OVBAR_HUMAN_READABLE_BUFFER - 1);
    std::memcpy(out, s.data(), n);
    out[n] = 0;
    return true;
  });
}
