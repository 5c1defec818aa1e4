// The data formatting rules in the settings file: the list of rule names in section
// "Main_Formatting_Rules" and each rule's values in a section named like its key.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/formatting/DataFormatting.h"
#include "engine/core/setup/SetupData.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace {
constexpr char16_t kMainSection[] = u"Main_Formatting_Rules";
constexpr std::size_t kKeyListChars = 131072;
constexpr int kNameChars = 50;
constexpr int kAffixChars = 29;

// A zero-terminated list of texts ended by one more zero.
std::vector<std::u16string> List(const char16_t* buffer) {
  std::vector<std::u16string> out;
  for (const char16_t* p = buffer; *p; p += plat::WideLength(p) + 1) out.emplace_back(p);
  return out;
}

std::u16string Decimal(long v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

constexpr const char16_t* kRuleKeys[] = {
    u"IsNumber",    u"NoDecimals",  u"DecimalSeparator", u"ThousandSeparator", u"IgnoreNegativeNumber",
    u"FixedLength", u"RightAdjust", u"LeadingZeros",     u"PrefixText",        u"SuffixText"};

bool IsRuleSection(const char16_t* section, const char16_t* file) {
  std::u16string buffer(kKeyListChars, u'\0');
  plat::GetPrivateProfileStringW(section, nullptr, u"", buffer.data(), kKeyListChars, file);
  auto keys = List(buffer.c_str());
  if (keys.empty()) return false;
  for (const auto& key : keys)
    if (std::none_of(std::begin(kRuleKeys), std::end(kRuleKeys),
                     [&](const char16_t* k) { return ovn::CompareNoCase(key, k) == 0; }))
      return false;
  return true;
}

std::u16string RuleSection(std::size_t number) { return u"Rule_" + Decimal(static_cast<long>(number)); }

// One section's keys read in one pass over the file (a rule has ten keys, and a settings
// file may hold many rules). Values follow the profile functions: the first key of that
// name without regard to case, one pair of enclosing quotes removed.
class Section {
 public:
  Section(const char16_t* section, const char16_t* file) {
    std::u16string buffer(kKeyListChars, u'\0');
    plat::GetPrivateProfileSectionW(section, buffer.data(), kKeyListChars, file);
    for (const auto& line : List(buffer.c_str())) {
      std::size_t eq = line.find(u'=');
      if (eq != std::u16string::npos) entries_.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
  }
  bool Empty() const { return entries_.empty(); }

  std::u16string Text(std::u16string_view key, std::u16string_view def, std::size_t maxChars) const {
    const std::u16string* v = Find(key);
    std::u16string_view value = v ? StripQuotes(*v) : def;
    return std::u16string(value.substr(0, maxChars));
  }

  int Int(std::u16string_view key, int def) const {
    const std::u16string* v = Find(key);
    if (!v) return def;
    std::string digits;
    for (char16_t c : StripQuotes(*v)) {
      if (c > 0x7F) break;
      digits.push_back(static_cast<char>(c));
    }
    char* end = nullptr;
    bool hex = digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    long long r = hex ? std::strtoll(digits.c_str() + 2, &end, 16) : std::strtoll(digits.c_str(), &end, 10);
    if (end == digits.c_str()) return 0;
    return static_cast<int>(r);
  }

 private:
  static std::u16string_view StripQuotes(std::u16string_view v) {
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
      return v.substr(1, v.size() - 2);
    return v;
  }
  const std::u16string* Find(std::u16string_view key) const {
    for (const auto& [k, v] : entries_)
      if (ovn::CompareNoCase(k, key) == 0) return &v;
    return nullptr;
  }
  std::vector<std::pair<std::u16string, std::u16string>> entries_;
};

void ReadAffix(const Section& values, const char16_t* key, char16_t* member) {
  std::u16string raw = values.Text(key, u"", 999);
  char16_t text[kAffixChars + 2] = {};
  std::u16string full(raw.size() + 1, u'\0');
  if (!CSetupData::OkQuoteString(raw.c_str(), full.data(), static_cast<int>(full.size()))) return;
  ovn::CopyStringW(text, full.c_str(), kAffixChars + 1);
  std::copy(std::begin(text), std::begin(text) + kAffixChars + 1, member);
}
}  // namespace

int CSetupData::ReadDataFormattingRules(const char16_t* file) {
  rules_.clear();
  std::u16string keys(kKeyListChars, u'\0');
  plat::GetPrivateProfileStringW(kMainSection, nullptr, u"", keys.data(), kKeyListChars, file);
  Section main(kMainSection, file);
  for (const auto& key : List(keys.c_str())) {
    ADVANCED_FORMATTING_RULE rule{};
    ovn::CopyStringW(rule.name, main.Text(key, u"", kNameChars - 1).c_str(), kNameChars);
    if (rule.name[0] && ReadSingleFormattingRule(key.c_str(), rule, file)) rules_.push_back(rule);
  }
  return static_cast<int>(rules_.size());
}

int CSetupData::ReadSingleFormattingRule(const char16_t* section, ADVANCED_FORMATTING_RULE& rule,
                                         const char16_t* file) {
  Section values(section, file);
  if (values.Empty()) return 0;
  auto flag = [&](const char16_t* key, int def) { return values.Int(key, def) == 1; };
  auto separator = [&](const char16_t* key) {
    std::u16string v = values.Text(key, u"", 9);
    return v.empty() ? char16_t(0) : v[0];
  };
  rule.isNumber = flag(u"IsNumber", 1);
  int decimals = values.Int(u"NoDecimals", 1);
  rule.decimals = decimals < 0 || decimals > 30 ? 0 : decimals;
  rule.decimalSeparator = separator(u"DecimalSeparator");
  rule.thousandsSeparator = separator(u"ThousandSeparator");
  rule.ignoreNegative = flag(u"IgnoreNegativeNumber", 0);
  int length = values.Int(u"FixedLength", 1);
  rule.fixedLength = length < 0 || length >= 100 ? 0 : length;
  rule.rightAdjust = flag(u"RightAdjust", 0);
  rule.leadingZeros = flag(u"LeadingZeros", 0);
  ReadAffix(values, u"PrefixText", rule.prefix);
  ReadAffix(values, u"SuffixText", rule.suffix);
  return 1;
}

int CSetupData::WriteDataFormattingRules(const char16_t* file) {
  // Sections of the rules written before: the names listed now, and the numbered ones.
  std::set<std::u16string> stale;
  {
    // A listed name is only a rule's section when that section holds nothing but rule
    // keys: a list entry must never take another section (such as "Options") with it.
    std::u16string keys(kKeyListChars, u'\0');
    plat::GetPrivateProfileStringW(kMainSection, nullptr, u"", keys.data(), kKeyListChars, file);
    for (auto& k : List(keys.c_str()))
      if (IsRuleSection(k.c_str(), file)) stale.insert(k);
    std::u16string sections(kKeyListChars, u'\0');
    plat::GetPrivateProfileSectionNamesW(sections.data(), kKeyListChars, file);
    for (auto& s : List(sections.c_str()))
      if (s.rfind(u"Rule_", 0) == 0) stale.insert(s);
  }
  bool ok = true;
  // Every rule is written back, however many there are.
  std::u16string main;
  for (std::size_t i = 0; i < rules_.size(); ++i) {
    main += RuleSection(i + 1) + u"=" + rules_[i].name;
    main += u'\0';
  }
  main += u'\0';
  ok &= rules_.empty() ? (plat::WritePrivateProfileStringW(kMainSection, nullptr, nullptr, file), true)
                       : plat::WritePrivateProfileSectionW(kMainSection, main.c_str(), file);
  for (std::size_t i = 0; i < rules_.size(); ++i) {
    std::u16string section = RuleSection(i + 1);
    stale.erase(section);
    ok &= WriteSingleFormattingRule(section.c_str(), rules_[i], file) == 1;
  }
  for (const auto& s : stale) plat::WritePrivateProfileStringW(s.c_str(), nullptr, nullptr, file);
  if (!ok) return -1;
  return static_cast<int>(rules_.size());
}

int CSetupData::WriteSingleFormattingRule(const char16_t* section, const ADVANCED_FORMATTING_RULE& rule,
                                          const char16_t* file) {
  char16_t prefix[300], suffix[300];
  EncloseStringInQuotes(prefix, rule.prefix, 300);
  EncloseStringInQuotes(suffix, rule.suffix, 300);
  auto ch = [](char16_t c) { return c ? std::u16string(1, c) : std::u16string(); };
  std::u16string lines;
  auto add = [&](const char16_t* key, const std::u16string& value) {
    lines += key;
    lines += u"=" + value;
    lines += u'\0';
  };
  add(u"IsNumber", Decimal(rule.isNumber));
  add(u"NoDecimals", Decimal(rule.decimals));
  add(u"DecimalSeparator", ch(rule.decimalSeparator));
  add(u"ThousandSeparator", ch(rule.thousandsSeparator));
  add(u"IgnoreNegativeNumber", Decimal(rule.ignoreNegative));
  add(u"FixedLength", Decimal(rule.fixedLength));
  add(u"RightAdjust", Decimal(rule.rightAdjust));
  add(u"LeadingZeros", Decimal(rule.leadingZeros));
  add(u"PrefixText", prefix);
  add(u"SuffixText", suffix);
  lines += u'\0';
  // One write for the whole section.
  return plat::WritePrivateProfileSectionW(section, lines.c_str(), file) ? 1 : 0;
}

void CSetupData::EncloseStringInQuotes(char16_t* output, const char16_t* text, int size) {
  if (!output || size <= 0) return;
  if (size < 3) {
    output[0] = 0;
    return;
  }
  int pos = 0;
  output[pos++] = u'"';
  for (const char16_t* p = text ? text : u""; *p; ++p) {
    bool escape = *p == u'"' || *p == u'\\';
    int room = size - pos;
    if (room < (escape ? 5 : 4)) break;
    if (escape) output[pos++] = u'\\';
    output[pos++] = *p;
  }
  output[pos++] = u'"';
  output[pos] = 0;
}

int CSetupData::OkQuoteString(const char16_t* quoted, char16_t* output, int size) {
  if (output && size > 0) output[0] = 0;
  int pos = 0;
  for (const char16_t* p = quoted ? quoted : u""; *p; ++p) {
    char16_t c = *p;
    if (c == u'\\') {
      if (p[1] != u'"' && p[1] != u'\\') return 0;
      c = *++p;
    }
    if (output && pos < size - 1) {
      output[pos++] = c;
      output[pos] = 0;
    }
  }
  return 1;
}

int CSetupData::FormatDataFromRuleName(const char16_t* ruleName, const char16_t* input, char16_t* output, int size) {
  std::u16string_view name = ruleName ? ruleName : u"";
  for (const auto& rule : rules_)
    if (name == rule.name) return CDataFormatting::FormatData(rule, input ? input : u"", output, size);
  return ovn::CopyStringW(output, input ? input : u"", size);
}
