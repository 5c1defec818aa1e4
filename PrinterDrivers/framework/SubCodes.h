// The printer-function sub-codes of `PRNIO_GetPrinterName` (code 30): for every sub-code
// that occurs, how the engine hands its parameter to the driver, whether the result comes
// back into the caller's text, and whether the answer is cached per loaded driver.
// The engine never passes its wide texts to a driver; it converts them by this table.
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
};

struct SubCodeInfo {
  int code;
  SubArg arg;
  bool convertsBack;  // the driver's 8-bit result is converted back into the caller's text
  SubCache cache;
};

namespace subcode_detail {
constexpr SubCodeInfo W(int c) { return {c, SubArg::Word, false, SubCache::None}; }
constexpr SubCodeInfo C(int c) { return {c, SubArg::Word, false, SubCache::Once}; }
}  // namespace subcode_detail

// Every sub-code sent by the engine, the designer or a host, or answered by a driver,
// in ascending order. A driver answers 0 to a sub-code it does not know.
inline constexpr SubCodeInfo kSubCodes[] = {
    {0, SubArg::OutBuffer, true, SubCache::None},
    subcode_detail::C(1),
    {2, SubArg::AnsiWithValues, true, SubCache::None},
    subcode_detail::C(3),
    subcode_detail::C(4),
    subcode_detail::C(5),
    subcode_detail::W(6),
    subcode_detail::W(7),
    subcode_detail::W(8),
    subcode_detail::W(9),
    subcode_detail::W(10),
    subcode_detail::W(11),
    subcode_detail::W(13),
    subcode_detail::C(14),
    subcode_detail::W(16),
    subcode_detail::W(17),
    subcode_detail::W(18),
    subcode_detail::W(19),
    subcode_detail::W(20),
    subcode_detail::C(21),
    subcode_detail::W(22),
    subcode_detail::C(23),
    subcode_detail::W(24),
    subcode_detail::W(25),
    subcode_detail::W(26),
    subcode_detail::W(27),
    subcode_detail::W(28),
    subcode_detail::W(29),
    {30, SubArg::Ansi, false, SubCache::None},
    {31, SubArg::Ansi, false, SubCache::None},
    subcode_detail::W(32),
    subcode_detail::W(33),
    subcode_detail::W(34),
    subcode_detail::W(35),
    subcode_detail::W(36),
    {37, SubArg::Utf8OrAnsiByFont, false, SubCache::None},
    subcode_detail::W(38),
    subcode_detail::W(39),
    subcode_detail::W(40),
    subcode_detail::W(41),
    subcode_detail::W(42),
    {43, SubArg::Utf8OrAnsiByFont, true, SubCache::None},
    subcode_detail::W(44),
    subcode_detail::W(45),
    subcode_detail::W(46),
    subcode_detail::W(47),
    subcode_detail::W(48),
    subcode_detail::W(49),
    subcode_detail::W(50),
    {51, SubArg::TextRecordByFont, true, SubCache::None},
    subcode_detail::W(52),
    subcode_detail::W(53),
    subcode_detail::W(54),
    subcode_detail::W(55),
    subcode_detail::W(56),
    subcode_detail::W(57),
    subcode_detail::W(58),
    subcode_detail::W(59),
    subcode_detail::W(60),
    subcode_detail::W(61),
    subcode_detail::W(62),
    subcode_detail::C(63),
    subcode_detail::C(64),
    subcode_detail::W(65),
    subcode_detail::W(66),
    subcode_detail::W(67),
    subcode_detail::W(68),
    subcode_detail::W(69),
    subcode_detail::W(70),
    subcode_detail::W(71),
    {72, SubArg::Ansi, false, SubCache::None},
    subcode_detail::W(73),
    subcode_detail::W(74),
    subcode_detail::W(75),
    {76, SubArg::Utf8OrNull, false, SubCache::None},
    subcode_detail::W(77),
    subcode_detail::C(78),
    subcode_detail::C(79),
    subcode_detail::W(80),
    subcode_detail::W(81),
    {82, SubArg::Utf8OrAnsiByFont, false, SubCache::None},
    subcode_detail::C(83),
    subcode_detail::W(84),
    {85, SubArg::Utf8OrAnsiByFont, false, SubCache::None},
    subcode_detail::W(86),
    subcode_detail::C(87),
    subcode_detail::C(88),
    // quiet zones of printer barcodes (asked by the engine's quiet-zone query)
    subcode_detail::W(89),
    subcode_detail::C(91),
    subcode_detail::W(92),
    subcode_detail::W(93),
    subcode_detail::W(94),
    subcode_detail::W(95),
    subcode_detail::W(96),
    subcode_detail::W(97),
    subcode_detail::W(98),
    subcode_detail::W(99),
    subcode_detail::C(100),
    {101, SubArg::TextRecordLowBytes, true, SubCache::None},
    subcode_detail::C(102),
    subcode_detail::W(103),
    subcode_detail::W(104),
    subcode_detail::W(105),
    subcode_detail::W(106),
    subcode_detail::W(107),
    {108, SubArg::AnsiWithValues, false, SubCache::None},
    subcode_detail::W(109),
    subcode_detail::W(110),
    subcode_detail::C(111),
    subcode_detail::W(112),
    subcode_detail::W(113),
    subcode_detail::W(114),
    subcode_detail::W(115),
    subcode_detail::W(116),
    subcode_detail::W(117),
    subcode_detail::W(118),
    subcode_detail::W(120),
    subcode_detail::W(121),
    subcode_detail::W(122),
    subcode_detail::W(123),
    subcode_detail::W(124),
    subcode_detail::W(125),
    subcode_detail::W(126),
    subcode_detail::W(127),
    {128, SubArg::Utf8, false, SubCache::None},
    subcode_detail::W(129),
    subcode_detail::W(131),
    subcode_detail::W(132),
    subcode_detail::W(133),
    subcode_detail::W(134),
    subcode_detail::W(135),
    subcode_detail::W(137),
    subcode_detail::W(138),
    subcode_detail::W(139),
    subcode_detail::W(140),
    subcode_detail::W(141),
    subcode_detail::W(142),
    {143, SubArg::Utf8, false, SubCache::None},
    subcode_detail::C(145),
    subcode_detail::C(146),
    subcode_detail::W(147),
    subcode_detail::W(148),
    {149, SubArg::Utf8, false, SubCache::None},
    subcode_detail::W(151),
    subcode_detail::W(155),
    subcode_detail::W(156),
    subcode_detail::C(157),
    subcode_detail::W(158),
    subcode_detail::W(159),
    subcode_detail::W(160),
    subcode_detail::W(161),
    subcode_detail::W(162),
    subcode_detail::W(170),
    subcode_detail::W(171),
    {172, SubArg::Word, false, SubCache::PerValue},
    subcode_detail::W(173),
    subcode_detail::W(174),
    subcode_detail::W(176),
    subcode_detail::W(177),
    {178, SubArg::Utf8OrAnsiByFont, false, SubCache::None},
    subcode_detail::W(179),
    {180, SubArg::Utf8, false, SubCache::None},
    subcode_detail::W(181),
    subcode_detail::W(182),
    subcode_detail::W(185),
    subcode_detail::C(187),
    subcode_detail::W(188),
    {189, SubArg::Utf8, false, SubCache::None},
    subcode_detail::C(190),
    subcode_detail::C(191),
    subcode_detail::C(192),
    subcode_detail::W(193),
    subcode_detail::W(194),
    subcode_detail::W(195),
    subcode_detail::W(196),
    subcode_detail::W(197),
    subcode_detail::W(198),
    subcode_detail::W(199),
    subcode_detail::W(200),
    subcode_detail::W(202),
    subcode_detail::W(203),
    subcode_detail::W(207),
    subcode_detail::W(209),
    subcode_detail::W(210),
    subcode_detail::W(211),
    subcode_detail::W(212),
    subcode_detail::W(213),
    subcode_detail::W(214),
    subcode_detail::W(215),
    subcode_detail::W(217),
    subcode_detail::W(218),
    subcode_detail::W(220),
    subcode_detail::W(221),
    subcode_detail::W(222),
    subcode_detail::W(224),
    subcode_detail::W(225),
    subcode_detail::W(226),
    subcode_detail::W(227),
    subcode_detail::W(228),
    subcode_detail::W(229),
    subcode_detail::W(230),
    subcode_detail::W(231),
    subcode_detail::W(232),
    subcode_detail::W(233),
    subcode_detail::C(234),
    subcode_detail::W(235),
    {236, SubArg::Utf8OrAnsiByFont, false, SubCache::None},
    {238, SubArg::OutBuffer, true, SubCache::None},
    subcode_detail::W(242),
    {247, SubArg::Ansi, false, SubCache::None},
    {248, SubArg::Ansi, false, SubCache::None},
    {250, SubArg::Utf8OrAnsiByFont, false, SubCache::None},
    subcode_detail::W(251),
    {252, SubArg::OutBuffer, true, SubCache::None},
    subcode_detail::W(253),
    subcode_detail::W(254),
    subcode_detail::W(255),
    subcode_detail::W(260),
};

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

// The sub-codes the engine names in its own calls.
enum PrnSubCode : int {
  SUB_PrinterName = 0,
  SUB_Capabilities = 1,
  SUB_ConvertSpecialChars = 2,
  SUB_SpeedSteps = 3,
  SUB_DarknessSteps = 4,
  SUB_ServerFunction = 6,
  SUB_NextBand = 7,
  SUB_DriverParameters = 30,
  SUB_PortText = 31,
  SUB_BarcodeDescription = 33,
  SUB_CheckPort = 35,
  SUB_SetupPrinterInfo = 36,
  SUB_JobDriverText = 37,
  SUB_DateTime = 46,
  SUB_RibbonSaver = 65,
  SUB_RibbonSaverSwitch = 66,
  SUB_RibbonSaverMargin = 67,
  SUB_RibbonSaverZones = 68,
  SUB_HeadPressure = 84,
  SUB_QuietZones = 89,
  SUB_Capabilities2 = 91,
  SUB_Palette = 92,
  SUB_SelectColour = 93,
  SUB_SkipSpeed = 112,
  SUB_Flip = 121,
  SUB_DoubleCut = 135,
  SUB_DateField = 143,
  SUB_LabelSize = 147,
  SUB_AddMenu = 158,
  SUB_RemoveMenu = 160,
  SUB_PageSide = 172,
  SUB_ExtraLabelData = 212,
  SUB_OwnWindow = 218,
  SUB_WindowRequest = 220,
  SUB_ServerEntry = 221,
  SUB_Utf8Font = 225,
  SUB_PrinterVariablesFor = 226,
  SUB_CodePage = 227,
  SUB_SendType1Variables = 235,
  SUB_StartUp = 254,
  SUB_ShutDown = 255,
  SUB_PrinterVariable = 260,
};

// The 1000-byte area in which the engine prepares a converted parameter.
inline constexpr int kSubCodeTextBytes = 1000;
