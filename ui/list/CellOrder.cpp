/*
 * Turns cell texts into sort keys and compares those keys. A column's kind number picks an order
 * through the table of its list family; MakeCellKey then parses the text, and CompareCellKeys
 * works on the parsed values alone, so a sort can prepare one key per row instead of parsing at
 * every comparison. Both have to be given the same order, as it decides which key fields are
 * filled. The group field ranks before any value.
 */
#include "ui/list/CellOrder.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string_view>

#include "platform/WinMath.h"
#include "ui/list/DateText.h"

namespace ui {

namespace {

constexpr int kOrders = 10;

// One row per comparison kind, per family.
constexpr CellOrder kGridKinds[] = {CellOrder::Equal, CellOrder::Integer,       CellOrder::Real,
                                    CellOrder::Text,  CellOrder::IntegerOrText, CellOrder::TextNoCase,
                                    CellOrder::IntegerOrTextNoCase, CellOrder::Date};
// The position is the kind number, so entries can't be reordered. Kind 3 ignores case here but not
// in the grid table, and kinds 8 and 9 exist only here.
constexpr CellOrder kAutoKinds[] = {CellOrder::Equal,      CellOrder::Integer,       CellOrder::Real,
                                    CellOrder::TextNoCase, CellOrder::IntegerOrText, CellOrder::TextNoCase,
                                    CellOrder::IntegerOrTextNoCase, CellOrder::Date, CellOrder::NumbersFirst,
                                    CellOrder::Checked};
static_assert(std::size(kAutoKinds) == kOrders);

bool Blank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::u16string_view View(const QString& s) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(s.constData()), std::size_t(s.size()));
}

int Sign(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareText(CellOrder order, const QString& a, const QString& b) {
  if (order == CellOrder::Text || order == CellOrder::IntegerOrText) {
    const int r = QString::compare(a, b, Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  }
  return plat::LstrCmpI(View(a), View(b));
}

bool DigitsAndPoints(const QString& s) {
  for (QChar c : s)
    if (!(c.unicode() >= u'0' && c.unicode() <= u'9') && c != u'.') return false;
  return true;
}

// Created once and kept, so the decimal separator is a point whatever locale the program runs in:
// "1,5" reads as 1.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return c;
}

}  // namespace

// Kinds outside the table fall back to text order, case-sensitive for the grid only.
CellOrder OrderOfKind(ListFamily family, int kind) {
  if (family == ListFamily::Grid)
    return kind >= 0 && kind < int(std::size(kGridKinds)) ? kGridKinds[kind] : CellOrder::Text;
  return kind >= 0 && kind < int(std::size(kAutoKinds)) ? kAutoKinds[kind] : CellOrder::TextNoCase;
}

std::int64_t LeadingInteger(const QString& text) {
  int i = 0;
  const int n = int(text.size());
  while (i < n && Blank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  // accumulated as a negative number, which reaches the lowest value too
  std::int64_t v = 0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  bool held = false;
  for (; i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9'; ++i) {
    const int d = text[i].unicode() - u'0';
    // Division toward zero gives the lowest v that still has room for d. With v at
    // -922337203685477580, a digit 8 lands exactly on kMin, while a 9 is held.
    if (held || v < (kMin + d) / 10) {
      held = true;
      continue;
    }
    v = v * 10 - d;
  }
  if (held) return negative ? kMin : std::numeric_limits<std::int64_t>::max();
  // kMin has no positive counterpart, so 9223372036854775808 gives the maximum instead of
  // overflowing.
  if (!negative) return v == kMin ? std::numeric_limits<std::int64_t>::max() : -v;
  return v;
}

double LeadingReal(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return strtod_l(bytes.constData(), nullptr, CLocale());
}

CellKey MakeCellKey(CellOrder order, const QString& text, bool checked) {
  CellKey k;
  switch (order) {
    case CellOrder::Equal:
      break;
    case CellOrder::Integer:
      k.integer = LeadingInteger(text);
      break;
    case CellOrder::Real:
      k.real = LeadingReal(text);
      // NaN is neither below nor above any number, so left in the key it would tie with all of
      // them and make the order inconsistent.
      if (std::isnan(k.real)) {  // not a number: before every number, all alike
        k.group = 0;
        k.real = 0;
      } else {
        k.group = 1;
      }
      break;
    case CellOrder::IntegerOrText:
    case CellOrder::IntegerOrTextNoCase:
      // an integer only when the text is nothing but the integer, as printed back
      k.integer = LeadingInteger(text);
      // "12" counts as an integer; "012", "+12" and "12 " don't print back the same and sort as
      // text after the integers.
      k.group = QString::number(k.integer) == text ? 0 : 1;
      if (k.group == 1) k.text = text;
      break;
    case CellOrder::Date:
      if (auto s = ReadDateText(text, QLocale())) {
        k.integer = *s;
      } else {
        // Unreadable dates come after all readable ones.
        k.group = 1;
      }
      break;
    case CellOrder::NumbersFirst:
      // Empty text passes too and counts as 0; "1.2" and "1.9" both give 1 and tie.
      if (DigitsAndPoints(text)) {
        k.integer = LeadingInteger(text);
      } else {
        k.group = 1;
        k.text = text;
      }
      break;
    case CellOrder::Checked:
      k.integer = checked ? 1 : 0;
      break;
    case CellOrder::Text:
    case CellOrder::TextNoCase:
      k.text = text;
      break;
  }
  return k;
}

int CompareCellKeys(CellOrder order, const CellKey& a, const CellKey& b) {
  if (order == CellOrder::Equal) return 0;
  if (a.group != b.group) return a.group < b.group ? -1 : 1;
  switch (order) {
    case CellOrder::Real:
      return a.real < b.real ? -1 : (a.real > b.real ? 1 : 0);
    case CellOrder::Text:
    case CellOrder::TextNoCase:
      return CompareText(order, a.text, b.text);
    case CellOrder::IntegerOrText:
    case CellOrder::IntegerOrTextNoCase:
      return a.group == 0 ? Sign(a.integer, b.integer) : CompareText(order, a.text, b.text);
    case CellOrder::NumbersFirst:
      return a.group == 0 ? Sign(a.integer, b.integer) : CompareText(CellOrder::TextNoCase, a.text, b.text);
    // Integer, Date and Checked keys all hold their value in the integer field.
    default:
      return Sign(a.integer, b.integer);
  }
}

int CompareCells(CellOrder order, const QString& a, const QString& b) {
  return CompareCellKeys(order, MakeCellKey(order, a), MakeCellKey(order, b));
}

}  // namespace ui
