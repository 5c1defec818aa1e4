#include "engine/core/undo/UndoRedo.h"

UndoRedoElement::~UndoRedoElement() {
  // A command over many fields chains one element per field: the chain goes in a loop, its
  // last element first as before, never one nested destructor per element.
  UndoRedoElement* reversed = nullptr;
  while (chain) {
    UndoRedoElement* after = chain->chain;
    chain->chain = reversed;
    reversed = chain;
    chain = after;
  }
  while (reversed) {
    UndoRedoElement* before = reversed->chain;
    reversed->chain = nullptr;
    delete reversed;
    reversed = before;
  }
  if (kind == URD_DELETE && field && owner) owner->DestroyField(field);
  if (snapshot) {
    while (plat::GlobalUnlock(snapshot)) {
    }
    plat::GlobalFree(snapshot);
  }
}

CUndoRedo::~CUndoRedo() {
  ClearStackRec(undoTop_);
  ClearStackRec(redoTop_);
}

void CUndoRedo::ClearStackRec(UndoRedoElement* element) {
  // Iterative: a long history must not recurse once per point.
  while (element) {
    UndoRedoElement* below = element->next;
    delete element;
    element = below;
  }
}

void CUndoRedo::ClearRedoStack() {
  ClearStackRec(redoTop_);
  redoTop_ = nullptr;
}

void CUndoRedo::ClearAll() {
  ClearStackRec(undoTop_);
  undoTop_ = nullptr;
  ClearRedoStack();
}

UndoRedoElement* CUndoRedo::Make(int kind, CField* field, int quarterTurns) {
  auto* element = new UndoRedoElement(kind, field);
  element->quarterTurns = quarterTurns;
  element->owner = label_;
  if (kind == URD_CHANGE && label_) element->snapshot = label_->SnapshotField(field);
  return element;
}

void CUndoRedo::StackAdd(UndoRedoElement** top, UndoRedoElement* element, int grouped) {
  if (!element) return;
  if (grouped && *top) {
    // newest first behind the point's head
    element->chain = (*top)->chain;
    if (element->chain) element->chain->previous = element;
    element->previous = *top;
    (*top)->chain = element;
    return;
  }
  element->next = *top;
  if (*top) (*top)->previous = element;
  *top = element;
}

void CUndoRedo::AddUndoChange(CField* field, int grouped, int turns) {
  StackAdd(&undoTop_, Make(URD_CHANGE, field, turns), grouped);
  if (label_) label_->FieldsChanged();
}
void CUndoRedo::AddUndoDelete(CField* field, int grouped, int turns) {
  StackAdd(&undoTop_, Make(URD_DELETE, field, turns), grouped);
}
void CUndoRedo::AddUndoCreate(CField* field, int grouped, int turns) {
  StackAdd(&undoTop_, Make(URD_CREATE, field, turns), grouped);
}
void CUndoRedo::AddRedoChange(CField* field, int grouped, int turns) {
  StackAdd(&redoTop_, Make(URD_CHANGE, field, turns), grouped);
}
void CUndoRedo::AddRedoDelete(CField* field, int grouped, int turns) {
  StackAdd(&redoTop_, Make(URD_DELETE, field, turns), grouped);
}
void CUndoRedo::AddRedoCreate(CField* field, int grouped, int turns) {
  StackAdd(&redoTop_, Make(URD_CREATE, field, turns), grouped);
}

void CUndoRedo::AddUndoPoint(int kind, CField* field, int grouped) {
  if (label_) label_->BeforeRecording();
  ClearRedoStack();
  switch (kind) {
    case URD_DELETE:
      AddUndoDelete(field, grouped, 0);
      break;
    case URD_CREATE:
      AddUndoCreate(field, grouped, 0);
      break;
    case URD_CHANGE:
    case URD_CHANGE3:
    case URD_CHANGE4:
    case URD_CHANGE5:
    case URD_CHANGE7:
      AddUndoChange(field, grouped, 0);
      break;
    default:
      break;
  }
}

void CUndoRedo::ApplyTurns(UndoRedoElement* element) {
  int n = element->quarterTurns;
  if (!n || !label_ || !element->field) return;
  label_->TurnFieldWithLabel(element->field, ((4 - n) % 4 + 4) % 4);
}

void CUndoRedo::Exec(UndoRedoElement* head, bool undo) {
  // The chain's last element is carried out first and the head last: the first opens the
  // new point, the others join it. A loop, as a point may hold one element per field.
  UndoRedoElement* order = nullptr;
  for (UndoRedoElement* e = head; e;) {
    UndoRedoElement* after = e->chain;
    e->chain = order;
    order = e;
    e = after;
  }
  for (int grouped = 0; order; grouped = 1) {
    UndoRedoElement* next = order->chain;
    order->chain = nullptr;
    ExecOne(order, undo, grouped);
    order = next;
  }
}

void CUndoRedo::ExecOne(UndoRedoElement* element, bool undo, int grouped) {
  CField* field = element->field;
  switch (element->kind) {
    case URD_DELETE:
      if (undo)
        AddRedoCreate(field, grouped, element->quarterTurns);
      else
        AddUndoCreate(field, grouped, element->quarterTurns);
      if (label_) label_->AddFieldToList(field);
      element->field = nullptr;
      break;
    case URD_CREATE:
      if (label_ && label_->RemoveFieldFromList(field)) label_->SetModified();
      if (undo)
        AddRedoDelete(field, grouped, element->quarterTurns);
      else
        AddUndoDelete(field, grouped, element->quarterTurns);
      element->field = nullptr;
      if (label_) label_->ClearSelection();
      break;
    default:
      if (undo)
        AddRedoChange(field, grouped, element->quarterTurns);
      else
        AddUndoChange(field, grouped, element->quarterTurns);
      if (label_ && element->snapshot) label_->PasteSnapshot(field, element->snapshot);
      break;
  }
  // the turn belongs to the element's field, kept for it above
  element->field = field;
  ApplyTurns(element);
  element->field = element->kind == URD_DELETE || element->kind == URD_CREATE ? nullptr : field;
  element->next = nullptr;
  delete element;
}

int CUndoRedo::Undo() {
  UndoRedoElement* top = undoTop_;
  if (!top) return 0;
  undoTop_ = top->next;
  if (undoTop_) undoTop_->previous = nullptr;
  Exec(top, true);
  if (label_) {
    label_->ClearSelection();
    label_->AfterStep();
  }
  return 1;
}

int CUndoRedo::Redo() {
  UndoRedoElement* top = redoTop_;
  if (!top) return 0;
  redoTop_ = top->next;
  if (redoTop_) redoTop_->previous = nullptr;
  Exec(top, false);
  if (label_) label_->AfterStep();
  return 1;
}
