// The operations of the drawing settings that reach beyond a plain store: the style lists
// of the tool bars, the ini file and the view.
#include <string>

#include "logoeditor/EditorState.h"
#include "logoeditor/Ini.h"

namespace logo {

namespace {
int StoredStyle(int style) { return (style >= 0 && style <= kLastStoredStyle) ? style : 0; }

// One read of a style list: the stored value on the first query after the list was made,
// then the list's selection.
int QueryStyleList(StyleList& list, int& stored) {
  if (list.firstQuery) {
    list.firstQuery = false;
    return stored;
  }
  stored = list.Selection();
  return stored;
}
}  // namespace

void EditorState::ResetDrawingSettings() { drawing = DrawingSettings{}; }

void EditorState::WriteStyle(const char* colourKey, const char* bwKey, int style) {
  CIni ini;
  ini.SetPathName(iniPath.c_str());
  const std::string value = std::to_string(StoredStyle(style));
  if (blackWhite)
    ini.WriteString("BWLOGOEDITOR", bwKey, value.c_str());
  else
    ini.WriteString("LOGOEDITOR", colourKey, value.c_str());
}

int EditorState::GetLineStyle() {
  if (!drawing.lineStyleList) {
    // before the tool bar exists the style is kept in the ini file
    WriteStyle("LineDrawingStyle", "LINESTYLE", drawing.lineStyle);
    return drawing.lineStyle;
  }
  return QueryStyleList(*drawing.lineStyleList, drawing.lineStyle);
}

int EditorState::GetRectStyle() {
  if (!drawing.rectStyleList) return drawing.rectStyle;
  return QueryStyleList(*drawing.rectStyleList, drawing.rectStyle);
}

void EditorState::SetRectStyle(int style) {
  drawing.rectStyle = style;
  WriteStyle("RectagleEllipseStyle", "RECTSTYLE", style);
}

void EditorState::SetZoomPercent(double percent) {
  if (!view) return;
  drawing.zoomPercent = percent;
  view->InvalidateAll();
}

}  // namespace logo
