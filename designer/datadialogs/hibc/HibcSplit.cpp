// A stored HIBC text back into the pages, read by the engine's parsers. The engine reads
// primaries and concatenations; a secondary standing alone is read behind a stand-in
// primary, its own check character (LIC) or link (AI 22) kept apart.
#include <cstring>

#include "designer/datadialogs/hibc/HibcPages.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/label/barcode/HibcText.h"

namespace hibcdlg {

using hibc::GetText;

namespace {

using View = std::u16string_view;

// Stand-ins ahead of a secondary that stands alone: a LIC primary up to its "/", and an
// SCC-14 with its check digit.
constexpr View kLicStandIn = u"+AAAAP0/";
constexpr View kSccStandIn = u"0100000000000000";

std::u16string One(char16_t c) { return c ? std::u16string(1, c) : std::u16string(); }

void Assign(std::u16string& to, View from) {
  if (!from.empty()) to = from;
}

tagHIBC_Struct Cleared() {
  tagHIBC_Struct r;
  std::memset(r.bytes, 0, sizeof r.bytes);
  return r;
}

Quantity QuantityOf(char16_t flag) {
  return flag == u'8' ? Quantity::kTwoDigit : flag == u'9' ? Quantity::kFiveDigit : Quantity::kNone;
}

DateFormat DateOf(char16_t flag) {
  switch (flag) {
    case u'2':
      return DateFormat::kMMDDYY;
    case u'3':
      return DateFormat::kYYMMDD;
    case u'4':
      return DateFormat::kYYMMDDHH;
    case u'5':
      return DateFormat::kYYJJJ;
    case u'6':
      return DateFormat::kYYJJJHH;
    case u'7':
      return DateFormat::kNone;
    default:
      return DateFormat::kMMYY;
  }
}

// Quantity and date of a "$$" or AI 22 secondary; a date the text never reached keeps
// the page's choice.
template <class P, class R>
void QuantityAndDateFromRecord(P& p, const R& r) {
  p.ChooseQuantity(QuantityOf(r.quantityFlag));
  Assign(p.quantityText, GetText(r.quantity));
  if (!r.dateFlag) return;
  p.ChooseDate(DateOf(r.dateFlag));
  Assign(p.dateText, GetText(r.date));
}

void LicPriFromRecord(LicPriPage& p, const tagHIBC_LIC& r, bool withCheck) {
  Assign(p.lic, GetText(r.LIC));
  Assign(p.pcn, GetText(r.PCN));
  Assign(p.um, One(r.UM));
  if (withCheck) Assign(p.link, One(r.priCheck));
}

void LicSecFromRecord(LicSecPage& p, const tagHIBC_LIC& r) {
  const View marker = GetText(r.marker);
  if (marker.empty()) return;
  if (marker == u"$$") {
    p.ChooseKind(LicSecKind::kDoubleDollar);
    QuantityAndDateFromRecord(p, r);
  } else if (marker == u"$") {
    p.ChooseKind(LicSecKind::kDollar);
  } else {
    p.ChooseKind(LicSecKind::kNumeric);
    Assign(p.dateText, GetText(r.date));
  }
  Assign(p.lot, GetText(r.lot));
}

void EanPriFromRecord(EanPriPage& p, const tagHIBC_EAN& r) {
  Assign(p.indicator, One(r.packageIndicator));
  Assign(p.number, GetText(r.manufacturer));
  Assign(p.link, One(r.check));
}

void Ai22FromRecord(Ai22Page& p, const tagHIBC_EAN& r, View text) {
  if (GetText(r.AI2).empty()) return;
  QuantityAndDateFromRecord(p, r);
  Assign(p.lot, GetText(r.lot));
  if (!GetText(r.lot).empty() || r.quantityFlag || r.dateFlag) Assign(p.link, text.substr(text.size() - 1));
}

}  // namespace

void PutTextIntoPages(Pages& pages, bool concatenated, bool primary, bool uccEan, std::u16string_view text) {
  pages.type = concatenated ? Type::kConcatenation : primary ? Type::kPrimary : Type::kSecondary;
  if (concatenated || primary) pages.pri = uccEan ? PriForm::kScc14 : PriForm::kLic;
  if (concatenated || !primary) pages.sec = uccEan ? SecForm::kAi22 : SecForm::kLic;
  if (text.empty()) return;
  tagHIBC_Struct r = Cleared();
  if (uccEan) {
    if (concatenated) {
      hibc::HIBC_EAN_TextToStruct(text, &r.ean);
      EanPriFromRecord(pages.eanPri, r.ean);
      if (GetText(r.ean.AI2) == u"240") {
        pages.sec = SecForm::kAi240;
        Assign(pages.ai240.pcn, GetText(r.ean.lot));
      } else {
        Ai22FromRecord(pages.ai22, r.ean, text);
      }
    } else if (primary) {
      // 16 characters and more carry the "01" of the GS1 form
      const std::u16string full = text.size() >= 16 ? std::u16string(text) : u"01" + std::u16string(text);
      hibc::HIBC_EAN_TextToStruct(full, &r.ean);
      EanPriFromRecord(pages.eanPri, r.ean);
    } else {
      hibc::HIBC_EAN_TextToStruct(std::u16string(kSccStandIn) + std::u16string(text), &r.ean);
      Ai22FromRecord(pages.ai22, r.ean, text);
    }
    return;
  }
  if (concatenated) {
    hibc::HIBC_LIC_TextToStruct(text, &r.lic);
    LicPriFromRecord(pages.licPri, r.lic, false);
    LicSecFromRecord(pages.licSec, r.lic);
    Assign(pages.licSec.check, One(r.lic.secCheck));
  } else if (primary) {
    hibc::HIBC_LIC_TextToStruct(text, &r.lic);
    LicPriFromRecord(pages.licPri, r.lic, true);
  } else if (text.size() >= 2) {
    // "+", the body, the link and the check: the engine reads the body and the link
    // (as its check) behind the stand-in
    hibc::HIBC_LIC_TextToStruct(std::u16string(kLicStandIn) + std::u16string(text.substr(1, text.size() - 2)),
                                &r.lic);
    LicSecFromRecord(pages.licSec, r.lic);
    if (r.lic.secCheck) {
      Assign(pages.licSec.link, One(r.lic.secCheck));
      Assign(pages.licSec.check, text.substr(text.size() - 1));
    }
  }
}

void SetVariableBoxes(Pages& pages, std::uint8_t flags, bool uccEan) {
  auto bit = [flags](int n) { return ((flags >> n) & 1) != 0; };
  if (uccEan) {
    pages.eanPri.varIndicator = bit(0);
    pages.eanPri.varNumber = bit(1);
    if (pages.sec == SecForm::kAi240) {
      pages.ai240.varPcn = bit(5);
    } else {
      pages.ai22.varQuantity = bit(3);
      pages.ai22.varDate = bit(4);
      pages.ai22.varLot = bit(5);
    }
    return;
  }
  pages.licPri.varLic = bit(0);
  pages.licPri.varPcn = bit(1);
  pages.licPri.varUm = bit(2);
  pages.licSec.varQuantity = bit(3);
  pages.licSec.varDate = bit(4);
  pages.licSec.varLot = bit(5);
}

}  // namespace hibcdlg
