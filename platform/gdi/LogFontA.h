// The 8-bit form of the font record, for records that carry it (the face name in the ANSI
// code page), and its conversion to the wide record the drawing layer takes.
#pragma once
#include "platform/gdi/GdiTypes.h"

struct LOGFONTA {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

// Face names of fonts are plain ASCII in practice; other bytes are taken as Latin-1.
inline LOGFONTW ToLogFontW(const LOGFONTA& a) {
  LOGFONTW w;
  w.lfHeight = a.lfHeight;
  w.lfWidth = a.lfWidth;
  w.lfEscapement = a.lfEscapement;
  w.lfOrientation = a.lfOrientation;
  w.lfWeight = a.lfWeight;
  w.lfItalic = a.lfItalic;
  w.lfUnderline = a.lfUnderline;
  w.lfStrikeOut = a.lfStrikeOut;
  w.lfCharSet = a.lfCharSet;
  w.lfOutPrecision = a.lfOutPrecision;
  w.lfClipPrecision = a.lfClipPrecision;
  w.lfQuality = a.lfQuality;
  w.lfPitchAndFamily = a.lfPitchAndFamily;
  for (int i = 0; i < LF_FACESIZE - 1 && a.lfFaceName[i]; ++i)
    w.lfFaceName[i] = WCHAR(static_cast<unsigned char>(a.lfFaceName[i]));
  return w;
}
