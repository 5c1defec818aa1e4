#include "modules/designer/fieldctl/MaskRules.h"

#include <QChar>

#include "platform/trace/Clock.h"

namespace fieldctl {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool InGs1Set(char16_t c) {
  return c == u'!' || c == u'"' || (c >= u'%' && c <= u'?') || (c >= u'A' && c <= u'Z') || c == u'_' ||
         (c >= u'a' && c <= u'z');
}

char16_t Upper(char16_t c) { return QChar(c).toUpper().unicode(); }

}  // namespace

bool IsEditable(char16_t mask, const FormatChars& f) {
  for (char16_t fc : f)
    if (mask == fc) return true;
  return mask == kMaskAny || mask == kMaskGs1 || mask == kMaskBlue;
}

char16_t Placeholder(char16_t mask, const MaskOptions& o) {
  const FormatChars& f = o.formatChars;
  const bool spaceKind = mask == f[kAcceptAll] || mask == kMaskAny || mask == f[kUpperCase] || mask == f[kSignedDigit];
  if (o.digitsOnly && !spaceKind && mask != kMaskFixedStar) return IsDigit(mask) ? mask : u'0';
  if (spaceKind) return u' ';
  if (mask == f[kAlphanumeric] || mask == kMaskGs1) return u'A';
  if (mask == f[kDigit] || mask == kMaskBlue) return u'0';
  if (mask == f[kDate]) return u'1';
  if (mask == kMaskFixedStar) return u'*';
  return mask;
}

bool Accepts(char16_t mask, char16_t& c, const MaskOptions& o) {
  const FormatChars& f = o.formatChars;
  if (mask == f[kAcceptAll] || mask == kMaskAny || mask == kMaskBlue) return true;
  if (mask == f[kAlphanumeric]) {
    if (o.digitsOnly) return IsDigit(c);
    if (!QChar(c).isLetterOrNumber()) return false;
    if (o.upperAlnum) c = Upper(c);
    return true;
  }
  if (mask == f[kUpperCase]) {
    c = Upper(c);
    return true;
  }
  if (mask == f[kSignedDigit]) return IsDigit(c) || c == u'+' || c == u'-' || c == u' ';
  if (mask == f[kDigit] || mask == f[kDate]) return IsDigit(c);
  if (mask == kMaskGs1) return InGs1Set(c);
  return false;
}

bool AcceptsCommandCode(char16_t mask, const FormatChars& f) {
  return mask == f[kAcceptAll] || mask == kMaskAny || mask == kMaskBlue;
}

bool IsValidDate(std::u16string_view d) { return plat::IsYymmddDate(d, plat::LocalNow().year); }

}  // namespace fieldctl
