/*
 * Turns a driver's parameter text into the settings of an EPL printer. ParseEplParams gives the
 * shared word reader a keyword table and four hooks, which reach the settings through a
 * ParseTarget passed off as a session. Start resets the settings, HeadWidth and Word change them
 * in the order of the words, and End comes last because the model row overrides some of what the
 * words chose. EplOptionWords serves a second, separate list, so a new option word belongs in both
 * places.
 */
#include "PrinterDrivers/drvepl/EplSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

#include "PrinterDrivers/drvepl/EplModels.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/shared/ParameterWords.h"
#include "platform/WinMath.h"

namespace {

// The hooks of the shared reader take a session: the parse target stands in for one.
struct ParseTarget {
  // Must stay the first member: Target casts the address of this base back to the whole
  // ParseTarget.
  PRNIO_SESSION base;
  EplSettings* settings;
  // Remembered until End, since the model row may switch the clock on after the words are read.
  bool clockOff;
  // Set by a model word, so it affects only the M words that follow that model in the text.
  bool ignoreMemory;
};
// The cast in Target is valid only while a pointer to the struct and one to its first member are
// interchangeable, which standard layout guarantees.
static_assert(std::is_standard_layout_v<ParseTarget>);

ParseTarget& Target(PRNIO_SESSION* s) { return *reinterpret_cast<ParseTarget*>(s); }

// The words that match whole; the model names come first in the table.
enum Option {
  // The order must match kOptionWords entry for entry, because Word turns a table index straight
  // into one of these values.
  kCut, kTearOff, kDirect, kPlus, kBackfeed, kNoLength, kFlash, kNoSensor, kNoMemory, kNoNonEmbedded,
  kMonochrome, kNoOptimize, kOptimize, kNoFormat, kUseFormat, kNoClock, kDirectGraphics, kOptionCount
};
constexpr const char* kOptionWords[kOptionCount] = {"CUT", "T",  "D",  "+",  "BF", "NLL", "FM", "NS", "NM",
                                                    "ND",  "BW", "NV", "V",  "NF", "UF",  "NC", "DG"};

// The table is built once and lives until the program ends, so the returned pointer stays valid.
// Word relies on its order, models before options, and the empty word marks its end.
const char* const* Keywords() {
  static const std::vector<const char*> table = [] {
    std::vector<const char*> v;
    for (const EplModelWord& m : EplModelWords()) v.push_back(m.word);
    for (const char* w : kOptionWords) v.push_back(w);
    v.push_back("");
    return v;
  }();
  return table.data();
}

// The number after a prefix, the rest of the word all digits; -1 for none.
int NumberAfter(const std::string& word, std::string_view prefix) {
  // A bare prefix has no number: "M" alone gives -1 here.
  if (word.size() <= prefix.size() || word.compare(0, prefix.size(), prefix) != 0) return -1;
  int value = 0;
  const char* first = word.data() + prefix.size();
  const char* last = word.data() + word.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // Trailing characters or a number too large for an int also count as no number, so "VP12X" is
  // not read as a pitch of 12.
  return error == std::errc() && end == last ? value : -1;
}

void Start(PRNIO_SESSION* s) {
  ParseTarget& t = Target(s);
  *t.settings = EplSettings{};
  t.clockOff = t.ignoreMemory = false;
}

// A digit 2 or 4 followed by a double quote: the head width, read before the quotes would
// open a quoted word.
int HeadWidth(const char** position, PRNIO_SESSION* s) {
  const char* p = *position;
  // The tests run left to right and stop at the first mismatch, so nothing is read beyond the
  // terminating zero. The mark must end its word: 2" followed by a blank or the end matches, 2"x
  // does not.
  if ((p[0] != '2' && p[0] != '4') || p[1] != '"' || (p[2] != ' ' && p[2] != 0)) return 0;
  Target(s).settings->headWidth = p[0] == '2' ? 1 : 2;
  *position = p + 2;
  return 1;
}

// Flags only switch settings, they never restore them: with two model words in one text the second
// replaces the model number, while the flags of the first stay in force.
void ModelWord(const EplModelWord& m, ParseTarget& t) {
  EplSettings& e = *t.settings;
  e.model = m.model;
  if (m.flags & kEplSubtractLeftOffset) e.subtractLeftOffset = true;
  if (m.flags & kEplDirectGraphics) e.directGraphics = e.directGraphicsMode = true;
  if (m.flags & kEplSpeedTable) e.speedTable = true;
  if (m.flags & kEplStoredFormatOff) e.storedFormat = false;
  if (m.flags & kEplDirectThermalOnly) e.directThermalOnly = true;
  if (m.flags & kEplIgnoreMemoryWords) t.ignoreMemory = true;
  if (m.memory) e.memory = m.memory;
}

// Opposite words such as NV and V, or NF and UF, write the same setting, so the later one in the
// text wins.
void OptionWord(int option, ParseTarget& t) {
  EplSettings& e = *t.settings;
  switch (Option(option)) {
    case kCut: e.cutter = true; break;
    case kTearOff: e.tearOff = true; break;
    case kDirect: e.directThermal = true; break;
    case kPlus: e.printerClass = 1; break;
    case kBackfeed: e.backfeed = true; break;
    case kNoLength: e.noLabelLength = true; break;
    case kFlash: e.flashGraphics = true; break;
    case kNoSensor: e.noSensor = true; break;
    case kNoMemory: e.noMemory = true; break;
    case kNoNonEmbedded: e.noNonEmbedded = true; break;
    case kMonochrome: e.monochrome = true; break;
    case kNoOptimize: e.optimize = false; break;
    case kOptimize: e.optimize = true; break;
    case kNoFormat: e.storedFormat = false; break;
    case kUseFormat: e.storedFormat = true; break;
    // Leaves the clock setting alone here; End applies it after the model row, so NC also beats a
    // model that has the clock on.
    case kNoClock: t.clockOff = true; break;
    case kDirectGraphics: e.directGraphics = e.directGraphicsMode = true; break;
    case kOptionCount: break;
  }
}

// The words no entry matches whole: the numbered ones and the leading letters.
void OtherWord(const std::string& word, ParseTarget& t) {
  EplSettings& e = *t.settings;
  // VP is tried before the single letter V further down. A V word that is not a valid pitch, such
  // as "VPX", ends up as the options command.
  if (const int pitch = NumberAfter(word, "VP"); pitch >= 0) {
    e.pitch = pitch;
    // VP200 is a custom pitch of 20 mm, whereas 0, 127 and 254 are the listed ones.
    e.customPitch = pitch != 0 && pitch != 127 && pitch != 254;
  } else if (const int memory = NumberAfter(word, "M"); memory >= 0) {
    if (t.ignoreMemory) return;
    e.extraMemory = true;
    // The installed size becomes a smaller usable one: M512 gives 482, M384 gives 364 and M256
    // gives 245. M128 changes only extraMemory and keeps the memory value already there.
    if (memory > 384)
      e.memory = 482;
    else if (memory > 256)
      e.memory = 364;
    else if (memory > 128)
      e.memory = 245;
  } else if (const int country = NumberAfter(word, "N"); country >= 0) {
    e.country = country;
  } else if (word[0] == 'C') {
    // Whole words such as CUT were matched earlier, so what arrives here is "C" itself with
    // something after it, or another unlisted word beginning with C.
    e.clock = true;
  } else if (word[0] == 'E') {
    e.levelCommand = word;
  } else if (word[0] == 'V') {
    e.optionsCommand = word;
  }
}

void Word(int index, const std::string& argument, PRNIO_SESSION* s) {
  ParseTarget& t = Target(s);
  std::string word = argument;
  // The prefix tests in OtherWord compare with capitals, so "m512" has to be raised first.
  for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
  const int models = int(EplModelWords().size());
  // Indexes below the model count are model names, those above it are options, and a negative one
  // means that no entry matched. The empty word is dropped because OtherWord reads its first
  // character.
  if (index >= 0 && index < models)
    ModelWord(EplModelWords()[std::size_t(index)], t);
  else if (index >= models)
    OptionWord(index - models, t);
  else if (!word.empty())
    OtherWord(word, t);
}

// Runs after all words, since only then is the final model known. The row's class and memory
// replace those of the words when they are not zero.
void End(PRNIO_SESSION* s) {
  ParseTarget& t = Target(s);
  EplSettings& e = *t.settings;
  const EplModelRow& row = EplModel(e.model);
  e.horizontal = e.vertical = row.factor;
  if (row.clock == EplClock::On) e.clock = true;
  if (row.clock == EplClock::Off) e.clock = false;
  if (row.printerClass) e.printerClass = row.printerClass;
  if (row.memory) e.memory = row.memory;
  // Needs the factor set above: a width of 1270 units at 120 dots per 10 mm gives 1524 dots.
  e.maxWidth = plat::MulDiv(row.widthUnits, e.horizontal, 100);
  e.maxLength = plat::MulDiv(row.lengthUnits, e.vertical, 100);
  // Has to follow the row's clock setting, or a model with the clock on would undo NC.
  if (t.clockOff) e.clock = false;
}

// Upper case before matching, the numbered words read by the word hook, a quoted word one word.
const ParameterWordPolicy& Policy() {
  static const ParameterWordPolicy policy{
      .leadingPartMatch = false, .stripDoubleUnderscore = true, .exactOnly = {}, .ignoreCase = true, .quotedWords = true};
  return policy;
}

}  // namespace

void ParseEplParams(std::string_view text, EplSettings& out) {
  ParseTarget target{};
  target.settings = &out;
  // The reader takes a zero-terminated text, which a string_view does not promise.
  const std::string copy(text);
  RunParameterWords(copy.c_str(), Keywords(), Policy(), {&Start, &HeadWidth, &Word, &End}, &target.base);
}

// Built once and kept, so the caller may hold the pointer. The empty word at the end is the only
// sign of the list's length.
const char* const* EplOptionWords() {
  static const std::vector<const char*> words = [] {
    std::vector<const char*> v;
    for (const EplModelWord& m : EplModelWords()) v.push_back(m.listed);
    for (const char* w : {"nf", "dg", "t", "+", "2\"", "4\"", "bw", "nm", "nd", "fm", "ns", "m128", "m256", "m384",
                          "m512", "c", "nc", "cut", "d", "vp0", "vp127", "vp254", "nv", "uf", "bf", "nll", ""})
      v.push_back(w);
    return v;
  }();
  return words.data();
}
