// The EZPL form logic on its own: whether a label goes whole ("NV"), stores its form and
// recalls it, or only recalls the stored form with the changing values; the counters and
// variables of the marked fields; and the lines of one label in each case.
#pragma once
#include <string>
#include <vector>

inline constexpr int kEzplMostCounters = 10, kEzplMostVariables = 29;

// What the engine marked a text or barcode field with (sub-codes 13, 76, 85, 128).
struct EzplFieldMarks {
  bool barcode = false;
  bool counter = false, variable = false;
  int step = 0;       // the counter's step, signed
  std::string text;   // the field's text
  std::string mask;   // "^" marks a counter's digits, "_" a variable's characters
  std::string name;   // the variable's name
};

// A field once its counter and variable are numbered.
struct EzplPreparedField {
  bool counter = false, variable = false;
  std::string data;                // the field data with its placeholders
  std::string counterDefinition;   // "C..." line
  std::string startValue;          // the counter's start, after "^K"
  std::string variableDefinition;  // "V..." line
  std::string value;               // the variable's value, after "^K"
};

// Numbers restart at 1 for every label; counters beyond the tenth and variables beyond the
// 29th stay plain fields.
std::vector<EzplPreparedField> EzplPrepareFields(const std::vector<EzplFieldMarks>& fields, int quantity);

enum class EzplSendMode {
  Whole,   // "NV": every label with its fields
  Store,   // the form stored under its name, then recalled with its values
  Recall,  // the stored form recalled with its values
};

struct EzplLabelParts {
  std::string formName;
  int cutCount = 0;
  std::vector<EzplPreparedField> fields;
  std::vector<std::string> fieldCommands;  // in item order
};

class EzplForm {
 public:
  // A job: with "NV" every label is sent whole; a new format is stored on its first label.
  void StartJob(bool wholeLabels);
  // The engine says whether the label's format changed (sub-codes 133 and 37).
  void FormatChanged(bool changed);
  bool FormatFlag() const { return formatFlag_; }
  EzplSendMode Mode() const;
  // The lines of one label of `quantity` copies (0 after an abort writes no print line).
  std::vector<std::string> LabelLines(const EzplLabelParts& parts, int quantity) const;
  // After a label went out: the form is stored.
  void LabelSent() { formatFlag_ = false; }

 private:
  bool wholeLabels_ = false;
  bool formatFlag_ = false;
};
