// What a field carries as its data: in the newer set a declaration ("VC", "VD", "VI") in front
// of the field record that names it, or fixed text; in the older set the counter and date
// data parts of the "T" and "B" records.
#include <cstdio>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/drvcoder/CoderFields.h"
#include "PrinterDrivers/drvcoder/CoderRecords.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

constexpr std::size_t kExpandBytes = 300;
constexpr int kOlderCounterWidth = 7;
constexpr const char* kCounterEnd = "10";

bool IsLink(const std::string& name) { return name.size() > 2 && (name[0] == 'V' || name[0] == 'v') && name[1] == ':'; }

std::string AutoName(const char* format, int n) {
  char t[32];
  std::snprintf(t, sizeof t, format, n);
  return t;
}

std::string NameOr(const CoderState& z, const std::string& automatic) {
  return z.fieldDataName.empty() ? automatic : z.fieldDataName;
}

bool Send(CoderState& z, const std::string& record) { return z.link.SendRecord(record); }

// The counter's numbers from the field's text and its mask of '^' (the whole text without one).
CoderCounter CounterOf(const CoderState& z, const std::string& text) {
  CoderCounter c;
  CoderCounterParts parts = SplitCoderCounterMask(text, z.variableMask);
  if (z.variableMask.find('^') == std::string::npos) parts = {{}, text, {}};
  c.start = parts.digits.empty() ? 0 : std::atoi(parts.digits.c_str());
  c.digits = int(parts.digits.size());
  c.step = z.counterStep;
  c.repeat = z.counterRepeat;
  c.end = CoderCounterEnd(c.start, c.step, z.quantity, c.digits);
  c.trigger = z.settings.modelClass == kClassNg ? z.settings.trigger : 'S';
  c.pad = z.settings.pad;
  c.prefix = parts.prefix;
  c.suffix = parts.suffix;
  return c;
}

}  // namespace

std::string CoderExpandText(CoderState& z, const std::string& text) {
  char buffer[kExpandBytes + 1] = {};
  std::strncpy(buffer, text.c_str(), kExpandBytes);
  if (!HasDriverHostCallback(z.session)) return text;
  CallDriverHostCallback(SRV_ExpandText, ToPrnWord(buffer), z.session);
  return buffer;
}

std::string CoderFixedText(const std::string& text, bool unicode) {
  return unicode ? CoderEscapeTextUnicode(text) : CoderEscapeText(text);
}

CoderFieldData CoderDeclareField(CoderState& z, const std::string& given, bool unicode, bool isCounter) {
  std::string text = given;
  if (isCounter) {
    CoderCounter c = CounterOf(z, text);
    c.name = NameOr(z, AutoName("Count%03d", ++z.countNameSeq));
    c.trigger = z.settings.trigger;
    if (!Send(z, CoderCounterRecord(c))) return {"", "", false};
    return {"VC", c.name};
  }
  if (!z.noVariableData && IsLink(z.fieldVariableName)) return {"VI", z.fieldVariableName.substr(2)};
  if (ClassifyCoderDateText(z.settings, text, &z.date) != kCoderNoDate) {
    const CoderDateCodes codes = BuildCoderDateCodes(z.settings, z.date, 1, CoderDateHostOf(z));
    const std::string name = NameOr(z, AutoName("Date%03d", ++z.dateNameSeq));
    if (!Send(z, "VD" + name + kCoderVt + codes.codes + kCoderVt + codes.parameters)) return {"", "", false};
    return {"VD", name};
  }
  if (z.date.dateItems > 0) text = CoderExpandText(z, text);
  CoderVariable v;
  if (!ParseCoderVariableDescription(text, &v)) {
    std::string before;
    const int n = SplitCoderVariableMask(z.variableMask, &before);
    if (n == 0) return {"F", CoderFixedText(text, unicode)};
    v = CoderVariable{};
    v.defaultText = text.size() < z.variableMask.size() ? text : text.substr(before.size(), std::size_t(n));
    v.prompt = before;
    v.length = v.maxLength = n;
  }
  // a format holds a hundred variables: a field past them carries nothing
  if (int(z.variables.size()) >= kCoderMostVariables) return {"", "", false};
  v.name = NameOr(z, AutoName("Var%02d", int(z.variables.size())));
  z.variables.push_back(v);
  if (!Send(z, CoderVariableRecord(v))) return {"", "", false};
  return {"VI", v.name};
}

bool CoderDefineVariable(CoderState& z, const std::string& text, bool* written) {
  if (!IsNewCommandSet(z.settings) || !IsLink(z.fieldDataName)) return false;
  CoderVariable v;
  if (!ParseCoderVariableDescription(text, &v)) return false;
  v.name = z.fieldDataName.substr(2);
  // the 101st is declared to the coder but not kept
  if (int(z.variables.size()) < kCoderMostVariables) z.variables.push_back(v);
  *written = Send(z, CoderVariableRecord(v));
  return true;
}

std::string CoderOlderCounterData(CoderState& z, const std::string& text, bool textRecord) {
  const CoderCounter c = CounterOf(z, text);
  std::string d = CoderNumber(c.start, kOlderCounterWidth) + CoderNumber(c.end, kOlderCounterWidth) +
                  CoderNumber(c.step, kOlderCounterWidth) + CoderNumber(c.repeat, kOlderCounterWidth);
  if (textRecord && !WideNumbers(z.settings)) return d + text;
  d += CoderNumber(c.start, kOlderCounterWidth);
  d += c.pad ? c.pad : ' ';
  return d + c.prefix + kCoderVt + c.suffix + kCoderVt + kCounterEnd;
}
