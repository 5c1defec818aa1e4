// The fields of one label in list order, with arrays of them in list order and in
// dependency order (every field after the fields it takes its data from). The list owns
// its fields.
#pragma once
#include <atomic>
#include <unordered_map>
#include <vector>

#include "engine/label/model/LabelMembers.h"
#include "platform/gdi/GdiTypes.h"

class CField;
class CLabel;

class CFieldList {
 public:
  enum Order { kListOrder = 0, kDependOrder = 1 };

  CFieldList(CLabel* label, int automaticRefresh, int quietClear);
  virtual ~CFieldList();
  CFieldList(const CFieldList&) = delete;
  CFieldList& operator=(const CFieldList&) = delete;

  // How an add refreshes the arrays (with automatic refresh on).
  enum Refresh {
    kRefreshNot = 0,    // until AddsDone, which a run of adds (a label read from a file) calls once
    kRefreshNow = 1,
    kRefreshOnRead = 2  // when the current array or the count is next asked for: a client's
                        // run of single adds rebuilds them once, not once a field
  };
  int FldAdd(CField* field) { return FldAddEx(field, 1); }
  int FldAddEx(CField* field, int notify, int refresh = kRefreshNow);
  void AddsDone(int notify);
  int FldRemove(CField* field) { return FldRemoveEx(field, 1, 1); }
  int FldRemoveEx(CField* field, int refresh, int notify);
  void FldMoveUp(CField* field, int refresh, int notify);
  void FldMoveDown(CField* field, int refresh, int notify);
  void FldMoveTop(CField* field, int refresh, int notify);
  void FldMoveBottom(CField* field, int refresh, int notify);

  unsigned GetCount() const { return count_; }
  int FldExist(CField* field) const;
  // A walk starts here: its first step finds its place without a search.
  CField* FldGetFirstField() const {
    if (!head_) return nullptr;
    walked_.store(head_, std::memory_order_relaxed);
    return head_->field;
  }
  // A walk's step from where the last one left off costs no call; any other is looked up.
  CField* FldGetNextField(CField* field) const {
    const Node* node = walked_.load(std::memory_order_relaxed);
    if (!node || !field || node->field != field || duplicates_) return FindNextField(field);
    if (!node->next) return nullptr;
    walked_.store(node->next, std::memory_order_relaxed);
    return node->next->field;
  }
  CField* FldGetPreviousField(CField* field) const;
  CField* FldGetLastField() const { return tail_ ? tail_->field : nullptr; }
  int FldGetDisplayIndex(const CField* field) const;
  CField* GetLastAdded();

  CField* FldGetFirstSelectedField() const;
  CField* FldGetNextSelectedField(CField* field) const;
  int FldSetFieldSelected(CField* field);
  int FldSetFieldUnselected(CField* field);
  int FldSetFieldMainSelected(CField* field);
  void FldUnselectAllFields();

  void Clear();
  // The array of that order (null for orders 2 and 3 and above), rebuilt when stale; it
  // becomes the current array.
  CField** UpdateInternalFieldList(int order);
  int SetFieldTableSortOrder(int order);
  int GetFieldTableSortOrder() const { return order_; }
  void FillCurrentTable();
  CField** CurrentArray() const {
    SettleRefresh();
    return current_;
  }
  // The refresh an add left for the first read, done now.
  void SettleRefresh() const {
    if (refreshOwed_) const_cast<CFieldList*>(this)->UpdateInternalFieldList(order_);
  }
  // Marks both arrays stale and, with automatic refresh, rebuilds the current one.
  void MarkChanged(int refresh = 1);

 private:
  struct Node {
    CField* field;
    Node* next;
    Node* previous;
  };
  Node* Find(const CField* field) const;
  CField* FindNextField(CField* field) const;
  // Unlink and LinkAfter keep the tail; the index is kept by Insert and Erase.
  void Unlink(Node* node);
  void LinkAfter(Node* node, Node* after);  // after null: at the head
  Node* Insert(CField* field, Node* after);
  void Erase(Node* node);
  void DropNodes(bool deleteFields);
  void Notify42() const;
  void StoreCount();
  int ArrayNeedRebuild(int order) const;
  void ArrayRebuild(int order);
  void ArrRebuildNone();
  void ArrRebuildDepend();
  int HasDependenciesInThisList(const char16_t* name) const;

  CLabel* label_;
  int listStale_ = 0;
  int dependStale_ = 0;
  CField** current_ = nullptr;
  int quietClear_;
  int order_ = 1;
  int automaticRefresh_;
  int refreshOwed_ = 0;
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  // Each field's node, so that walking the list and finding a field cost no walk of it: a
  // label of a thousand fields is walked field by field from many places.
  std::unordered_map<const CField*, Node*> index_;
  unsigned duplicates_ = 0;  // nodes of a field listed before them, not in the index
  // The node a walk reached last: the next step of a walk starts from it, not from a search.
  // Cleared before its node goes; a walk on another thread at worst searches.
  mutable std::atomic<Node*> walked_{nullptr};
  unsigned count_ = 0;
  std::vector<CField*> listArray_;
  std::vector<CField*> dependArray_;
};

// Draws the coloured outlines that tell locked, printer-embedded and plain fields apart.
class CFieldBoarder : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;
  void ShowLockedBorder(HDC dc, int drawUnselected, int drawSelected);

 private:
  static void locRectangle(HDC dc, int x1, int y1, int x2, int y2);
};
