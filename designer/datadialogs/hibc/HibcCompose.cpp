// The pages into the HIBC record, and the record into the data and format strings by the
// engine, which also finds the link character of a secondary.
#include <cstring>

#include "designer/datadialogs/hibc/HibcPages.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/label/barcode/HibcText.h"

namespace hibcdlg {

using hibc::PutText;

namespace {

char16_t First(const std::u16string& text) { return text.empty() ? u'\0' : text[0]; }

std::uint8_t Bit(bool on, int bit) { return on ? std::uint8_t(1u << bit) : 0; }

// Quantity code and digits, then the date code and digits: what a "$$" secondary and an
// AI 22 secondary share. MMYY has no code of its own: its first digit stands in.
template <class R>
void PutQuantityAndDate(R& r, Quantity quantity, bool quantityOn, const std::u16string& quantityText,
                        DateFormat date, bool dateOn, const std::u16string& dateText) {
  if (quantityOn) {
    r.quantityFlag = quantity == Quantity::kTwoDigit ? u'8' : u'9';
    PutText(r.quantity, quantityText);
  }
  if (!dateOn) {
    r.dateFlag = u'7';
    return;
  }
  r.dateFlag = date == DateFormat::kMMYY ? First(dateText) : DateCode(date);
  PutText(r.date, dateText);
}

void FillLicPri(tagHIBC_LIC& r, const LicPriPage& p) {
  PutText(r.LIC, p.lic);
  PutText(r.PCN, p.pcn);
  r.UM = First(p.um);
  r.priCheck = First(p.link);
  r.variableMask |= Bit(p.varLic, 0) | Bit(p.varPcn, 1) | Bit(p.varUm, 2);
}

void FillLicSec(tagHIBC_LIC& r, const LicSecPage& p) {
  switch (p.kind) {
    case LicSecKind::kNumeric:
      // the old form: the Julian date stands where the "$" would, its first digit the marker
      r.marker[0] = First(p.dateText);
      r.dateFlag = u'5';
      PutText(r.date, p.dateText);
      break;
    case LicSecKind::kDollar:
      PutText(r.marker, u"$");
      break;
    case LicSecKind::kDoubleDollar:
      PutText(r.marker, u"$$");
      PutQuantityAndDate(r, p.quantity, p.QuantityShown(), p.quantityText, p.date, p.DateShown(), p.dateText);
      break;
  }
  PutText(r.lot, p.lot);
  r.secCheck = First(p.check);
  r.variableMask |= Bit(p.varQuantity && p.QuantityShown(), 3) | Bit(p.varDate && p.DateShown(), 4) |
                    Bit(p.varLot, 5);
}

void FillEanPri(tagHIBC_EAN& r, const EanPriPage& p, bool gs1) {
  if (gs1) PutText(r.AI, u"01");
  r.packageIndicator = First(p.indicator);
  PutText(r.manufacturer, p.number);
  r.check = First(p.link);
  r.variableMask |= Bit(p.varIndicator, 0) | Bit(p.varNumber, 1);
}

void FillAi22(tagHIBC_EAN& r, const Ai22Page& p) {
  PutText(r.AI2, u"22");
  PutQuantityAndDate(r, p.quantity, p.QuantityEnabled(), p.quantityText, p.date, p.DateEnabled(), p.dateText);
  PutText(r.lot, p.lot);
  r.check = First(p.link);
  r.variableMask |= Bit(p.varQuantity && p.QuantityEnabled(), 3) | Bit(p.varDate && p.DateEnabled(), 4) |
                    Bit(p.varLot, 5);
}

}  // namespace

Filled FillRecord(const Pages& pages) {
  Filled f;
  std::memset(f.record.bytes, 0, sizeof f.record.bytes);
  tagHIBC_LIC& lic = f.record.lic;
  tagHIBC_EAN& ean = f.record.ean;
  const bool gs1 = pages.caller.Gs1Form();
  switch (pages.Structure()) {
    case kLicPri:
      lic.flag = u'+';
      FillLicPri(lic, pages.licPri);
      f.kind = hibc::kPrimary;
      break;
    case kLicSec:
      lic.flag = u'+';
      FillLicSec(lic, pages.licSec);
      f.kind = hibc::kSecondary;
      break;
    case kLicConc:
      lic.flag = u'+';
      FillLicPri(lic, pages.licPri);
      lic.priCheck = 0;
      lic.separator = u'/';
      FillLicSec(lic, pages.licSec);
      f.kind = hibc::kConcatenated;
      break;
    case kEanPri:
      FillEanPri(ean, pages.eanPri, gs1);
      f.kind = hibc::kPrimary;
      break;
    case kEanSec:
      FillAi22(ean, pages.ai22);
      f.kind = hibc::kSecondary;
      break;
    case kEan22Conc:
      FillEanPri(ean, pages.eanPri, gs1);
      FillAi22(ean, pages.ai22);
      f.kind = hibc::kConcatenated;
      break;
    case kEan240Conc:
      FillEanPri(ean, pages.eanPri, gs1);
      PutText(ean.AI2, u"240", false);
      PutText(ean.lot, pages.ai240.pcn);
      ean.variableMask |= Bit(pages.ai240.varPcn, 5);
      f.kind = hibc::kConcatenated;
      break;
    case kNoStruct:
      return f;
  }
  const bool licForm = pages.Structure() <= kLicConc;
  f.form = licForm ? hibc::kLicForm : hibc::kEanForm;
  std::uint8_t& mask = licForm ? lic.variableMask : ean.variableMask;
  mask = std::uint8_t((mask & 0x3Fu) | Bit(pages.keepFormat, 6));
  return f;
}

void PrepareEngine(CHibcBasic& hibc, const Caller& caller, std::u16string_view fieldName) {
  hibc.SetGs1ElementForm(caller.codablock ? 1 : 0);
  hibc.SetSymbology(caller.barType);
  hibc.SetReferenceFieldName(fieldName);
}

Composed Compose(const Pages& pages, CHibcBasic& hibc) {
  Composed c;
  const StructType type = pages.Structure();
  if (type == kNoStruct) return c;
  // A secondary standing alone links to its label's primary: without one there is nothing
  // sound to print, so nothing is composed (and OK stays disabled).
  if ((type == kLicSec || type == kEanSec) && !hibc.ExistHIBCField()) return c;
  const Filled f = FillRecord(pages);
  hibc.sGetFormatHIBC(f.record, f.form, f.kind, c.format, c.data);
  if (type == kLicConc || type == kEan22Conc || type == kEan240Conc) c.twoRows = hibc.DisplayText();
  c.ok = !c.data.empty();
  return c;
}

Blocked Refresh(Pages& pages, CHibcBasic& hibc) {
  Blocked why = Blocked::kNone;
  auto block = [&why](Blocked b) {
    if (why == Blocked::kNone) why = b;
  };
  const Shown v = pages.Visible();
  const StructType type = pages.Structure();
  if (type == kNoStruct) block(Blocked::kNoStructure);
  const bool alone = type == kLicSec || type == kEanSec;
  const bool noPrimary = alone && !hibc.ExistHIBCField();
  auto composed = [&] { return Compose(pages, hibc).data; };

  if (v.licPri) {
    if (!IsLicPriComplete(pages.licPri)) {
      pages.licPri.link.clear();
      block(Blocked::kLicPri);
    } else if (v.licPriLink) {
      const std::u16string d = composed();
      pages.licPri.link = d.empty() ? u"" : d.substr(d.size() - 1);
    }
  }
  if (v.licSec) {
    LicSecPage& p = pages.licSec;
    if (!IsLicSecComplete(p)) {
      p.link.clear();
      p.check.clear();
      block(Blocked::kLicSec);
    } else if (v.licSecLink) {
      if (noPrimary) {
        p.link.clear();
        p.check.clear();
        block(Blocked::kNoPrimary);
      } else {
        const std::u16string d = composed();
        p.link = d.size() >= 2 ? d.substr(d.size() - 2, 1) : u"";
        p.check = d.empty() ? u"" : d.substr(d.size() - 1);
      }
    } else if (IsLicPriComplete(pages.licPri)) {
      const std::u16string d = composed();
      p.check = d.empty() ? u"" : d.substr(d.size() - 1);
    } else {
      p.check.clear();
    }
  }
  if (v.eanPri) {
    EanPriPage& p = pages.eanPri;
    if (IsEanPriComplete(p)) {
      p.link = std::u16string(1, hibc::CalcEANLink(p.indicator + p.number + u"*"));
    } else {
      p.link.clear();
      block(Blocked::kEanPri);
    }
  }
  if (v.ai22) {
    Ai22Page& p = pages.ai22;
    if (!IsAi22Complete(p)) {
      p.link.clear();
      block(Blocked::kAi22);
    } else if (noPrimary) {
      p.link.clear();
      block(Blocked::kNoPrimary);
    } else {
      const std::u16string d = composed();
      p.link = d.empty() ? u"" : d.substr(d.size() - 1);
    }
  }
  if (v.ai240 && !IsAi240Complete(pages.ai240)) block(Blocked::kAi240);
  return why;
}

}  // namespace hibcdlg
