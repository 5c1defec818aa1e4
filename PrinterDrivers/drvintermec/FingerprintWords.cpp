// The printer parameter words: a model word and option words, read by the shared word
// matcher from the family's keyword table, with the comment, program and STP/ENP words the
// table has no entry for.
#include <cctype>
#include <cstring>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/textprinter/TextPrinterPort.h"

namespace {

constexpr std::size_t kCommentChars = 199, kProgramChars = 99;

// The models in table order, then the options in FpOption order.
const char* const kFingerprintWords[] = {
    "501_8", "501_12", "501XP", "601XP", "E4", "F2", "F4", "PA30_8", "PA30_12", "PB22", "PB32", "PB50", "PC23_8",
    "PC23_12", "PC43_8", "PC43_12", "PC43t_8", "PC43t_12", "PD41_8", "PD41_12", "PD42_8", "PD42_12", "PF4_8", "PF2i",
    "PF4_12", "PF4i_8", "PF4i_12", "PF4ci_8", "PF4ci_12", "PM4i_8", "PM4i_12", "PM4i_16", "PM23_8", "PM23_12",
    "PM23_16", "PM43_8", "PM43_12", "PM43_16", "PX4i_8", "PX4i_12", "PX4i_16", "PX6i_8", "PX6i_12", "PC42_8DT",
    "PC42_8TT", "PX4ie_8", "PX4ie_12", "PX4ie_16", "PX6ie_8", "PX6ie_12", "PD45_8", "PD45_12", "PD45S_8", "PD45S_12",
    "PM45_8", "PM45_12", "PM45_16", "PM45_24", "PM65_8", "PM65_12", "PX45_8", "PX45_12", "PX45_16", "PX65_8",
    "PX65_12", "PX940_8", "PX940_12", "PX940_24", "AutoL4TT", "AutoL4DT", "AutoL6TT", "AutoL6DT",
    // options
    "ttfnd", "ttf", "nv", "stp0", "enp0", "fc128", "pkon", "hd", "sfd", "db", "er", "rf", "rtc", "edp", "vdp", "ap",
    "ipon", "v", ""};
constexpr int kFingerprintModelWords = 72;
constexpr FpOption kFingerprintOptions[] = {kOptTtfnd, kOptTtf, kOptNv,  kOptStp0, kOptEnp0, kOptFc128,
                                            kOptPkon,  kOptHd,  kOptSfd, kOptDb,   kOptEr,   kOptRf,
                                            kOptRtc,   kOptEdp, kOptVdp, kOptAp,   kOptIpon, kOptV};
static_assert(std::size(kFingerprintWords) == kFingerprintModelWords + std::size(kFingerprintOptions) + 1);

// The AutoLabel table: "ttf" comes first, so "ttfnd" reaches it as a leading part too.
const char* const kAutoLabelWords[] = {"AutoL4TT", "AutoL4DT", "AutoL6TT", "AutoL6DT", "ttf",  "ttfnd", "nv",
                                       "stp0",     "enp0",     "fc128",    "pkon",     "hd",   "sfd",   "db",
                                       "er",       "rf",       "rtc",      "edp",      "vdp",  "ap",    "ipon",
                                       "v",        "#f",       ""};
constexpr int kAutoLabelModelWords = 4;
constexpr FpOption kAutoLabelOptions[] = {kOptTtfnd, kOptTtfnd, kOptNv,  kOptStp0, kOptEnp0, kOptFc128,
                                          kOptPkon,  kOptHd,    kOptSfd, kOptDb,   kOptEr,   kOptRf,
                                          kOptRtc,   kOptEdp,   kOptVdp, kOptAp,   kOptIpon, kOptV, kOptIniFile};
static_assert(std::size(kAutoLabelWords) == kAutoLabelModelWords + std::size(kAutoLabelOptions) + 1);

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// An optional sign and digits; false when no digit follows.
bool ReadNumber(const std::string& text, int* value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    if (v < 100000000) v = v * 10 + (text[i] - '0');
  }
  *value = int(negative ? -v : v);
  return true;
}

void Reset(PRNIO_SESSION* s) {
  FpState* z = FpOf(s);
  if (!z) return;
  z->model = FpModel{};
  z->hasModel = false;
  for (bool& f : z->flags) f = false;
  z->flags[kOptNv] = true;
  z->printerTrueType = z->downloadTrueType = false;
  z->startPosition = z->stopPosition = 0;
  z->sendStart = z->sendStop = false;
  z->comment.clear();
  z->programName.clear();
  z->iniFile.clear();
  z->rfidRetries = z->rfidTagAdjust = INT_MAX;
  z->rfidVoidText.clear();
}

// "c<...>" before a word: the comment, blanks and all, up to the next ">".
int Comment(const char** position, PRNIO_SESSION* s) {
  const char* at = *position;
  if ((at[0] != 'c' && at[0] != 'C') || at[1] != '<') return 0;
  const char* end = std::strchr(at + 2, '>');
  const std::size_t length = end ? std::size_t(end - at - 2) : std::strlen(at + 2);
  if (FpState* z = FpOf(s)) z->comment.assign(at + 2, std::min(length, kCommentChars));
  *position = end ? end + 1 : at + 2 + length;
  return 1;
}

void Option(FpState& z, FpOption o, const std::string& argument) {
  switch (o) {
    case kOptTtfnd: z.printerTrueType = true; break;
    case kOptTtf: z.printerTrueType = z.downloadTrueType = true; break;
    case kOptNv: z.flags[kOptNv] = true; break;
    case kOptV: z.flags[kOptNv] = false; break;
    case kOptStp0:
      z.startPosition = 0;
      z.sendStart = true;
      break;
    case kOptEnp0:
      z.stopPosition = 0;
      z.sendStop = true;
      break;
    case kOptIniFile: z.iniFile = argument; break;
    default: z.flags[o] = true; break;
  }
}

// STP and ENP with an optional number; false for any other word.
bool Position(FpState& z, const std::string& word) {
  const std::string upper = Upper(word);
  const bool start = upper.starts_with("STP"), stop = upper.starts_with("ENP");
  if (!start && !stop) return false;
  int value = 0;
  const bool number = ReadNumber(word.substr(3), &value);
  if (start) {
    if (number) z.startPosition = value;
    z.sendStart = true;
  } else {
    if (number) z.stopPosition = value;
    z.sendStop = true;
  }
  return true;
}

void Word(int index, const std::string& argument, PRNIO_SESSION* s) {
  FpState* z = FpOf(s);
  if (!z) return;
  const bool autoLabel = z->family == FpFamily::AutoLabel;
  const int models = autoLabel ? kAutoLabelModelWords : kFingerprintModelWords;
  bool handled = true;
  if (index >= 0 && index < models) {
    z->model = FpModels()[std::size_t(autoLabel ? kFpFingerprintModels + index : index)];
    z->hasModel = true;
  } else if (index >= models) {
    const std::size_t o = std::size_t(index - models);
    if (autoLabel && o < std::size(kAutoLabelOptions)) Option(*z, kAutoLabelOptions[o], argument);
    if (!autoLabel && o < std::size(kFingerprintOptions)) Option(*z, kFingerprintOptions[o], argument);
  } else if ((argument.starts_with("r<") || argument.starts_with("R<")) && argument.size() > 2) {
    const std::size_t end = argument.find('>', 2);
    z->programName = argument.substr(2, std::min(end == std::string::npos ? argument.size() - 2 : end - 2,
                                                 kProgramChars));
    handled = false;
  } else if (argument.starts_with("#f") || argument.starts_with("#F")) {
    // the driver ini file for either family
    z->iniFile = argument.substr(2);
    handled = false;
  } else {
    handled = Position(*z, argument);
  }
  if (handled && z->model.autoLabel) z->flags[kOptFc128] = true;
}

void End(PRNIO_SESSION* s) {
  FpState* z = FpOf(s);
  if (!z) return;
  // without a model word the conversions keep a resolution; the job itself is refused
  if (z->model.dotsPerCm > 0) s->factor = z->model.dotsPerCm;
  TP(s).formatLock = z->flags[kOptNv] ? 1 : 0;
}

}  // namespace

int FpFamilyAccepted(const std::string& moduleName, FpFamily* family) {
  std::string name = Upper(moduleName.substr(0, moduleName.find('.')));
  if (name == "DRVINTERMEC" || name == "XDRVINTERMEC" || name == "RFINGER") {
    if (family) *family = FpFamily::Fingerprint;
    return 1;
  }
  if (name == "AUTOLAB") {
    if (family) *family = FpFamily::AutoLabel;
    return 1;
  }
  return 0;
}

FpFamily ModuleFamily() {
  static const FpFamily family = [] {
    FpFamily f = FpFamily::Fingerprint;
    FpFamilyAccepted(DriverModuleName(), &f);
    return f;
  }();
  return family;
}

const char* const* FpKeywords(FpFamily family) {
  return family == FpFamily::AutoLabel ? kAutoLabelWords : kFingerprintWords;
}

ParameterWordHooks FpWordHooks() { return {&Reset, &Comment, &Word, &End}; }

void FpParseWords(const char* text, FpFamily family, PRNIO_SESSION* s) {
  ParameterWordPolicy policy;
  policy.exactOnly = {};
  policy.quotedWords = false;
  RunParameterWords(text, FpKeywords(family), policy, FpWordHooks(), s);
}

bool FpIsSet(const FpState& z, FpOption o) { return z.flags[o]; }

std::string FpDevice(const FpState& z) {
  if (z.flags[kOptHd]) return "c:";
  return z.model.ram ? "RAM:" : "tmp:";
}

int FpUnitsToDots(const FpState& z, int units) {
  if (z.model.dotsPerCm <= 0) return 0;
  const long long v = (long long)units * z.model.dotsPerCm;
  return int((v >= 0 ? v + 50 : v - 50) / 100);
}
int FpDotsToUnits(const FpState& z, int dots) {
  if (z.model.dotsPerCm <= 0) return 0;
  const long long v = (long long)dots * 100, d = z.model.dotsPerCm;
  return int((v >= 0 ? v + d / 2 : v - d / 2) / d);
}
