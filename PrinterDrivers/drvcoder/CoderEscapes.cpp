#include "PrinterDrivers/drvcoder/CoderEscapes.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/text/Codepage.h"

namespace {

constexpr unsigned char kVtByte = 11, kEscByte = 27, kDelByte = 127;
constexpr char kLiteralEnd = '\x03';
constexpr int kFirstLevel = 520, kSecondLevel = 600;
constexpr unsigned kFirstWide = 256;

void EscapeByte(unsigned char b, std::string& out) {
  if (b == kVtByte) {
    out += "\\<VT>";
  } else if (b == kEscByte) {
    out += "\\<ESC>";
  } else if (b == '\\') {
    out += "\\\\";
  } else if ((b >= 1 && b < 32) || b == kDelByte) {
    char t[16];
    std::snprintf(t, sizeof t, "\\<ASC(%03u)>", unsigned(b));
    out += t;
  } else {
    out += char(b);
  }
}

// Item kinds of the escape parser.
enum Kind : int {
  kYY = 0, kMM = 1, kDD = 2, khh = 3, kmm = 4, kss = 5, kJJJ = 6, kYYYY = 7, kNNN = 8, kNN = 9, kAAA = 10, kAA = 11,
  kWW = 12, kU = 13, kY = 14, kNNBang = 15, kAABang = 16, kS = 17, kD = 18, kW = 19, kM = 20, kJJ = 21, kJ = 22, kC = 23,
};

bool IsDateKind(const CoderSettings& s, int kind) {
  switch (kind) {
    case kYY: case kMM: case kDD: case khh: case kmm: case kss: case kJJJ: case kYYYY: case kNNN:
    case kWW: case kU: case kY: case kAABang: case kD: case kM: case kC:
      return true;
    case kW:
      return IsNewCommandSet(s);
    default:
      return false;
  }
}

enum Unit : int { kNoUnit = 0, kDay = 2, kWeek = 3, kMonth = 5, kYear = 6 };

struct CodeRow {
  int kind;
  const char* code;
  Unit unit;
};
constexpr CodeRow kCodes[] = {
    {kDD, "01", kDay},   {kD, "02", kDay},    {kMM, "05", kMonth},  {kM, "06", kMonth}, {kNNN, "07", kMonth},
    {kYY, "08", kYear},  {kYYYY, "10", kYear}, {kY, "11", kYear},   {kJJJ, "12", kDay}, {khh, "14", kNoUnit},
    {kmm, "15", kNoUnit}, {kss, "16", kNoUnit},
};

bool StartsWith(std::string_view t, std::string_view p) { return t.substr(0, p.size()) == p; }

}  // namespace

std::string CoderEscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) EscapeByte(static_cast<unsigned char>(c), out);
  return out;
}

std::string CoderEscapeTextUnicode(std::string_view utf8) {
  std::string out;
  for (char16_t u : plat::Utf8ToUtf16(utf8)) {
    if (u < kFirstWide) {
      EscapeByte(static_cast<unsigned char>(u), out);
    } else {
      char t[24];
      std::snprintf(t, sizeof t, "\\<UNIC(0x%04X)>", unsigned(u));
      out += t;
    }
  }
  return out;
}

namespace {
std::string EscapedCharacter(std::uint8_t c) {
  std::string out;
  EscapeByte(c, out);
  return out;
}
}  // namespace

const Code128Notation kCoderCode128Notation = {
    {"\\<C128_START_A>", "\\<C128_START_B>", "\\<C128_START_C>"},
    {"\\<C128_A>", "\\<C128_B>", "\\<C128_C>"},
    "\\<C128_SHIFT>",
    {"\\<C128_FNC1>", "\\<C128_FNC2>", "\\<C128_FNC3>", "\\<C128_FNC4>"},
    false,
    &EscapedCharacter,
};

bool CoderFirstDateLevel(const CoderSettings& s) { return !s.firmwareGiven || s.firmware >= kFirstLevel; }
bool CoderSecondDateLevel(const CoderSettings& s) { return !s.firmwareGiven || s.firmware >= kSecondLevel; }

bool ValidateCoderDateItems(const CoderSettings& s, const CoderDateText& d, bool* hasRule, bool* hasShift) {
  *hasRule = d.rule.present;
  *hasShift = false;
  if (d.rule.present) {
    const bool daily = d.rule.kind == 0;
    if (daily ? d.rule.flag : !d.rule.flag) return false;
  }
  bool dates = false, offset = false;
  for (int i = 0; i < d.count; ++i) {
    const DriverEscapeItem& item = d.items[i];
    if (item.kind < 0) continue;
    if (item.kind == kS) {
      if (*hasShift || dates) return false;
      *hasShift = true;
      continue;
    }
    if (!IsDateKind(s, item.kind)) return false;
    if (*hasShift) return false;
    dates = true;
    if (item.offset < 0) return false;
    if (item.offset > 0) {
      if (offset) return false;
      offset = true;
    }
  }
  return true;
}

int ClassifyCoderDateText(const CoderSettings& s, std::string& text, CoderDateText* d) {
  *d = CoderDateText{};
  if (!CoderSecondDateLevel(s)) {
    if (!StartsWith(text, "<<d")) return kCoderNoDate;
    std::string rest = text.substr(3);
    int kind = kCoderNoDate;
    if (IsOlderCoderTime(rest))
      kind = kCoderOlderTime;
    else if (IsOlderCoderDate(s, rest, d))
      kind = kCoderOlderDate;
    if (kind == kCoderNoDate) return kind;
    d->dateItems = 1;
    text.clear();
    return kind;
  }
  int offsetFlag = 0;
  d->count = ParseDriverEscapes(text.c_str(), d->items, kCoderEscapeItems, &d->dateItems, &offsetFlag, &d->rule);
  if (d->count == 0) return kCoderNoDate;
  bool rule = false, shift = false;
  if (!ValidateCoderDateItems(s, *d, &rule, &shift)) return kCoderNoDate;
  if (shift) return kCoderShift;
  if (rule) {
    for (int i = 0; i < d->count; ++i)
      if (d->items[i].kind >= 0 && d->items[i].offset) return kCoderDateRuleBehind;
    return kCoderDateRuleFirst;
  }
  return kCoderDateItems;
}

CoderDateCodes BuildCoderDateCodes(const CoderSettings& s, const CoderDateText& d, int form, const CoderDateHost& host) {
  CoderDateCodes out;
  int dayOffset = 0, monthOffset = 0, yearOffset = 0, lastOffset = 0;
  Unit lastUnit = kNoUnit;
  const bool weekRule = IsNewCommandSet(s) && host.weekRule && host.weekRule();
  for (int i = 0; i < d.count; ++i) {
    const DriverEscapeItem& item = d.items[i];
    Unit unit = kNoUnit;
    if (item.kind < 0) {
      out.codes += "17" + std::string(item.text) + kLiteralEnd;
      continue;
    }
    bool known = true;
    switch (item.kind) {
      case kWW:
        out.codes += weekRule ? "20" : "03";
        unit = kWeek;
        break;
      case kU:
        out.codes += weekRule ? "19" : "04";
        unit = kDay;
        break;
      case kW:
        if (!IsNewCommandSet(s)) {
          known = false;
          break;
        }
        out.codes += weekRule ? "21" : "18";
        unit = kWeek;
        break;
      case kAABang:
        out.codes += "50" + (host.weekdayInitials ? host.weekdayInitials(item.argument) : std::string("1234567"));
        unit = kDay;
        break;
      case kC:
        out.codes += "50" + (host.dayCodes ? host.dayCodes() : std::string("ABCDEFG"));
        unit = kDay;
        break;
      default: {
        known = false;
        for (const CodeRow& r : kCodes)
          if (r.kind == item.kind) {
            out.codes += r.code;
            unit = r.unit;
            known = true;
          }
      }
    }
    if (!known || !item.offset || unit == kNoUnit) continue;
    if (unit == kDay) dayOffset = item.offset;
    if (unit == kMonth) monthOffset = item.offset;
    if (unit == kYear) yearOffset = item.offset;
    lastOffset = item.offset;
    lastUnit = unit;
  }
  char params[32];
  if (form == 1)
    std::snprintf(params, sizeof params, "F%03d%03d%03d", dayOffset, monthOffset, yearOffset);
  else
    std::snprintf(params, sizeof params, "%c%d%03d000", char(kVtByte), int(lastUnit), lastOffset);
  out.parameters = params;
  return out;
}

std::string FormatCoderResetRule(const RollOverSettings& r) {
  const int day = r.kind == 1 || r.kind == 2 ? r.day : 0;
  char t[16];
  std::snprintf(t, sizeof t, "%d%02d%02d%02d", r.kind, day, r.hour, r.minute);
  return t;
}

bool IsOlderCoderTime(std::string_view t) {
  if (t == "hh:mm>>") return true;
  if (!StartsWith(t, "hh:mm:ss")) return false;
  const std::string_view rest = t.substr(8);
  return rest.empty() || rest == ">>";
}

bool IsOlderCoderDate(const CoderSettings& s, std::string& text, CoderDateText* d) {
  const bool first = CoderFirstDateLevel(s);
  d->dayOffset = 0;
  if (first && StartsWith(text, "DD+") && text.size() > 3 && std::isdigit(static_cast<unsigned char>(text[3]))) {
    std::size_t end = 3;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    d->dayOffset = std::stoi(text.substr(3, end - 3));
    text.erase(2, end - 2);
  }
  auto ends = [](std::string_view rest) { return rest.empty() || rest == ">>"; };
  if (StartsWith(text, "JJJ")) {
    d->julian = true;
    d->order = 0;
    return ends(std::string_view(text).substr(3));
  }
  char sep = '/';
  if (first) {
    const bool digits = text.size() > 4 && std::isdigit(static_cast<unsigned char>(text[0])) &&
                        std::isdigit(static_cast<unsigned char>(text[1]));
    const std::size_t at = digits ? 4 : 2;
    if (text.size() <= at) return false;
    sep = text[at];
    if (sep < ' ' || sep >= 'A') return false;
  }
  struct Form {
    const char* text;
    int order;
  };
  static constexpr Form kForms[] = {{"DD/MM/YY", 0},   {"DD/MM/19YY", 0}, {"DD/MM/20YY", 0},
                                    {"MM/DD/YY", 1},   {"MM/DD/19YY", 1}, {"MM/DD/20YY", 1},
                                    {"YY/MM/DD", 2},   {"19YY/MM/DD", 2}, {"20YY/MM/DD", 2}};
  for (const Form& f : kForms) {
    std::string form = f.text;
    for (char& c : form)
      if (c == '/') c = sep;
    // the longer forms are tried too: the first that leaves a proper end wins
    if (StartsWith(text, form) && ends(std::string_view(text).substr(form.size()))) {
      d->order = f.order;
      d->separator = sep;
      return true;
    }
  }
  return false;
}
