// Values the engine hands over for the job: the character spacing of a resident font, the
// job's set-up record, and values the labeller does not use that are kept as they came.
#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485Fonts.h"
#include "PrinterDrivers/drvrs485/Rs485JobFunctions.h"
#include "PrinterDrivers/framework/DriverRecords.h"

namespace {

using prnanswer::kNo;
using prnanswer::kYes;

constexpr unsigned kLowWord = 0xFFFF, kLowByte = 0xFF;
// the engine's block of sub-code 26: two zero words, the font, the width and spacing codes
constexpr int kFontWord = 2, kWidthWord = 3, kSpacingWord = 4;

Rs485State& JobState(const PrinterFunctionCall& c) { return State(c.session); }

}  // namespace

// Dots between characters: none for a font the labeller lacks, the spacing alone for the
// scalable font, the spacing times the width magnification for the others.
PrnWord Rs485CharStepValue(const PrinterFunctionCall& c) {
  const auto* words = FromPrnWord<const std::int32_t>(c.parameter);
  if (!words) return kNo;
  const int font = words[kFontWord], width = words[kWidthWord], spacing = words[kSpacingWord];
  if (!Rs485FontOf(font)) return kNo;
  if (font == kRs485ScalableFont) return PrnWord(spacing - kRs485SpacingBase);
  return PrnWord((spacing - kRs485SpacingBase) * (width - kRs485WidthBase));
}

// The set-up record: the label's left and top in dots widen the size the labeller must take,
// and the job value's low byte keeps the trailing blank labels from repeating.
PrnWord Rs485LabelInfo(const PrinterFunctionCall& c) {
  const auto* info = FromPrnWord<const tagPRINTERINFO>(c.parameter);
  if (!info) return kNo;
  Rs485State& z = JobState(c);
  z.labelRows = info->rows;
  z.labelColumns = info->columns;
  z.yOffset = info->top;
  z.labelContinuous = info->continuous;
  z.xOffset = info->left;
  z.labelPitch = info->horizontalPitch;
  z.labelAdjust = info->adjustX;
  z.noTrailingRepeat = (unsigned(info->jobValue) & kLowByte) != 0;
  return kNo;
}

PrnWord Rs485Value38(const PrinterFunctionCall& c) {
  JobState(c).value38Low = int(unsigned(c.parameter) & kLowByte);
  JobState(c).value38High = int((unsigned(c.parameter) >> 16) & kLowWord);
  return kNo;
}

namespace {
// A value kept as it came (or its low word), with the row's answer.
template <PrnWord Rs485State::*kField, PrnWord kAnswer, bool kLowWordOnly = false>
PrnWord KeepJobValue(const PrinterFunctionCall& c) {
  JobState(c).*kField = kLowWordOnly ? PrnWord(unsigned(c.parameter) & kLowWord) : c.parameter;
  return kAnswer;
}
}  // namespace

PrnWord Rs485TrueTypeMeasure(const PrinterFunctionCall& c) { return KeepJobValue<&Rs485State::ttMeasure, kYes>(c); }
PrnWord Rs485RibbonSwitch(const PrinterFunctionCall& c) { return KeepJobValue<&Rs485State::ribbonSwitch, kNo, true>(c); }
PrnWord Rs485RibbonZones(const PrinterFunctionCall& c) { return KeepJobValue<&Rs485State::ribbonZones, kYes>(c); }
PrnWord Rs485PaletteValue(const PrinterFunctionCall& c) { return KeepJobValue<&Rs485State::paletteValue, kNo>(c); }
