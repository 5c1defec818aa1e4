// The printer model catalogue's two tables as the sqlite3 tool makes them: two manufacturers
// named "Zebrette" under different IDs, the spooler printer's row, the RS-485 driver and
// names with a quote.
#pragma once

namespace printertest {

inline constexpr const char* kCatalogueFixture =
    "CREATE TABLE MANUFACTURER (ID TEXT, Name TEXT, HelpTopic TEXT);"
    "CREATE TABLE PRINTERMODEL (ManufacturerID TEXT, ModelName TEXT, OvDriverFile TEXT, OvDriverModel TEXT,"
    " OvDriverParams TEXT);"
    "INSERT INTO MANUFACTURER VALUES ('01A','Zebrette','0'),('02B','Labelco','0'),('03C','Zebrette','0'),"
    " ('99Z','Spoolsoft','0'),('04D','Etipack','0'),('05E','O''Brien','0');"
    "INSERT INTO PRINTERMODEL VALUES ('01A','ZM400','DrvZpl.d32','ZM400','-dpi 203'),"
    " ('03C','ZM400','DrvZpl.d32','ZM400X','-dpi 300'),('03C','ZT610','DrvZpl.d32','ZT610',''),"
    " ('02B','I-4208','DrvDpl.d32','I4208','-h'),('99Z','Windows Printer','DrvWindows.d32','','-w'),"
    " ('04D','Tagger','drvrs485.D32','RS','-a'),('05E','Q''1','DrvZpl.d32','Q1','');";

}  // namespace printertest
