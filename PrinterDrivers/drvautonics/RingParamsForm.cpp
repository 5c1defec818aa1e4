#include "PrinterDrivers/drvautonics/RingParamsForm.h"

#include <cstdlib>

#include "PrinterDrivers/drvautonics/RingOptions.h"

namespace {

using namespace ringpage;

constexpr std::size_t kOptionTextChars = 199;

// The check boxes that stand for one option word each, in the order the words are written
// (monochrome, colour, no colour first, as the printer reads them).
struct WordBox {
  int id;
  const char* word;
  bool RingOptions::*option;
};
constexpr WordBox kWordBoxes[] = {
    {kMonochrome, "bw", &RingOptions::blackAndWhite},
    {kColour, "co", &RingOptions::colour},
    {kNoColour, "nc", &RingOptions::noColour},
    {kNoRle, "nrle", &RingOptions::noRle},
    {kNoHeatPrintCut, "nhpc", &RingOptions::noHeatPrintCut},
    {kNoDelay, "nodel", &RingOptions::noDelay},
    {kTopMargin, "tm", &RingOptions::topMargin},
    {kNoWidthTolerance, "nsw", &RingOptions::noWidthTolerance},
    {kNoReset, "nr", &RingOptions::noReset},
    {kMod103, "b103", &RingOptions::mod103},
    {kNoCode39Stars, "nbs", &RingOptions::noCode39Stars},
    {kNoCounterDisplay, "ncc", &RingOptions::noCounterDisplay},
    {kOutlineFont, "of", &RingOptions::outlineFont},
    {kSmallFonts, "smf", &RingOptions::smallFonts},
    {kSpooler, "s", &RingOptions::spooler},
    {kNoKanji, "nk", &RingOptions::noKanji},
};

// Draw-mode lists: 0 the default, 1 none (-1), then modes 0 to 3.
int DrawModeIndex(int mode) {
  if (mode == kRingDrawModeNone) return 1;
  if (mode >= 0 && mode <= 3) return mode + 2;
  return 0;
}

bool Checked(const RingPageValues& v, int id) {
  const auto it = v.checked.find(id);
  return it != v.checked.end() && it->second;
}

RingOptions Parse(const std::string& model, const std::string& text) {
  return RingParseOptions(model + " " + text.substr(0, kOptionTextChars));
}

}  // namespace

RingHeadColours RingPageHeads(const std::filesystem::path& folder, const std::string& model, const std::string& text) {
  const RingOptions o = Parse(model, text);
  RingHeadColours heads;
  heads.headsInUse = o.headsInUse;
  RingReadHeadColours(folder, o.noColour, o.blackAndWhite, heads);
  heads.headsInUse = RingLimitHeadsInUse(o, heads.headsInUse);
  return heads;
}

void RingShowValues(const std::string& model, const std::string& text, const RingHeadColours& heads,
                    RingPageValues& v) {
  const RingOptions o = Parse(model, text);
  v.checked.clear();
  v.checked[kHeadDown] = o.headDownGiven;
  v.checked[kHeadUp] = o.headUpGiven;
  if (!v.headDownFocused) v.headDownText = std::to_string(o.headDown);
  if (!v.headUpFocused) v.headUpText = std::to_string(o.headUpGiven ? o.headUp : kRingDefaultHeadUp);
  v.checked[kMillimetres] = o.millimetres;
  v.checked[kOptimise] = !o.noVariable;
  v.checked[kBinary] = !o.hexBitmaps;
  v.checked[kFieldNames] = o.fieldNames;
  v.checked[kIgnoreRepeat] = o.ignoreRepeat;
  for (const WordBox& b : kWordBoxes) v.checked[b.id] = o.*b.option;
  v.codePage = o.shiftJisToJis ? 1 : o.ansiToPc ? 2 : 0;
  v.eprom = o.eprom < 240 ? 0 : o.eprom < 300 ? 1 : 2;
  v.drawMode = DrawModeIndex(o.drawMode);
  v.bitmapDrawMode = DrawModeIndex(o.bitmapDrawMode);
  v.headsInUse = heads.headsInUse;
  v.maxHeads = o.maxHeads;
  // colour bitmaps are a choice only with all four head colours on four heads in colour
  const bool roles = heads.black >= 0 && heads.magenta >= 0 && heads.cyan >= 0 && heads.yellow >= 0;
  v.noColourEnabled = roles && heads.headsInUse == kRingHeads && !o.blackAndWhite;
  v.colourEnabled = v.noColourEnabled && !o.noColour;
  if (!v.noColourEnabled) {
    v.checked[kNoColour] = true;
    v.checked[kColour] = false;
  }
}

std::string RingComposeValues(const RingPageValues& v) {
  std::string out;
  const auto word = [&out](const std::string& w) {
    if (!out.empty()) out += ' ';
    out += w;
  };
  if (!Checked(v, kOptimise)) word("nv");
  if (Checked(v, kHeadDown)) word("hdn" + std::to_string(std::atoi(v.headDownText.c_str())));
  if (Checked(v, kHeadUp)) word("hup" + std::to_string(std::atoi(v.headUpText.c_str())));
  if (Checked(v, kMillimetres)) word("mm");
  if (v.codePage == 1) word("j");
  if (v.codePage == 2) word("pc");
  if (v.eprom == 1) word("v240");
  if (v.eprom == 2) word("v300");
  if (v.drawMode >= 1) word("dm" + std::to_string(v.drawMode == 1 ? -1 : v.drawMode - 2));
  if (v.bitmapDrawMode >= 1) word("dp" + std::to_string(v.bitmapDrawMode == 1 ? -1 : v.bitmapDrawMode - 2));
  for (const WordBox& b : kWordBoxes) {
    // the colour boxes count only while they are a choice
    if ((b.id == kColour && !v.colourEnabled) || (b.id == kNoColour && !v.noColourEnabled)) continue;
    if (Checked(v, b.id)) word(b.word);
  }
  word(Checked(v, kBinary) ? "-b" : "-a");
  if (Checked(v, kFieldNames)) word("-n");
  if (Checked(v, kIgnoreRepeat)) word("ir");
  if (v.maxHeads > 1) word("hu" + std::to_string(v.headsInUse));
  return out;
}

void RingPageTicked(RingPageValues& v, int id) {
  if (id == kMonochrome && Checked(v, kMonochrome)) {
    v.checked[kNoColour] = true;
    v.checked[kColour] = false;
  }
  if (id == kNoColour && Checked(v, kNoColour)) v.checked[kColour] = false;
}
