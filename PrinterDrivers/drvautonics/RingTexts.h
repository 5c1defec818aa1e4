// The driver's own list and message texts by base id, in the session's dialog language:
// English; Japanese (offset 1000); the traditional Chinese of texts 1000 to 1007 (offset
// 3000, else English); the block of 2000 repeats the English texts.
#pragma once
#include <string>

// The code page of the language's texts (by its text offset 0, 1000, 2000 or 3000): 932,
// 936, 950, or 0 for the ANSI code page.
unsigned RingLanguageCodePage(int languageOffset);
// The 8-bit text in that code page (at most 299 bytes); empty for an id not in the table.
std::string RingLoadText(int languageOffset, int baseId);
std::u16string RingLoadTextW(int languageOffset, int baseId);

// Base ids of the texts the dialogs use.
namespace ringtext {
enum : int {
  kStandard = 1000,
  kService = 1008,
  kDieCut = 1009,
  kContinuous = 1010,
  kCutSheet = 1011,
  kParityNone = 1012,
  kParityEven = 1013,
  kParityOdd = 1014,
  kRsDs = 1015,
  kXonXoff = 1016,
  kYes = 1017,
  kNo = 1018,
  kOk = 1019,
  kError = 1020,
  kCannotOpenPort = 1021,
  kCalibrationSent = 1022,
  kCheckPrinter = 1023,
  kComSetupSent = 1024,
  kLabelTypeSent = 1025,
  kCodePageAnsi = 1080,
  kVersionOld = 1083,
  kDrawModeDefault = 1086,
  kBitmapDrawModeDefault = 1092,
};
}  // namespace ringtext
