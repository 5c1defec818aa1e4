// The numbers of the driver interface, each named once: the printer-function sub-codes of
// `PRNIO_GetPrinterName` (code 30) with how the engine hands each one's parameter to the
// driver and whether it caches the answer, and the server codes a driver asks of the engine.
// Drivers, the driver host, the label model, the fields and the engine core speak these
// names; no other file gives a sub-code or a server code a number.
#pragma once
#include <cstdint>

// How the parameter word reaches the driver.
enum class SubArg : std::uint8_t {
  Word,                // unchanged: a number, or a pointer to a record or buffer
  OutBuffer,           // an empty 8-bit buffer of 1000 bytes; comes back from ANSI
  AnsiWithValues,      // ANSI text; the three 16-bit values after the wide terminator follow as three bytes
  Ansi,                // ANSI text
  Utf8OrAnsiByFont,    // UTF-8 when sub-code 225 answers non-zero for the call's extra value, else ANSI
  Utf8OrNull,          // null stays null, else UTF-8
  Utf8,                // UTF-8 text
  TextRecordByFont,    // PRNIO_TEXTRECORD whose text is UTF-8 by 225 on word 0, else the printer code page
  TextRecordLowBytes,  // PRNIO_TEXTRECORD whose text is the low byte of each wide character
};

enum class SubCache : std::uint8_t {
  None,
  Once,      // one answer, whatever the parameter
  PerValue,  // one answer, valid for the parameter value that stored it
  // one answer, valid in a job while the same text and values are asked again with no other
  // question of the sub-code and no text printed between: what the driver made current by
  // answering stays current
  SameText,
};

// Every sub-code sent by the engine, the designer or a host, or answered by a driver, in
// ascending order: X(name, code, parameter, converted back, cache). A driver answers 0 to a
// sub-code it does not know. "Query<n>" names a sub-code whose answer only the drivers that
// give it define; the engine passes it through unchanged.
// clang-format off
#define ORVANE_SUB_CODES(X)                                        \
  X(PrinterName,           0, OutBuffer,          true,  None)     \
  X(Capabilities,          1, Word,               false, Once)     \
  X(ConvertSpecialChars,   2, AnsiWithValues,     true,  None)     \
  X(SpeedSteps,            3, Word,               false, Once)     \
  X(DarknessSteps,         4, Word,               false, Once)     \
  X(DefaultFont,           5, Word,               false, Once)     \
  X(ServerFunction,        6, Word,               false, None)     \
  X(NextBand,              7, Word,               false, None)     \
  X(RotationCorrection,    8, Word,               false, None)     \
  X(OcrFont,               9, Word,               false, None)     \
  X(ScalableFont,         10, Word,               false, None)     \
  X(BarcodeMenu,          11, Word,               false, None)     \
  X(MoreBarcodeMenu,      12, Word,               false, None)     \
  X(CounterRecord,        13, Word,               false, None)     \
  X(CounterDigits,        14, Word,               false, Once)     \
  X(LargestHeight,        16, Word,               false, None)     \
  X(LargestWidth,         17, Word,               false, None)     \
  X(AdjustSize,           18, Word,               false, None)     \
  X(BitmapRect,           19, Word,               false, None)     \
  X(Query20,              20, Word,               false, None)     \
  X(LinePatterns,         21, Word,               false, Once)     \
  X(PrintOffset,          22, Word,               false, None)     \
  X(PrinterCounters,      23, Word,               false, Once)     \
  X(BitmapsStopCounting,  24, Word,               false, None)     \
  X(WidthMenu,            25, Word,               false, None)     \
  X(CharStep,             26, Word,               false, None)     \
  X(RatioMenu,            27, Word,               false, None)     \
  X(UpcPositions,         28, Word,               false, None)     \
  X(PaperSize,            29, Word,               false, None)     \
  X(DriverParameters,     30, Ansi,               false, None)     \
  X(PortText,             31, Ansi,               false, None)     \
  X(UpperCaseFont,        32, Word,               false, None)     \
  X(BarcodeRecord,        33, Word,               false, None)     \
  X(FontStyleMenu,        34, Word,               false, None)     \
  X(CheckPort,            35, Word,               false, None)     \
  X(SetupPrinterInfo,     36, Word,               false, None)     \
  X(JobDriverText,        37, Utf8OrAnsiByFont,   false, None)     \
  X(Query38,              38, Word,               false, None)     \
  X(Query39,              39, Word,               false, None)     \
  X(PausePrinter,         40, Word,               false, None)     \
  X(InfoDialog,           41, Word,               false, None)     \
  X(IncludeCheckDigit,    42, Word,               false, None)     \
  X(ConvertUpcE,          43, Utf8OrAnsiByFont,   true,  None)     \
  X(StyleMenu,            44, Word,               false, None)     \
  X(DoubleCutOld,         45, Word,               false, None)     \
  X(DateTime,             46, Word,               false, None)     \
  X(VectorLimits,         47, Word,               false, None)     \
  X(FontMultipliers,      48, Word,               false, None)     \
  X(FontSizeList,         49, Word,               false, None)     \
  X(Rotation,             50, Word,               false, None)     \
  X(TextRecord,           51, TextRecordByFont,   true,  None)     \
  X(MaxLineWidth,         52, Word,               false, None)     \
  X(PatternBrush,         53, Word,               false, None)     \
  X(ReturnBrush,          54, Word,               false, None)     \
  X(LargestSpacing,       55, Word,               false, None)     \
  X(BarcodeDialog,        56, Word,               false, None)     \
  X(DriverAligns,         57, Word,               false, None)     \
  X(AbortOutput,          58, Word,               false, None)     \
  X(Query59,              59, Word,               false, None)     \
  X(Sensor,               60, Word,               false, None)     \
  X(RefusesNonNumeric,    61, Word,               false, None)     \
  X(Query62,              62, Word,               false, None)     \
  X(DefaultSpeed,         63, Word,               false, Once)     \
  X(DefaultDarkness,      64, Word,               false, Once)     \
  X(RibbonSaver,          65, Word,               false, None)     \
  X(RibbonSaverSwitch,    66, Word,               false, None)     \
  X(RibbonSaverMargin,    67, Word,               false, None)     \
  X(RibbonSaverZones,     68, Word,               false, None)     \
  X(NegativeOffsets,      69, Word,               false, None)     \
  X(AdjustBoth,           70, Word,               false, None)     \
  X(FormatVersion,            71, Word,               false, None) \
  X(TrackText,            72, Ansi,               false, None)     \
  X(TrackTextOld,         73, Word,               false, None)     \
  X(RepeatsBitmaps,       74, Word,               false, None)     \
  X(PrinterMatch,             75, Word,               false, None) \
  X(VariableField,        76, Utf8OrNull,         false, None)     \
  X(HasSpacing,           77, Word,               false, None)     \
  X(SmallestSpacing,      78, Word,               false, PerValue) \
  X(EnableFieldButtons,   79, Word,               false, Once)     \
  X(AddonWithMain,        80, Word,               false, None)     \
  X(AddonSelf,            81, Word,               false, None)     \
  X(AddonData,            82, Utf8OrAnsiByFont,   false, None)     \
  X(HasHeadPressure,      83, Word,               false, Once)     \
  X(HeadPressure,         84, Word,               false, None)     \
  X(FieldMask,            85, Utf8OrAnsiByFont,   false, None)     \
  X(FixedSizeFont,        86, Word,               false, None)     \
  X(PrinterFontText,      87, Word,               false, Once)     \
  X(PrinterQuietZones,    88, Word,               false, Once)     \
  X(QuietZones,           89, Word,               false, None)     \
  X(Capabilities2,        91, Word,               false, Once)     \
  X(Palette,              92, Word,               false, None)     \
  X(SelectColour,         93, Word,               false, None)     \
  X(MediaTypeCount,       94, Word,               false, None)     \
  X(PrintModeCount,       95, Word,               false, None)     \
  X(MediaType,            96, Word,               false, None)     \
  X(PrintMode,            97, Word,               false, None)     \
  X(PageSize,             98, Word,               false, None)     \
  X(CheckDigitSupport,    99, Word,               false, None)     \
  X(ColourPrinter,       100, Word,               false, Once)     \
  X(VisibleData,         101, TextRecordLowBytes, true,  None)     \
  X(DriverWorks,         102, Word,               false, Once)     \
  X(SetSpeed,            103, Word,               false, None)     \
  X(ReadSpeed,           104, Word,               false, None)     \
  X(SetDarkness,         105, Word,               false, None)     \
  X(ReadDarkness,        106, Word,               false, None)     \
  X(Quantity,            107, Word,               false, None)     \
  X(TrueTypeFont,        108, AnsiWithValues,     false, SameText) \
  X(Query109,            109, Word,               false, None)     \
  X(LargestGroup,        110, Word,               false, None)     \
  X(SkipSpeedSteps,      111, Word,               false, Once)     \
  X(SkipSpeed,           112, Word,               false, None)     \
  X(FieldPrints,         113, Word,               false, None)     \
  X(Query114,            114, Word,               false, None)     \
  X(RefusesCounter,      115, Word,               false, None)     \
  X(BitmapPalette,       116, Word,               false, None)     \
  X(ColourBitmaps,       117, Word,               false, None)     \
  X(FontNotForCounting,  118, Word,               false, None)     \
  X(PagesPerJob,         120, Word,               false, None)     \
  X(PrintUpsideDown,     121, Word,               false, None)     \
  X(MediaTypeList,       122, Word,               false, None)     \
  X(OlderSeries,         123, Word,               false, None)     \
  X(PrintModeList,       124, Word,               false, None)     \
  X(OlderSeriesValue,    125, Word,               false, None)     \
  X(SensorList,          126, Word,               false, None)     \
  X(Query127,            127, Word,               false, None)     \
  X(FieldName,           128, Utf8,               false, None)     \
  X(CountryCode,         129, Word,               false, None)     \
  X(TextOpen,            131, Word,               false, None)     \
  X(TextClose,           132, Word,               false, None)     \
  X(FirstPass,           133, Word,               false, None)     \
  X(PointSizedHeight,    134, Word,               false, None)     \
  X(DoubleCut,           135, Word,               false, None)     \
  X(Adjust1,             137, Word,               false, None)     \
  X(Adjust2,             138, Word,               false, None)     \
  X(ParameterWords,      139, Word,               false, None)     \
  X(HasPrintPosition,    140, Word,               false, None)     \
  X(HasCutPosition,      141, Word,               false, None)     \
  X(HasTubeSettings,     142, Word,               false, None)     \
  X(DateField,           143, Utf8,               false, None)     \
  X(NoGroupCounting,     145, Word,               false, Once)     \
  X(NativePdf417,        146, Word,               false, Once)     \
  X(LabelSize,           147, Word,               false, None)     \
  X(NewCommand,          148, Word,               false, None)     \
  X(BitmapName,          149, Utf8,               false, None)     \
  X(ParentWindow,        151, Word,               false, None)     \
  X(AdjustY,             155, Word,               false, None)     \
  X(AdjustX,             156, Word,               false, None)     \
  X(NativeDataMatrix,    157, Word,               false, Once)     \
  X(AddMenu,             158, Word,               false, None)     \
  X(AddServiceMenu,      159, Word,               false, None)     \
  X(RemoveMenu,          160, Word,               false, None)     \
  X(ServiceDialog,       161, Word,               false, None)     \
  X(ParameterDialog,     162, Word,               false, None)     \
  X(KeepPortOpen,        170, Word,               false, None)     \
  X(ReleasePort,         171, Word,               false, None)     \
  X(PageSide,            172, Word,               false, PerValue) \
  X(PaperMargins,        173, Word,               false, None)     \
  X(ScreenResolution,    174, Word,               false, None)     \
  X(BeforeField,         176, Word,               false, None)     \
  X(DateSupportRule,     177, Word,               false, None)     \
  X(PrinterFontName,     178, Utf8OrAnsiByFont,   false, None)     \
  X(BatchLabels,         179, Word,               false, None)     \
  X(CannotCountFormat,   180, Utf8,               false, None)     \
  X(NativeCodablock,     181, Word,               false, None)     \
  X(Alarm,               182, Word,               false, None)     \
  X(ServiceOperation,    185, Word,               false, None)     \
  X(NativeQrCode,        187, Word,               false, Once)     \
  X(FixedData,           188, Word,               false, None)     \
  X(HumanReadable,       189, Utf8,               false, None)     \
  X(NativeMaxiCode,      190, Word,               false, Once)     \
  X(MagStripeSupport,    191, Word,               false, Once)     \
  X(RfidSupport,         192, Word,               false, Once)     \
  X(MagStripeEncode,     193, Word,               false, None)     \
  X(RfidEncode,          194, Word,               false, None)     \
  X(CardTypeList,        195, Word,               false, None)     \
  X(RfidBlockSize,       196, Word,               false, None)     \
  X(RfidLimits,          197, Word,               false, None)     \
  X(RfidWindow,          198, Word,               false, None)     \
  X(RfidRecord,          199, Word,               false, None)     \
  X(AiSerialSupport,     200, Word,               false, None)     \
  X(Group,               202, Word,               false, None)     \
  X(MediaGap,            203, Word,               false, None)     \
  X(TransparentColour,   207, Word,               false, None)     \
  X(MouseClick,          209, Word,               false, None)     \
  X(ExtraDataSize,       210, Word,               false, None)     \
  X(ExtraDataSave,       211, Word,               false, None)     \
  X(ExtraLabelData,      212, Word,               false, None)     \
  X(LabelId,             213, Word,               false, None)     \
  X(RfidPrePass,         214, Word,               false, None)     \
  X(NegativeBitmaps,     215, Word,               false, None)     \
  X(ExtraInfo,           217, Word,               false, None)     \
  X(OwnWindow,           218, Word,               false, None)     \
  X(WindowRequest,       220, Word,               false, None)     \
  X(ServerEntry,         221, Word,               false, None)     \
  X(FieldRect,           222, Word,               false, None)     \
  X(CutAtStart,          224, Word,               false, None)     \
  X(Utf8Font,            225, Word,               false, None)     \
  X(PrinterVariablesFor, 226, Word,               false, None)     \
  X(CodePage,            227, Word,               false, None)     \
  X(KeepQrOption,        228, Word,               false, None)     \
  X(PointSizes,          229, Word,               false, None)     \
  X(PointSizeList,       230, Word,               false, None)     \
  X(FontSheetOpen,       231, Word,               false, None)     \
  X(RgbColour,           232, Word,               false, None)     \
  X(BackRgb,             233, Word,               false, None)     \
  X(CopyBitmaps,         234, Word,               false, Once)     \
  X(SendType1Variables,  235, Word,               false, None)     \
  X(VariableName,        236, Utf8OrAnsiByFont,   false, None)     \
  X(TextQuery238,        238, OutBuffer,          true,  None)     \
  X(InverseFrame,        242, Word,               false, None)     \
  X(FieldText1,          247, Ansi,               false, None)     \
  X(FieldText2,          248, Ansi,               false, None)     \
  X(TextQuery250,        250, Utf8OrAnsiByFont,   false, None)     \
  X(AfterPrintErrors,    251, Word,               false, None)     \
  X(TextQuery252,        252, OutBuffer,          true,  None)     \
  X(Charset,             253, Word,               false, None)     \
  X(StartUp,             254, Word,               false, None)     \
  X(ShutDown,            255, Word,               false, None)     \
  X(PrinterVariable,     260, Word,               false, None)

// Sub-codes that some drivers answer and the engine asks, outside the interface's list:
// their parameter passes unchanged and their answer is never cached. BandPicturePlaces is
// asked as each band after the first starts: non-zero when in this band a field that sends
// nothing but pictures needs only the calls that place them (null bitmaps at the places of
// the first band), its pixels unread and its other requests changing nothing written.
// BandPrinterBarcode is asked by a linear barcode of fixed data that goes as the printer's
// own command, before anything else of its print: non-zero when the band writes nothing for
// it and keeps nothing of it, so that its print is left out there. MarkLabels tells the
// driver, after a label or job end it answered, how many labels (the parameter) it has
// just confirmed; LabelsTaken answers, after a job whose port failed or the release of a
// series' port, how many of the marked labels of that port the printer took. DateFieldValues hands a labeller driver the
// two date values of the next field (-1 for both as one word).
#define ORVANE_SUB_CODES_UNLISTED(X)                               \
  X(DefaultSpacing, 15)                                            \
  X(QuietZoneClass, 90)                                            \
  X(PlainSpacing, 130)                                             \
  X(DefaultGap, 136)                                               \
  X(Query144, 144)                                                 \
  X(PageWindow, 150)                                               \
  X(HidePageControls, 152)                                         \
  X(PrinterChanged, 153)                                           \
  X(PrinterChanging, 154)                                          \
  X(ResetRibbonLength, 175)                                        \
  X(RibbonLength, 183)                                             \
  X(MaxRibbonLength, 186)                                          \
  X(DateFieldValues, 201)                                          \
  X(RfidPositionSettable, 204)                                     \
  X(RfidChipOffsetSettable, 205)                                   \
  X(Query208, 208)                                                 \
  X(PrinterDataDialog, 216)                                        \
  X(CutAtStartSupport, 223)                                        \
  X(BandPicturePlaces, 261)                                        \
  X(BandPrinterBarcode, 262)                                       \
  X(MarkLabels, 263)                                               \
  X(LabelsTaken, 264)
// clang-format on

namespace subcode {
#define ORVANE_SUB_CODE_NAME(name, code, ...) name = code,
enum Code : int { ORVANE_SUB_CODES(ORVANE_SUB_CODE_NAME) ORVANE_SUB_CODES_UNLISTED(ORVANE_SUB_CODE_NAME) };
#undef ORVANE_SUB_CODE_NAME

// Second readings of sub-codes that the label format pages give another meaning.
inline constexpr Code SensorSupport = Query59;
inline constexpr Code DefaultSensor = Query62;
inline constexpr Code DefaultMediaType = OlderSeries;
inline constexpr Code DefaultPrintMode = OlderSeriesValue;
inline constexpr Code SendGap = Adjust1;
inline constexpr Code SendGapOffset = Adjust2;
// AbortOutput's parameter when a field failed and the engine holds its label back: the labels
// before it are whole and still go to the printer. 0 is a stop the user asked for.
inline constexpr int kAbortHoldsBackLabel = 1;
}  // namespace subcode

struct SubCodeInfo {
  int code;
  SubArg arg;
  bool convertsBack;  // the driver's 8-bit result is converted back into the caller's text
  SubCache cache;
  const char* name;
};

#define ORVANE_SUB_CODE_ROW(name, code, arg, back, cache) {subcode::name, SubArg::arg, back, SubCache::cache, #name},
inline constexpr SubCodeInfo kSubCodes[] = {ORVANE_SUB_CODES(ORVANE_SUB_CODE_ROW)};
#undef ORVANE_SUB_CODE_ROW

inline constexpr int kSubCodeCount = sizeof(kSubCodes) / sizeof(kSubCodes[0]);

// Null for a sub-code outside the table: its parameter passes unchanged and its answer is
// not cached.
constexpr const SubCodeInfo* FindSubCode(int code) {
  int lo = 0, hi = kSubCodeCount - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (kSubCodes[mid].code == code) return &kSubCodes[mid];
    if (kSubCodes[mid].code < code)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return nullptr;
}

constexpr SubArg SubCodeArg(int code) {
  const SubCodeInfo* s = FindSubCode(code);
  return s ? s->arg : SubArg::Word;
}
constexpr SubCache SubCodeCache(int code) {
  const SubCodeInfo* s = FindSubCode(code);
  return s ? s->cache : SubCache::None;
}

// The 1000-byte area in which the engine prepares a converted parameter.
inline constexpr int kSubCodeTextBytes = 1000;

// Driver server codes: the requests a driver makes of the engine through `pServer` and
// `pServerEx`, which the engine hands to the driver at start-up (sub-codes 6 and 221).
enum PrnServerCode : int {
  SRV_DrawBarcode = 0,    // tagBARCODEINFO
  SRV_BarcodeLength = 1,  // tagBCLENGTH
  SRV_UpcECheckDigit = 2,
  SRV_ExpandText = 3,  // 8-bit text, at most 300 bytes, in place
  SRV_Code128 = 4,     // flag byte then text; symbol characters in place
  SRV_Code93 = 5,
  SRV_DateTimeText = 6,  // date placeholders; sub-code 46 with the date used
  SRV_BarcodeColour = 7,
  SRV_StartBitmapStatus = 8,
  SRV_UpdateBitmapStatus = 9,
  SRV_EndBitmapStatus = 10,
  SRV_FormatValues = 11,
  SRV_PrintError = 12,
  SRV_RollOver = 13,    // four words out
  SRV_ShiftCodes = 14,  // 32 words out
  SRV_SpecialNames = 15,
  SRV_DayCodes = 16,  // at least 8 bytes out
  SRV_VariableBitmaps = 17,
  SRV_PrinterPorts = 18,
  SRV_HostRequest = 19,
  SRV_ClearStop = 20,
  SRV_CheckFormatChar = 21,  // data character low 16 bits, format character high 16 bits
  SRV_DigitFormatChar = 22,
  SRV_FieldRequest = 23,    // PRNIO_FIELDREQUEST
  SRV_DbFieldRequest = 24,  // PRNIO_DBFIELDREQUEST
  SRV_SetModified = 25,
  SRV_WorkspaceFlag = 28,
  SRV_ChangeStamp = 29,
  SRV_FormatWord17 = 30,
  SRV_Ean128Readable = 31,     // at most 200 bytes, in place
  SRV_DriverLanguage = 32,     // tagDRIVER_LANGUAGE_PARAMETERS
  SRV_PrinterNotReading = 33,  // 1: the job's printer takes no bytes while the job waits on it; 0: it does again
};
