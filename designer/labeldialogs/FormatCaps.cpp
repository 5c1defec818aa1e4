#include "designer/labeldialogs/FormatCaps.h"

#include "designer/datadialogs/LabelPrinter.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace designer {
namespace {

// Sub-code 142's block: lowest and highest in whole millimetres, as bytes 0-1, 4-5 and 8-9.
struct TubeBlock {
  std::uint8_t bytes[12] = {};
  labelformat::SignedRange Range(int at) const { return {bytes[at] * 10, bytes[at + 1] * 10}; }
};

}  // namespace

FormatCaps FormatCaps::Read(const LabelPrinter& printer) {
  FormatCaps c;
  c.capabilities = static_cast<std::uint32_t>(printer.Ask(subcode::Capabilities));
  c.capabilities2 = static_cast<std::uint32_t>(printer.Ask(subcode::Capabilities2));
  c.sensorSupport = printer.Ask(subcode::SensorSupport);
  c.defaultSensor = printer.Ask(subcode::DefaultSensor);
  c.foilSaver = printer.Ask(subcode::RibbonSaver);
  c.negativeOffsets = printer.Ask(subcode::NegativeOffsets);
  c.highestPressure = (printer.Ask(subcode::HasHeadPressure) >> 8) & 0xFF;
  c.mediaTypes = printer.Ask(subcode::MediaTypeCount);
  c.printModes = printer.Ask(subcode::PrintModeCount);
  c.skipSpeed = printer.Ask(subcode::SkipSpeedSteps);
  c.doubleCut = printer.Ask(subcode::DoubleCut);
  c.defaultGap = printer.Ask(subcode::DefaultGap);
  c.printPosition = printer.Ask(subcode::HasPrintPosition);
  c.cutPosition = printer.Ask(subcode::HasCutPosition);
  TubeBlock tube;
  c.tubeAnswer = printer.Ask(subcode::HasTubeSettings, reinterpret_cast<std::intptr_t>(tube.bytes));
  if (c.tubeAnswer) {
    c.tubeDiameter = tube.Range(0);
    c.tubeLength = tube.Range(4);
    c.tubeLabelPosition = tube.Range(8);
  }
  c.cutAtStart = printer.Ask(subcode::CutAtStartSupport);
  c.printerData = printer.Ask(subcode::PrinterDataDialog);
  return c;
}

PropertiesShown PropertiesVisibility(const FormatCaps& caps, bool continuousLabel, const labelformat::StepRange& speed,
                                     const labelformat::StepRange& density) {
  PropertiesShown s;
  s.continuous = (caps.capabilities & prncap::kContinuousOption) != 0;
  const bool continuous = s.continuous && continuousLabel;
  s.gap = !continuous && (caps.capabilities2 & prncap::k2Gap) != 0;
  s.gapOffset = !continuous && (caps.capabilities2 & prncap::k2GapOffset) != 0;
  s.sensor = !continuous && caps.sensorSupport != 0;
  s.flipLabel = (caps.capabilities2 & prncap::k2FlipLabel) != 0;
  s.foilSaver = caps.foilSaver != 0;
  s.cutAtStart = caps.cutAtStart != 0;
  s.speed = speed.exists && speed.shown;
  s.density = density.exists && density.shown;
  s.applySettings = (caps.capabilities & prncap::kApplySettings) != 0;
  return s;
}

ExtraShown ExtraVisibility(const FormatCaps& caps) {
  ExtraShown s;
  const std::uint32_t c2 = caps.capabilities2;
  s.extraDataFile = (c2 & prncap::k2NoExtraDataFile) == 0;
  s.skipLabel = (c2 & prncap::k2SkipLabel) != 0;
  s.headPressure = caps.highestPressure != 0;
  s.skipSpeed = caps.skipSpeed != 0;
  s.doubleCut = (caps.doubleCut & 0xFF) != 0;
  s.printPosition = caps.printPosition != 0;
  s.cutPosition = caps.cutPosition != 0;
  s.tube = caps.tubeAnswer != 0;
  if (c2 & prncap::k2OffsetsFirstMode) {
    s.offsetMode = ExtraShown::OffsetMode::First;
    s.negativeOffset = s.horizontalOffset = true;
  } else if (c2 & prncap::k2OffsetsSecondMode) {
    s.offsetMode = ExtraShown::OffsetMode::Second;
    s.negativeOffset = s.horizontalOffset = true;
  } else {
    s.negativeOffset = caps.negativeOffsets != 0;
    s.horizontalOffset = (c2 & prncap::k2LeftMarginOffset) != 0;
  }
  return s;
}

}  // namespace designer
