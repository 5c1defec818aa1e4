// The engine's id table: each text number the engine asks for, with the key its text
// stands under in the language files and in the language text database. Add a text
// here and to the shipped language file together.
#pragma once
#include "modules/langstrings/LangStrings.h"

namespace engtext {

constexpr int IDS_COUNTRYNAME = 9999;
constexpr int IDS_PROGRAM = 9998;
constexpr int IDS_2DIGIT = 0;
constexpr int IDS_ERROR_LABEL_INVALIDLABELFORMAT = 1100;
constexpr int IDS_ERROR_EXTPROG_CANNOTCONNECT = 1102;
constexpr int IDS_ERRROR_EXTPROG_COULDNOTCONNECTTOPORT = 1103;
constexpr int IDS_ERRROR_EXTPROG_PRINTLABELIOERROR = 1104;
constexpr int IDS_ERRROR_EXTPROG_NOMATCHINGPRINTERFOUND = 1105;
constexpr int IDS_ERRROR_EXTPROG_NOPRINTERSDEFINED = 1106;
constexpr int IDS_ERROR_EXTPROG_NOTCONNECTED = 1107;
constexpr int IDS_ERROR_EXTPROG_TIMEOUT = 1108;
constexpr int IDS_ERROR_EXTPROG_DATAERROR = 1109;
constexpr int IDS_ERROR_EXTPROG_WRONGFIELDNAME = 1110;
constexpr int IDS_IMBTX_GRPIMBBARCODEFIELDS = 20115;

// Month names (January first) and weekday names (Monday first) of the date codes.
constexpr int IDS_JANUARY = 473;
constexpr int IDS_FEBRUARY = 397;
constexpr int IDS_MARCH = 547;
constexpr int IDS_APRIL = 142;
constexpr int IDS_MAY = 553;
constexpr int IDS_JUNE = 480;
constexpr int IDS_JULY = 479;
constexpr int IDS_AUGUST = 145;
constexpr int IDS_SEPTEMBER = 768;
constexpr int IDS_OCTOBER = 606;
constexpr int IDS_NOVEMBER = 601;
constexpr int IDS_DECEMBER = 333;
constexpr int IDS_MONDAY = 567;
constexpr int IDS_TUESDAY = 827;
constexpr int IDS_WEDNESDAY = 888;
constexpr int IDS_THURSDAY = 822;
constexpr int IDS_FRIDAY = 433;
constexpr int IDS_SATURDAY = 757;
constexpr int IDS_SUNDAY = 799;

constexpr int IDS_INCH = 461;
constexpr int IDS_MM = 566;

// Ends with the number -1.
const tagTEXTTABLE* EngineTextTable();
// The entries before the end entry.
int EngineTextCount();

}  // namespace engtext
