#include "asciisrv/core/PrintRun.h"

#include <algorithm>
#include <filesystem>

#include "asciisrv/core/LabelValues.h"
#include "asciisrv/core/RecordSplit.h"
#include "platform/text/Numbers.h"
#include "platform/file/FileIO.h"
#include "platform/file/PathInside.h"
#include "platform/text/Codepage.h"

namespace asciisrv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kNameBytes = 99;

// A number of a record's value; `ok` false when it holds no number.
int Number(const std::u16string& value, bool* ok) {
  int digits = 0;
  const int n = ovn::ParseIntW(value.c_str(), &digits);
  *ok = digits > 0;
  return n;
}

// At most kNameBytes of UTF-8, cut on a character, without trailing blanks.
std::string NameBytes(const std::u16string& name) {
  std::string bytes = plat::Utf16ToUtf8(name);
  if (bytes.size() > kNameBytes) {
    std::size_t end = kNameBytes;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    bytes.resize(end);
  }
  while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\t')) bytes.pop_back();
  return bytes;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

SpecialFields FindSpecialFields(const DataFileSetup& setup) {
  SpecialFields s;
  for (int i = 0; i < setup.dataFieldCount && i < static_cast<int>(setup.fields.size()); ++i) {
    switch (setup.fields[i].kind) {
      case FieldKind::LabelName: s.labelName = i; break;
      case FieldKind::NoLabels: s.noLabels = i; break;
      case FieldKind::CutInterval: s.cutInterval = i; break;
      case FieldKind::PrinterName: s.printerName = i; break;
      default: break;
    }
  }
  return s;
}

PrintRun::PrintRun(const DataFileSetup& setup, int designerMajor, DesignerLink& link, RunHooks hooks)
    : setup_(setup), major_(designerMajor), link_(link), hooks_(std::move(hooks)), special_(FindSpecialFields(setup)) {}

std::vector<std::u16string> PrintRun::Cut(const std::u16string& line) const {
  if (setup_.fixedFieldLength) {
    std::vector<std::uint16_t> lengths;
    for (int i = 0; i < setup_.dataFieldCount; ++i)
      lengths.push_back(static_cast<std::uint16_t>(std::clamp(setup_.fields[i].length, 0, 0xFFFF)));
    return SplitFixedLengthRecord(lengths, line);
  }
  return SplitRecord(line, setup_.separator, setup_.quoteIsNormalChar != 0);
}

std::u16string PrintRun::LabelOf(const std::u16string& value, bool* missing) const {
  *missing = false;
  const auto inside = plat::ResolveInside(plat::PathFromWide(setup_.labelDir), plat::Utf16ToUtf8(value));
  if (!inside) return {};
  fs::path path = *inside;
  if (Exists(path)) return plat::WideFromPath(path);
  const std::string name = path.filename().string();
  if (name.find('.') != std::string::npos) {
    *missing = true;
    return plat::WideFromPath(path);
  }
  const fs::path current = path.string() + ".lblu";
  if (Exists(current)) return plat::WideFromPath(current);
  const fs::path other = path.string() + (major_ <= 7 ? ".lbl" : ".lbld");
  if (Exists(other)) return plat::WideFromPath(other);
  *missing = true;
  return plat::WideFromPath(current);
}

void PrintRun::Report(int line, RecordProblem p, const std::u16string& label) {
  if (hooks_.problem) hooks_.problem(RecordReport{line, p, label});
}

void PrintRun::SendValues(const std::vector<std::u16string>& values, int n) {
  // Only the data fields the record has values for, then the composites.
  const std::vector<std::u16string> present(values.begin(), values.begin() + n);
  const std::vector<LabelValue> pairs = RecordLabelValues(setup_, present);
  link_.BeginRecord();
  for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
    if (i >= n && i < setup_.dataFieldCount) continue;
    link_.SendValue(NameBytes(pairs[i].name), plat::Utf16ToUtf8(pairs[i].value));
  }
  link_.EndRecord();
}

std::u16string PrintRun::RecordLabel(const std::u16string& text) const {
  const std::vector<std::u16string> values = Cut(text);
  const int n = std::min<int>(setup_.dataFieldCount, static_cast<int>(values.size()));
  std::u16string named = special_.labelName >= 0 && special_.labelName < n ? values[special_.labelName] : setup_.labelName;
  const std::size_t first = named.find_first_not_of(u' ');
  named = first == std::u16string::npos ? std::u16string() : named.substr(first, named.find_last_not_of(u' ') - first + 1);
  bool missing = false;
  return named.empty() ? std::u16string() : LabelOf(named, &missing);
}

std::u16string PrintRun::FillLabel(const std::u16string& text) {
  const std::vector<std::u16string> values = Cut(text);
  const int n = std::min<int>(setup_.dataFieldCount, static_cast<int>(values.size()));
  const bool named = special_.labelName >= 0 && special_.labelName < n;
  bool missing = false;
  const std::u16string label = LabelOf(named ? values[special_.labelName] : setup_.labelName, &missing);
  if (label.empty() || missing || !link_.Connect(label, u"")) return {};
  SendValues(values, n);
  return label;
}

PrintRun::Outcome PrintRun::PrintRecord(bool first, int line, const std::u16string& text, int quantity) {
  const std::vector<std::u16string> values = Cut(text);
  const int n = std::min<int>(setup_.dataFieldCount, static_cast<int>(values.size()));
  auto has = [n](int index) { return index >= 0 && index < n; };

  bool missing = false;
  const std::u16string named = has(special_.labelName) ? values[special_.labelName] : setup_.labelName;
  const std::u16string label = LabelOf(named, &missing);
  if (label.empty() || missing) {
    Report(line, label.empty() ? RecordProblem::LabelRefused : RecordProblem::LabelMissing, named);
    incomplete_ = true;
    return setup_.stopPrintWhenNoLabel ? Outcome::Stop : Outcome::Skipped;
  }
  int cut = setup_.cutInterval;
  if (has(special_.cutInterval)) {
    bool ok = false;
    cut = Number(values[special_.cutInterval], &ok);
    if (!ok) cut = 0;
  }
  const std::u16string printer = has(special_.printerName) ? u"__" + values[special_.printerName]
                                 : printer_.empty()        ? u""
                                                           : u"__" + printer_;

  auto gone = [&] {
    Report(line, RecordProblem::DesignerGone, label);
    incomplete_ = true;
    return Outcome::Stop;
  };
  if (!link_.WaitUntilIdle()) return gone();
  if (!link_.Connect(label, printer)) {
    Report(line, RecordProblem::LinkNotOpen, label);
    incomplete_ = true;
    return Outcome::Stop;
  }
  SendValues(values, n);

  link_.SetState(2);
  const int before = link_.PrintCounter();
  link_.ResetResult();
  link_.SetState(2);
  const bool screen = first && setup_.showOvPrintScreen;
  link_.Print(quantity, cut, !screen);
  if (screen) {
    if (!link_.WaitUntilIdle()) return gone();
    if (link_.PrintCounter() < before + 1) {
      Report(line, RecordProblem::PrintCancelled, label);
      incomplete_ = true;
      return Outcome::Stop;
    }
  }
  return Outcome::Printed;
}

RunEnd PrintRun::PrintAll(const std::vector<std::u16string>& lines, int base, bool perRecord) {
  incomplete_ = false;
  const int quantityField = perRecord ? special_.noLabels : -1;
  const bool serverRan = hooks_.serverStopped && !hooks_.serverStopped();
  bool stopped = false, first = true;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (serverRan && hooks_.serverStopped()) {
      stopped = true;
      break;
    }
    int quantity = base;
    if (quantityField >= 0) {
      const std::vector<std::u16string> values = Cut(lines[i]);
      bool ok = false;
      const int n = quantityField < static_cast<int>(values.size()) ? Number(values[quantityField], &ok) : 0;
      if (ok) quantity = n * base;
    }
    if (hooks_.printing) hooks_.printing(i, static_cast<int>(lines.size()), quantity);
    if (quantity > 0 && PrintRecord(first, i, lines[i], quantity) == Outcome::Stop) break;
    first = false;
  }
  link_.EndRun();
  if (stopped) return RunEnd::Stopped;
  return incomplete_ ? RunEnd::Incomplete : RunEnd::Complete;
}

RunEnd PrintRun::PrintSelected(const std::vector<std::u16string>& lines,
                               const std::vector<std::pair<int, int>>& chosen) {
  incomplete_ = false;
  bool first = true;
  for (int k = 0; k < static_cast<int>(chosen.size()); ++k) {
    const auto [line, quantity] = chosen[k];
    if (line < 0 || line >= static_cast<int>(lines.size())) continue;
    if (hooks_.printing) hooks_.printing(k, static_cast<int>(chosen.size()), quantity);
    // Quantity 0 would still print on some designers: nothing is sent.
    if (quantity > 0 && PrintRecord(first, line, lines[line], quantity) == Outcome::Stop) break;
    first = false;
  }
  link_.EndRun();
  return incomplete_ ? RunEnd::Incomplete : RunEnd::Complete;
}

}  // namespace asciisrv
