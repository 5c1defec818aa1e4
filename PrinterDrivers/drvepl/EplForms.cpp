/*
 * Sorts a label's fields into fixed text, printer variables and printer counters, and writes the
 * lines that define and fill them. TakeField numbers the marked fields afresh in each pass,
 * Collect files data under those numbers and Reference looks them up again, so both passes must
 * meet the fields in the same order. An entry's index in its table is its V or C number;
 * Definitions may erase entries, so references and data lines must come after it.
 */
#include "PrinterDrivers/drvepl/EplForms.h"

#include <strings.h>

#include <cstdio>

#include "PrinterDrivers/drvepl/EplText.h"

namespace {

constexpr std::size_t kNameLength = 39;

// Quotes and backslashes get a backslash in front, so that a quote inside a name does not end the
// string early.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string Position(const char* form, std::size_t position) {
  char text[16];
  std::snprintf(text, sizeof text, form, int(position));
  return text;
}

}  // namespace

EplField EplForms::TakeField() {
  const bool variable = variableMark_, counter = counterMark_;
  ClearMarks();
  if (multiLine_ && variable) {
    // a variable inside a text of several lines: the lines go with the whole format
    resendNext = true;
    // Latched until MultiLine(false): the later fields of this text come out Fixed too, even
    // counters, and use up no number.
    multiLineLatch_ = true;
  }
  if (multiLine_ && (variable || multiLineLatch_)) return {};
  if (counter) return {EplFieldKind::Counter, counters_++};
  if (variable) return {EplFieldKind::Variable, variables_++};
  return {};
}

void EplForms::Collect(const EplField& f, bool formatSent, const std::string& name, const std::string& text,
                       const std::string& expanded) {
  if (f.kind == EplFieldKind::Fixed) return;
  std::vector<EplEntry>& table = f.kind == EplFieldKind::Counter ? counterTable : variableTable;
  // With the flag off, only the data and pattern of an existing entry change; a field without an
  // entry is passed over.
  if (!formatSent) {
    for (EplEntry& e : table)
      if (e.id == f.id) {
        e.data = f.kind == EplFieldKind::Counter ? text : expanded;
        e.pattern = pattern_;
      }
    return;
  }
  EplEntry e;
  e.id = f.id;
  e.name = name.substr(0, kNameLength);
  e.pattern = pattern_;
  if (f.kind == EplFieldKind::Counter) {
    e.data = text;
    e.repeat = repeat_;
    e.increment = increment_;
    counterTable.push_back(std::move(e));
    return;
  }
  if (int(expanded.size()) > kEplLongestVariable || !EplLineSafe(expanded)) {
    resendNext = true;  // no printer variable holds it: the next label sends the format again
    return;
  }
  e.sources = sources_.substr(0, kNameLength);
  e.data = expanded;
  variableTable.push_back(std::move(e));
}

// Writes a field as an expression over other variables. Sources "A+B" holding "12" and "345",
// pattern "x**-***" and data "x12-345" give the field for "x", V00, the field for "-", then V01.
// An unknown name, or fewer stars than the variable has characters, gives none.
std::optional<std::string> EplForms::Composite(const std::string& sources, const std::string& pattern,
                                               const std::string& data, const std::vector<EplEntry>& table,
                                               std::size_t skip) const {
  if (sources.empty()) return std::nullopt;
  std::string out, run;
  std::size_t p = 0, d = 0;
  auto closeRun = [&]() -> bool {
    if (run.empty()) return true;
    const std::optional<std::string> field = EplDataField(run);
    if (!field) return false;
    out += *field;
    run.clear();
    return true;
  };
  std::size_t start = 0;
  bool first = true;
  while (start <= sources.size()) {
    const std::size_t plus = sources.find('+', start);
    const std::string name = sources.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    start = plus == std::string::npos ? sources.size() + 1 : plus + 1;
    // A trailing plus, as in "A+", is ignored; an empty first name gives up.
    if (name.empty()) {
      if (first) return std::nullopt;
      break;
    }
    first = false;
    // The table's size stands for "not found"; if names repeat, the last match wins.
    std::size_t position = table.size();
    for (std::size_t i = 0; i < table.size(); ++i)
      if (i != skip && ::strcasecmp(table[i].name.c_str(), name.c_str()) == 0) position = i;
    if (position == table.size()) return std::nullopt;
    while (p < pattern.size() && pattern[p] != '*') {
      run += pattern[p++];
      if (d < data.size()) ++d;
    }
    std::size_t stars = 0;
    while (p + stars < pattern.size() && pattern[p + stars] == '*') ++stars;
    const std::size_t length = table[position].data.size();
    if (stars < length) return std::nullopt;
    // Only the variable's own length is used up, so of five adjoining stars a two-character
    // variable leaves three for the next one.
    p += length;
    d += length;
    if (!closeRun()) return std::nullopt;
    out += Position("V%02d", position);
  }
  if (d < data.size()) run += data.substr(d);
  if (!closeRun()) return std::nullopt;
  return out;
}

std::optional<std::string> EplForms::Reference(const EplField& f, const std::string& data) const {
  if (f.kind == EplFieldKind::Counter) {
    for (std::size_t i = 0; i < counterTable.size(); ++i)
      if (counterTable[i].id == f.id) return Position("C%d", i);
    return std::nullopt;
  }
  if (f.kind != EplFieldKind::Variable) return std::nullopt;
  for (std::size_t i = 0; i < variableTable.size(); ++i)
    if (variableTable[i].id == f.id) return Position("V%02d", i);
  // No entry has the table's size as its index, so here none is skipped.
  return Composite(sources_, pattern_, data, variableTable, variableTable.size());
}

std::vector<std::string> EplForms::Definitions() {
  // The index stays put after an erase because the next entry slides into it. With A, B and a
  // third variable made of "A+B", the third goes and V00 and V01 remain.
  for (std::size_t i = 0; i < variableTable.size();) {
    const EplEntry& e = variableTable[i];
    if (!e.sources.empty() && Composite(e.sources, e.pattern, e.data, variableTable, i))
      variableTable.erase(variableTable.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < variableTable.size(); ++i) {
    const std::string& name = variableTable[i].name;
    lines.push_back(Position("V%02d,", i) + std::to_string(kEplLongestVariable) + ",N," +
                    Quoted(name.empty() ? " " : name));
  }
  for (std::size_t i = 0; i < counterTable.size(); ++i) {
    const EplEntry& e = counterTable[i];
    lines.push_back(Position("C%d,", i) + std::to_string(e.data.size()) + ",L," + (e.increment < 0 ? "-" : "+") +
                    std::to_string(e.increment < 0 ? -e.increment : e.increment) + "," +
                    Quoted(e.name.empty() ? " " : e.name));
  }
  return lines;
}

// These lines carry no names: variables first, then counters, both in table order, is all that
// ties them to the lines of Definitions.
std::vector<std::string> EplForms::DataLines() const {
  std::vector<std::string> lines;
  for (const EplEntry& e : variableTable) lines.push_back(e.data);
  for (const EplEntry& e : counterTable) lines.push_back(e.data);
  return lines;
}
