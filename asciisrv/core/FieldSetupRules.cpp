#include "asciisrv/core/FieldSetupRules.h"

#include <QString>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/KeyTable.h"
#include "asciisrv/core/Composite.h"
#include "asciisrv/core/RecordTable.h"

namespace asciisrv {

namespace {

bool NameTakenNoCase(const std::u16string& a, const std::u16string& b) {
  return QString::fromStdU16String(a).compare(QString::fromStdU16String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::u16string DataFieldItem(const std::u16string& name, unsigned start, unsigned length) {
  return u"%{" + name + u"::" + KeyNumberText(static_cast<std::int64_t>(start)) + u".." +
         KeyNumberText(static_cast<std::int64_t>(length)) + u"}";
}

bool NumericConstantAccepted(const std::u16string& text) {
  if (text.empty()) return false;
  for (char16_t c : text)
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'c')) return false;
  return true;
}

bool CompositeAccepted(const std::u16string& name, const std::u16string& command,
                       const std::vector<std::u16string>& otherComposites) {
  if (name.empty() || command.empty()) return false;
  for (const auto& other : otherComposites)
    if (NameTakenNoCase(other, name)) return false;
  return true;
}

std::u16string RenameInCommand(const std::u16string& command, const std::u16string& oldName,
                               const std::u16string& newName) {
  const std::u16string from = u"%{" + oldName + u"}", to = u"%{" + newName + u"}";
  std::u16string out;
  std::size_t at = 0;
  for (std::size_t hit; (hit = command.find(from, at)) != std::u16string::npos; at = hit + from.size())
    out += command.substr(at, hit - at) + to;
  return out + command.substr(at);
}

std::vector<FieldKind> OfferedKinds(const std::vector<FieldKind>& rowKinds, int row) {
  std::vector<FieldKind> offered = {FieldKind::Data};
  for (FieldKind k : {FieldKind::LabelName, FieldKind::NoLabels, FieldKind::CutInterval, FieldKind::PrinterName}) {
    bool taken = false;
    for (std::size_t r = 0; r < rowKinds.size(); ++r)
      if (static_cast<int>(r) != row && rowKinds[r] == k) taken = true;
    if (!taken) offered.push_back(k);
  }
  return offered;
}

std::u16string KindText(FieldKind kind, const TextSource& texts) {
  using namespace asciitext;
  switch (kind) {
    case FieldKind::LabelName:
      return texts(IDS_FIELDTYP_LABELNAME);
    case FieldKind::NoLabels:
      return texts(IDS_FIELDTYP_NOLABELS);
    case FieldKind::CutInterval:
      return texts(IDS_TXCUTINTERVAL);
    case FieldKind::PrinterName:
      return texts(IDS_FIELDTYP_PRINTERNAME);
    case FieldKind::Composite:
      return texts(IDS_FIELDTYP_COMPOSITE);
    case FieldKind::Data:
      break;
  }
  return texts(IDS_FIELDTYP_DATA);
}

FieldKind KindOfText(const std::u16string& text, const TextSource& texts) {
  for (FieldKind k :
       {FieldKind::Data, FieldKind::LabelName, FieldKind::NoLabels, FieldKind::CutInterval, FieldKind::PrinterName})
    if (KindText(k, texts) == text) return k;
  return FieldKind::Data;
}

std::vector<std::u16string> NamesFromHeader(const std::vector<std::u16string>& values, std::size_t count) {
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < values.size() && i < count; ++i) {
    std::u16string n = values[i];
    while (!n.empty() && (n.back() == u' ' || n.back() == u'\t' || n.back() == u'\r' || n.back() == u'\n'))
      n.pop_back();
    names.push_back(std::move(n));
  }
  return names;
}

std::vector<std::u16string> SampleValues(const DataFileSetup& setup, const std::vector<std::u16string>& lines,
                                         bool skipFirstLine, const std::vector<std::u16string>& names,
                                         const TextSource& texts) {
  std::u16string line;
  if (!lines.empty()) line = skipFirstLine && lines.size() > 1 ? lines[1] : lines[0];
  if (!line.empty()) return RecordValues(setup, line);
  std::vector<std::u16string> values;
  for (std::size_t i = 0; i < names.size(); ++i)
    values.push_back(names[i] + u" " + texts(asciitext::IDS_DATA) + KeyNumberText(static_cast<std::int64_t>(i + 1)));
  return values;
}

std::vector<std::u16string> LabelValuesOf(const std::vector<FieldSetup>& composites,
                                          const std::vector<std::u16string>& dataNames,
                                          const std::vector<std::u16string>& dataValues) {
  std::vector<std::u16string> values = dataValues;
  for (const FieldSetup& c : composites)
    values.push_back(ExpandCompositeField(c.command, {c.skipDecimals, c.onlyDecimals}, dataNames, dataValues));
  return values;
}

}  // namespace asciisrv
