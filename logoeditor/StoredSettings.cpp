// Zoom, colours and styles kept between runs, one ini section per mode: full colours as
// three decimal components in colour mode, 0 (black) or 1 (white) in black-and-white mode.
#include <cstdlib>
#include <string>

#include "logoeditor/EditorState.h"
#include "logoeditor/Guarded.h"
#include "logoeditor/Ini.h"

namespace logo {

namespace {
constexpr char kColourSection[] = "LOGOEDITOR";
constexpr char kBwSection[] = "BWLOGOEDITOR";
constexpr std::size_t kReadSize = 50;

// The four colours in the order they are kept, with their keys in both sections.
struct ColourKeys {
  const char* group;   // colour mode: <group>R, <group>G, <group>B
  const char* bwKey;   // black-and-white mode
  COLORREF DrawingSettings::*value;
  void (EditorState::*apply)(COLORREF);
};
constexpr ColourKeys kColours[] = {
    {"Curr", "LINECOLOR", &DrawingSettings::lineColor, &EditorState::SetCurrentLineColor},
    {"FillRectEllipse", "FILLCOLOR", &DrawingSettings::fillColor, &EditorState::SetCurrentFillColor},
    {"TextBack", "TEXTBK", &DrawingSettings::textBack, &EditorState::SetCurrentTextBack},
    {"TextChar", "TEXTCHAR", &DrawingSettings::textColor, &EditorState::SetCurrentTextColor},
};

// A key's value as the standard decimal conversion reads it: leading digits, else 0.
int ReadInt(const CIni& ini, const char* section, const std::string& key) {
  char buf[kReadSize];
  ini.GetString(section, key.c_str(), buf, sizeof buf, nullptr);
  return std::atoi(buf);
}

void Write(const CIni& ini, const char* section, const std::string& key, int value) {
  ini.WriteString(section, key.c_str(), std::to_string(value).c_str());
}

int StoredZoom(double percent) {
  const int zoom = int(percent == 0 ? 100 : percent);
  return zoom == 0 ? 100 : zoom;
}

bool IsListStyle(int v) { return v >= 0 && v <= kLastStoredStyle; }
}  // namespace

void EditorState::GetIniFileInfo() {
  Trace("GetIniFileInfo() called\n");
  Guarded(log, "GetIniFileInfo failed", [&] {
    CIni ini;
    ini.SetPathName(iniPath.c_str());
    SetZoomPercent(ReadInt(ini, kColourSection, "ZOOM"));
    for (const ColourKeys& c : kColours) {
      const std::string g = c.group;
      const int r = ReadInt(ini, kColourSection, g + "R") & 255;
      const int gr = ReadInt(ini, kColourSection, g + "G") & 255;
      const int b = ReadInt(ini, kColourSection, g + "B") & 255;
      (this->*c.apply)(COLORREF(r) | COLORREF(gr) << 8 | COLORREF(b) << 16);
    }
    // a stored style outside the lists keeps the current one
    if (int v = ReadInt(ini, kColourSection, "LineDrawingStyle"); IsListStyle(v)) SetCurrentLineStyle(v);
    if (int v = ReadInt(ini, kColourSection, "RectagleEllipseStyle"); IsListStyle(v)) SetRectStyle(v);
  });
}

void EditorState::GetIniBWFileInfo() {
  Trace("GetIniBWFileInfo() called\n");
  Guarded(log, "GetIniBWFileInfo failed", [&] {
    CIni ini;
    ini.SetPathName(iniPath.c_str());
    SetZoomPercent(ReadInt(ini, kBwSection, "ZOOM"));
    for (const ColourKeys& c : kColours)
      (this->*c.apply)(ReadInt(ini, kBwSection, c.bwKey) != 0 ? kWhite : kBlack);
    if (int v = ReadInt(ini, kBwSection, "LINESTYLE"); IsListStyle(v)) SetCurrentLineStyle(v);
    if (int v = ReadInt(ini, kBwSection, "RECTSTYLE"); IsListStyle(v)) SetRectStyle(v);
  });
}

void EditorState::SetIniFileInfo() {
  Trace("SetIniFileInfo() called\n");
  Guarded(log, "SetIniFileInfo failed", [&] {
    CIni ini;
    ini.SetPathName(iniPath.c_str());
    Write(ini, kColourSection, "ZOOM", StoredZoom(drawing.zoomPercent));
    for (const ColourKeys& c : kColours) {
      const COLORREF v = drawing.*c.value;
      const std::string g = c.group;
      Write(ini, kColourSection, g + "R", int(v & 0xFF));
      Write(ini, kColourSection, g + "G", int(v >> 8 & 0xFF));
      Write(ini, kColourSection, g + "B", int(v >> 16 & 0xFF));
    }
  });
}

void EditorState::SetIniBWFileInfo() {
  Trace("SetIniBWFileInfo() called\n");
  Guarded(log, "SetIniBWFileInfo failed", [&] {
    CIni ini;
    ini.SetPathName(iniPath.c_str());
    Write(ini, kBwSection, "ZOOM", StoredZoom(drawing.zoomPercent));
    for (const ColourKeys& c : kColours) Write(ini, kBwSection, c.bwKey, (drawing.*c.value & 0xFFFFFF) ? 1 : 0);
  });
}

void EditorState::SaveIniSettings() {
  if (blackWhite)
    SetIniBWFileInfo();
  else
    SetIniFileInfo();
}

void EditorState::ReadStoredSettings() {
  if (blackWhite)
    GetIniBWFileInfo();
  else
    GetIniFileInfo();
}

}  // namespace logo
