// Helpers of the designer's windows on pictures, combo boxes and dialogs: colours replaced
// within a tolerance, greyed and framed drawing, pictures drawn into a rectangle, the
// printer port list (the spooler's queues), the choice of a combo
// entry by text or number, the database choice of a field's dialog, and the control font.
#pragma once
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPainter;
class QWidget;

namespace plat::gdi {
struct QueueInfo;
}

namespace designer {

// A copy in which every pixel whose summed channel differences from `reference` are below
// `tolerance` takes `colour` (tolerance 1: exact matches only; 0: none).
QImage ReplaceBitmapColor(const QImage& image, QColor colour, QColor reference, int tolerance);
// Draws the picture into the rectangle (stretched, or at its size at the top-left corner),
// greyed when asked (colours their luminance, near-black greys mid-grey).
void DrawBitmapToDC(QPainter& painter, const QRect& rect, const QImage& image, bool stretch, bool greyed);
// Draws the picture into the rectangle: stretched (keeping its aspect when asked) or at its
// size, centred or at the top-left corner; answers the area drawn.
QRect DrawBitmapEx(QPainter& painter, const QRect& rect, const QImage& image, bool stretch, bool centre, bool keepAspect);
// A black frame of width w, or a sunken 3-D frame.
void DrawBitmapFrame(QImage& image, int w, bool sunken);

// The spooler's queues a printer can print through (the destinations `lpstat -e` lists),
// each once whatever the case, sorted.
QStringList PrinterPortEntries(const std::vector<plat::gdi::QueueInfo>& queues);
// Fills the combo box with the spooler's queues and selects the first.
void FillPrinterPortCombo(QComboBox* combo);

// The same for the dialog's combo box of that number, under the wait cursor.
void FillWindowsPrinterCombo(QWidget* dialog, int comboId);

// Shows or hides the dialog's control of that number, when it has one.
void ShowDlgItem(QWidget* dialog, int controlId, bool show);

// Selects the entry `ChooseComboEntry` chooses; none selected when it chooses none.
void SelectComboString(QComboBox* combo, const QString& text);
// The number of the selected entry's text, or of the edit text; 0 without digits.
int GetComboNumber(const QComboBox* combo);

// The database choice of a dialog: its combo box 1027 (entries 376 and 10080), else its
// number field 1572 (controls named by their numbers, "c1027").
void InitDatabaseChoice(QWidget* dialog, int database, const std::function<QString(int)>& textOf);
int GetDatabaseChoice(const QWidget* dialog);

// The control gets a font of its own: the shared description at the control's height less
// 6 pixels (the shared font itself is never changed or deleted under other controls).
void CreateControlFont(QWidget* control, const QFont& shared);

}  // namespace designer
