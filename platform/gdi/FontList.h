// The installed fonts, from fontconfig: family enumeration in the manner of the original's
// font-family enumeration, and which scripts a face covers.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

using FONTENUMPROCW = int (*)(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD fontType, LPARAM user);

// Calls `proc` once per installed family (outline fonts as TRUETYPE_FONTTYPE, bitmap fonts as
// RASTER_FONTTYPE) until it answers 0; answers the last result.
int EnumFontFamiliesExW(HDC dc, const LOGFONTW* filter, FONTENUMPROCW proc, LPARAM user, DWORD flags);

namespace plat::gdi {

// The code-page bits (as in the OS/2 table's ulCodePageRange1) of the scripts fontconfig says
// the family covers in any of its styles; 0 for an unknown family.
DWORD FontCodePageRange(const WCHAR* face);

// The pitch-and-family byte of text metrics for the face fontconfig picks for `familyUtf8`:
// outline and TrueType bits, the variable-pitch bit unless fontconfig's spacing says mono or
// character cell, and the modern family for those.
BYTE FontPitchAndFamily(const char* familyUtf8);

// The installed TrueType font files ("*.tt?") fontconfig knows, each path once, sorted.
std::vector<std::string> TrueTypeFontFiles();

// The folders fontconfig takes fonts from, with the folders below them, each once.
std::vector<std::string> FontFolders();

}  // namespace plat::gdi
