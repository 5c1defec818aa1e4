// What the field records write as their data: in the newer set fixed text or the name of a
// declaration sent in front of the field record; in the older set counter data.
#pragma once
#include <string>

struct CoderState;

// The engine's two-dimensional barcode type, printed as Data Matrix by the newer set.
inline constexpr int kCoderDataMatrixType = 11;

struct CoderFieldData {
  std::string type;  // "F" fixed, "VC", "VD", "VI"
  std::string text;  // the escaped text, or the declaration's name
  bool write = true;  // false: the field writes nothing (its declaration failed or did not fit)
};
CoderFieldData CoderDeclareField(CoderState& z, const std::string& text, bool unicode, bool isCounter);
// A text field that defines a variable ("V:NAME" and a description): true when it was one,
// with `written` the declaration's result; no field record follows.
bool CoderDefineVariable(CoderState& z, const std::string& text, bool* written);
// The older records' counter data part (the "T" record's without its VT).
std::string CoderOlderCounterData(CoderState& z, const std::string& text, bool textRecord);
// Text made safe for a record, by the font's kind.
std::string CoderFixedText(const std::string& text, bool unicode);
// The engine's expansion of a text's special fields (request 3).
std::string CoderExpandText(CoderState& z, const std::string& text);
