// Helpers of the connection dialogs: tooltips from the module's texts, and pictures
// scaled to the screen.
#pragma once
#include <functional>
#include <string>

class QImage;
class QWidget;

namespace dblink {

// The dialogs mark each control with its numeric id in this dynamic property.
constexpr const char* kControlIdProperty = "controlId";

struct ToolTipEntry {
  int controlId;   // -1: this text, " / " and the next entry's text go to the next control
  int textNumber;  // 0 ends the table
};

// Gives each control of the table its tooltip; returns how many controls got one.
int CreateDialogToolTips(QWidget* dialog, const ToolTipEntry* table, const std::function<std::u16string(int)>& text);

// The warning sound of a refused operation (a failed file operation, an operation
// without a selection).
void DbBeep();

// The picture scaled by percent (MulDiv rounding of width and height).
QImage ScaleBitmapPercent(const QImage& bitmap, int percent);

}  // namespace dblink
