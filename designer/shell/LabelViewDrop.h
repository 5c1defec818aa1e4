// What is dropped on a label view, and pictures that become fields: dropped files (labels
// and templates open, pictures become picture fields), dropped text (a single-line or a
// multi-line text field at the drop point), and a picture from the clipboard.
#pragma once
#include <QPoint>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

class CFldGraphic;
class CLabel;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMimeData;

namespace designer {

class COVNView;

// The dithering question for a colour picture: true when the picture was converted (the
// picture replaced, mode and brightness set). The program gives the dithering dialog.
using PictureDitherQuestion =
    std::function<bool(CLabel& label, HBITMAP& picture, std::uint8_t& mode, std::uint8_t& brightness)>;
void SetPictureDitherQuestion(PictureDitherQuestion question);

// A picture field for the label, on the side its view shows; not yet added.
CFldGraphic* NewPictureField(CLabel& label);
// A new picture field of the picture (owned by the field from here on; null beeps), named by
// the path's file part, centred on a point in label units as the view shows them, or at the
// top left without one. True when the field was added.
bool InsertPictureField(COVNView& view, HBITMAP picture, const std::u16string& path, std::optional<POINT> at);
// A dropped file at a point in label units as the view shows them: labels and templates
// open, pictures become picture fields; a name without extension beeps, other kinds are
// ignored.
void DropFile(COVNView& view, POINT at, const std::u16string& path);
// Dropped text: a single-line text field, or a multi-line one for text with line ends or
// of 301 characters or more.
bool DropText(COVNView& view, POINT at, const std::u16string& text);
// A name dragged from the database pane ("::", the source digit, the name): a text field
// bound to that column of its database server program (digit 0) or of the label's own
// database (any other digit). False for any other text.
bool DropDatabaseName(COVNView& view, POINT at, const std::u16string& payload);

// The new-field commands of a dropped database column's menu.
enum ColumnFieldCommand { kColumnText = 160, kColumnBarcode = 161, kColumnPicture = 162, kColumnMultiLine = 165 };
// A field of the command's kind whose data comes from the column of database 1 or 2,
// centred on a point in label units; its content shows the column's current value ("?"
// when empty, "01" for a barcode). One undo step; true when added.
bool NewFieldFromColumn(COVNView& view, int command, int database, const std::u16string& column, POINT at);
// The menu of a column dropped at a viewport point; the chosen kind of field is made (a
// choice of none does nothing). The program shows the menu; tests answer it.
using ColumnMenuChoice = std::function<int(QMenu& menu, QPoint globalPoint)>;
void SetColumnMenuChoice(ColumnMenuChoice choice);
void ShowDatabaseColumnMenu(COVNView& view, QPoint viewportPoint, int database, const std::u16string& column);
// The columns a database pane drag carries: "::", the database ('0' the label's first, any
// other its second), then the names, each ended by a zero, up to an empty one. None for
// other text.
bool ReadDroppedColumns(const std::u16string& text, int* database, std::vector<std::u16string>* columns);

// The view's drag and drop: whether the data can be dropped (never under the edit lock),
// and the drop itself, carried out after the drop event has returned.
bool AcceptsDrop(COVNView& view, const QMimeData* mime);
void Drop(COVNView& view, const QMimeData* mime, QPoint viewportPoint);

}  // namespace designer
