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

constexpr int IDS_INCH = 461;
constexpr int IDS_MM = 566;

// Ends with the number -1.
const tagTEXTTABLE* EngineTextTable();
// The entries before the end entry.
int EngineTextCount();

}  // namespace engtext
