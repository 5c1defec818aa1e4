// The names of the EPL driver's words (its page, dialogs and the options form's lists), the
// keys of DrvEpl.atx.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

// One list of names and numbers, expanded wherever it is passed a macro for X: here for the enum,
// in EplTexts.cpp for the text functions. A new text therefore needs just one new entry. The page
// and dialog texts take 1000 to 1063, the countries 1100 to 1121 and the code pages 1200 to 1205.
// Each line except the last must end in a backslash, and a line comment inside would swallow the
// rest of the list, because the lines are joined before comments are removed. The compiler accepts
// two enumerators with the same value, so a number used twice goes unnoticed here.
#define EPL_TEXTS(X)                                                                                                   \
  X(IDS_EPL_OPTIMIZE_VARIABLE_DATA, 1000)                                                                              \
  X(IDS_EPL_DIRECT_THERMAL_ONLY, 1001)                                                                                 \
  X(IDS_EPL_DO_NOT_USE_FORMAT, 1002)                                                                                   \
  X(IDS_EPL_DO_NOT_SET_SENSOR, 1003) X(IDS_EPL_TEAR_OFF_MODE, 1004) X(IDS_EPL_REAL_TIME_CLOCK, 1005) X(                \
      IDS_EPL_DO_NOT_SEND_LABEL_LENGTH, 1006) X(IDS_EPL_PRINT_COLOR_GRAPHICS_AS_MONOCHROME,                            \
                                                1007) X(IDS_EPL_DO_NOT_DOWNLOAD_NON_EMBEDDED_FIELDS, 1008)             \
      X(IDS_EPL_DIRECT_GRAPHICS_DOWNLOAD_MODE, 1009) X(IDS_EPL_CUTTER, 1010) X(IDS_EPL_BACKFEED_WHEN_CUTTING, 1011) X( \
          IDS_EPL_LP_MODEL_TLP_MODEL_DEFAULT, 1012) X(IDS_EPL_DO_NOT_CONFIGURE_MEMORY, 1013)                           \
          X(IDS_EPL_USE_FLASH_MEMORY_FOR_GRAPHICS, 1014) X(IDS_EPL_VERTICAL_PITCH_0_1_MM, 1015) X(                     \
              IDS_EPL_CUSTOM, 1016) X(IDS_EPL_PRINT_HEAD_WIDTH, 1017) X(IDS_EPL_DEFAULT, 1018) X(IDS_EPL_2_INCH, 1019) \
              X(IDS_EPL_4_INCH, 1020) X(IDS_EPL_EXTRA_MEMORY_INSTALLED, 1021) X(IDS_EPL_DEFAULT_OR_128_KB, 1022) X(    \
                  IDS_EPL_256_KB, 1023) X(IDS_EPL_384_KB, 1024) X(IDS_EPL_512_KB, 1025) X(IDS_EPL_COUNTRY_CODE, 1026)  \
                  X(IDS_EPL_CHARACTER_ENCODING_CODE_PAGE, 1027) X(IDS_EPL_LEVEL_COMMAND, 1028) X(                      \
                      IDS_EPL_OPTIONS_COMMAND, 1029) X(IDS_EPL_CHANGE,                                                 \
                                                       1030) X(IDS_EPL_BARCODE_VERIFIER_OPTIONS,                       \
                                                               1031) X(IDS_EPL_ENABLE_BARCODE_VERIFIER, 1032)          \
                      X(IDS_EPL_RECOGNIZE_WARNINGS_AS_ERROR, 1033) X(IDS_EPL_RECOGNIZE_REJECTS_AS_ERROR, 1034) X(      \
                          IDS_EPL_MINIMUM_GRADE, 1035) X(IDS_EPL_IGNORE_OFF, 1036)                                     \
                          X(IDS_EPL_GRADE_A, 1037) X(IDS_EPL_GRADE_B, 1038) X(IDS_EPL_GRADE_C, 1039) X(                \
                              IDS_EPL_GRADE_D, 1040) X(IDS_EPL_GRADE_F, 1041)                                          \
                              X(IDS_EPL_WARNINGS_BEFORE_VOIDING, 1042) X(IDS_EPL_TIMER_DISABLED, 1043) X(              \
                                  IDS_EPL_SECONDS, 1044) X(IDS_EPL_MAXIMUM_TIME_TO_COMPLETE_ANALYSIS,                  \
                                                           1045) X(IDS_EPL_DISABLED,                                   \
                                                                   1046) X(IDS_EPL_VOIDS_BEFORE_STOP, 1047)            \
                                  X(IDS_EPL_VERIFICATION_STANDARD, 1048) X(IDS_EPL_DATA_MATCH, 1049) X(                \
                                      IDS_EPL_VERIFICATION_STATUS_OUTPUT,                                              \
                                      1050) X(IDS_EPL_OK, 1051)                                                        \
                                      X(IDS_EPL_CANCEL,                                                                \
                                        1052) X(IDS_EPL_ELTRON_SERVICE_MENU, 1053)                                     \
                                          X(IDS_EPL_PRINT_POSITION_MM, 1054) X(IDS_EPL_SET_PRINT_POSITION, 1055) X(    \
                                              IDS_EPL_CALIBRATE_PRINTER, 1056) X(IDS_EPL_QUIT, 1057)                   \
                                              X(IDS_EPL_COULD_NOT_OPEN_PORT, 1058) X(IDS_EPL_COMPLETED, 1059) X(       \
                                                  IDS_EPL_SETTING_PRINT_POSITION_TO, 1060) X(IDS_EPL_STOP, 1061)       \
                                                  X(IDS_EPL_STANDARD_USS, 1062) X(IDS_EPL_STANDARD_ANSI, 1063) X(      \
                                                      IDS_EPL_COUNTRY_BELGIUM, 1100) X(IDS_EPL_COUNTRY_SLOVAKIA, 1101) \
                                                      X(IDS_EPL_COUNTRY_FINLAND, 1102) X(                              \
                                                          IDS_EPL_COUNTRY_INTL_ENGLAND,                                \
                                                          1103) X(IDS_EPL_COUNTRY_HOLLAND, 1104)                       \
                                                          X(IDS_EPL_COUNTRY_PORTUGAL, 1105) X(                         \
                                                              IDS_EPL_COUNTRY_SWITZERLAND, 1106)                       \
                                                              X(IDS_EPL_COUNTRY_YUGOSLAVIA, 1107) X(                   \
                                                                  IDS_EPL_COUNTRY_BRAZIL,                              \
                                                                  1108) X(IDS_EPL_COUNTRY_FRANCE, 1109)                \
                                                                  X(IDS_EPL_COUNTRY_ITALY, 1110) X(                    \
                                                                      IDS_EPL_COUNTRY_NORWAY,                          \
                                                                      1111) X(IDS_EPL_COUNTRY_SPAIN, 1112)             \
                                                                      X(IDS_EPL_COUNTRY_USA, 1113) X(                  \
                                                                          IDS_EPL_COUNTRY_GERMANY,                     \
                                                                          1114) X(IDS_EPL_COUNTRY_CAN_FRENCH, 1115)    \
                                                                          X(IDS_EPL_COUNTRY_DENMARK, 1116) X(          \
                                                                              IDS_EPL_COUNTRY_HUNGARY, 1117)           \
                                                                              X(IDS_EPL_COUNTRY_LATIN_AMERICA,         \
                                                                                1118) X(IDS_EPL_COUNTRY_POLAND, 1119)  \
                                                                                  X(IDS_EPL_COUNTRY_SWEDEN, 1120) X(   \
                                                                                      IDS_EPL_COUNTRY_UK,              \
                                                                                      1121) X(IDS_EPL_CP_437, 1200)    \
                                                                                      X(IDS_EPL_CP_850, 1201) X(       \
                                                                                          IDS_EPL_CP_852, 1202)        \
                                                                                          X(IDS_EPL_CP_860, 1203) X(   \
                                                                                              IDS_EPL_CP_863, 1204)    \
                                                                                              X(IDS_EPL_CP_865, 1205)

namespace epltext {
// Being unscoped with int beneath, the names convert without a cast to the int that EplText,
// EplTextList and the country list take. The namespace keeps them out of the global scope, so
// users qualify them or import them.
enum Id : int { EPL_TEXTS(DRIVER_TEXT_NAME) };
}
