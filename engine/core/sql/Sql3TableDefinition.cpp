#include "engine/core/sql/Sql3TableDefinition.h"

#include <string>

#include "engine/core/sql/Sql3Text.h"

namespace {
std::u16string Decimal(int v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}
}  // namespace

SQL3_ColumnDefinition::SQL3_ColumnDefinition(int type, int notNull, int keyExclusion, std::u16string_view name,
                                             std::u16string_view defaultValue)
    : name_(name), type_(type), default_(defaultValue), notNull_(notNull), keyExclusion_(keyExclusion) {
  if (type_ == kInteger) default_ = Decimal(sqltext::ParseInt(default_));
}

std::u16string SQL3_ColumnDefinition::ColumnText() const {
  std::u16string typeWord = type_ == kInteger ? u"INTEGER" : type_ == kBlob ? u"BLOB" : u"TEXT";
  bool quoted = type_ != kInteger && type_ != kBlob;
  std::u16string line = u"   " + sqltext::QuoteIdentifier(name_) + u"   " + typeWord;
  if (notNull_ == 1) line += u" NOT NULL";
  if (!default_.empty()) {
    // A text default goes between apostrophes; its own apostrophes are doubled so that
    // it cannot end the literal.
    line += u" DEFAULT ";
    if (quoted)
      line += u"'" + sqltext::DecorateSQLite3Data(default_) + u"'";
    else if (type_ == kBlob)
      line += sqltext::BlobDefault(default_);
    else
      line += default_;  // an integer default is always digits (made so above)
  }
  return line;
}

SQL3_TableDefinition::SQL3_TableDefinition(std::u16string_view tableName, std::u16string_view second)
    : tableName_(tableName), second_(second) {}

void SQL3_TableDefinition::AddColumn(int type, int notNull, int keyExclusion, std::u16string_view name,
                                     std::u16string_view defaultValue) {
  columns_.push_back(std::make_unique<SQL3_ColumnDefinition>(type, notNull, keyExclusion, name, defaultValue));
}

std::u16string SQL3_TableDefinition::CreateStatement() const {
  static constexpr std::u16string_view kCrLf = u"\r\n";
  std::u16string out = u"CREATE TABLE " + sqltext::QuoteIdentifier(tableName_);
  out += kCrLf;
  out += u"(";
  out += kCrLf;
  std::u16string keys;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i) {
      out += u",";
      out += kCrLf;
    }
    out += columns_[i]->ColumnText();
    if (columns_[i]->KeyExclusion() == 0) {
      if (!keys.empty()) keys += u",";
      keys += sqltext::QuoteIdentifier(columns_[i]->Name());
    }
  }
  if (!keys.empty()) {
    out += u",";
    out += kCrLf;
    out += u"PRIMARY KEY(" + keys + u")";
  }
  out += kCrLf;
  out += u");";
  return out;
}
