// The set-up block: one member per key of the settings key table, of the key's kind and
// width, and the key records that move values between the block, the settings file and
// a host's dialog controls.
#pragma once
#include <cstdint>

constexpr int kSetupShortTextChars = 40;
constexpr int kSetupPathTextChars = 260;
constexpr int kSetupServerNameChars = 50;

// A window position kept in the settings file.
struct tagSETUP_WINDOWPOS {
  std::int32_t XPos, YPos, Width, Height;
};

struct tagINIFILE_SETUPDATA {
  // Counter reset settings come first, in this order.
  std::int32_t ResetInterval, Hour, Minute, Weekday, Day, Month, ResetTime;
  std::int32_t Maximized;
  char16_t CountryDLL[kSetupShortTextChars];
  // Input-mask placeholders: the five keyed ones, then U+00A4, which has no key.
  char16_t FORMCHAR_ACCEPTALL, FORMCHAR_ALPHANUM, FORMCHAR_UPPERCASE, FORMCHAR_SIGNEDDECDIGIT, FORMCHAR_DECDIGIT;
  char16_t FORMCHAR_CURRENCY;
  char16_t ViewMode[kSetupShortTextChars];
  std::int32_t ShowGrid, ShowRuler, ShowFieldStatus, ShowFieldBorder, ShowDataTypes, UseDataTypeColors, Metric;
  char16_t LogFile[kSetupPathTextChars];
  std::int32_t LogPrint, LogVarFields, LogPrinter, LogStart, LogStop, AutoSaveInterval;
  char16_t FormulaPath[kSetupPathTextChars];
  char16_t DsBridgePath[kSetupPathTextChars];
  std::int32_t SortFieldByName, DefaultBarcode, AlwaysAllowProgramExit, AlwaysRequireEditPassword,
      AllowPrintToDiffPrinters, DoNotRememberPrintQty, SkipCode128FncWhenCopy, PrintToMany, EnableMirror,
      Alwaysalloweditlabel, AllowExternalProgSimulator, EnableExternalProgSimulator;
  char16_t ServerProgramName[kSetupServerNameChars];
  std::int32_t AllowManualDbFieldUpdate, KeepVarScreenOpen, LimitBitmapSize, AllowFontCharsets, OLDHWMODE;
  char16_t GraphicDirectory[kSetupPathTextChars];
  char16_t LabelDirectory[kSetupPathTextChars];
  char16_t TemplateLabelDirectory[kSetupPathTextChars];
  char16_t ConfigFileDirectory[kSetupPathTextChars];
  char16_t FilePrintDirectory[kSetupPathTextChars];
  std::int32_t ShowAllDetails;
  tagSETUP_WINDOWPOS PrinterConfig, ViewDbData, LabelPreview, LabelVariables, MultiPrintScreen;
  std::int32_t SkipDisplayPrinterMismatch, EnableLabelVersions, ManualLabelVersions, MaxLabelVersions;
  char16_t LastSelectedManufacturer[kSetupPathTextChars];
  char16_t LastSelectedModelNickname[kSetupPathTextChars];
  char16_t LastSelectedPortname[kSetupPathTextChars];
  std::int32_t Config;  // last
};

// Kinds of key: how a value is read, written and shown in a dialog control.
enum SetupKeyKind : std::int32_t {
  kKeyInteger = 0,
  kKeyFlag = 1,
  kKeyLong = 2,
  kKeyText = 3,
  kKeyCharacter = 4,
  kKeyByte = 5,
  kKeyNone = 6,
  kKeyRadioGroup = 7,
  kKeyListIndex = 8,
  kKeyColour = 9,
  kKeyHex = 10,
  kKeyDialogFlag = 11,
};

// One key record; a table ends with a record whose section is null.
struct tagINIFILECONTROL {
  const char* section;
  const char* key;
  std::int32_t kind;
  void* target;               // the block member holding the value
  std::uint32_t width;        // texts: characters, terminator included
  std::int32_t defaultValue;  // numbers
  const char* defaultText;    // texts and characters
  std::int32_t firstControl;  // 0: no dialog control
  std::int32_t lastControl;   // radio groups
};
