// The label property table: every setting of the label block of the property text, in the
// order of its lines. The default-properties store keeps its rows under the same names.
#pragma once
#include "engine/core/labelconfig/PropEntry.h"

namespace labelprop {

enum Id : int {
  kPrinterName = 1,
  kPrinterNumber = 2,
  kWidth = 3,
  kHeight = 4,
  kColumns = 5,
  kRows = 6,
  kHorPitch = 7,
  kVerPitch = 8,
  kLeftMargin = 9,
  kTopMargin = 10,
  kBackTopMargin = 11,
  kNoEmptyLabels = 20,
  kSpeed = 21,
  kDensity = 22,
  kContinuous = 23,
  kFlipLabel = 25,
  kMediaType = 26,
  kGap = 27,
  kGapOffset = 28,
  kPrintMode = 29,
  kFoilSaver = 30,
  kCutAtStart = 31,
  kNegOffset = 40,
  kHeadPressure = 41,
  kSkipSpeed = 42,
  kDoubleCut = 43,
  kSensor = 45,
  kTotalLabelLength = 46,
  kStartPrintPos = 47,
  kPrintPos = 48,
  kCutPos = 49,
  kSkipLabel = 50,
  kLeftMarginOffset = 52,
  kNegTopOfForm = 53,
  kPSpeed = 60,
  kPDensity = 61,
  kPSkipSpeed = 62,
  kStartAdjust = 63,
  kStopAdjust = 64,
  kPassword = 80,
  kUtf8 = 81,
  kViewRotation = 82,
  kPaperColor = 83,
  kHead1Color = 84,
  kHead2Color = 85,
  kHead3Color = 86,
  kHead4Color = 87,
  kPageSize = 88,
  kCutAfterNo = 90,
  kCutAfterPrint = 91,
  kCutAfterEach = 92,
  kCutAfterRecord = 93,
  kTubeDiameter = 94,
  kTubeLength = 95,
  kTubeLabelPos = 96,
  kExternalProgServer = 100,
  kDatabaseConnection = 101,
  kExtraDataToSend = 102,
  kXOffset = 103,
  kYOffset = 104,
  kIgnoreTime = 105,
  kDoubleSided = 106,
  kViewFrontSide = 107,
  kViewBackSide = 108,
  kPasswordProtected = 109,
  kNoDbFieldsToDisplay = 110,
  kShowLabelInDbView = 111,
  kVarScreenXPos = 112,
  kVarScreenYPos = 113,
  kEnablePrinterTrackText = 114,
  kPrinterTrackTextData = 115,
};

// The 71 entries and the end marker.
extern const proptext::PropEntry kLabelTable[];
constexpr int kLabelTableEntries = 71;

// Capability bits of the answer to printer-function sub-code 91.
constexpr unsigned kCapLeftMarginOffset = 0x02;
constexpr unsigned kCapFlipLabel = 0x10;
constexpr unsigned kCapGap = 0x20;
constexpr unsigned kCapGapOffset = 0x40;
constexpr unsigned kCapSkipLabel = 0x80;
constexpr unsigned kCapLabelLength = 0x100;
constexpr unsigned kCapAdjust = 0x20000000;

}  // namespace labelprop
