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
  c.capabilities = static_cast<std::uint32_t>(printer.Capabilities());
  c.capabilities2 = static_cast<std::uint32_t>(printer.Capabilities2());
  c.sensorSupport = printer.SensorSupport();
  c.defaultSensor = printer.DefaultSensor();
  c.foilSaver = printer.RibbonSaver();
  c.negativeOffsets = printer.NegativeOffsets();
  c.highestPressure = (printer.HasHeadPressure() >> 8) & 0xFF;
  c.mediaTypes = printer.MediaTypeCount();
  c.printModes = printer.PrintModeCount();
  c.skipSpeed = printer.SkipSpeedSteps();
  c.doubleCut = printer.DoubleCut();
  c.defaultGap = printer.DefaultGap();
  c.printPosition = printer.HasPrintPosition();
  c.cutPosition = printer.HasCutPosition();
  TubeBlock tube;
  c.tubeAnswer = printer.HasTubeSettings(reinterpret_cast<std::intptr_t>(tube.bytes));
  if (c.tubeAnswer) {
    c.tubeDiameter = tube.Range(0);
    c.tubeLength = tube.Range(4);
    c.tubeLabelPosition = tube.Range(8);
  }
  c.cutAtStart = printer.CutAtStartSupport();
  c.printerData = printer.PrinterDataDialog();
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
