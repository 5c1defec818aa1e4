// What is dropped on a label view, and pictures that become fields: dropped files (labels
// and templates open, pictures become picture fields), dropped text (a single-line or a
// multi-line text field at the drop point), and a picture from the clipboard.
#pragma once
#include <QPoint>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/gdi/GdiTypes.h"

class CLabel;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace designer {

class COVNView;

// The dithering question for a colour picture: true when the picture was converted (the
// picture replaced, mode and brightness set). The program gives the dithering dialog.
using PictureDitherQuestion =
    std::function<bool(CLabel& label, HBITMAP& picture, std::uint8_t& mode, std::uint8_t& brightness)>;
void SetPictureDitherQuestion(PictureDitherQuestion question);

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
// bound to that column of the label's database (digit 1) or of its database server
// program (digit 0). False for any other text.
bool DropDatabaseName(COVNView& view, POINT at, const std::u16string& payload);

// The view's drag and drop: whether the data can be dropped (never under the edit lock),
// and the drop itself, carried out after the drop event has returned.
bool AcceptsDrop(COVNView& view, const QMimeData* mime);
void Drop(COVNView& view, const QMimeData* mime, QPoint viewportPoint);

}  // namespace designer
