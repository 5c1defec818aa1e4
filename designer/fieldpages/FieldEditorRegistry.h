// The property editors of every field kind, registered with the engine so that a field's
// `EditFieldProperties` opens the sheet of its kind: the caption and the type pages (in
// the table's order, the general page last), run on a working copy. A kind whose pages
// are not built yet shows a stand-in page with the name and, for kinds with a content, the
// content. Every change of an existing field records an undo point; a new field confirmed
// with OK is accepted.
#pragma once
#include <QString>

#include <functional>
#include <span>

#include "designer/fieldpages/FieldSheet.h"

class QWidget;
class CField;

namespace designer {

class DialogHost;

struct FieldKindEditor {
  int fieldType;
  int caption;     // text number of the sheet caption
  int pageDialog;  // dialog number of the first type page
  int pageTitle;   // text number of its tab title
  bool textType;   // the driver hears that a font sheet opens (sub-code 231)
  bool okAccepts;  // OK answers 1 whether or not the field changed
};

// The kinds of the designer's build, in the order of the field type numbers.
std::span<const FieldKindEditor> FieldKindEditors();
const FieldKindEditor* FindFieldKindEditor(int fieldType);

// The type pages of a kind when they are built (replacing the stand-in page); an empty
// builder puts the stand-in back.
void SetTypePages(int fieldType, TypePageBuilder pages);

// Registers an editor for every kind with the engine; `run` runs a sheet (tests answer it;
// by default it runs modally over `owner`).
void RegisterFieldEditors(const DialogHost& host, QWidget* owner,
                          std::function<int(CPrpFldGeneralSheet&)> run = {});
void UnregisterFieldEditors();

// The label's counter check, run after every OK on an existing counter field, changed or
// not (the view passes it on to its label's check; empty: none). A new counter field is
// checked by its caller once it is on the label.
void SetCounterCheck(std::function<void(CField& field)> check);

}  // namespace designer
