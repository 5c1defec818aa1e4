// What a label's printer driver reports to the label format pages, asked once per printer
// change through the printer functions, and which controls of the label properties page and
// the extra information page that makes visible: plain functions, so that the rules are
// checked without widgets.
#pragma once
#include <cstdint>

#include "designer/labeldialogs/LabelFormatRules.h"

struct tagLABEL_NEW;

namespace designer {

class LabelPrinter;

struct FormatCaps {
  std::uint32_t capabilities = 0;   // sub-code 1
  std::uint32_t capabilities2 = 0;  // sub-code 91
  int sensorSupport = 0;            // 59
  int defaultSensor = 0;            // 62
  int foilSaver = 0;                // 65: more than 1 checks it by default
  int negativeOffsets = 0;          // 69
  int highestPressure = 0;          // second byte of 83
  int mediaTypes = 0, printModes = 0;  // 94, 95
  int skipSpeed = 0;                // 111: also the highest skip-speed index
  int doubleCut = 0;                // 135: low byte the highest count
  int defaultGap = 0;               // 136
  int printPosition = 0, cutPosition = 0;  // 140, 141: signed ranges, 0 none
  int tubeAnswer = 0;               // 142
  labelformat::SignedRange tubeDiameter, tubeLength, tubeLabelPosition;  // tenths of a millimetre
  int cutAtStart = 0;               // 223
  int printerData = 0;              // 216 without a block: the driver has its own dialog

  static FormatCaps Read(const LabelPrinter& printer);
};

// Visibility of the label properties page's controls.
struct PropertiesShown {
  bool continuous = false, gap = false, gapOffset = false, sensor = false, flipLabel = false, foilSaver = false,
       cutAtStart = false, speed = false, density = false, applySettings = false;
  bool thermalPaper = false;  // never, once a printer is chosen
};
PropertiesShown PropertiesVisibility(const FormatCaps& caps, bool continuousLabel, const labelformat::StepRange& speed,
                                     const labelformat::StepRange& density);

// Visibility of the extra information page's controls. The offsets come in three modes by
// the driver's second capability word.
struct ExtraShown {
  bool extraDataFile = false, skipLabel = false, headPressure = false, skipSpeed = false, doubleCut = false,
       printPosition = false, cutPosition = false, tube = false;
  enum class OffsetMode { First, Second, Third } offsetMode = OffsetMode::Third;
  bool negativeOffset = false, horizontalOffset = false;
};
ExtraShown ExtraVisibility(const FormatCaps& caps);

}  // namespace designer
