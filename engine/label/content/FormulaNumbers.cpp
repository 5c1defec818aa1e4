// Reading and laying out the numbers of formulas, with either separator convention.
#include "engine/label/content/Formula.h"

#include "engine/core/workspace/Workspace.h"

namespace {
bool FormulaNumbersIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

bool CFormula::IsDelimitter(char16_t c) {
  switch (c) {
    case u' ':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u'-':
    case u'/':
    case u'[':
    case u']':
      return true;
    default:
      return false;
  }
}

int CFormula::Formula_GetNoDecimalsInNumber(const char16_t* number, char16_t* decimal, char16_t* thousands) const {
  if (workspace_)
    return NumberSeparators(number, workspace_->decimalSeparator, workspace_->thousandsSeparator, decimal, thousands);
  return NumberSeparators(number, wsDecimal_, wsThousands_, decimal, thousands);
}

int CFormula::NumberSeparators(const char16_t* number, char16_t wsDec, char16_t wsThou, char16_t* decimal,
                               char16_t* thousands) {
  char16_t dec = u'.', thou = 0;
  bool haveDecimal = false;
  int digits = 0, decimals = 0;
  const char16_t* begin = number ? number : u"";
  while (*begin == u' ') ++begin;
  const char16_t* end = begin;
  while (*end) ++end;
  for (const char16_t* p = end; p != begin;) {
    const char16_t c = *--p;
    if (!haveDecimal) {
      if (FormulaNumbersIsDigit(c)) {
        ++digits;
      } else if (c == u'.' || c == u',' || (wsDec && c == wsDec)) {
        dec = c;
        haveDecimal = true;
        decimals = digits;
      } else {
        if (c == u' ' || (wsThou && c == wsThou)) thou = c;
        break;
      }
    } else if (!FormulaNumbersIsDigit(c)) {
      if (c != dec && (c == u' ' || c == u',' || c == u'.' || (wsThou && c == wsThou))) thou = c;
      break;
    }
  }
  if (decimal) *decimal = dec;
  if (thousands) *thousands = thou;
  return haveDecimal ? decimals : digits;
}

double CFormula::Formula_DoubleDecin(const char16_t** position, int* ok, char16_t decimal, char16_t thousands) {
  const char16_t* p = *position;
  double value = 0, unit = 1;
  bool fraction = false;
  *ok = 1;
  for (;; ++p) {
    const char16_t c = *p;
    if (FormulaNumbersIsDigit(c)) {
      if (fraction) {
        unit /= 10;
        value += (c - u'0') * unit;
      } else {
        value = value * 10 + (c - u'0');
      }
    } else if (!fraction && thousands && c == thousands) {
      continue;
    } else if (c == decimal && !fraction) {
      fraction = true;
    } else if (c == 0 || (IsDelimitter(c) && c != decimal && !(thousands && c == thousands))) {
      break;
    } else {
      *ok = 0;
      break;
    }
  }
  *position = p;
  return value;
}

void CFormula::Formula_InsertThousandDelimitters(std::u16string& number, char16_t decimal, char16_t thousands) {
  if (!thousands) return;
  std::size_t end = number.find(decimal);
  if (end == std::u16string::npos) end = number.size();
  std::size_t begin = 0;
  while (begin < end && !FormulaNumbersIsDigit(number[begin])) ++begin;
  int run = 0;
  for (std::size_t i = end; i > begin; --i) {
    if (!FormulaNumbersIsDigit(number[i - 1])) break;
    if (run == 3) {
      number.insert(i, 1, thousands);
      run = 0;
    }
    ++run;
  }
}

int CFormula::FormulaSpecified(const char16_t* text) {
  if (!text) return 0;
  for (const char16_t* p = text; *p; ++p)
    if (p[0] == u'*' && p[1] == u'$') return 1;
  return 0;
}
