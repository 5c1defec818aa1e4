// A label's undo and redo history of field edits. Each point holds a snapshot of a changed
// field, a deleted field (owned by the point) or a created field; the fields of one command
// are chained to its first so that one step takes them all back.
#pragma once
#include "engine/core/undo/UndoLabel.h"

// Kinds of undo point.
enum OVM_URD_UNDOTYPE : int {
  URD_CHANGE = 1,
  URD_DELETE = 2,
  URD_CHANGE3 = 3,
  URD_CHANGE4 = 4,
  URD_CHANGE5 = 5,
  URD_CREATE = 6,
  URD_CHANGE7 = 7,
};

class UndoRedoElement {
 public:
  UndoRedoElement(int kind, CField* field) : kind(kind), field(field) {}
  virtual ~UndoRedoElement();
  UndoRedoElement(const UndoRedoElement&) = delete;
  UndoRedoElement& operator=(const UndoRedoElement&) = delete;

  int kind;
  CField* field;
  plat::HGLOBAL snapshot = nullptr;
  int quarterTurns = 0;
  UndoRedoElement* chain = nullptr;
  UndoRedoElement* next = nullptr;
  UndoRedoElement* previous = nullptr;
  IUndoLabel* owner = nullptr;  // destroys a held field
};

class CUndoRedo {
 public:
  CUndoRedo() = default;
  virtual ~CUndoRedo();
  CUndoRedo(const CUndoRedo&) = delete;
  CUndoRedo& operator=(const CUndoRedo&) = delete;

  void SetLabel(IUndoLabel* label) { label_ = label; }

  // Records one element; `grouped` chains it to the newest point.
  void AddUndoPoint(int kind, CField* field, int grouped);
  int Undo();
  int Redo();
  int HaveUndo() const { return undoTop_ != nullptr; }
  int HaveRedo() const { return redoTop_ != nullptr; }
  // The newest points, for inspection.
  const UndoRedoElement* UndoTop() const { return undoTop_; }
  const UndoRedoElement* RedoTop() const { return redoTop_; }
  void ClearRedoStack();
  // Forgets both histories (their points may name fields that are about to go).
  void ClearAll();

 private:
  UndoRedoElement* Make(int kind, CField* field, int quarterTurns);
  void AddUndoChange(CField* field, int grouped, int quarterTurns);
  void AddUndoDelete(CField* field, int grouped, int quarterTurns);
  void AddUndoCreate(CField* field, int grouped, int quarterTurns);
  void AddRedoChange(CField* field, int grouped, int quarterTurns);
  void AddRedoDelete(CField* field, int grouped, int quarterTurns);
  void AddRedoCreate(CField* field, int grouped, int quarterTurns);
  static void StackAdd(UndoRedoElement** top, UndoRedoElement* element, int grouped);
  void Exec(UndoRedoElement* head, bool undo);
  void ExecOne(UndoRedoElement* element, bool undo, int grouped);
  void ApplyTurns(UndoRedoElement* element);
  static void ClearStackRec(UndoRedoElement* element);

  IUndoLabel* label_ = nullptr;
  UndoRedoElement* undoTop_ = nullptr;
  UndoRedoElement* redoTop_ = nullptr;
};
