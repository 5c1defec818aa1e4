// The frame every printer driver module is built on: the session record, the dispatcher of
// `PrnIOfunction`, the ordinal entries on the built-in session, module start and stop, and
// the conversion between label units (0.1 mm) and printer dots.
//
// A driver fills a DriverOps table and places OVN_DRIVER_MODULE(ops) in one of its sources;
// that defines the exports `PrnIOfunction`, `GetPrinterName`, the ordinal table, and
// `DriverModuleStart` / `DriverModuleStop`, which the host calls after loading and before
// unloading (the frame also starts itself on the first call when the host did not).
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "platform/WinTypes.h"
#include "platform/memory/GlobalMem.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Export.h"

// The words every driver's session record begins with; a driver's own record starts with
// this one and adds its fields after it.
struct PRNIO_SESSION {
  plat::HGLOBAL self = nullptr;         // word 0: frees the record
  PrnWord port = 0;                     // word 1: the port of the print job in progress
  PrnWord keptPort = 0;                 // word 2: a port kept open between jobs (sub-code 170)
  PrnWord hostRecord = 0;               // word 3: the host record of sub-code 170
  PrnServerProc pServer = nullptr;      // sub-code 6
  PrnServerExProc pServerEx = nullptr;  // sub-code 221
  PrnWord serverObject = 0;
  int factor = 100;  // printer dots per 100 label units, set from the printer model
  int labelsTaken = 0;  // of the port closed last: its marked labels the device took
};

// A zero-filled record of the driver's own type T (which begins with PRNIO_SESSION), kept
// locked; null when it cannot be allocated.
PRNIO_SESSION* AllocSessionRecord(std::size_t size);
template <class T>
T* AllocSession() {
  static_assert(std::is_standard_layout_v<T>, "session records are plain records");
  return reinterpret_cast<T*>(AllocSessionRecord(sizeof(T)));
}
void FreeSessionRecord(PRNIO_SESSION* session);

// An operation of a driver: the session and the argument words of its code (as many as
// kPrnIOCodes gives). Operations that return nothing answer 1.
using PrnOperation = PrnWord (*)(PRNIO_SESSION* session, const PrnWord* args);

struct DriverOps {
  PRNIO_SESSION* (*openSession)() = nullptr;
  PrnWord (*closeSession)(PRNIO_SESSION* session) = nullptr;
  PrnOperation operation[PRNIO_PrinterEnumFonts + 1] = {};  // by code, 10-40
  // The ordinal entries' own operation where a driver's block code answers differently
  // (a fixed 1) from its ordinal entry (the operation's result); null: `operation`.
  PrnOperation ordinalOperation[PRNIO_PrinterEnumFonts + 1] = {};
  // Module hooks: attach gets the module's own file; non-zero lets the module start.
  int (*processAttach)(const std::filesystem::path& moduleFile) = nullptr;
  void (*processDetach)() = nullptr;
  PRNIO_SESSION* builtinSession = nullptr;  // the record the ordinal entries work on
  // Set with UseTablePrinterFunction: the sub-codes of the table that `answeredBy`, the
  // printer function, answers alone; given to the host only while that function is set.
  PrnSubCodeSet answered{};
  PrnOperation answeredBy = nullptr;
};

// The driver's table: defined by OVN_DRIVER_MODULE; tests of the frame register one instead.
// The frame's state is one per driver module, since the frame is linked statically.
extern "C++" const DriverOps* DriverModuleOps() __attribute__((weak));
void RegisterDriverOps(const DriverOps* ops);
const DriverOps* CurrentDriverOps();
// Process attach: the hook, then the transport module from the module's own folder.
// 0 when the hook refuses. Starting twice does nothing more.
int DriverFrameStart();
void DriverFrameStop();
bool DriverFrameStarted();
// The driver module's own file and folder (where its settings and the transport sit).
std::filesystem::path DriverModuleFile();
// The module's file name up to its first "." (the driver's name), found once.
const std::string& DriverModuleName();
// The set-up folder named by "OvnRoot.ini" beside the module (section "Orvane", key
// "SetupFiles"); empty when none.
std::filesystem::path DriverSetupFolder();

// The dispatcher of `PrnIOfunction`.
PrnWord DispatchPrnIO(PRNIO_BLOCK* block);
// The driver's DriverOps::answered; null when it has none.
const PrnSubCodeSet* DriverAnsweredSubCodes();
// `GetPrinterName` and the other ordinal entries: the operation on the built-in session.
PrnWord CallOnBuiltinSession(int code, const PrnWord* args);

// Unit conversion with the session's factor, rounded as MulDiv.
int ActualToDots(int value, const PRNIO_SESSION* session);
int DotsToActual(int value, const PRNIO_SESSION* session);
// Rectangles convert left and top, and separately width and height; in may equal out.
struct PrnRect {
  std::int32_t left, top, right, bottom;
};
void RectActualToPrinter(const PRNIO_SESSION* session, PrnRect* out, const PrnRect* in);
void RectPrinterToActual(const PRNIO_SESSION* session, PrnRect* out, const PrnRect* in);
// Font sizes: tenths of a millimetre to points and back.
int TenthsMmToPoints(int value);
int PointsToTenthsMm(int value);

// One trace line "OVdriver: (<tick>) <text>", at most 800 bytes.
void DriverTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Waits until `ms` have passed, dispatching the thread's messages meanwhile.
void DelayWithMessages(unsigned ms);

// Small text tests of 8-bit (ANSI) texts.
int TextContains(const char* text, const char* part);  // 1 when `part` occurs in `text`
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
void UpperText(char* text);
void LowerText(char* text);

namespace drvframe {
// The module name under which the entries trace a failure that escaped a driver.
inline constexpr const char* kEntryModule = "OVdriver";

template <int Code, class Seq>
struct OrdinalThunk;
template <int Code, std::size_t... I>
struct OrdinalThunk<Code, std::index_sequence<I...>> {
  static PrnWord Entry(decltype((void)I, PrnWord{})... w) {
    return plat::GuardEntry(kEntryModule, FindPrnIOCode(Code)->name, PrnWord{0}, [&] {
      const PrnWord args[sizeof...(I) + 1] = {w..., 0};
      return CallOnBuiltinSession(Code, args);
    });
  }
};
template <int Code>
using OrdinalEntry = OrdinalThunk<Code, std::make_index_sequence<FindPrnIOCode(Code)->args>>;

// The body of a driver's GetPrinterFontSize export, inside the entry guard: out (two
// numbers) gets the width and height size(&width, &height) gives. 0 without out.
template <class F>
PrnWord PrinterFontSizeEntry(std::int32_t* out, F&& size) {
  return plat::GuardEntry(kEntryModule, "GetPrinterFontSize", PrnWord{0}, [&]() -> PrnWord {
    if (!out) return 0;
    int width = 0, height = 0;
    size(&width, &height);
    out[0] = width;
    out[1] = height;
    return 1;
  });
}
}  // namespace drvframe

// An address constant, so that the ordinal table needs no code to run at load.
#define OVN_DRV_ORDINAL(n, code) \
  { n, reinterpret_cast<void*>(&drvframe::OrdinalEntry<code>::Entry) }

// Every export runs inside the entry guard: an exception a driver lets escape answers 0
// (or nothing) and is traced, never reaching the host. A driver with ordinal entries of its
// own beyond the frame's gives them as further rows: OVN_DRIVER_MODULE_WITH(ops, {54, ...}).
#define OVN_DRIVER_MODULE(ops) OVN_DRIVER_MODULE_WITH(ops)
#define OVN_DRIVER_MODULE_WITH(ops, ...)                                                                         \
  const DriverOps* DriverModuleOps() { return &(ops); }                                                          \
  OVN_EXPORT PrnWord PrnIOfunction(PRNIO_BLOCK* block) {                                                         \
    return plat::GuardEntry(drvframe::kEntryModule, "PrnIOfunction", PrnWord{0},                                 \
                            [&] { return DispatchPrnIO(block); });                                               \
  }                                                                                                              \
  OVN_EXPORT PrnWord GetPrinterName(PrnWord parameter, PrnWord subCode) {                                        \
    return plat::GuardEntry(drvframe::kEntryModule, "GetPrinterName", PrnWord{0}, [&] {                          \
      const PrnWord args[2] = {parameter, subCode};                                                              \
      return CallOnBuiltinSession(PRNIO_GetPrinterName, args);                                                   \
    });                                                                                                          \
  }                                                                                                              \
  OVN_EXPORT const PrnSubCodeSet* PrnAnsweredSubCodes() {                                                        \
    return plat::GuardEntry(drvframe::kEntryModule, kPrnAnsweredSubCodesName,                                    \
                            static_cast<const PrnSubCodeSet*>(nullptr),                                          \
                            [] { return DriverAnsweredSubCodes(); });                                            \
  }                                                                                                              \
  OVN_EXPORT int DriverModuleStart() {                                                                           \
    return plat::GuardEntry(drvframe::kEntryModule, "DriverModuleStart", 0, [] { return DriverFrameStart(); });  \
  }                                                                                                              \
  OVN_EXPORT void DriverModuleStop() {                                                                           \
    plat::GuardEntry(drvframe::kEntryModule, "DriverModuleStop", [] { DriverFrameStop(); });                     \
  }                                                                                                              \
  OVN_ORDINAL_TABLE(OVN_DRV_ORDINAL(2, PRNIO_StartPrintLabel), OVN_DRV_ORDINAL(3, PRNIO_EndPrintLabel),          \
                    OVN_DRV_ORDINAL(4, PRNIO_NextLabel), {5, reinterpret_cast<void*>(&PrnIOfunction)},           \
                    OVN_DRV_ORDINAL(10, PRNIO_pBitBlt), OVN_DRV_ORDINAL(11, PRNIO_pBarCode),                     \
                    OVN_DRV_ORDINAL(12, PRNIO_pText), OVN_DRV_ORDINAL(20, PRNIO_ActualToPrinter),                \
                    OVN_DRV_ORDINAL(21, PRNIO_PrinterToActual), OVN_DRV_ORDINAL(30, PRNIO_GetPrintOrigin),       \
                    OVN_DRV_ORDINAL(31, PRNIO_GetBarCodeWidth), OVN_DRV_ORDINAL(32, PRNIO_GetBarCodeHeight),     \
                    OVN_DRV_ORDINAL(33, PRNIO_FieldCharStep), OVN_DRV_ORDINAL(34, PRNIO_FieldFont),              \
                    OVN_DRV_ORDINAL(36, PRNIO_GetPrintMaxWidth), OVN_DRV_ORDINAL(37, PRNIO_GetPrintMaxHeight),   \
                    OVN_DRV_ORDINAL(38, PRNIO_PrinterEnumFonts), {40, reinterpret_cast<void*>(&GetPrinterName)}, \
                    OVN_DRV_ORDINAL(41, PRNIO_pRectangle), OVN_DRV_ORDINAL(42, PRNIO_pLine),                     \
                    OVN_DRV_ORDINAL(43, PRNIO_pCircle) __VA_OPT__(, ) __VA_ARGS__)
