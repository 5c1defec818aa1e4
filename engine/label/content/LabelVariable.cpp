#include "engine/label/content/LabelVariable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/util/WideText.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelVariablesIO.h"

namespace {

struct TypeEntry {
  int type;
  const char16_t* name;
  int groupText;
};

// Searched in this order; the list ends with type -1.
constexpr TypeEntry kTypes[] = {
    {1, u"PRNVARIABLE", 2130}, {2, u"FIXEDTEXT", 2129}, {3, u"DATETIME", 1801}, {4, u"COUNTER", 1805},
    {5, u"CONCAT", 2109},      {6, u"KEYBRDINPUT", 0},  {7, u"SUBSET", 0},      {9, u"GS128", 0},
    {10, u"GS128DM", 0},       {8, u"FORMULA", 0},      {11, u"ENVVARIABLE", 0}, {-1, u"", 0},
};

void LabelVariableCopyOut(char16_t* out, int size, const std::u16string& text) {
  if (!out || size < 1) return;
  ovn::CopyStringW(out, text.c_str(), size);
}

std::u16string Cut(const char16_t* text, std::size_t chars) {
  std::u16string s(text ? text : u"");
  if (s.size() > chars) s.resize(chars);
  return s;
}

// Concatenations may name each other; the parts of a cycle stop here and stay empty.
thread_local int concatenationDepth = 0;
constexpr int kMaxConcatenationDepth = 8;

}  // namespace

// --- The common base ---

int CLabelVariable_Common::GetTypeFromName(const char16_t* name) {
  if (!name) return -1;
  for (const TypeEntry& e : kTypes) {
    if (e.type == -1) break;
    if (std::u16string_view(e.name) == name) return e.type;
  }
  return -1;
}

const char16_t* CLabelVariable_Common::GetNameFromType(int type) {
  for (const TypeEntry& e : kTypes)
    if (e.type == type && type != -1) return e.name;
  return u"";
}

int CLabelVariable_Common::GetGroupTextIdFromType(int type) {
  for (const TypeEntry& e : kTypes)
    if (e.type == type && type != -1) return e.groupText;
  return 0;
}

CLabelVariable_Common* CLabelVariable_Common::Create(int type, CLabel* label) {
  switch (type) {
    case kVarPrinter:
      return new CLabelVariable_PrinterVariable();
    case kVarFixedText:
      return new CLabelVariable_FixedText();
    case kVarDateTime:
      return new CLabelVariable_DateTime(label);
    case kVarCounter:
      return new CLabelVariable_Counter(label);
    case kVarConcatenate:
      return new CLabelVariable_Concatenate(label);
    default:
      return nullptr;
  }
}

int CLabelVariable_Common::IsDataDifferent(const CLabelVariable_Common* other) const {
  if (!block_ || blockSize_ <= 0) return 0;
  if (!other || other->global_ != global_) return 1;
  // another kind has another block; comparing past its end would read foreign memory
  if (other->blockSize_ != blockSize_ || !other->block_) return 1;
  return std::memcmp(block_, other->block_, static_cast<std::size_t>(blockSize_)) != 0 ? 1 : 0;
}

void CLabelVariable_Common::CopyCommonFrom(const CLabelVariable_Common& other) {
  if (block_ && other.block_ && blockSize_ == other.blockSize_)
    std::memcpy(block_, other.block_, static_cast<std::size_t>(blockSize_));
  global_ = other.global_;
  name_ = other.name_;
}

std::u16string CLabelVariable_Common::Json() const {
  std::u16string out(32769, u'\0');
  GetJsonStringFromData(out.data(), static_cast<int>(out.size()));
  out.resize(std::char_traits<char16_t>::length(out.c_str()));
  return out;
}

std::u16string CLabelVariable_Common::Value() const {
  std::u16string out(32769, u'\0');
  ToString(out.data(), static_cast<int>(out.size()));
  out.resize(std::char_traits<char16_t>::length(out.c_str()));
  return out;
}

// --- Printer variable ---

void CLabelVariable_PrinterVariable::InitData() {
  data = PrinterVariableData{};
  data.ID = -1;
  data.MaxLength = 8;
}

CLabelVariable_Common* CLabelVariable_PrinterVariable::Clone() const {
  auto* copy = new CLabelVariable_PrinterVariable();
  copy->CopyCommonFrom(*this);
  return copy;
}

void CLabelVariable_PrinterVariable::GetTemplateData(char16_t* out, int size) const {
  const std::u16string sample = Cut(data.OperatorSample, 99);
  int n = std::max<int>(data.MinLength, 0);
  if (static_cast<int>(sample.size()) > n) n = static_cast<int>(sample.size());
  if (n == 0) n = 1;
  n = std::min(n, 199);
  const std::u16string_view cycle = data.Numeric ? u"1234567890" : u"Abc";
  std::u16string text;
  for (int i = 0; i < n; ++i) text.push_back(cycle[static_cast<std::size_t>(i) % cycle.size()]);
  text.replace(0, sample.size(), sample);
  LabelVariableCopyOut(out, size, text);
}

// --- Fixed text ---

CLabelVariable_FixedText::CLabelVariable_FixedText(const char16_t* value)
    : CLabelVariable_Common(text, sizeof text) {
  InitData();
  ovn::CopyStringW(text, value ? value : u"", kChars);
}

void CLabelVariable_FixedText::InitData() { std::fill(std::begin(text), std::end(text), u'\0'); }

CLabelVariable_Common* CLabelVariable_FixedText::Clone() const {
  auto* copy = new CLabelVariable_FixedText();
  copy->CopyCommonFrom(*this);
  return copy;
}

void CLabelVariable_FixedText::ToString(char16_t* out, int size) const {
  LabelVariableCopyOut(out, size, Cut(text, kChars - 1));
}

// --- Date and time ---

void CLabelVariable_DateTime::InitData() { std::fill(std::begin(format), std::end(format), u'\0'); }

CLabelVariable_Common* CLabelVariable_DateTime::Clone() const {
  auto* copy = new CLabelVariable_DateTime(label_);
  copy->CopyCommonFrom(*this);
  return copy;
}

void CLabelVariable_DateTime::ToString(char16_t* out, int size) const {
  char16_t expanded[201] = {};
  ovn::CopyStringW(expanded, format, kChars);
  if (label_) label_->Filler_ExpandSpecialFields(expanded, 201, 0);
  LabelVariableCopyOut(out, size, expanded);
}

// --- Counter ---

void CLabelVariable_Counter::InitData() { data = CounterVariableData{}; }

CLabelVariable_Common* CLabelVariable_Counter::Clone() const {
  auto* copy = new CLabelVariable_Counter(label_);
  copy->CopyCommonFrom(*this);
  return copy;
}

void CLabelVariable_Counter::ToString(char16_t* out, int size) const {
  if (!out || size < 1) return;
  // The start value's number: blanks, an optional sign, at least one digit.
  const std::u16string start = Cut(data.StartValue, 19);
  std::size_t i = start.find_first_not_of(u' ');
  bool negative = false;
  if (i != std::u16string::npos && (start[i] == u'-' || start[i] == u'+')) negative = start[i++] == u'-';
  std::u16string digits;
  while (i != std::u16string::npos && i < start.size() && ovn::IsDigitW(start[i])) digits.push_back(start[i++]);
  // no more zeros than the buffer can show
  const std::size_t width = static_cast<std::size_t>(std::clamp(data.Digits, 0, size - 1));
  std::u16string text;
  if (!digits.empty()) {
    digits.erase(0, std::min(digits.find_first_not_of(u'0'), digits.size() - 1));
    if (negative && digits != u"0") digits.insert(0, 1, u'-');
    text = digits;
    if (!data.SuppressZeros && text.size() < width) text.insert(0, width - text.size(), u'0');
  } else if (data.SuppressZeros) {
    text = u"1";
  } else {
    text.assign(width > 0 ? width - 1 : 0, u'0');
    text.push_back(u'1');
  }
  LabelVariableCopyOut(out, size, text);
}

// --- Concatenation ---

void CLabelVariable_Concatenate::InitData() { std::fill(std::begin(format), std::end(format), u'\0'); }

CLabelVariable_Common* CLabelVariable_Concatenate::Clone() const {
  auto* copy = new CLabelVariable_Concatenate(label_);
  copy->CopyCommonFrom(*this);
  return copy;
}

void CLabelVariable_Concatenate::GetPlaceholderName(char16_t* out, int size, const char16_t* name, int global) {
  std::u16string text = global ? u"$[" : u"$(";
  text += name ? name : u"";
  text += global ? u"]" : u")";
  LabelVariableCopyOut(out, size, text);
}

int CLabelVariable_Concatenate::DecodePlaceHolder(const char16_t* token, char16_t* name, int size, int& global) {
  if (!token || token[0] != u'$' || (token[1] != u'(' && token[1] != u'[')) return 0;
  global = token[1] == u'[' ? 1 : 0;
  std::u16string text;
  const char16_t* p = token + 2;
  while (*p && *p != u')' && *p != u']' && text.size() < 32768) text.push_back(*p++);
  LabelVariableCopyOut(name, size, text);
  return 1;
}

std::vector<CLabelVariable*>* CLabelVariable_Concatenate::ParseConcateFormatToVariableVector(
    const char16_t* text) const {
  auto* parts = new std::vector<CLabelVariable*>();
  const char16_t* p = text ? text : u"";
  while (*p) {
    while (*p == u' ') ++p;
    std::u16string token;
    if (*p == u'"') {
      for (++p; *p && *p != u'"'; ++p) token.push_back(*p);
      while (*p && *p != u'+') ++p;
    } else {
      while (*p && *p != u'+') token.push_back(*p++);
    }
    if (token.empty()) break;
    std::u16string name(32769, u'\0');
    int global = 0;
    if (DecodePlaceHolder(token.c_str(), name.data(), static_cast<int>(name.size()), global)) {
      CLabelVariable* found =
          label_ ? label_->VariablesIO().Var_GetLabelVariableFromName(name.c_str(), global) : nullptr;
      if (found && found->GetCommonVariable())
        parts->push_back(new CLabelVariable(found->GetName(), found->GetCommonVariable()->Clone()));
    } else {
      parts->push_back(new CLabelVariable(u"", new CLabelVariable_FixedText(Cut(token.c_str(), 300).c_str())));
    }
    if (*p == u'+') ++p;
  }
  if (parts->empty()) {
    delete parts;
    return nullptr;
  }
  return parts;
}

void CLabelVariable_Concatenate::EraseTemporaryVariableVector(std::vector<CLabelVariable*>* parts) {
  if (!parts) return;
  for (CLabelVariable* part : *parts) delete part;
  delete parts;
}

void CLabelVariable_Concatenate::ToString(char16_t* out, int size) const {
  if (!out || size < 1) return;
  out[0] = 0;
  if (concatenationDepth >= kMaxConcatenationDepth) return;
  ++concatenationDepth;
  std::u16string text;
  if (std::vector<CLabelVariable*>* parts = ParseConcateFormatToVariableVector(format)) {
    for (CLabelVariable* part : *parts) {
      char16_t value[301] = {};
      part->GetCommonVariable()->ToString(value, 301);
      text += value;
    }
    EraseTemporaryVariableVector(parts);
  }
  --concatenationDepth;
  LabelVariableCopyOut(out, size, text);
}

// --- The named variable ---

CLabelVariable::CLabelVariable(const char16_t* name, CLabelVariable_Common* data) : data_(data) {
  SetName(name);
  if (data_) data_->SetName(name_);
}

CLabelVariable::~CLabelVariable() { delete data_; }

void CLabelVariable::SetName(const char16_t* name) { ovn::CopyStringW(name_, name ? name : u"", kNameChars); }

CLabelVariable_Common* CLabelVariable::GetAllVariableData(char16_t* outName, int size) const {
  if (outName) LabelVariableCopyOut(outName, size, name_);
  return data_;
}
