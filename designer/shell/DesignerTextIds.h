// The text numbers the designer's shell asks for by name. Their numbers are the engine's
// (the designer's language table is drawn from the engine's id table), so they are named
// there once and only gathered here.
#pragma once
#include <array>

#include "engine/core/language/EngineTextIds.h"

namespace designer::text {

using engtext::IDS_ALIGN;
using engtext::IDS_CANNOTOPENDBENGINE;
using engtext::IDS_CANNOTOPENPRINTERDATABASE;
using engtext::IDS_ERROR;
using engtext::IDS_LOADING;
using engtext::IDS_NEW;
using engtext::IDS_PROGRAMWILLTERMINATE;
using engtext::IDS_STARTUP_PIPEINUSE;
using engtext::IDS_STARTUP_PREFIXREFUSED;
using engtext::IDS_WARNING;
using engtext::IDSR_ALIGN_TOLABEL;
using engtext::IDSR_BARCODE;
using engtext::IDSR_COPY;
using engtext::IDSR_CUT;
using engtext::IDSR_FIRSTRECORD;
using engtext::IDSR_GRAPHIC;
using engtext::IDSR_LASTRECORD;
using engtext::IDSR_MULTITEXT;
using engtext::IDSR_NEXTRECORD;
using engtext::IDSR_PASTE;
using engtext::IDSR_PREVRECORD;
using engtext::IDSR_SEARCHRECORDS;
using engtext::IDSR_SHOWWINDOW_DATABASE;
using engtext::IDSR_SHOWWINDOW_FIELDLIST;
using engtext::IDSR_SHOWWINDOW_FIELDSTATUS;
using engtext::IDSR_TEXT;
// The tag-encoder module's texts are asked for at this offset.
constexpr int kTagEncoderTextBase = 20000;

// Every number above, for the check that the shipped language file has them all.
inline constexpr std::array kUsed = {
    IDS_ALIGN, IDS_CANNOTOPENDBENGINE, IDS_CANNOTOPENPRINTERDATABASE, IDS_ERROR, IDS_LOADING, IDS_NEW,
    IDS_PROGRAMWILLTERMINATE, IDS_STARTUP_PIPEINUSE, IDS_STARTUP_PREFIXREFUSED, IDS_WARNING, IDSR_ALIGN_TOLABEL,
    IDSR_BARCODE, IDSR_COPY, IDSR_CUT, IDSR_FIRSTRECORD, IDSR_GRAPHIC, IDSR_LASTRECORD, IDSR_MULTITEXT,
    IDSR_NEXTRECORD, IDSR_TEXT, IDSR_PASTE, IDSR_PREVRECORD, IDSR_SEARCHRECORDS, IDSR_SHOWWINDOW_DATABASE,
    IDSR_SHOWWINDOW_FIELDLIST, IDSR_SHOWWINDOW_FIELDSTATUS};

}  // namespace designer::text
