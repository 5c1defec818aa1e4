// The statements a definition makes: the SELECT of its rows, the record count, and the
// writes, whose values go to the driver as typed parameters.
#include "platform/text/WideStrings.h"
#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/core/SqlText.h"
#include "modules/dsbridge/source/DBSource.h"

namespace dsbridge {

namespace {

std::u16string FromPart(const SourceDefinition& d) {
  if (!d.tables.empty()) return d.tables;
  std::u16string derived;
  DeriveTables(d.selectList, derived);
  return derived;
}

// Leading blanks skipped, then digits up to a blank or the end; anything else gives 0.
int ReadCount(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  long long n = 0;
  bool digits = false;
  for (; i < text.size() && text[i] != u' '; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return 0;
    digits = true;
    if (n < 0x7fffffff) n = n * 10 + (text[i] - u'0');
  }
  return digits ? static_cast<int>(n > 0x7fffffff ? 0x7fffffff : n) : 0;
}

}  // namespace

int CDbIfCore::SetSelectList(std::u16string_view selectList, bool execute) {
  const std::u16string list = TrimChars(selectList, u" ,");
  std::u16string tables;
  if (!DeriveTables(list, tables)) return 0;
  SourceDefinition& d = main_->definition;
  d.selectList = list;
  d.tables = tables;
  d.filterInForce = TrimChars(d.filterInForce, u" ");
  if (!execute) return 1;
  return main_->Query(BuildSelect(list, tables, d.filterInForce));
}

int CDbIfCore::ApplyFilter(std::u16string_view filter) {
  SourceDefinition& d = main_->definition;
  if (d.selectList.empty()) return 0;
  const std::u16string f = TrimChars(TrimChars(filter, u" "), u",");
  const std::u16string from = FromPart(d);
  std::u16string where;
  if (!from.empty() && !f.empty()) {
    d.filterInForce = f;
    where = f;
  }
  return main_->Query(BuildSelect(d.selectList, from, where));
}

int CDbIfCore::PreExecuteQuery() {
  SourceDefinition& d = main_->definition;
  if (d.selectList.empty()) return 0;
  const std::u16string from = FromPart(d);
  if (from.empty()) return 0;
  return main_->Query(BuildSelect(d.selectList, from, TrimChars(d.filterInForce, u" ")));
}

int CDbIfCore::ClearQuery(bool clearSelectList, bool clearFilter) {
  main_->FreeQuery();
  main_->ClearLastQuery();
  if (clearSelectList) main_->definition.selectList.clear();
  if (clearFilter) main_->definition.filterInForce.clear();
  return 1;
}

int CDbIfCore::GetSqlQuery(std::u16string& out) const {
  out = main_->LastQuery();
  return out.empty() ? 0 : 1;
}

bool CDbIfCore::HasOpenColumns() const { return main_->HasColumns(); }

std::vector<int> CDbIfCore::WriteColumnTypes() {
  std::vector<int> types;
  if (HasOpenColumns()) {
    for (int i = 0; i < main_->GetColumnCount(); ++i) types.push_back(main_->GetColumnType(i));
    return types;
  }
  // No open query tells the column types: an empty read of the select list does.
  const SourceDefinition& d = main_->definition;
  const std::u16string from = FromPart(d);
  if (d.selectList.empty() || from.empty()) return types;
  return main_->DescribeResultTypes(BuildSelect(d.selectList, from, u"1=0"));
}

int CDbIfCore::RunWrite(const BuiltWrite& write) {
  const std::vector<int> types = WriteColumnTypes();
  std::vector<BoundParameter> params(write.terms.size());
  int ok = 1;
  for (std::size_t i = 0; i < write.terms.size() && ok; ++i) {
    const WriteTerm& t = write.terms[i];
    const int type = static_cast<std::size_t>(t.position) < types.size() ? types[static_cast<std::size_t>(t.position)] : 0;
    std::u16string error;
    if (!MakeParameter(type, t.value, params[i], error)) {
      Trace(TraceEvent::Result, 0, kMarkMain, u"Failed - " + error);
      ok = 0;
    }
  }
  if (ok) ok = main_->ExecuteWithParameters(write.text, std::move(params));
  AfterWrite();
  return ok;
}

void CDbIfCore::AfterWrite() {
  main_->FreeQuery();
  const std::u16string copy = main_->definition.selectList;
  main_->definition.selectList.clear();
  SetSelectList(copy, false);
}

int CDbIfCore::AppendRowValue(std::u16string_view values, std::u16string_view separator) {
  return RunWrite(BuildInsert(main_->definition.selectList, values, separator));
}

int CDbIfCore::DeleteRowValue(std::u16string_view values, std::u16string_view separator) {
  return RunWrite(BuildDelete(main_->definition.selectList, values, separator));
}

int CDbIfCore::ModifyRowValue(std::u16string_view keyValues, std::u16string_view newValues,
                              std::u16string_view separator, std::u16string_view, std::u16string_view keyColumns) {
  return RunWrite(BuildUpdate(main_->definition.selectList, keyValues, newValues, separator, keyColumns));
}

int CDbIfCore::GetNoRecords() {
  const SourceDefinition& d = main_->definition;
  std::u16string sql = BuildCount(d.tables, d.storedFilter);
  main_->FreeStandaloneQuery();
  int n = 0;
  if (main_->ExecuteQuery(sql, true, true, 0) && main_->FetchStandaloneRow(SQL_FETCH_NEXT))
    n = ReadCount(main_->GetStandaloneColumnText(0));
  main_->FreeStandaloneQuery();
  return n;
}

namespace {

// Each alias with the column reference at its position of the loaded select list.
template <class F>
void ForEachAlias(const SourceDefinition& d, F&& f) {
  const std::vector<std::u16string> tokens = BracketedTokens(d.loadedSelectList);
  std::u16string_view aliases = d.columnAliases;
  for (std::size_t pair = 0; pair * 2 + 1 < tokens.size(); ++pair) {
    const std::size_t comma = aliases.find(u',');
    const std::u16string alias = ovn::Trim(aliases.substr(0, comma));
    if (!alias.empty()) f(alias, tokens[pair * 2] + u"." + tokens[pair * 2 + 1]);
    if (comma == std::u16string_view::npos) {
      aliases = {};
    } else {
      aliases.remove_prefix(comma + 1);
    }
  }
}

}  // namespace

void CDbIfCore::AliasesToNames(std::u16string& text) const {
  ForEachAlias(main_->definition, [&](const std::u16string& alias, const std::u16string& ref) {
    ovn::ReplaceAll(text, alias, ref);
  });
}

void CDbIfCore::NamesToAliases(std::u16string& text) const {
  ForEachAlias(main_->definition, [&](const std::u16string& alias, const std::u16string& ref) {
    ovn::ReplaceAll(text, ref, alias);
  });
}

void CDbIfCore::SetSessionFilter(std::u16string_view filter) {
  main_->definition.sessionFilter.assign(filter);
  sessionFilterSet_ = true;
}

}  // namespace dsbridge
