// The main window's commands that change the active label's fields or how it is shown:
// new fields of every kind, delete, undo and redo, rotation, locking, alignment, field
// order, zoom, view rotation, the sides of a two-sided label and the view switches. Every
// change of fields records an undo point.
#pragma once
#include <QObject>
#include <QString>

#include <string>

class CField;
class CLabel;

namespace designer {

class COVNDoc;
class LabelDocuments;

// Another program's save request for a label window: with `fixedData` every field becomes
// fixed data first; the label is written to `path` (the document's own path when empty).
// 1 when it was written.
int RunSaveRequest(COVNDoc& doc, int fixedData, const std::u16string& path);

class FieldCommands : public QObject {
 public:
  explicit FieldCommands(LabelDocuments& docs);

  // Places a new field of a type on the active label through its property sheet; true when
  // the user confirmed it (the field is then on the label, selected, with an undo point).
  bool NewField(int fieldType);
  // A graphic field from a picture file (asked for when `chosen` is empty); no sheet.
  bool NewGraphicField(const QString& chosen = {});
  void Delete();
  // The clipboard: cut and copy the selected fields, paste what the clipboard offers.
  void Cut();
  void Copy();
  void Paste();
  // The label as a picture, with or without a frame, on the clipboard or in a file.
  void LabelImage(int command);
  void Undo(bool redo);
  // As the "Align to label" switch says, or as the caller chooses.
  void Align(int command);
  void Align(int command, bool toLabel);
  void Zoom(int command);
  void ViewRotation(int command);
  void Sides(int command);
  void FieldOrder(int command);
  void Lock(int command);
  void Rotate(int command);
  // The selected field to a free angle the user gives (nothing for a field that cannot).
  void RotateSmall();
  void MakeAllFixed();
  void ToggleView(int command);
  bool AlignToLabel() const;

 private:
  // Removes the selected fields (the selection is then empty).
  void RemoveSelected(CLabel& label);
  // Adds a new field to the label as the only, main selected field.
  void InsertSelected(CLabel& label, CField* field);
  COVNDoc* Doc() const;
  CLabel* Label() const;
  // The active label; without one a beep.
  CLabel* LabelOrBeep() const;
  // The label's fields changed: the document is modified and the view draws again.
  void Changed(bool modified = true);

  LabelDocuments& docs_;
};

}  // namespace designer
