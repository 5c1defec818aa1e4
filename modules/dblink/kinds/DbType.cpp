// The interface's own operations: names, driver search and file patterns.
#include "modules/dblink/kinds/DbType.h"

#include "modules/dblink/kinds/DbKindRegistry.h"
#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dblink/services/OdbcConfig.h"

using namespace ovn::dbtext;

CCls_DBtype_IF::~CCls_DBtype_IF() = default;

std::u16string CCls_DBtype_IF::StripBrackets(std::u16string_view name) const {
  std::u16string out;
  for (char16_t c : name)
    if (c != u'[' && c != u']') out += c;
  return out;
}

std::u16string CCls_DBtype_IF::BracketName(std::u16string_view name) {
  if (name.find(u'[') != std::u16string_view::npos) return std::u16string(name);
  return u"[" + std::u16string(name) + u"]";
}

std::u16string CCls_DBtype_IF::QuoteTableName(std::u16string_view table, DbKindDatabaseIF*) {
  return BracketName(table);
}

std::u16string CCls_DBtype_IF::QuoteColumnName(std::u16string_view column) const { return BracketName(column); }

std::u16string CCls_DBtype_IF::DefaultColumnFormat(int) const { return {}; }

std::u16string CCls_DBtype_IF::LimitText(const DbRowLimit& limit, int rows) {
  if (rows < 1) return {};
  std::u16string n;
  for (char c : std::to_string(rows)) n += char16_t(c);
  return limit.keyword + u' ' + limit.character + n + limit.end;
}

bool CCls_DBtype_IF::MatchesAllKeywords(std::u16string_view upperName) const {
  if (driverKeywords.empty()) return false;
  for (const std::u16string& k : driverKeywords)
    if (upperName.find(k) == std::u16string_view::npos) return false;
  return true;
}

// Scores: 1 the preferred driver in its newest form, 2 the preferred driver, 3 any driver
// with all keywords; among equals the first listed wins. Linux drivers are matched by the
// Windows names they stand for (DriverMatchText).
bool CCls_DBtype_IF::FindOdbcDriverName(std::u16string& driverName, std::u16string_view fileName) const {
  driverName.clear();
  std::vector<std::u16string> drivers;
  if (!dblink::GetInstalledOdbcDrivers(drivers)) return false;
  std::u16string extensionPattern;
  bool hasExtension = false;
  if (!filePatterns.empty()) {
    std::size_t slash = fileName.find_last_of(u"/\\");
    std::size_t dot = fileName.rfind(u'.');
    if (dot != std::u16string_view::npos && (slash == std::u16string_view::npos || dot > slash)) {
      hasExtension = true;
      extensionPattern = u"*" + ovn::ToUpper(fileName.substr(dot));
    }
  }
  int best = 4;
  for (const std::u16string& driver : drivers) {
    std::u16string upper = DriverMatchText(driver);
    int score = 5;
    if (!driverNameKeyword.empty() && upper.find(driverNameKeyword) != std::u16string::npos) {
      score = 2;
      if (secondDriverKeyword.empty() || upper.find(secondDriverKeyword) != std::u16string::npos) score = 1;
    }
    if (best > 3 && score > 3) {
      if (!MatchesAllKeywords(upper)) continue;
      score = 3;
    } else if (score >= best) {
      continue;
    }
    if (!filePatterns.empty()) {
      if (!hasExtension || upper.find(extensionPattern) == std::u16string::npos) continue;
    }
    best = score;
    driverName = driver;
    if (best <= 1) break;
  }
  return best < 4;
}

bool CCls_DBtype_IF::AddSupportedPatterns(std::u16string_view driverName) {
  std::u16string upper = DriverMatchText(driverName);
  bool added = false;
  for (const std::u16string& pattern : filePatterns) {
    bool known = false;
    for (const std::u16string& s : supportedPatterns) known = known || s == pattern;
    if (!known && upper.find(pattern) != std::u16string::npos) {
      supportedPatterns.push_back(pattern);
      added = true;
    }
  }
  return added;
}

void CCls_DBtype_IF::DetectDriverPatterns() {
  std::vector<std::u16string> drivers;
  if (!dblink::GetInstalledOdbcDrivers(drivers)) return;
  for (const std::u16string& driver : drivers)
    if (MatchesAllKeywords(DriverMatchText(driver))) AddSupportedPatterns(driver);
}

bool CCls_DBtype_IF::BuildFileFilterText(std::u16string& filter) const {
  filter.clear();
  if (!flags.usesFile) return false;
  if (supportedPatterns.empty()) {
    if (displayName.empty()) return false;
    filter = displayName + u" (*.*)|*.*||";
    return true;
  }
  std::u16string list;
  for (const std::u16string& p : filePatterns) {
    if (!list.empty()) list += u';';
    list += p;
  }
  list = ovn::ToLower(list);
  filter = displayName + u" (" + list + u")|" + list + u"|All Files (*.*)|*.*||";
  return false;
}
