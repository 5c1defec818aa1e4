// The parameter block of `PrnIOfunction`, the function codes and the ordinal entries of a
// driver module. Every word of the block carries a number or a pointer into the caller's
// memory, so words are pointer-sized; a value narrower than a word sits in its low bits.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

using PrnWord = std::intptr_t;

struct PRNIO_BLOCK {
  PrnWord session = 0;  // input for every code but 0; output of code 0
  PrnWord code = 0;
  PrnWord arg[10] = {};  // arguments 1 to 10 are arg[0] to arg[9]
};
static_assert(sizeof(PRNIO_BLOCK) == 12 * sizeof(PrnWord));
static_assert(offsetof(PRNIO_BLOCK, arg) == 2 * sizeof(PrnWord));

// The block entry every driver module exports by name.
using PrnIOfunctionProc = PrnWord (*)(PRNIO_BLOCK* block);
inline constexpr const char* kPrnIOfunctionName = "PrnIOfunction";

// The printer-function sub-codes a driver answers through a table alone, a bit each
// (sub-code n: bit n % 8 of bits[n / 8], for n below count). To a sub-code without its bit
// such a driver answers 0 and does nothing, so a host may answer it without the call.
struct PrnSubCodeSet {
  int count = 0;
  const std::uint8_t* bits = nullptr;
  bool Answers(int subCode) const {
    return subCode >= 0 && subCode < count && (bits[subCode >> 3] >> (subCode & 7) & 1) != 0;
  }
};
// The export that gives them: `const PrnSubCodeSet* ()`, null when the driver does not
// keep to a table; the set and its bits stay as they are for as long as the module is loaded.
inline constexpr const char* kPrnAnsweredSubCodesName = "PrnAnsweredSubCodes";

enum PrnIOCode : int {
  PRNIO_OpenSession = 0,
  PRNIO_CloseSession = 1,
  PRNIO_StartPrintLabel = 10,
  PRNIO_NextLabel = 11,
  PRNIO_EndPrintLabel = 12,
  PRNIO_pBitBlt = 13,
  PRNIO_pBarCode = 14,
  PRNIO_pText = 15,
  PRNIO_pRectangle = 16,
  PRNIO_pLine = 17,
  PRNIO_pCircle = 18,
  PRNIO_GetPrinterName = 30,
  PRNIO_ActualToPrinter = 31,
  PRNIO_PrinterToActual = 32,
  PRNIO_GetPrintOrigin = 33,
  PRNIO_GetBarCodeWidth = 34,
  PRNIO_GetBarCodeHeight = 35,
  PRNIO_FieldCharStep = 36,
  PRNIO_GetPrintMaxWidth = 37,
  PRNIO_GetPrintMaxHeight = 38,
  PRNIO_FieldFont = 39,
  PRNIO_PrinterEnumFonts = 40,
};

// One function code: its operation, the ordinal entry that does the same without a session
// (0: none), and the number of argument words.
struct PrnIOCodeInfo {
  int code;
  const char* name;
  unsigned ordinal;
  int args;
};

inline constexpr PrnIOCodeInfo kPrnIOCodes[] = {
    {PRNIO_OpenSession, "PRNIO_OpenSession", 0, 0},
    {PRNIO_CloseSession, "PRNIO_CloseSession", 0, 0},
    {PRNIO_StartPrintLabel, "PRNIO_StartPrintLabel", 2, 9},
    {PRNIO_NextLabel, "PRNIO_NextLabel", 4, 0},
    {PRNIO_EndPrintLabel, "PRNIO_EndPrintLabel", 3, 1},
    {PRNIO_pBitBlt, "PRNIO_pBitBlt", 10, 3},
    {PRNIO_pBarCode, "PRNIO_pBarCode", 11, 9},
    {PRNIO_pText, "PRNIO_pText", 12, 10},
    {PRNIO_pRectangle, "PRNIO_pRectangle", 41, 3},
    {PRNIO_pLine, "PRNIO_pLine", 42, 3},
    {PRNIO_pCircle, "PRNIO_pCircle", 43, 6},
    {PRNIO_GetPrinterName, "PRNIO_GetPrinterName", 40, 2},
    {PRNIO_ActualToPrinter, "PRNIO_ActualToPrinter", 20, 2},
    {PRNIO_PrinterToActual, "PRNIO_PrinterToActual", 21, 2},
    {PRNIO_GetPrintOrigin, "PRNIO_GetPrintOrigin", 30, 5},
    {PRNIO_GetBarCodeWidth, "PRNIO_GetBarCodeWidth", 31, 5},
    {PRNIO_GetBarCodeHeight, "PRNIO_GetBarCodeHeight", 32, 3},
    {PRNIO_FieldCharStep, "PRNIO_FieldCharStep", 33, 8},
    {PRNIO_GetPrintMaxWidth, "PRNIO_GetPrintMaxWidth", 36, 0},
    {PRNIO_GetPrintMaxHeight, "PRNIO_GetPrintMaxHeight", 37, 0},
    {PRNIO_FieldFont, "PRNIO_FieldFont", 34, 8},
    {PRNIO_PrinterEnumFonts, "PRNIO_PrinterEnumFonts", 38, 2},
};

// The place of each code in kPrnIOCodes (-1: none): every call into a driver looks its
// code up, on both sides.
inline constexpr auto kPrnIOCodeIndex = [] {
  std::array<signed char, PRNIO_PrinterEnumFonts + 1> index{};
  for (auto& k : index) k = -1;
  for (std::size_t k = 0; k < std::size(kPrnIOCodes); ++k) index[std::size_t(kPrnIOCodes[k].code)] = (signed char)(k);
  return index;
}();

// Null for a code that does not exist (2-9, 19-29, above 40): such blocks answer 0.
constexpr const PrnIOCodeInfo* FindPrnIOCode(PrnWord code) {
  if (code < 0 || code >= PrnWord(kPrnIOCodeIndex.size())) return nullptr;
  const int k = kPrnIOCodeIndex[std::size_t(code)];
  return k < 0 ? nullptr : &kPrnIOCodes[k];
}

// The ordinal entries of a driver module. A module without a block session is bound through
// the twenty bound entries; ordinal 35 exists in some modules but the engine never calls it,
// and `PrnIOfunction` itself may sit at ordinal 5.
struct PrnOrdinalInfo {
  unsigned ordinal;
  const char* name;
  int code;  // -1: not a function code
};

inline constexpr PrnOrdinalInfo kPrnOrdinals[] = {
    {2, "StartPrintLabel", PRNIO_StartPrintLabel},
    {3, "EndPrintLabel", PRNIO_EndPrintLabel},
    {4, "NextLabel", PRNIO_NextLabel},
    {5, "PrnIOfunction", -1},
    {10, "pBitBlt", PRNIO_pBitBlt},
    {11, "pBarCode", PRNIO_pBarCode},
    {12, "pText", PRNIO_pText},
    {20, "ActualToPrinter", PRNIO_ActualToPrinter},
    {21, "PrinterToActual", PRNIO_PrinterToActual},
    {30, "GetPrintOrigin", PRNIO_GetPrintOrigin},
    {31, "GetBarCodeWidth", PRNIO_GetBarCodeWidth},
    {32, "GetBarCodeHeight", PRNIO_GetBarCodeHeight},
    {33, "FieldCharStep", PRNIO_FieldCharStep},
    {34, "FieldFont", PRNIO_FieldFont},
    {35, "GetPrinterFontSize", -1},
    {36, "GetPrintMaxWidth", PRNIO_GetPrintMaxWidth},
    {37, "GetPrintMaxHeight", PRNIO_GetPrintMaxHeight},
    {38, "PrinterEnumFonts", PRNIO_PrinterEnumFonts},
    {40, "GetPrinterName", PRNIO_GetPrinterName},
    {41, "pRectangle", PRNIO_pRectangle},
    {42, "pLine", PRNIO_pLine},
    {43, "pCircle", PRNIO_pCircle},
};

inline constexpr unsigned kBoundOrdinals[] = {2,  3,  4,  10, 11, 12, 20, 21, 30, 31,
                                              32, 33, 34, 36, 37, 38, 40, 41, 42, 43};
inline constexpr int kBoundOrdinalCount = sizeof(kBoundOrdinals) / sizeof(kBoundOrdinals[0]);

// An ordinal entry takes the argument words of its code, in block order, without the session.
template <int N>
struct PrnEntryType;
template <>
struct PrnEntryType<0> {
  using type = PrnWord (*)();
};
template <int N>
struct PrnEntryType {
  template <class... W>
  static auto Add(PrnWord (*)(W...)) -> PrnWord (*)(W..., PrnWord);
  using type = decltype(Add(typename PrnEntryType<N - 1>::type{}));
};
template <int N>
using PrnEntry = typename PrnEntryType<N>::type;

// Calls an ordinal entry with the first `args` words of `w`; 0 for a null entry or an
// argument count the interface does not have.
inline PrnWord CallPrnEntry(void* entry, int args, const PrnWord* w) {
  if (!entry) return 0;
  switch (args) {
    case 0:
      return reinterpret_cast<PrnEntry<0>>(entry)();
    case 1:
      return reinterpret_cast<PrnEntry<1>>(entry)(w[0]);
    case 2:
      return reinterpret_cast<PrnEntry<2>>(entry)(w[0], w[1]);
    case 3:
      return reinterpret_cast<PrnEntry<3>>(entry)(w[0], w[1], w[2]);
    case 5:
      return reinterpret_cast<PrnEntry<5>>(entry)(w[0], w[1], w[2], w[3], w[4]);
    case 6:
      return reinterpret_cast<PrnEntry<6>>(entry)(w[0], w[1], w[2], w[3], w[4], w[5]);
    case 8:
      return reinterpret_cast<PrnEntry<8>>(entry)(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
    case 9:
      return reinterpret_cast<PrnEntry<9>>(entry)(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]);
    case 10:
      return reinterpret_cast<PrnEntry<10>>(entry)(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9]);
    default:
      return 0;
  }
}

template <class T>
PrnWord ToPrnWord(T* p) {
  return reinterpret_cast<PrnWord>(p);
}
template <class T>
T* FromPrnWord(PrnWord w) {
  return reinterpret_cast<T*>(w);
}
