// The names of the labeller driver's words, the keys of DrvRs485.atx.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

// clang-format off
#define RS485_BOX_TEXTS(X)            \
  X(IDS_RESET, 500)                   \
  X(IDS_ALARM, 501)                   \
  X(IDS_TOOBIGLABEL, 502)             \
  X(IDS_OPENPRINTFAIL, 503)           \
  X(IDS_GOON, 505)                    \
  X(IDS_PRNBUSYGOON, 506)             \
  X(IDS_PRNPAUSEDGOON, 508)           \
  X(IDS_PRNWAITINGGOON, 509)          \
  X(IDS_MODELINFOHEADING, 2242)       \
  X(IDS_AL_00_0001, 510) X(IDS_AL_00_0010, 511) X(IDS_AL_00_0100, 512) X(IDS_AL_00_1000, 513) \
  X(IDS_AL_01_0001, 520) X(IDS_AL_01_0010, 521) X(IDS_AL_01_0100, 522) X(IDS_AL_01_1000, 523) \
  X(IDS_AL_02_0001, 530) X(IDS_AL_02_0010, 531) X(IDS_AL_02_0100, 532) X(IDS_AL_02_1000, 533) \
  X(IDS_AL_03_0001, 540) X(IDS_AL_03_0010, 541) X(IDS_AL_03_0100, 542) X(IDS_AL_03_1000, 543)
// clang-format on

namespace rs485text {
enum Id : int { RS485_BOX_TEXTS(DRIVER_TEXT_NAME) };
// The RFID tag types' list in the session's language.
enum LanguageId : int { IDS_RFID_DEFAULT = 2350, IDS_RFID_INSIDETECH = 2354 };
}  // namespace rs485text

// The captions and lists of the DRIVERPARAMS page.
// clang-format off
#define RS485_PAGE_TEXTS(X)                                                              \
  X(IDS_CHKOPTIMIZEVARDATA, 2370) X(IDS_CHKMILLENNIUM, 2371) X(IDS_CHKNODELAY, 2372)       \
  X(IDS_CHKSILENTMODE, 2373) X(IDS_CHKRFID, 2374) X(IDS_CHKTTFONT, 2375)                   \
  X(IDS_TXPRINTERMODEL, 2376) X(IDS_TXCOMPORTPARAMS, 2377) X(IDS_TXSPEED, 2378)            \
  X(IDS_TXPARITY, 2379) X(IDS_TXNOBITS, 2380) X(IDS_TXSTOPBITS, 2381)                      \
  X(IDS_CHKDELAYBETWEENLABELS, 2382) X(IDS_TXMS1, 2383) X(IDS_CHKDELAYBEFOREFORMAT, 2384)  \
  X(IDS_GRPGRAPHICS, 2385) X(IDS_CHKRLE, 2386) X(IDS_CHKNOACKWAIT, 2387)                   \
  X(IDS_CHKSUPPORTCOLORGRAPPHIC, 2388) X(IDS_CHKIPCONNECTIONTIMEOUT, 2389)                 \
  X(IDS_CHKIPSTATUSTIMEOUT, 2390) X(IDS_CHKDELAYBEFOREVARDATA, 2391)                       \
  X(IDS_CHKNOBARCODEWIDTHFROMTABLE, 2392) X(IDS_CHKNOCOUNTERS, 2393)                       \
  X(IDS_CHKSKIPCHECKREADY, 2394) X(IDS_CHKDAYOFFSET, 2395) X(IDS_CHKRESETJOB, 2396)        \
  X(IDS_CHKENABLEJOBINFO, 2397) X(IDS_CHKSIMULAPRINTERRESPONSE, 2398)                      \
  X(IDS_LIST_NOT_SPECIFIED, 2400) X(IDS_LIST_CUSTOM, 2401) X(IDS_LIST_NONE, 2402)          \
  X(IDS_LIST_EVEN, 2403) X(IDS_LIST_ODD, 2404) X(IDS_LIST_38400, 2405) X(IDS_LIST_19200, 2406) \
  X(IDS_LIST_9600, 2407) X(IDS_TXMODELUNKNOWN, 2408)                                       \
  X(IDS_MODEL_A, 2410) X(IDS_MODEL_B, 2411) X(IDS_MODEL_C, 2412) X(IDS_MODEL_D, 2413)      \
  X(IDS_MODEL_E, 2414) X(IDS_MODEL_F, 2415) X(IDS_MODEL_G, 2416) X(IDS_MODEL_H, 2417)      \
  X(IDS_MODEL_I, 2418) X(IDS_MODEL_J, 2419) X(IDS_MODEL_K, 2420) X(IDS_MODEL_L, 2421)      \
  X(IDS_MODEL_M, 2422) X(IDS_MODEL_N, 2423)
// clang-format on

namespace rs485text {
enum PageId : int { RS485_PAGE_TEXTS(DRIVER_TEXT_NAME) };
}

// The question before a job or the TTFONTS dialog on a port whose labeller waits for a font
// file's rest, asked by the driver's boxes and the dialog alike.
#define RS485_FONT_REST_TEXTS(X) X(IDS_FONTRESTAWAITED, 2440)
// Every screen text of the dialogs module in one table.
#define RS485_SCREEN_TEXTS(X) RS485_PAGE_TEXTS(X) RS485_FONT_REST_TEXTS(X)

namespace rs485text {
enum FontRestId : int { RS485_FONT_REST_TEXTS(DRIVER_TEXT_NAME) };
}
