// Opening a data source from a connection record, and the steps that an alias opens with
// too: the definition copied to the second source, both sources connected.
#include <algorithm>

#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dsbridge/core/ConnectionRecord.h"
#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/source/DBSource.h"

namespace dsbridge {

namespace {

template <std::size_t N>
std::u16string Field(const char16_t (&text)[N]) {
  return std::u16string(text, std::find(text, text + N, u'\0'));
}

}  // namespace

// The trace header and the ODBC headers do not mix: the sources are made here.
CDbIfCore::CDbIfCore()
    : main_(std::make_unique<CDBSource>(this, CDBSource::kMarkMainRole)),
      second_(std::make_unique<CDBSource>(this, CDBSource::kSecondRole)) {}

CDbIfCore::~CDbIfCore() {
  main_.reset();
  second_.reset();
}

int CDbIfCore::BuildConnectionString(const DbIfConnection& record, std::u16string& out, int& readOnly) {
  using ovn::dbtext::QuoteOdbcValue;
  nationalPrefix_ = 0;
  readOnly = 0;
  const std::u16string name = Field(record.name);
  if (name.size() >= 2 && name[0] == u'#' && (name[1] == u'#' || name[1] == u'$')) {
    out = name.substr(2);
    readOnly = name[1] == u'$' ? 1 : 0;
    return 1;
  }
  // Every value is quoted by the ODBC rules, so that none can end its entry and add keys.
  std::u16string credentials;
  if (record.useCredentials)
    credentials = u"Uid=" + QuoteOdbcValue(Field(record.user)) + u";Pwd=" + QuoteOdbcValue(Field(record.password)) + u";";
  switch (record.kind) {
    case 0:
      out = u"DRIVER=" + std::u16string(kServerDriver) + u";Server=" + QuoteOdbcValue(name) +
            u";Database=" + QuoteOdbcValue(Field(record.database)) + u";" + credentials;
      nationalPrefix_ = 1;
      return 1;
    case 1:
    case 2:
      out = u"Driver={" + std::u16string(kAccessDriver) + u"};Dbq=" + QuoteOdbcValue(name);
      return 1;
    default:
      return 0;
  }
}

void CDbIfCore::CopyDefinitionToSecond() {
  CDBSource& m = *main_;
  CDBSource& s = *second_;
  s.aliasName = m.aliasName;
  s.sourceName = m.sourceName;
  s.connectString = m.connectString;
  s.readOnly = m.readOnly;
  SourceDefinition& d = s.definition;
  d = SourceDefinition{};
  d.tables = m.definition.tables;
  d.selectList = m.definition.selectList;
  d.loadedSelectList = m.definition.loadedSelectList;
  d.filterInForce = m.definition.filterInForce;
  d.columnAliases = m.definition.columnAliases;
  d.customColumnSettings = m.definition.customColumnSettings;
}

int CDbIfCore::OpenBothSources(std::u16string* error) {
  main_->SetRole(CDBSource::kMarkMainRole);
  second_->SetRole(CDBSource::kSecondRole);
  // The second source gets the caller's string before the main one completes it: a
  // driver's completed string need not open again.
  main_->configured = 1;
  main_->configured = main_->OpenSource(error);
  if (main_->configured) {
    second_->configured = 1;
    second_->configured = second_->OpenSource();
  }
  return main_->configured;
}

int CDbIfCore::OpenConnection(const DbIfConnection& record, char16_t* errorText, std::size_t errorChars) {
  std::u16string connect;
  int readOnly = 0;
  const std::uint32_t previousPrefix = nationalPrefix_;
  if (!BuildConnectionString(record, connect, readOnly)) {
    nationalPrefix_ = previousPrefix;
    if (errorText && errorChars) errorText[0] = u'\0';
    return 0;
  }
  main_->Close();
  second_->Close();
  CDBSource& m = *main_;
  m.readOnly = readOnly;
  m.aliasName.clear();
  m.sourceName.clear();
  std::u16string sessionFilter = std::move(m.definition.sessionFilter);
  m.definition = SourceDefinition{};
  m.definition.sessionFilter = std::move(sessionFilter);
  m.connectString = connect;
  sessionFilterSet_ = false;
  CopyDefinitionToSecond();
  std::u16string error;
  const int ok = OpenBothSources(&error);
  if (ok) error.clear();
  // The caller's room, not the text's length, bounds what is written.
  if (errorText && errorChars) {
    const std::size_t n = std::min(error.size(), errorChars - 1);
    std::copy_n(error.data(), n, errorText);
    errorText[n] = u'\0';
  }
  return ok;
}

}  // namespace dsbridge
