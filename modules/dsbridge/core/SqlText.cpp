#include "modules/dsbridge/core/SqlText.h"

#include "platform/text/WideStrings.h"

namespace dsbridge {

namespace {

// The terms of a walk of the select list against a value list: one per entry of the
// target table, up to the first entry of another table or the last value.
struct Walked {
  std::vector<std::u16string> columns;
  std::vector<WriteTerm> terms;
};

Walked Walk(const std::vector<SelectEntry>& entries, const std::u16string& target,
            const std::vector<std::u16string>& values, const std::vector<std::u16string>* keyColumns = nullptr) {
  Walked w;
  for (std::size_t i = 0; i < entries.size() && i < values.size(); ++i) {
    const SelectEntry& e = entries[i];
    if (e.column.empty()) continue;
    if (e.table != target) break;
    if (keyColumns) {
      bool named = false;
      for (const auto& k : *keyColumns) named = named || ovn::CompareNoCase(k, e.column) == 0;
      if (!named) continue;
    }
    w.columns.push_back(e.column);
    w.terms.push_back(WriteTerm{static_cast<int>(i), values[i]});
  }
  return w;
}

std::u16string SqlTextJoin(const std::vector<std::u16string>& columns, std::u16string_view suffix,
                           std::u16string_view joiner) {
  std::u16string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) out += joiner;
    out += columns[i];
    out += suffix;
  }
  return out;
}

std::u16string TargetTable(const std::vector<SelectEntry>& entries) { return entries.empty() ? u"" : entries[0].table; }

// The key column list: of each reference only its last bracketed token counts.
std::vector<std::u16string> KeyColumnTokens(std::u16string_view keyColumns) {
  std::vector<std::u16string> keys;
  for (const SelectEntry& e : SelectEntries(keyColumns)) {
    const std::u16string& last = e.column.empty() ? e.table : e.column;
    if (!last.empty()) keys.push_back(last);
  }
  return keys;
}

}  // namespace

std::vector<std::u16string> BracketedTokens(std::u16string_view text) {
  std::vector<std::u16string> tokens;
  std::size_t at = 0;
  while ((at = text.find(u'[', at)) != std::u16string_view::npos) {
    const std::size_t close = text.find(u']', at + 1);
    if (close == std::u16string_view::npos) break;
    tokens.emplace_back(text.substr(at, close - at + 1));
    at = close + 1;
  }
  return tokens;
}

std::vector<SelectEntry> SelectEntries(std::u16string_view selectList) {
  std::vector<SelectEntry> entries;
  std::size_t start = 0;
  bool inName = false;
  for (std::size_t i = 0; i <= selectList.size(); ++i) {
    if (i < selectList.size()) {
      const char16_t c = selectList[i];
      if (c == u'[') inName = true;
      if (c == u']') inName = false;
      if (c != u',' || inName) continue;
    }
    const std::vector<std::u16string> tokens = BracketedTokens(selectList.substr(start, i - start));
    SelectEntry e;
    if (!tokens.empty()) e.table = tokens[0];
    if (tokens.size() > 1) e.column = tokens[1];
    entries.push_back(std::move(e));
    start = i + 1;
  }
  if (entries.size() == 1 && entries[0].table.empty() && ovn::Trim(selectList).empty()) entries.clear();
  return entries;
}

int DeriveTables(std::u16string_view selectList, std::u16string& out) {
  const std::vector<std::u16string> tokens = BracketedTokens(selectList);
  if (tokens.empty()) return 0;
  std::vector<std::u16string> tables;
  for (std::size_t i = 0; i < tokens.size(); i += 2) {
    bool seen = false;
    for (const auto& t : tables) seen = seen || t == tokens[i];
    if (!seen) tables.push_back(tokens[i]);
  }
  out = SqlTextJoin(tables, u"", u", ");
  return static_cast<int>(tables.size());
}

std::vector<std::u16string> SplitValues(std::u16string_view values, std::u16string_view separator) {
  std::vector<std::u16string> out;
  if (separator.empty()) {
    out.emplace_back(values);
    return out;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = values.find(separator, start);
    if (at == std::u16string_view::npos) {
      out.emplace_back(values.substr(start));
      return out;
    }
    out.emplace_back(values.substr(start, at - start));
    start = at + separator.size();
  }
}

std::u16string TrimChars(std::u16string_view text, std::u16string_view chars) {
  while (!text.empty() && chars.find(text.front()) != std::u16string_view::npos) text.remove_prefix(1);
  while (!text.empty() && chars.find(text.back()) != std::u16string_view::npos) text.remove_suffix(1);
  return std::u16string(text);
}

std::u16string GetListField(std::u16string_view text, int index, char16_t separator) {
  if (index < 0) index = 0;
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t at = text.find(separator, start);
    if (at == std::u16string_view::npos) return {};
    start = at + 1;
  }
  const std::size_t end = text.find(separator, start);
  return TrimChars(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start),
                   u" ");
}

std::u16string SetListField(std::u16string_view text, int index, char16_t separator, std::u16string_view value) {
  std::u16string out(text);
  if (index < 0) index = 0;
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t at = out.find(separator, start);
    if (at == std::u16string::npos) {
      out += separator;
      start = out.size();
    } else {
      start = at + 1;
    }
  }
  const std::size_t end = out.find(separator, start);
  out.replace(start, end == std::u16string::npos ? out.size() - start : end - start, value);
  return out;
}

bool GetListItem(std::u16string_view text, int number, std::u16string& out) {
  out.clear();
  if (number < 1) return false;
  std::size_t start = 0;
  for (int i = 1; i < number; ++i) {
    const std::size_t at = text.find(u',', start);
    if (at == std::u16string_view::npos) return false;
    start = at + 1;
  }
  const std::size_t end = text.find(u',', start);
  out.assign(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
  return !out.empty();
}

BuiltWrite BuildInsert(std::u16string_view selectList, std::u16string_view values, std::u16string_view separator) {
  const auto entries = SelectEntries(selectList);
  Walked w = Walk(entries, TargetTable(entries), SplitValues(values, separator));
  std::vector<std::u16string> marks(w.columns.size(), u"?");
  return {u"INSERT INTO " + TargetTable(entries) + u" (" + SqlTextJoin(w.columns, u"", u", ") + u") VALUES (" +
              SqlTextJoin(marks, u"", u", ") + u");",
          std::move(w.terms)};
}

BuiltWrite BuildDelete(std::u16string_view selectList, std::u16string_view values, std::u16string_view separator) {
  const auto entries = SelectEntries(selectList);
  Walked w = Walk(entries, TargetTable(entries), SplitValues(values, separator));
  return {u"DELETE FROM " + TargetTable(entries) + u" WHERE " + SqlTextJoin(w.columns, u" = ?", u" AND ") + u";",
          std::move(w.terms)};
}

BuiltWrite BuildUpdate(std::u16string_view selectList, std::u16string_view keyValues, std::u16string_view newValues,
                       std::u16string_view separator, std::u16string_view keyColumns) {
  const auto entries = SelectEntries(selectList);
  const std::u16string target = TargetTable(entries);
  Walked set = Walk(entries, target, SplitValues(newValues, separator));
  const std::vector<std::u16string> keys = KeyColumnTokens(keyColumns);
  Walked where = Walk(entries, target, SplitValues(keyValues, separator), keys.empty() ? nullptr : &keys);
  BuiltWrite out{u"UPDATE " + target + u" SET " + SqlTextJoin(set.columns, u" = ?", u", ") + u" WHERE " +
                     SqlTextJoin(where.columns, u" = ?", u" AND ") + u";",
                 std::move(set.terms)};
  out.terms.insert(out.terms.end(), where.terms.begin(), where.terms.end());
  return out;
}

namespace {

bool BinaryTerms(std::u16string_view selectList, std::u16string_view binaryColumn, std::u16string_view keyValues,
                 std::u16string_view separator, SelectEntry& column, Walked& where) {
  const std::vector<std::u16string> tokens = BracketedTokens(binaryColumn);
  if (tokens.size() < 2) return false;
  column = SelectEntry{tokens[0], tokens[1]};
  where = Walk(SelectEntries(selectList), column.table, SplitValues(keyValues, separator));
  return true;
}

}  // namespace

bool BuildBinaryRead(std::u16string_view selectList, std::u16string_view binaryColumn, std::u16string_view keyValues,
                     std::u16string_view separator, BuiltWrite& out) {
  SelectEntry c;
  Walked where;
  if (!BinaryTerms(selectList, binaryColumn, keyValues, separator, c, where)) return false;
  out = {
      u"SELECT " + c.column + u" FROM " + c.table + u" WHERE " + SqlTextJoin(where.columns, u" = ?", u" AND ") + u";",
      std::move(where.terms)};
  return true;
}

bool BuildBinaryWrite(std::u16string_view selectList, std::u16string_view binaryColumn, std::u16string_view keyValues,
                      std::u16string_view separator, BuiltWrite& out) {
  SelectEntry c;
  Walked where;
  if (!BinaryTerms(selectList, binaryColumn, keyValues, separator, c, where)) return false;
  out = {u"UPDATE " + c.table + u" SET " + c.column + u" = ? WHERE " + SqlTextJoin(where.columns, u" = ?", u" AND ") +
             u";",
         std::move(where.terms)};
  return true;
}

std::u16string BuildSelect(std::u16string_view selectList, std::u16string_view from, std::u16string_view filter) {
  std::u16string sql = u"SELECT " + std::u16string(selectList) + u" FROM " + std::u16string(from);
  if (!filter.empty()) sql += u" WHERE " + std::u16string(filter);
  return sql;
}

std::u16string BuildCount(std::u16string_view tables, std::u16string_view filter) {
  std::u16string sql = u"SELECT COUNT(*) FROM " + std::u16string(tables);
  if (!filter.empty()) sql += u" WHERE " + std::u16string(filter);
  return sql + u";";
}

}  // namespace dsbridge
