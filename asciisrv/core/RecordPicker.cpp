#include "asciisrv/core/RecordPicker.h"

#include <QString>

#include <algorithm>
#include <optional>

#include "asciisrv/core/PrintRun.h"
#include "asciisrv/core/RecordTable.h"
#include "platform/text/Numbers.h"

namespace asciisrv {

namespace {

// A count text read as the list reads it: a leading signed number, else nothing.
int CountOf(const std::u16string& text) {
  int digits = 0;
  const int n = ovn::ParseIntW(text.c_str(), &digits);
  return digits > 0 ? n : 0;
}

}  // namespace

std::vector<std::u16string> ViewerTitles(const std::vector<std::u16string>& names) {
  std::optional<std::u16string> prefix;
  bool same = true;
  for (const auto& n : names) {
    const std::size_t dot = n.find(u'.');
    if (dot == std::u16string::npos) continue;
    const std::u16string p = n.substr(0, dot);
    if (prefix && *prefix != p) same = false;
    prefix = p;
  }
  if (!same) return names;
  std::vector<std::u16string> titles;
  for (const auto& n : names) {
    const std::size_t dot = n.find(u'.');
    std::u16string t = dot == std::u16string::npos ? n : n.substr(dot + 1);
    std::erase_if(t, [](char16_t c) { return c == u'[' || c == u']'; });
    titles.push_back(std::move(t));
  }
  return titles;
}

RecordPicker::RecordPicker(const DataFileSetup& setup, QuantityFrom quantity, int copies)
    : setup_(setup), quantity_(quantity), copies_(copies) {
  const int noLabels = quantity == QuantityFrom::Global ? -1 : FindSpecialFields(setup).noLabels;
  std::vector<std::u16string> names;
  for (int f = 0; f < setup.dataFieldCount && f < static_cast<int>(setup.fields.size()); ++f) {
    if (f == noLabels && HasCountColumn()) continue;
    if (f == noLabels) noLabelsColumn_ = static_cast<int>(shownFields_.size());
    shownFields_.push_back(f);
    names.push_back(setup.fields[static_cast<std::size_t>(f)].name);
  }
  titles_ = ViewerTitles(names);
}

void RecordPicker::Fill(const std::vector<std::u16string>& lines, std::size_t upTo) {
  upTo = std::min(upTo, lines.size());
  records_.reserve(upTo);
  lowered_.reserve(upTo);
  for (std::size_t i = records_.size(); i < upTo; ++i) {
    const std::vector<std::u16string> cut = RecordValues(setup_, lines[i]);
    Record r;
    r.index = static_cast<int>(i);
    r.values.reserve(shownFields_.size());
    std::u16string joined;
    for (int f : shownFields_) {
      r.values.push_back(f < static_cast<int>(cut.size()) ? cut[static_cast<std::size_t>(f)] : std::u16string());
      if (r.values.size() > 1) joined += u'|';
      joined += r.values.back();
    }
    lowered_.push_back(QString::fromStdU16String(joined).toLower().toStdU16String());
    records_.push_back(std::move(r));
  }
}

std::vector<std::size_t> RecordPicker::Search(const std::u16string& text) const {
  const std::u16string wanted = QString::fromStdU16String(text.substr(0, 499)).toLower().toStdU16String();
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (wanted.empty() || lowered_[i].find(wanted) != std::u16string::npos) found.push_back(i);
  return found;
}

int RecordPicker::LabelsOf(const Record& r) const {
  const int copies = copies_ == 0 ? 1 : copies_;
  if (HasCountColumn()) return CountOf(r.count) * copies;
  if (quantity_ == QuantityFrom::Data && noLabelsColumn_ >= 0)
    return CountOf(r.values[static_cast<std::size_t>(noLabelsColumn_)]) * copies;
  return copies;
}

int RecordPicker::Total() const {
  int total = 0;
  for (const Record& r : records_)
    if (r.checked) total += LabelsOf(r);
  return total;
}

std::vector<std::pair<int, int>> RecordPicker::Chosen() const {
  std::vector<std::pair<int, int>> chosen;
  for (const Record& r : records_)
    if (r.checked) chosen.emplace_back(r.index, LabelsOf(r));
  return chosen;
}

}  // namespace asciisrv
