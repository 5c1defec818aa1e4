// A label for the HIBC composer's tests: real linear barcode fields, one of which may be
// the HIBC primary that a secondary links to, and libzint's HIBC check characters.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "designer/datadialogs/hibc/HibcPages.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/label/barcode/BarRecord.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/label/barcode/HibcText.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/zint/ZintReference.h"

#include <zint.h>

namespace hibctest {

inline std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }
inline std::u16string Wide(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// The GS1 check digit libzint puts after 13 digits in an ITF-14 symbol.
inline char16_t ZintItf14Check(std::u16string_view digits13) {
  testsupport::ZintOptions options;
  options.symbology = BARCODE_ITF14;
  const testsupport::ZintSymbol s = testsupport::EncodeWithZint(options, Narrow(digits13));
  EXPECT_TRUE(s.Ok()) << s.error;
  return s.text.size() == 14 ? char16_t(s.text.back()) : 0;
}

// libzint's HIBC symbols print "*+<data><check>*" (Code 39) or "+<data><check>" (Code 128),
// a blank check shown as "_".
inline char16_t ZintHibcCheck(int symbology, std::u16string_view dataAfterPlus) {
  testsupport::ZintOptions options;
  options.symbology = symbology;
  const testsupport::ZintSymbol s = testsupport::EncodeWithZint(options, Narrow(dataAfterPlus));
  EXPECT_TRUE(s.Ok()) << s.error;
  std::string text = s.text;
  if (!text.empty() && text.back() == '*') text.pop_back();
  if (text.empty()) return 0;
  return text.back() == '_' ? u' ' : char16_t(text.back());
}

struct HibcLabel : labeltest::LabelFixture {
  HibcLabel() { RegisterLinearBarcodeFields(); }

  // A Code 39 field holding `data`; `primary` marks it as a HIBC primary.
  CFldBarcode* Bar(const char16_t* name, const std::u16string& data, bool primary, int type = bartypes::kCode39) {
    auto* f = new CFldBarcode(label.get());
    f->SetBarType(WORD(type));
    f->SetFieldName(name);
    f->Bar().moduleWidth = 302;
    f->Bar().ratio = kRatio3to1;
    f->Bar().barHeight = 150;
    f->Bar().includeCheckDigit = 0;
    f->Bar().hibcFlags = primary ? std::uint8_t(kHibcData | kHibcPrimary | kHibcLicForm) : 0;
    EXPECT_EQ(f->SetFieldContent(data.c_str(), u""), 1);
    f->Record().box = RECT{50, 50, 60, 60};
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  CHibcBasic& Hibc() { return label->Hibc(); }
  // The pages as the caller opens them, with the engine told who asks.
  hibcdlg::Pages Open(hibcdlg::Caller caller, std::u16string_view fieldName = u"HIBC2") {
    hibcdlg::PrepareEngine(Hibc(), caller, fieldName);
    hibcdlg::Pages p;
    p.SetUp(caller);
    return p;
  }
};

// A LIC primary of the pages.
inline void FillLicPrimary(hibcdlg::Pages& p, const char16_t* lic, const char16_t* pcn, const char16_t* um) {
  p.licPri.lic = lic;
  p.licPri.pcn = pcn;
  p.licPri.um = um;
}

// A LIC secondary of the pages, each choice made as its button makes it.
struct LicSecondary {
  hibcdlg::LicSecKind kind{};
  hibcdlg::Quantity quantity{};
  const char16_t* quantityText = u"";
  hibcdlg::DateFormat date{};
  const char16_t* dateText = u"";
  const char16_t* lot = u"";
};
inline void FillLicSecondary(hibcdlg::Pages& p, const LicSecondary& s) {
  p.licSec.ChooseKind(s.kind);
  p.licSec.ChooseQuantity(s.quantity);
  p.licSec.ChooseDate(s.date);
  p.licSec.quantityText = s.quantityText;
  p.licSec.dateText = s.dateText;
  p.licSec.lot = s.lot;
}

}  // namespace hibctest
