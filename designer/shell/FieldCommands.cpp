#include "designer/shell/FieldCommands.h"

#include <QApplication>

#include <vector>

#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/FieldGeometry.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelImage.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/LabelViewClipboard.h"
#include "designer/shell/LabelViewDrop.h"
#include "designer/shell/LabelViewMouse.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/MainFrameServices.h"
#include "designer/shell/QtTaskMessage.h"
#include "designer/shell/TaskMessage.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

namespace designer {
namespace {

struct NewFieldCommand {
  int command;
  int fieldType;
};
constexpr NewFieldCommand kNewFields[] = {
    {cmd::kNewText, kFieldText},           {cmd::kNewMultiText, kFieldMultiLineText},
    {cmd::kNewCounterText, kFieldAutonumText}, {cmd::kNewRichText, kFieldRtfText},
    {cmd::kNewBarcode, kFieldBarcode},     {cmd::kNewCounterBarcode, kFieldAutonumBarcode},
    {cmd::kNewPdf417, kFieldPdf417},       {cmd::kNewDataMatrix, kFieldDatamatrix},
    {cmd::kNewCodablock, kFieldCodablock}, {cmd::kNewQrCode, kFieldQrCode},
    {cmd::kNewMaxiCode, kFieldMaxiCode},   {cmd::kNewRectangle, kFieldRectangle},
    {cmd::kNewLine, kFieldLine},           {cmd::kNewCircle, kFieldCircle},
    {cmd::kNewMagStripe, kFieldMagStripe}, {cmd::kNewRfid, kFieldRfId},
};

}  // namespace

int RunSaveRequest(COVNDoc& doc, int fixedData, const std::u16string& path) {
  CLabel* label = doc.Label();
  if (!label) return 0;
  if (fixedData) {
    CFieldList& list = label->FieldList();
    for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) f->SetFieldToFixedData();
    doc.SetModifiedFlag(true);
    if (doc.Hub().Panes().updateFieldTree) doc.Hub().Panes().updateFieldTree(label);
  }
  const std::u16string target = path.empty() ? doc.LabelPath() : path;
  if (target.empty()) return 0;
  return doc.OnSaveDocument(target, false) ? 1 : 0;
}

FieldCommands::FieldCommands(LabelDocuments& docs) : QObject(&docs), docs_(docs) {
  CMainFrame& f = docs.Frame();
  for (const NewFieldCommand& n : kNewFields) f.SetHandler(n.command, [this, n] { NewField(n.fieldType); });
  f.SetHandler(cmd::kDelete, [this] { Delete(); });
  f.SetHandler(cmd::kCut, [this] { Cut(); });
  f.SetHandler(cmd::kCopy, [this] { Copy(); });
  f.SetHandler(cmd::kPaste, [this] { Paste(); });
  for (int c : {cmd::kImageCopy, cmd::kImageCopyFramed, cmd::kImageSave, cmd::kImageSaveFramed})
    f.SetHandler(c, [this, c] { LabelImage(c); });
  f.SetHandler(cmd::kUndo, [this] { Undo(false); });
  f.SetHandler(cmd::kRedo, [this] { Undo(true); });
  for (int c : {cmd::kAlignLeft, cmd::kAlignTop, cmd::kAlignRight, cmd::kAlignBottom, cmd::kAlignHCentre,
                cmd::kAlignVCentre})
    f.SetHandler(c, [this, c] { Align(c); });
  docs.alignFields = [this](int command, bool toLabel) { Align(command, toLabel); };
  f.SetHandler(cmd::kAlignToLabel, [this] {
    docs_.State().alignToLabel = !docs_.State().alignToLabel;
    docs_.Frame().StateChanged();
  });
  for (int c : {cmd::kZoomIn, cmd::kZoomOut, cmd::kZoomWhole, cmd::kZoomActual})
    f.SetHandler(c, [this, c] { Zoom(c); });
  for (int c : {cmd::kViewTurn90, cmd::kViewTurn180, cmd::kViewNoTurn}) f.SetHandler(c, [this, c] { ViewRotation(c); });
  for (int c : {cmd::kBothSides, cmd::kFrontBack}) f.SetHandler(c, [this, c] { Sides(c); });
  for (int c : {cmd::kOrderLater, cmd::kOrderEarlier, cmd::kOrderToEnd, cmd::kOrderToStart})
    f.SetHandler(c, [this, c] { FieldOrder(c); });
  for (int c : {cmd::kLockSelected, cmd::kLockGroup, cmd::kLockAll, cmd::kUnlockAll})
    f.SetHandler(c, [this, c] { Lock(c); });
  for (int c : {cmd::kRotateSelected, cmd::kRotateAll, cmd::kRotateLabel, cmd::kTurnLabel})
    f.SetHandler(c, [this, c] { Rotate(c); });
  f.SetHandler(cmd::kRotateSelectedItem, [this] { Rotate(cmd::kRotateSelected); });
  f.SetHandler(cmd::kRotateSmall, [this] { RotateSmall(); });
  f.SetHandler(cmd::kMakeFixed, [this] { MakeAllFixed(); });
  f.SetHandler(cmd::kNewGraphic, [this] { NewGraphicField(); });
  f.SetHandler(cmd::kShowRuler, [this] { ToggleView(cmd::kShowRuler); });
  // the database field markers' switch changes nothing the label shows: it has no handler
  for (int c : {cmd::kShowGrid, cmd::kShowBorders}) f.SetHandler(c, [this, c] { ToggleView(c); });
}

bool FieldCommands::AlignToLabel() const { return docs_.State().alignToLabel; }

COVNDoc* FieldCommands::Doc() const { return docs_.Active(); }
CLabel* FieldCommands::Label() const { return Doc() ? Doc()->Label() : nullptr; }

CLabel* FieldCommands::LabelOrBeep() const {
  CLabel* label = Label();
  if (!label) QApplication::beep();
  return label;
}

void FieldCommands::Changed(bool modified) {
  COVNDoc* doc = Doc();
  if (!doc) return;
  if (modified) doc->SetModifiedFlag(true);
  if (docs_.Panes().updateFieldTree) docs_.Panes().updateFieldTree(doc->Label());
  if (doc->View()) {
    doc->View()->LabelChanged();
    // a deleted, pasted or undone field changes the selection the panes show
    doc->View()->SelectionChanged();
  }
  docs_.Frame().StateChanged();
}

bool FieldCommands::NewField(int fieldType) {
  COVNDoc* doc = Doc();
  CLabel* label = Label();
  if (!label || docs_.EditLock()) return false;
  CField* field = label->GetNewFieldFromType(fieldType);
  if (!field) return false;
  const int changed = doc->View() ? doc->View()->Editing().RunFieldPropertyEditing(field, 1) : 0;
  if (!changed) {
    delete field;  // the modified state stays as it was
    return false;
  }
  InsertSelected(*label, field);  // the property editing already put it on the side shown
  if (field->IsCountField()) doc->View()->Editing().CheckCounters();
  return true;
}

void FieldCommands::InsertSelected(CLabel& label, CField* field) {
  label.FieldList().FldUnselectAllFields();
  label.AddField(field, 1, 1);
  label.FieldList().FldSetFieldMainSelected(field);
  label.Data().selectionCount = 1;
  label.RefreshLabel(-1);
  Changed();
}

bool FieldCommands::NewGraphicField(const QString& chosen) {
  COVNDoc* doc = Doc();
  CLabel* label = Label();
  if (!label || docs_.EditLock()) return false;
  QString fieldPath;
  const QString path = chosen.isEmpty() ? docs_.Frame().ChooseGraphicFile(QString(), nullptr, &fieldPath) : chosen;
  if (path.isEmpty()) return false;
  CFldGraphic* field = NewPictureField(*label);
  // turned against the view's rotation: adding the field turns it with the view again
  const int turns = (4 - label->Extra().viewRotation % 4) % 4;
  if (!field->LoadNewBitmap(path.toStdU16String(), turns, 1, 0)) {
    delete field;  // a picture that cannot be loaded leaves nothing behind
    return false;
  }
  doc->SetModifiedFlag(true);
  InsertSelected(*label, field);
  return true;
}

void FieldCommands::RemoveSelected(CLabel& label) {
  label.RemoveSelectedFields();
  label.Data().selectionCount = 0;
  Changed();
}

void FieldCommands::Delete() {
  CLabel* label = Label();
  if (!label || docs_.EditLock()) return;
  if (!label->GetSelectedField()) return;
  RemoveSelected(*label);
}

// The fields go only once the clipboard holds them: a failed copy loses nothing.
void FieldCommands::Cut() {
  COVNDoc* doc = Doc();
  CLabel* label = Label();
  if (!label || !doc->View() || docs_.EditLock()) return;
  if (!label->GetSelectedField()) return;
  if (CopyFieldsToClipboard(*doc->View(), false)) RemoveSelected(*label);
}

void FieldCommands::Copy() {
  COVNDoc* doc = Doc();
  CLabel* label = Label();
  if (!label || !doc->View() || !label->GetSelectedField()) return;
  CopyFieldsToClipboard(*doc->View(), true);
  docs_.Frame().StateChanged();
}

void FieldCommands::Paste() {
  COVNDoc* doc = Doc();
  CLabel* label = Label();
  if (!label || !doc->View() || docs_.EditLock()) return;
  const bool pasted = PasteFromClipboard(*doc->View());
  label->RefreshLabel(-1);
  Changed(pasted);
}

void FieldCommands::LabelImage(int command) {
  COVNDoc* doc = Doc();
  if (!Label() || !doc->View()) return;
  const bool framed = command == cmd::kImageCopyFramed || command == cmd::kImageSaveFramed;
  const bool toFile = command == cmd::kImageSave || command == cmd::kImageSaveFramed;
  CopyLabelImage(*doc->View(), framed, toFile);
}

void FieldCommands::Undo(bool redo) {
  CLabel* label = Label();
  if (!label) return;
  CUndoRedo& u = label->UndoRedo();
  if (redo ? !u.HaveRedo() : !u.HaveUndo()) return;
  if (redo)
    u.Redo();
  else
    u.Undo();
  label->FieldList().UpdateInternalFieldList(label->FieldList().GetFieldTableSortOrder());
  int selected = 0;
  for (CField* f = label->FieldList().FldGetFirstField(); f; f = label->FieldList().FldGetNextField(f))
    selected += f->IsFieldSelected() != 0;
  label->Data().selectionCount = selected;
  label->RefreshLabel(-1);
  Changed();
}

void FieldCommands::Align(int command) { Align(command, AlignToLabel()); }

void FieldCommands::Align(int command, bool toLabel) {
  COVNDoc* doc = Doc();
  CLabel* label = Label();
  if (!label || !doc->View() || docs_.EditLock()) return;
  // what is left on a turned view is another edge of the label
  const int turns = label->Extra().viewRotation & 3;
  const int index = toLabel ? AlignCommandForRotation(211 + command - cmd::kAlignLeft, turns) - 211
                            : AlignCommandForRotation(191 + command - cmd::kAlignLeft, turns) - 191;
  if (index < 0 || index > 5) return;  // 0 left ... 5 vertical centre
  CMouseFieldHandle& h = doc->View()->Editing().Handler();
  const std::vector<CField*> selected = h.SelectedFields();
  if (selected.empty() || (!toLabel && selected.size() < 2)) return;
  const RECT ref = index >= 4 ? h.GetSelectionRect() : selected.front()->Record().box;
  bool grouped = false;
  for (CField* f : selected) {
    if (!toLabel && index < 4 && f == selected.front()) continue;
    const RECT b = f->Record().box;
    const POINT d = toLabel ? geom::AlignToLabelOffset(211 + index, label->Record().width, label->Record().height, b)
                            : geom::AlignOffset(191 + index, ref, b);
    if (!d.x && !d.y) continue;
    h.RecordUndo(f, grouped);
    grouped = true;
    f->AdjustFieldBox(d.x, d.y);
  }
  if (grouped) Changed();
}

void FieldCommands::Zoom(int command) {
  COVNDoc* doc = Doc();
  CLabel* label = Label();
  if (!label || !doc->View()) return;
  tagLABEL_VIEW& v = label->View();
  const int mode = v.viewMode == kViewModeZoom ? 1 : 0;
  int factor = v.zoomFactor;
  switch (command) {
    case cmd::kZoomIn: factor = geom::ZoomIn(mode ? factor : 0); break;
    case cmd::kZoomOut: factor = geom::ZoomOut(factor, mode); break;
    case cmd::kZoomActual: factor = 1; break;
    default: factor = 0; break;
  }
  doc->View()->SetZoom(factor);
}

void FieldCommands::ViewRotation(int command) {
  COVNDoc* doc = Doc();
  CLabel* label = Label();
  if (!label || !doc->View()) return;
  const int now = label->Extra().viewRotation;
  const int turns = command == cmd::kViewTurn90 ? now + 1 : command == cmd::kViewTurn180 ? now + 2 : 0;
  doc->View()->SetViewRotation(turns % 4);
  docs_.Frame().SetRotationStatus(turns % 4);
  Changed();
}

void FieldCommands::Sides(int command) {
  CLabel* label = Label();
  if (!label) return;
  std::uint32_t& flags = label->Record().flags;
  if (!(flags & kLabelDoubleSided)) {
    QApplication::beep();
    return;
  }
  const bool front = flags & kLabelViewFront, back = flags & kLabelViewBack;
  std::uint32_t shown = kLabelViewFront;
  if (command == cmd::kFrontBack)
    shown = back && !front ? kLabelViewFront : kLabelViewBack;  // one side, the other one
  else
    shown = front && back ? kLabelViewFront : kLabelViewFront | kLabelViewBack;  // both, or the front
  flags = (flags & ~(kLabelViewFront | kLabelViewBack)) | shown;
  if (Doc()) Doc()->UpdateTitle();
  label->NewLabelSizeExEx(1, 1, 0);
  Changed();
}

void FieldCommands::FieldOrder(int command) {
  CLabel* label = LabelOrBeep();
  if (!label) return;
  CField* f = label->GetSelectedField();
  if (!f) return;
  CFieldList& list = label->FieldList();
  if (command == cmd::kOrderToEnd) {
    if (list.FldGetLastField() == f) return;  // already last: nothing changes
    list.FldMoveBottom(f, 1, 0);
  } else {
    label->MoveSelectedField(command == cmd::kOrderLater ? 3 : command == cmd::kOrderEarlier ? 2 : 1);
  }
  Changed();
}

void FieldCommands::Lock(int command) {
  CLabel* label = LabelOrBeep();
  if (!label) return;
  if (command == cmd::kLockAll || command == cmd::kUnlockAll)
    label->LockAllFields(command == cmd::kLockAll ? 1 : 0);
  else
    label->LockSelectedFields(1);
  Changed();
}

void FieldCommands::Rotate(int command) {
  CLabel* label = Label();
  if (!label || docs_.EditLock()) return;
  switch (command) {
    case cmd::kRotateSelected: label->RotateFields90(0); break;
    case cmd::kRotateAll: label->RotateFields90(1); break;
    case cmd::kRotateLabel: label->RotateLabel90(1, 1); break;
    default: label->RotateLabel180(1, 1); break;
  }
  Changed();
}

void FieldCommands::RotateSmall() {
  CLabel* label = Label();
  if (!label || docs_.EditLock() || !label->CheckIfSmallRotatePossible()) return;
  CField* field = label->GetSelectedField();
  const auto rotation = field->Record().rotation;
  const RECT box = field->Record().box;
  label->RotateSmall();
  field->UpdateStatusWindow();
  // a cancel or the same angle again leaves the label as it was: no save question for it
  const RECT after = field->Record().box;
  const bool turned = field->Record().rotation != rotation || after.left != box.left || after.top != box.top ||
                      after.right != box.right || after.bottom != box.bottom;
  Changed(turned);
}

void FieldCommands::MakeAllFixed() {
  CLabel* label = Label();
  if (!label || docs_.EditLock()) return;
  const int answer = TaskMessageBox(docs_.Text(engtext::IDS_LOCALSAVEASWARNING), docs_.Text(engtext::IDS_WARNING),
                                    kIconWarning, &docs_.Frame(), u"", kButtonsYesNo);
  if (answer != kResultYes) return;
  bool grouped = false;
  CFieldList& list = label->FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    label->UndoRedo().AddUndoPoint(URD_CHANGE, f, grouped ? 1 : 0);
    grouped = true;
    f->SetFieldToFixedData();
  }
  Changed();
}

void FieldCommands::ToggleView(int command) {
  auto& setup = docs_.State().setup.Data();
  if (command == cmd::kShowRuler) {
    setup.ShowRuler = setup.ShowRuler ? 0 : 1;
    for (COVNDoc* d : docs_.Documents())
      if (d->View()) d->View()->SetRuler(setup.ShowRuler != 0, setup.Metric != 0);
    if (CLabel* label = Label()) label->NewLabelSizeExEx(1, 1, 0);
    Changed(false);
    return;
  }
  std::int32_t& value = command == cmd::kShowGrid ? setup.ShowGrid : setup.ShowFieldBorder;
  value = value ? 0 : 1;
  Changed(false);
}

}  // namespace designer
