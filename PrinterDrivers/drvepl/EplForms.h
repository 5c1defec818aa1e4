// What a stored form holds for the label's changing data: printer variables (V00 on),
// printer counters (C0 on), fields made of other fields as expressions over the variables,
// the label's variable graphics, and the states that send the whole format again.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvepl/EplClock.h"

inline constexpr int kEplLongestVariable = 29;

struct EplEntry {
  int id = 0;  // the field's number in the label, counters and variables apart
  int repeat = 0, increment = 0;
  std::string name, sources, pattern, data;
};

struct EplGraphicRows {
  std::vector<std::uint8_t> rows;
  int x = 0, y = 0, rowBytes = 0, rowCount = 0;
};

enum class EplFieldKind { Fixed, Variable, Counter };

struct EplField {
  EplFieldKind kind = EplFieldKind::Fixed;
  int id = -1;
};

class EplForms {
 public:
  // The engine's marks for the next field.
  void MarkVariable(std::string sources) { variableMark_ = true, sources_ = std::move(sources); }
  void MarkCounter(int repeat, int increment) { counterMark_ = true, repeat_ = repeat, increment_ = increment; }
  void SetPattern(std::string pattern) { pattern_ = std::move(pattern); }
  void MultiLine(bool starts) {
    multiLine_ = starts;
    if (!starts) multiLineLatch_ = false;
  }
  void ClearMarks() { variableMark_ = counterMark_ = false; }
  // Takes the marks: the field's kind and number in this pass.
  EplField TakeField();
  // Each pass numbers its fields from 0.
  void StartPass() { variables_ = counters_ = 0; }
  // A field that the marks called fixed made variable (a clock conflict), or the other way.
  EplField MakeVariable() { return {EplFieldKind::Variable, variables_++}; }

  // Pass 1: records the field's data (`expanded` its text with the engine's special fields).
  void Collect(const EplField& f, bool formatSent, const std::string& name, const std::string& text,
               const std::string& expanded);
  // Pass 2: the reference to the field's entry ("V00", "C0", an expression), none for a field
  // the table does not hold.
  std::optional<std::string> Reference(const EplField& f, const std::string& data) const;
  // The header's definitions: composite variables dropped, then one V line per variable and
  // one C line per counter.
  std::vector<std::string> Definitions();
  // The lines after "?": each variable's data, then each counter's start value.
  std::vector<std::string> DataLines() const;
  bool HasData() const { return !variableTable.empty() || !counterTable.empty(); }
  bool HasCounters() const { return !counterTable.empty(); }
  int Repeat() const { return repeat_ > 0 ? repeat_ : 1; }

  // A job's start (sub-code 37), a whole format, and the print command.
  void NewJob() { resendNext = resendThis = resendAll = false, dates = {}; }
  void Clear() { variableTable.clear(), counterTable.clear(), graphics.clear(); }
  void Printed() { resendThis = resendNext, resendNext = false; }
  bool Resending() const { return resendThis || resendAll; }

  std::vector<EplEntry> variableTable, counterTable;
  std::vector<EplGraphicRows> graphics;
  EplClockFormats dates;
  bool resendNext = false, resendThis = false, resendAll = false;

 private:
  std::optional<std::string> Composite(const std::string& sources, const std::string& pattern,
                                       const std::string& data, const std::vector<EplEntry>& table,
                                       std::size_t skip) const;
  bool variableMark_ = false, counterMark_ = false, multiLine_ = false, multiLineLatch_ = false;
  std::string sources_, pattern_;
  int repeat_ = 0, increment_ = 0;
  int variables_ = 0, counters_ = 0;
};
