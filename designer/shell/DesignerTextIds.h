// The text numbers the designer's shell asks for by name (the names are their keys).
#pragma once
#include <array>

namespace designer::text {

constexpr int IDS_ALIGN = 134;
constexpr int IDS_CANNOTOPENDBENGINE = 181;
constexpr int IDS_CANNOTOPENPRINTERDATABASE = 182;
constexpr int IDS_ERROR = 363;
constexpr int IDS_LOADING = 524;
constexpr int IDS_NEW = 578;
constexpr int IDS_PROGRAMWILLTERMINATE = 668;
constexpr int IDS_WARNING = 886;
constexpr int IDSR_ALIGN_TOLABEL = 10028;
constexpr int IDSR_BARCODE = 10052;
constexpr int IDSR_COPY = 10084;
constexpr int IDSR_CUT = 10096;
constexpr int IDSR_FIRSTRECORD = 10164;
constexpr int IDSR_GRAPHIC = 10172;
constexpr int IDSR_LASTRECORD = 10180;
constexpr int IDSR_MULTITEXT = 10216;
constexpr int IDSR_NEXTRECORD = 10220;
constexpr int IDSR_TEXT = 10228;
constexpr int IDSR_PASTE = 10232;
constexpr int IDSR_PREVRECORD = 10240;
constexpr int IDSR_SEARCHRECORDS = 10320;
constexpr int IDSR_SHOWWINDOW_DATABASE = 10352;
constexpr int IDSR_SHOWWINDOW_FIELDLIST = 10356;
constexpr int IDSR_SHOWWINDOW_FIELDSTATUS = 10360;
// The tag-encoder module's texts are asked for at this offset.
constexpr int kTagEncoderTextBase = 20000;

// Every number above, for the check that the shipped language file has them all.
inline constexpr std::array kUsed = {IDS_ALIGN, IDS_CANNOTOPENDBENGINE, IDS_CANNOTOPENPRINTERDATABASE, IDS_ERROR, IDS_LOADING, IDS_NEW,
                              IDS_PROGRAMWILLTERMINATE, IDS_WARNING, IDSR_ALIGN_TOLABEL, IDSR_BARCODE, IDSR_COPY,
                              IDSR_CUT, IDSR_FIRSTRECORD, IDSR_GRAPHIC, IDSR_LASTRECORD, IDSR_MULTITEXT,
                              IDSR_NEXTRECORD, IDSR_TEXT, IDSR_PASTE, IDSR_PREVRECORD, IDSR_SEARCHRECORDS,
                              IDSR_SHOWWINDOW_DATABASE, IDSR_SHOWWINDOW_FIELDLIST, IDSR_SHOWWINDOW_FIELDSTATUS};

}  // namespace designer::text
