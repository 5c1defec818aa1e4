// Which structures, buttons and pages the composer offers, the radio choices, and when a
// page is complete.
#include "designer/datadialogs/hibc/HibcPages.h"

namespace hibcdlg {

int DateLength(DateFormat format) {
  switch (format) {
    case DateFormat::kMMYY:
      return 4;
    case DateFormat::kMMDDYY:
    case DateFormat::kYYMMDD:
      return 6;
    case DateFormat::kYYMMDDHH:
      return 8;
    case DateFormat::kYYJJJ:
      return 5;
    case DateFormat::kYYJJJHH:
      return 7;
    case DateFormat::kNone:
      break;
  }
  return 0;
}

char16_t DateCode(DateFormat format) {
  switch (format) {
    case DateFormat::kMMYY:
      return u'0';
    case DateFormat::kMMDDYY:
      return u'2';
    case DateFormat::kYYMMDD:
      return u'3';
    case DateFormat::kYYMMDDHH:
      return u'4';
    case DateFormat::kYYJJJ:
      return u'5';
    case DateFormat::kYYJJJHH:
      return u'6';
    case DateFormat::kNone:
      break;
  }
  return u'7';
}

int QuantityLength(Quantity quantity) {
  return quantity == Quantity::kTwoDigit ? 2 : quantity == Quantity::kFiveDigit ? 5 : 0;
}

namespace {

void HibcPagesCut(std::u16string& text, int limit) {
  if (int(text.size()) > limit) text.resize(std::size_t(limit));
}

bool Lic101or108(const Caller& c) { return !c.codablock && (c.barType == 101 || c.barType == 108); }
bool Ean113(const Caller& c) { return !c.codablock && c.barType == 113; }

}  // namespace

void LicSecPage::ChooseKind(LicSecKind k) {
  kind = k;
  if (k == LicSecKind::kDollar) return;
  if (k == LicSecKind::kDoubleDollar) ChooseQuantity(Quantity::kTwoDigit);
  ChooseDate(DateFormat::kYYJJJ);
}

void LicSecPage::ChooseQuantity(Quantity q) {
  quantity = q;
  if (q == Quantity::kNone) quantityText.clear();
  HibcPagesCut(quantityText, QuantityLength(q));
}

void LicSecPage::ChooseDate(DateFormat d) {
  // digits typed for another format would read as another date, or another date flag
  if (d != date) dateText.clear();
  date = d;
}

void Ai22Page::ChooseQuantity(Quantity q) {
  quantity = q;
  if (q != Quantity::kNone) HibcPagesCut(quantityText, QuantityLength(q));
}

void Ai22Page::ChooseDate(DateFormat d) {
  // digits typed for another format would read as another date, or another date flag
  if (d != date) dateText.clear();
  date = d;
}

StructType Pages::Structure() const {
  switch (type) {
    case Type::kPrimary:
      return pri == PriForm::kLic ? kLicPri : pri == PriForm::kScc14 ? kEanPri : kNoStruct;
    case Type::kSecondary:
      return sec == SecForm::kLic ? kLicSec : sec == SecForm::kAi22 ? kEanSec : kNoStruct;
    case Type::kConcatenation:
      if (pri == PriForm::kLic && sec == SecForm::kLic) return kLicConc;
      if (pri == PriForm::kScc14 && sec == SecForm::kAi22) return kEan22Conc;
      if (pri == PriForm::kScc14 && sec == SecForm::kAi240) return kEan240Conc;
      return kNoStruct;
    case Type::kNone:
      break;
  }
  return kNoStruct;
}

Offer Pages::Offered() const {
  Offer o;
  if (caller.codablock) {
    o.concatenation = o.priGroup = o.secGroup = true;
    o.priLic = o.secLic = !caller.eanUcc;
    o.priScc = o.secAi22 = o.secAi240 = caller.eanUcc;
    return o;
  }
  if (caller.barType == 102) {
    o.primary = o.priGroup = o.priScc = true;
    return o;
  }
  o.primary = o.secondary = o.concatenation = true;
  const bool lic = Lic101or108(caller), ean = Ean113(caller);
  if (!lic && !ean) return o;
  const bool withPri = type == Type::kPrimary || type == Type::kConcatenation;
  const bool withSec = type == Type::kSecondary || type == Type::kConcatenation;
  o.priGroup = withPri;
  o.secGroup = withSec;
  o.priLic = lic && withPri;
  o.secLic = lic && withSec;
  o.priScc = ean && withPri;
  o.secAi22 = ean && withSec;
  o.secAi240 = ean && type == Type::kConcatenation;
  return o;
}

Shown Pages::Visible() const {
  Shown v;
  const bool withPri = type == Type::kPrimary || type == Type::kConcatenation;
  const bool withSec = type == Type::kSecondary || type == Type::kConcatenation;
  if (withPri) {
    v.licPri = pri == PriForm::kLic;
    v.eanPri = pri == PriForm::kScc14;
  }
  if (withSec) {
    v.licSec = sec == SecForm::kLic;
    v.ai22 = sec == SecForm::kAi22;
    v.ai240 = sec == SecForm::kAi240;
  }
  v.licPriLink = v.licPri && type == Type::kPrimary;
  v.licSecLink = v.licSec && type == Type::kSecondary;
  return v;
}

void Pages::SetUp(const Caller& c) {
  const bool keep = keepFormat;
  *this = Pages{};
  caller = c;
  keepFormat = keep;
  if (c.codablock) {
    type = Type::kConcatenation;
    pri = c.eanUcc ? PriForm::kScc14 : PriForm::kLic;
    sec = c.eanUcc ? SecForm::kAi22 : SecForm::kLic;
  } else if (Lic101or108(c)) {
    type = Type::kConcatenation;
    pri = PriForm::kLic;
    sec = SecForm::kLic;
  } else if (Ean113(c)) {
    type = Type::kConcatenation;
    pri = PriForm::kScc14;
    sec = SecForm::kAi22;
  } else if (c.barType == 102) {
    type = Type::kPrimary;
    pri = PriForm::kScc14;
  }
}

void Pages::ChooseType(Type t) {
  if (t == type) return;
  type = t;
  if (t == Type::kSecondary && Ean113(caller)) sec = SecForm::kAi22;
  if (t == Type::kConcatenation) {
    if (pri == PriForm::kLic)
      sec = SecForm::kLic;
    else if (sec != SecForm::kAi22)
      sec = SecForm::kAi240;
  }
}

void Pages::ChooseSecondary(SecForm s) {
  if (s == SecForm::kAi22 || s == SecForm::kAi240) sec = s;
}

void Pages::OpenStored(bool concatenated, bool primary, bool licForm, std::u16string_view text) {
  // The form follows what the barcode type can carry: LIC data in Code 39 and Code 128,
  // GS1 data in EAN 128, an SCC-14 alone in Interleaved 2 of 5.
  if (caller.barType == 102) {
    concatenated = false;
    primary = true;
  }
  licForm = Lic101or108(caller);
  PutTextIntoPages(*this, concatenated, primary, !licForm, text);
  const Type stored = type;
  type = Type::kNone;
  ChooseType(stored);
}

bool IsLicPriComplete(const LicPriPage& p) {
  return p.lic.size() == 4 && !p.pcn.empty() && p.pcn.size() <= 13 && p.um.size() == 1;
}

bool IsEanPriComplete(const EanPriPage& p) { return p.indicator.size() == 1 && p.number.size() == 12; }

namespace {

template <class P>
bool QuantityAndDateComplete(const P& p, bool quantityOn, bool dateOn) {
  if (quantityOn && int(p.quantityText.size()) != QuantityLength(p.quantity)) return false;
  return !dateOn || int(p.dateText.size()) == DateLength(p.date);
}

}  // namespace

bool IsLicSecComplete(const LicSecPage& p) {
  if (p.lot.size() > 13) return false;
  switch (p.kind) {
    case LicSecKind::kNumeric:
      return p.dateText.size() == 5;
    case LicSecKind::kDollar:
      return true;
    case LicSecKind::kDoubleDollar:
      break;
  }
  return QuantityAndDateComplete(p, p.QuantityShown(), p.DateShown());
}

bool IsAi22Complete(const Ai22Page& p) {
  return p.lot.size() <= 13 && QuantityAndDateComplete(p, p.QuantityEnabled(), p.DateEnabled());
}

bool IsAi240Complete(const Ai240Page& p) { return !p.pcn.empty() && p.pcn.size() <= 13; }

}  // namespace hibcdlg
