#include "PrinterDrivers/drvezpl/EzplForm.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string Fmt(const char* format, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// The mask with each run of `mark` replaced by the placeholder; the text under the marks.
std::string Replaced(const std::string& mask, char mark, const std::string& placeholder) {
  std::string out;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] != mark) {
      out += mask[i];
      continue;
    }
    out += placeholder;
    while (i + 1 < mask.size() && mask[i + 1] == mark) ++i;
  }
  return out;
}

std::string UnderMarks(const std::string& mask, char mark, const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < mask.size() && i < text.size(); ++i)
    if (mask[i] == mark) out += text[i];
  return out;
}

bool HasMark(const std::string& mask, char mark) { return mask.find(mark) != std::string::npos; }

// A variable whose value has no fixed place in the text takes this many characters.
constexpr int kWholeVariableLength = 54;

}  // namespace

std::vector<EzplPreparedField> EzplPrepareFields(const std::vector<EzplFieldMarks>& fields, int quantity) {
  std::vector<EzplPreparedField> out;
  int counters = 0, variables = 0;
  for (const EzplFieldMarks& f : fields) {
    EzplPreparedField p;
    p.data = f.text;
    if (f.counter && HasMark(f.mask, '^') && counters < kEzplMostCounters) {
      const int n = ++counters;
      p.counter = true;
      p.data = Replaced(f.mask, '^', std::string("^C") + char('0' + n - 1));
      p.startValue = UnderMarks(f.mask, '^', f.text);
      p.counterDefinition = f.barcode ? Fmt("C%d,%s,%d", n - 1, p.startValue.c_str(), f.step)
                                      : Fmt("C%d,%s,%c%d", n - 1, p.startValue.c_str(), f.step < 0 ? '-' : '+',
                                            std::abs(f.step));
    }
    if (f.variable && variables < kEzplMostVariables) {
      const int v = ++variables;
      const std::string placeholder = Fmt("^V%02d", v - 1);
      p.variable = true;
      if (f.text.empty() || (quantity == 1 && !p.counter) || !HasMark(f.mask, '_')) {
        p.data = placeholder;
        p.value = f.text;
        p.variableDefinition = Fmt("V%02d,%d,%s", v - 1, kWholeVariableLength, f.name.c_str());
      } else {
        p.value = UnderMarks(f.mask, '_', f.text);
        p.data = Replaced(p.counter ? p.data : f.mask, '_', placeholder);
        p.variableDefinition = Fmt("V%02d,%d,%s", v - 1, int(p.value.size()), f.name.c_str());
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

void EzplForm::StartJob(bool wholeLabels) {
  wholeLabels_ = wholeLabels;
  if (wholeLabels) formatFlag_ = true;
}

void EzplForm::FormatChanged(bool changed) { formatFlag_ = changed || wholeLabels_; }

EzplSendMode EzplForm::Mode() const {
  if (wholeLabels_) return EzplSendMode::Whole;
  return formatFlag_ ? EzplSendMode::Store : EzplSendMode::Recall;
}

std::vector<std::string> EzplForm::LabelLines(const EzplLabelParts& parts, int quantity) const {
  std::vector<std::string> lines;
  auto add = [&](const std::string& line) { lines.push_back(line); };
  const EzplSendMode mode = Mode();
  if (mode == EzplSendMode::Whole) {
    if (quantity <= 0) return lines;
    add(Fmt("^P%d", quantity));
    if (parts.cutCount) add(Fmt("^D%d", parts.cutCount));
    add("^L");
    for (const EzplPreparedField& f : parts.fields)
      if (f.counter) add(f.counterDefinition);
    for (const std::string& c : parts.fieldCommands) add(c);
    add("E");
    return lines;
  }
  if (mode == EzplSendMode::Store) {
    add("^F" + parts.formName);
    add("^L");
    for (const EzplPreparedField& f : parts.fields)
      if (f.counter) add(f.counterDefinition);
    for (const EzplPreparedField& f : parts.fields)
      if (f.variable) add(f.variableDefinition);
    for (const std::string& c : parts.fieldCommands) add(c);
    add("E");
  }
  if (quantity <= 0) return lines;
  // the recall prints one label; the printer repeats the last label for the rest
  add("^K" + parts.formName);
  for (const EzplPreparedField& f : parts.fields)
    if (f.counter) add(f.startValue);
  for (const EzplPreparedField& f : parts.fields)
    if (f.variable) add(f.value);
  add("E");
  if (quantity >= 2) add(Fmt("~P%d", quantity - 1));
  return lines;
}
