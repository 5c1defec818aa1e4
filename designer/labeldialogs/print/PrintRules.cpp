#include "designer/labeldialogs/print/PrintRules.h"

namespace designer::print {

std::u16string FileNamePart(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u'/');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string FolderPart(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u'/');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::u16string JoinPath(const std::u16string& folder, const std::u16string& name) {
  if (folder.empty()) return name;
  return folder.back() == u'/' ? folder + name : folder + u"/" + name;
}

std::u16string DefaultPrintFileName(const std::u16string& labelPath, const std::u16string& untitled,
                                    const std::u16string& folder) {
  std::u16string name = FileNamePart(labelPath);
  if (name.empty()) name = untitled + u".lblu";
  for (char16_t& c : name)
    if (c == u'.') c = u'_';
  return JoinPath(folder, name + u".prn");
}

PrinterMask ParsePrinterMask(const std::u16string& text) {
  PrinterMask mask{};
  for (std::size_t n = 0; n < mask.size() && n < text.size(); ++n) mask[n] = text[n] == u'1';
  return mask;
}

std::u16string FormatPrinterMask(const PrinterMask& mask) {
  std::u16string text;
  for (bool set : mask) text += set ? u'1' : u'0';
  return text;
}

std::optional<long long> ParseWholeNumber(const std::u16string& text) {
  std::size_t i = 0, end = text.size();
  while (i < end && text[i] == u' ') ++i;
  while (end > i && text[end - 1] == u' ') --end;
  bool negative = false;
  if (i < end && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (i == end) return std::nullopt;
  long long value = 0;
  for (; i < end; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + (text[i] - u'0');
    if (value > 2147483647LL) return std::nullopt;
  }
  return negative ? -value : value;
}

bool SkipAccepted(long long skip, int columns, int rows) {
  const long long perSheet = static_cast<long long>(columns < 1 ? 1 : columns) * (rows < 1 ? 1 : rows);
  return skip >= 0 && skip < perSheet;
}

std::optional<long long> TotalLabels(int selection, int quantityValue, long long copies, long long noLabelsSum,
                                     long long recordCount, long long skip) {
  if (selection != kSelectAll) return std::nullopt;
  long long per = 0;
  if (quantityValue == kQuantityFromColumn)
    per = noLabelsSum;
  else if (quantityValue == kQuantityEveryRecord)
    per = recordCount;
  else
    return std::nullopt;
  const long long total = copies * per - skip;
  if (total <= 0) return std::nullopt;
  return total;
}

QuantityRule QuantityRuleOf(int answer114, int defaultQuantity) {
  QuantityRule rule;
  if (answer114 == 0) return rule;
  rule.fixedCopies = defaultQuantity;
  rule.blanksEnabled = false;
  if (answer114 == 1)
    rule.copiesEnabled = false;
  else
    rule.maximumCopies = answer114 - 1;
  return rule;
}

int CutOptionAtOpening(const CutState& cut, int entries) {
  int option = 0;
  if (cut.lastChoice > 0)
    option = cut.lastChoice - 1;
  else if (cut.count >= 2)
    option = 3;
  else if (cut.afterEach)
    option = 1;
  else if (cut.atEnd)
    option = 2;
  else if (cut.afterRecord)
    option = 4;
  return option < entries ? option : 0;
}

}  // namespace designer::print
