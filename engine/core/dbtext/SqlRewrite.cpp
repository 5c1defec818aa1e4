#include "engine/core/dbtext/SqlRewrite.h"

#include <cwctype>

#include "platform/text/WideStrings.h"

namespace ovn::dbtext {

namespace {

// Copies a quoted run starting at sql[i] (an apostrophe or a double quote) up to and
// including its closing quote; a doubled quote inside stays part of the run.
std::size_t CopyQuotedRun(std::u16string_view sql, std::size_t i, std::u16string& out) {
  char16_t q = sql[i];
  out.push_back(q);
  ++i;
  while (i < sql.size()) {
    out.push_back(sql[i]);
    if (sql[i] == q) {
      if (i + 1 < sql.size() && sql[i + 1] == q) {
        out.push_back(q);
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return i;
}

void AppendQuoted(std::u16string& out, std::u16string_view name, std::u16string_view quote) {
  if (quote.empty()) {
    out += name;
    return;
  }
  out += quote;
  for (char16_t c : name) {
    out.push_back(c);
    if (quote.size() == 1 && c == quote[0]) out.push_back(c);
  }
  out += quote;
}

}  // namespace

std::u16string QuoteBracketedNames(std::u16string_view sql, std::u16string_view quote) {
  std::u16string out;
  out.reserve(sql.size() + 8);
  std::size_t i = 0;
  while (i < sql.size()) {
    char16_t c = sql[i];
    if (c == u'\'' || c == u'"') {
      i = CopyQuotedRun(sql, i, out);
    } else if (c == u'[' && i + 1 < sql.size() && sql[i + 1] == u'[') {
      out.push_back(u'[');
      i += 2;
    } else if (c == u']' && i + 1 < sql.size() && sql[i + 1] == u']') {
      out.push_back(u']');
      i += 2;
    } else if (c == u'[') {
      // A name runs to the next single ']'; "]]" inside it is one ']' of the name.
      std::u16string name;
      std::size_t j = i + 1;
      bool closed = false;
      while (j < sql.size()) {
        if (sql[j] == u']') {
          if (j + 1 < sql.size() && sql[j + 1] == u']') {
            name.push_back(u']');
            j += 2;
            continue;
          }
          closed = true;
          break;
        }
        name.push_back(sql[j++]);
      }
      if (!closed) {
        out += quote;
        ++i;
        continue;
      }
      AppendQuoted(out, name, quote);
      i = j + 1;
    } else if (c == u']') {
      out += quote;
      ++i;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

namespace {

// Deletes every "[table]." prefix that is followed by "[" within [from, to).
void RemovePrefixesIn(std::u16string& s, std::size_t from, std::size_t to) {
  std::size_t pos = from;
  while (pos < to) {
    std::size_t mark = s.find(u"].[", pos);
    if (mark == std::u16string::npos || mark >= to) return;
    std::size_t open = s.rfind(u'[', mark);
    if (open == std::u16string::npos || open < from) {
      pos = mark + 3;
      continue;
    }
    std::size_t removed = mark + 2 - open;  // "[table]."
    s.erase(open, removed);
    to -= removed;
    pos = open + 1;
  }
}

}  // namespace

std::u16string RemoveTablePrefixes(std::u16string_view sql) {
  std::u16string s(sql);
  if (s.size() <= 4) return s;
  std::size_t from = s.find(u" FROM ", 6);
  if (from == std::u16string::npos || from <= 6) return s;
  RemovePrefixesIn(s, 6, from);
  from = s.find(u" FROM ", 6);
  std::size_t where = s.find(u" WHERE ", from);
  RemovePrefixesIn(s, from, where == std::u16string::npos ? s.size() : where);
  return s;
}

bool ContainsAfterFirst(std::u16string_view text, std::u16string_view needle) {
  if (text.size() < 2) return false;
  return text.find(needle, 1) != std::u16string_view::npos;
}

bool IsReadStatement(std::u16string_view sql) {
  std::size_t i = 0;
  while (i < sql.size() && (ovn::IsWhiteSpace(sql[i]) || sql[i] == u'(')) ++i;
  return ovn::CompareNoCase(sql.substr(i, 6), u"SELECT") == 0 &&
         (i + 6 == sql.size() || !std::iswalnum(static_cast<wint_t>(sql[i + 6])));
}

}  // namespace ovn::dbtext
