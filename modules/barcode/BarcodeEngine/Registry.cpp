#include "modules/barcode/BarcodeEngine/Registry.h"

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"

namespace bce {
namespace {

// Ordered by code.
constexpr Symbology kSymbologies[] = {
    {.code = 0, .name = "Codabar", .textId = 4000, .quietLead = 10, .quietTrail = 10, .fixedLength = 0,
     .twoWidths = true, .checkPossible = true, .checkCompulsory = false, .checkLocked = false, .advanced = false,
     .contentOk = codabar::ContentOk, .checkChar = codabar::CheckChar, .encode = codabar::Encode,
     .layoutText = text::Codabar, .draw = OVBar_DrawCodabar},
    {.code = 1, .name = "Code39", .textId = 4001, .quietLead = 10, .quietTrail = 10, .fixedLength = 0,
     .twoWidths = true, .checkPossible = true, .checkCompulsory = false, .checkLocked = false, .advanced = false,
     .contentOk = code39::ContentOk, .checkChar = code39::CheckChar, .encode = code39::Encode,
     .layoutText = text::Code39, .draw = OVBar_DrawCode39},
    {.code = 2, .name = "Interleave 2/5", .textId = 4002, .quietLead = 10, .quietTrail = 10, .fixedLength = 0,
     .twoWidths = true, .checkPossible = true, .checkCompulsory = false, .checkLocked = false, .advanced = false,
     .contentOk = twoOfFive::DigitsContentOk, .checkChar = twoOfFive::Gs1CheckChar,
     .encode = twoOfFive::EncodeInterleaved,
     .layoutText = text::Interleaved, .draw = OVBar_DrawInterleave2_5},
    {.code = 3, .name = "EAN 13", .textId = 4003, .quietLead = 11, .quietTrail = 7, .fixedLength = 13,
     .twoWidths = false, .checkPossible = true, .checkCompulsory = true, .checkLocked = true, .advanced = false,
     .contentOk = ean::Ean13ContentOk, .checkChar = twoOfFive::Gs1CheckChar, .encode = ean::EncodeEan13,
     .layoutText = text::Ean13, .draw = OVBar_DrawEAN13},
    {.code = 4, .name = "EAN 8", .textId = 4004, .quietLead = 7, .quietTrail = 7, .fixedLength = 8,
     .twoWidths = false, .checkPossible = true, .checkCompulsory = true, .checkLocked = true, .advanced = false,
     .contentOk = ean::Ean8ContentOk, .checkChar = twoOfFive::Gs1CheckChar, .encode = ean::EncodeEan8,
     .layoutText = text::Ean8, .draw = OVBar_DrawEAN8},
    {.code = 5, .name = "Industrial 2/5", .textId = 4005, .quietLead = 10, .quietTrail = 10, .fixedLength = 0,
     .twoWidths = true, .checkPossible = true, .checkCompulsory = false, .checkLocked = false, .advanced = false,
     .contentOk = twoOfFive::DigitsContentOk, .checkChar = twoOfFive::Gs1CheckChar,
     .encode = twoOfFive::EncodeIndustrial,
     .layoutText = text::TwoOfFive, .draw = OVBar_DrawIndustrial2_5},
    {.code = 6, .name = "Matrix 2/5", .textId = 4006, .quietLead = 10, .quietTrail = 10, .fixedLength = 0,
     .twoWidths = true, .checkPossible = true, .checkCompulsory = false, .checkLocked = false, .advanced = false,
     .contentOk = twoOfFive::DigitsContentOk, .checkChar = twoOfFive::Gs1CheckChar,
     .encode = twoOfFive::EncodeMatrix,
     .layoutText = text::TwoOfFive, .draw = OVBar_DrawMatrix2_5},
    {.code = 7, .name = "Code 128", .textId = 4007, .quietLead = 10, .quietTrail = 10, .fixedLength = 0,
     .twoWidths = false, .checkPossible = false, .checkCompulsory = false, .checkLocked = true, .advanced = false,
     .contentOk = code128::ContentOk, .checkChar = nullptr, .encode = code128::Encode,
     .layoutText = text::Code128, .draw = drawEntry::Code128},
    {.code = 8, .name = "UPC-A", .textId = 4009, .quietLead = 11, .quietTrail = 7, .fixedLength = 12,
     .twoWidths = false, .checkPossible = true, .checkCompulsory = true, .checkLocked = true, .advanced = true,
     .contentOk = ean::UpcAContentOk, .checkChar = twoOfFive::Gs1CheckChar, .encode = ean::EncodeUpcA,
     .layoutText = text::UpcA, .draw = OVBar_DrawUPCA},
    {.code = 9, .name = "UPC-E", .textId = 4010, .quietLead = 11, .quietTrail = 5, .fixedLength = 7,
     .twoWidths = false, .checkPossible = false, .checkCompulsory = false, .checkLocked = true, .advanced = true,
     .contentOk = ean::UpcEContentOk, .checkChar = nullptr, .encode = ean::EncodeUpcE,
     .layoutText = text::UpcE, .draw = OVBar_DrawUPCE},
    {.code = 10, .name = "Add-on 2", .textId = 4011, .quietLead = 7, .quietTrail = 7, .fixedLength = 2,
     .twoWidths = false, .checkPossible = false, .checkCompulsory = false, .checkLocked = true, .advanced = false,
     .contentOk = ean::AddOn2ContentOk, .checkChar = nullptr, .encode = ean::EncodeAddOn2,
     .layoutText = text::AddOn, .draw = OVBar_DrawAddOn2},
    {.code = 11, .name = "Add-on 5", .textId = 4012, .quietLead = 7, .quietTrail = 7, .fixedLength = 5,
     .twoWidths = false, .checkPossible = false, .checkCompulsory = false, .checkLocked = true, .advanced = false,
     .contentOk = ean::AddOn5ContentOk, .checkChar = nullptr, .encode = ean::EncodeAddOn5,
     .layoutText = text::AddOn, .draw = OVBar_DrawAddOn5},
    {.code = 12, .name = "EAN 128", .textId = 4008, .quietLead = 10, .quietTrail = 10, .fixedLength = 0,
     .twoWidths = false, .checkPossible = true, .checkCompulsory = false, .checkLocked = true, .advanced = true,
     .contentOk = code128::ContentOk, .checkChar = nullptr, .encode = code128::EncodeGs1,
     .layoutText = text::Code128, .draw = drawEntry::Gs1_128},
    {.code = 13, .name = "Code 93", .textId = 4013, .quietLead = 10, .quietTrail = 10, .fixedLength = 0,
     .twoWidths = false, .checkPossible = false, .checkCompulsory = false, .checkLocked = true, .advanced = false,
     .contentOk = code93::ContentOk, .checkChar = nullptr, .encode = code93::Encode,
     .layoutText = text::Code93, .draw = OVBar_DrawCode93},
    {.code = 14, .name = "Paraf (Code 32)", .textId = 4015, .quietLead = 10, .quietTrail = 10, .fixedLength = 9,
     .twoWidths = true, .checkPossible = true, .checkCompulsory = true, .checkLocked = true, .advanced = false,
     .contentOk = code32::ContentOk, .checkChar = code32::CheckChar, .encode = code32::Encode,
     .layoutText = text::Code32, .draw = OVBar_DrawCode32},
    {.code = 15, .name = "MSI", .textId = 4016, .quietLead = 10, .quietTrail = 10, .fixedLength = 0,
     .twoWidths = false, .checkPossible = true, .checkCompulsory = true, .checkLocked = false, .advanced = true,
     .contentOk = msi::ContentOk, .checkChar = msi::CheckChar, .encode = msi::Encode,
     .layoutText = text::Msi, .draw = OVBar_DrawMSI},
    {.code = 16, .name = "Code39 Modulus 10", .textId = 4017, .quietLead = 10, .quietTrail = 10, .fixedLength = 0,
     .twoWidths = true, .checkPossible = true, .checkCompulsory = true, .checkLocked = true, .advanced = false,
     .contentOk = code39::Mod10ContentOk, .checkChar = code39::Mod10CheckChar, .encode = code39::Encode,
     .layoutText = text::Code39, .draw = OVBar_DrawCode39},
    {.code = 17, .name = "MS7 (Mark&Spencer)", .textId = 4018, .quietLead = 14, .quietTrail = 14, .fixedLength = 8,
     .twoWidths = false, .checkPossible = true, .checkCompulsory = true, .checkLocked = true, .advanced = false,
     .contentOk = ean::Ms7ContentOk, .checkChar = twoOfFive::Gs1CheckChar, .encode = ean::EncodeMs7,
     .layoutText = text::Ms7, .draw = drawEntry::Ms7},
    {.code = 18, .name = "ITF", .textId = 4014, .quietLead = 10, .quietTrail = 10, .fixedLength = 14,
     .twoWidths = true, .checkPossible = true, .checkCompulsory = true, .checkLocked = true, .advanced = false,
     .contentOk = twoOfFive::ItfContentOk, .checkChar = twoOfFive::Gs1CheckChar,
     .encode = twoOfFive::EncodeItf,
     .layoutText = text::Interleaved, .draw = OVBar_DrawInterleave2_5},
    {.code = 19, .name = nullptr, .textId = 0, .quietLead = 0, .quietTrail = 0, .fixedLength = 0,
     .twoWidths = true, .checkPossible = false, .checkCompulsory = false, .checkLocked = false, .advanced = false,
     .contentOk = twoOfFive::DigitsContentOk, .checkChar = nullptr, .encode = twoOfFive::EncodeIndustrialWide,
     .layoutText = text::IndustrialWide, .draw = nullptr},
};

}  // namespace

const Symbology* FindSymbology(unsigned code) {
  return code < std::size(kSymbologies) ? &kSymbologies[code] : nullptr;
}

std::span<const Symbology> AllSymbologies() { return kSymbologies; }

}  // namespace bce
