#include "engine/label/model/FieldList.h"

#include <string>

#include "engine/core/hostif/AppIf.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "platform/trace/Trace.h"

namespace {
constexpr int kCodeFieldsChanged = 42;
constexpr int kCodeSelectionCleared = 43;
constexpr char kTraceModule[] = "LabelEngine";
constexpr unsigned kWalkedFields = 8;

std::string FieldListNarrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(*text < 0x80 ? char(*text) : '?');
  return out;
}
}  // namespace

CFieldList::CFieldList(CLabel* label, int automaticRefresh, int quietClear)
    : label_(label), quietClear_(quietClear), automaticRefresh_(automaticRefresh) {}

CFieldList::~CFieldList() {
  Clear();
  if (label_) label_->SetNumberOfFields(0);
}

CFieldList::Node* CFieldList::Find(const CField* field) const {
  // a field listed twice: its first node, as a walk finds it; a short list is walked too,
  // which costs less than hashing into the index
  if (duplicates_ || count_ <= kWalkedFields) {
    for (Node* n = head_; n; n = n->next)
      if (n->field == field) return n;
    return nullptr;
  }
  auto it = index_.find(field);
  return it == index_.end() ? nullptr : it->second;
}

void CFieldList::Unlink(Node* node) {
  if (node->previous)
    node->previous->next = node->next;
  else
    head_ = node->next;
  if (node->next)
    node->next->previous = node->previous;
  else
    tail_ = node->previous;
  node->next = node->previous = nullptr;
}

void CFieldList::LinkAfter(Node* node, Node* after) {
  node->previous = after;
  if (after) {
    node->next = after->next;
    after->next = node;
  } else {
    node->next = head_;
    head_ = node;
  }
  if (node->next)
    node->next->previous = node;
  else
    tail_ = node;
}

CFieldList::Node* CFieldList::Insert(CField* field, Node* after) {
  Node* node = new Node{field, nullptr, nullptr};
  LinkAfter(node, after);
  if (!index_.emplace(field, node).second) ++duplicates_;
  ++count_;
  return node;
}

void CFieldList::Erase(Node* node) {
  Unlink(node);
  auto it = index_.find(node->field);
  if (it != index_.end() && it->second == node) {
    index_.erase(it);
    if (duplicates_) {
      for (Node* n = head_; n; n = n->next)
        if (n->field == node->field) {
          index_.emplace(n->field, n);
          --duplicates_;
          break;
        }
    }
  } else if (duplicates_) {
    --duplicates_;
  }
  if (walked_.load(std::memory_order_relaxed) == node) walked_.store(nullptr, std::memory_order_relaxed);
  delete node;
  --count_;
}

// Each node leaves the list before its field is deleted, so a field's destructor finds no
// trace of itself here.
void CFieldList::DropNodes(bool deleteFields) {
  while (head_) {
    Node* node = head_;
    head_ = node->next;
    if (head_)
      head_->previous = nullptr;
    else
      tail_ = nullptr;
    auto it = index_.find(node->field);
    if (it != index_.end() && it->second == node)
      index_.erase(it);
    else if (duplicates_)
      --duplicates_;
    --count_;
    // the node is out of the list: a walk from a field's destructor cannot reach it
    walked_.store(nullptr, std::memory_order_relaxed);
    if (deleteFields) delete node->field;
    delete node;
  }
  count_ = 0;
}

void CFieldList::Notify42() const {
  if (label_ && label_->GetAppIf()) label_->GetAppIf()->Send(kCodeFieldsChanged, nullptr);
}

void CFieldList::MarkChanged(int refresh) {
  listStale_ = 1;
  dependStale_ = 1;
  if (automaticRefresh_ && refresh) UpdateInternalFieldList(order_);
}

int CFieldList::FldAddEx(CField* field, int notify, int refresh) {
  if (!field) return 0;
  Insert(field, tail_);
  MarkChanged(refresh == kRefreshNow);
  if (refresh == kRefreshOnRead && automaticRefresh_) refreshOwed_ = 1;
  if (notify) Notify42();
  return 1;
}

void CFieldList::AddsDone(int notify) {
  MarkChanged();
  if (notify) Notify42();
}

int CFieldList::FldRemoveEx(CField* field, int refresh, int notify) {
  Node* node = field ? Find(field) : nullptr;
  if (node) {
    Erase(node);
    MarkChanged(refresh);
  }
  if (notify) Notify42();
  return node ? 1 : 0;
}

void CFieldList::FldMoveUp(CField* field, int refresh, int notify) {
  if (!field) return;
  Node* node = Find(field);
  if (node) {
    if (!node->previous) return;
    Node* before = node->previous->previous;
    Unlink(node);
    LinkAfter(node, before);
    MarkChanged(refresh);
  }
  if (notify) Notify42();
}

void CFieldList::FldMoveDown(CField* field, int refresh, int notify) {
  if (!field) return;
  Node* node = Find(field);
  if (node) {
    if (!node->next) return;
    Node* after = node->next;
    Unlink(node);
    LinkAfter(node, after);
    MarkChanged(refresh);
  }
  if (notify) Notify42();
}

void CFieldList::FldMoveTop(CField* field, int refresh, int notify) {
  if (!field) return;
  Node* node = Find(field);
  if (node) {
    if (!node->previous) return;
    Unlink(node);
    LinkAfter(node, nullptr);
    MarkChanged(refresh);
  }
  if (notify) Notify42();
}

void CFieldList::FldMoveBottom(CField* field, int refresh, int notify) {
  if (!field) return;
  Node* node = Find(field);
  if (node) {
    if (!node->next) return;
    Unlink(node);
    LinkAfter(node, tail_);
    MarkChanged(refresh);
  }
  if (notify) Notify42();
}

int CFieldList::FldExist(CField* field) const { return field && Find(field) ? 1 : 0; }

CField* CFieldList::FindNextField(CField* field) const {
  if (!field) return nullptr;
  // a field listed twice is found as a search finds it: its first node
  Node* node = Find(field);
  if (!node || !node->next) return nullptr;
  walked_.store(node->next, std::memory_order_relaxed);
  return node->next->field;
}

CField* CFieldList::FldGetPreviousField(CField* field) const {
  Node* node = field ? Find(field) : nullptr;
  return node && node->previous ? node->previous->field : nullptr;
}

int CFieldList::FldGetDisplayIndex(const CField* field) const {
  if (!field) return -1;
  int position = 0;
  for (Node* n = head_; n; n = n->next, ++position)
    if (n->field == field) return int(count_) - position;
  return 0;
}

CField* CFieldList::GetLastAdded() {
  ArrRebuildNone();
  return listArray_.empty() ? nullptr : listArray_[0];
}

CField* CFieldList::FldGetFirstSelectedField() const {
  for (Node* n = head_; n; n = n->next)
    if (n->field->IsFieldSelected() == 2) return n->field;
  for (Node* n = head_; n; n = n->next)
    if (n->field->IsFieldSelected() == 1) return n->field;
  return nullptr;
}

CField* CFieldList::FldGetNextSelectedField(CField* field) const {
  Node* node = field ? Find(field) : nullptr;
  if (!node) return nullptr;
  for (Node* n = node->next; n; n = n->next)
    if (n->field->IsFieldSelected() == 1) return n->field;
  return nullptr;
}

int CFieldList::FldSetFieldSelected(CField* field) {
  if (!FldExist(field)) return 0;
  field->SetFieldSelected(1);
  return 1;
}

int CFieldList::FldSetFieldUnselected(CField* field) {
  if (!FldExist(field)) return 0;
  field->SetFieldSelected(0);
  return 1;
}

int CFieldList::FldSetFieldMainSelected(CField* field) {
  if (!FldExist(field)) return 0;
  CField* previous = FldGetFirstSelectedField();
  if (previous) previous->SetFieldSelected(1);
  field->SetFieldSelected(2);
  return 1;
}

void CFieldList::FldUnselectAllFields() {
  for (Node* n = head_; n; n = n->next) n->field->SetFieldSelected(0);
  if (!label_) return;
  label_->Data().mouseAction = 0;
  if (CAppIf* app = label_->GetAppIf()) {
    app->Send(kCodeSelectionCleared, nullptr);
    app->NotifySelectionChanged();
  }
}

void CFieldList::Clear() {
  if (head_) listStale_ = dependStale_ = 1;
  DropNodes(true);
  if (!quietClear_) Notify42();
  if (automaticRefresh_) UpdateInternalFieldList(order_);
  listArray_.clear();
  dependArray_.clear();
  if (current_ && order_ <= 1) current_ = nullptr;
}

int CFieldList::ArrayNeedRebuild(int order) const {
  if (order == kListOrder) return listStale_;
  if (order == kDependOrder) return dependStale_;
  return 1;
}

void CFieldList::ArrayRebuild(int order) {
  if (order == kDependOrder)
    ArrRebuildDepend();
  else
    ArrRebuildNone();
}

void CFieldList::StoreCount() {
  if (label_ && !label_->Data().multiUpFlushing) label_->SetNumberOfFields(int(count_));
}

CField** CFieldList::UpdateInternalFieldList(int order) {
  if (order > 3 || order < 0) return nullptr;
  // every refresh stores the count and makes an array current, as the owed one would have
  refreshOwed_ = 0;
  if (ArrayNeedRebuild(order)) ArrayRebuild(order);
  std::vector<CField*>* array = order == kListOrder ? &listArray_ : order == kDependOrder ? &dependArray_ : nullptr;
  current_ = array && !array->empty() ? array->data() : nullptr;
  StoreCount();
  return current_;
}

int CFieldList::SetFieldTableSortOrder(int order) {
  int old = order_;
  if (order != old) {
    if (automaticRefresh_) UpdateInternalFieldList(old);
    order_ = order;
  }
  return old;
}

void CFieldList::FillCurrentTable() {
  if (automaticRefresh_) UpdateInternalFieldList(order_);
}

void CFieldList::ArrRebuildNone() {
  listArray_.clear();
  unsigned filled = 0;
  if (count_) {
    listArray_.reserve(count_ + 1);
    for (Node* n = head_; n; n = n->next, ++filled) listArray_.push_back(n->field);
    listArray_.push_back(nullptr);  // walks stop at the first empty entry
  }
  listStale_ = 0;
  if (filled != count_) plat::Trace(kTraceModule, "Rebuild fieldList array have wrong itemcount");
}

void CFieldList::ArrRebuildDepend() {
  dependArray_.clear();
  if (!count_) {
    dependStale_ = 0;
    return;
  }
  dependArray_.reserve(count_ + 1);
  // Fields that name no source come first, in list order; the others wait in a list of
  // their own (quiet, no refresh, owning nothing: it is emptied before it goes).
  CFieldList pending(nullptr, 0, 1);
  char16_t source[400];
  for (Node* n = head_; n; n = n->next) {
    if (n->field->GetFieldOtherFieldName(source))
      pending.FldAddEx(n->field, 0);
    else
      dependArray_.push_back(n->field);
  }
  while (pending.head_) {
    bool progress = false;
    for (Node* n = pending.head_; n;) {
      Node* next = n->next;
      n->field->GetFieldOtherFieldName(source);
      std::u16string name = CField::ExtractOtherFieldName(source);
      if (!pending.HasDependenciesInThisList(name.c_str())) {
        dependArray_.push_back(n->field);
        pending.FldRemoveEx(n->field, 0, 0);
        progress = true;
      }
      n = next;
    }
    if (!progress) {
      // A ring, or a field naming itself: none of these can wait for the others, so they
      // follow in list order.
      for (Node* n = pending.head_; n; n = n->next) dependArray_.push_back(n->field);
      break;
    }
  }
  pending.DropNodes(false);  // the pending list owns no field
  unsigned placed = unsigned(dependArray_.size());
  dependArray_.push_back(nullptr);
  dependStale_ = 0;
  if (placed != count_) plat::Trace(kTraceModule, "Rebuild fieldList array have wrong itemcount");
}

int CFieldList::HasDependenciesInThisList(const char16_t* name) const {
  for (Node* n = head_; n; n = n->next) {
    if (CDepend::OtherFieldNameMatch(name, n->field->FieldName())) {
      plat::Trace(kTraceModule, "Find dependencies for the field " + FieldListNarrow(n->field->FieldName()));
      return 1;
    }
  }
  return 0;
}
