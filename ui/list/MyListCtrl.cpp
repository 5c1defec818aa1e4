/*
 * Joins a GridModel, which holds the texts and row data, with a CHeaderCtrlEx and the cell editing
 * of EditGrid. Edit handlers, colours and read-only marks can be set per column, row or cell;
 * ResolveColors and ChooseEdit search these levels from the cell outwards. Column records sit in
 * columns_ under their column number, while row and cell records belong to the row's ItemData and
 * move with it. A header click runs SortByColumn, which works out an order of row numbers and lets
 * the model apply it.
 */
#include "ui/list/MyListCtrl.h"

#include <QMouseEvent>
#include <algorithm>
#include <numeric>

#include "ui/list/ColorDelegate.h"
#include "ui/list/GridModel.h"
#include "ui/list/HeaderCtrlEx.h"
#include "ui/list/RowSort.h"

namespace ui {

CMyListCtrl::CMyListCtrl(QWidget* parent) : EditGrid(parent), model_(new GridModel(this)), header_(new CHeaderCtrlEx(this)) {
  setModel(model_);
  setHorizontalHeader(header_);
  header_->SetSortMarker(&sortDirectionMarker);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->hide();
  setShowGrid(false);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setItemDelegate(new ColorDelegate(this, [this](int r, int c, bool s) { return ResolveColors(r, c, s); }));
  // Presses on a header button do not arrive here, because CHeaderCtrlEx keeps them from the base
  // class.
  QObject::connect(header_, &QHeaderView::sectionClicked, this, [this](int column) {
    if (!noSortByClick) SortByColumn(column, true);
  });
  setAccessibleName(QStringLiteral("List"));
}

CMyListCtrl::~CMyListCtrl() = default;

// An index out of range is clamped, so a large one appends; the result is the index really used.
// The model gets the column first, since the header can measure and resize just a section that
// exists.
int CMyListCtrl::InsertColumn(int index, const QString& text, Qt::Alignment align, int width) {
  index = std::clamp(index, 0, GetColumnCount());
  model_->InsertColumn(index, text, align);
  if (width < 0) width = header_->ContentWidth(index);
  header_->resizeSection(index, width);
  return index;
}

// The records in columns_ stay, so a column added later under the same number finds its earlier
// colours, handlers and sort settings.
bool CMyListCtrl::DeleteAllColumns() {
  while (GetColumnCount() > 0) model_->RemoveColumn(0);
  return GetColumnCount() == 0;
}

bool CMyListCtrl::SetColumnText(int column, const QString& text) {
  if (column < 0 || column >= GetColumnCount()) return false;
  model_->headers[std::size_t(column)] = text;
  // The text is written straight into the model's vector, so the change must be announced here for
  // the header to repaint.
  emit model_->headerDataChanged(Qt::Horizontal, column, column);
  return true;
}

QString CMyListCtrl::GetColumnText(int column) const {
  return column >= 0 && column < GetColumnCount() ? model_->headers[std::size_t(column)] : QString();
}

int CMyListCtrl::GetColumnCount() const { return int(model_->headers.size()); }
int CMyListCtrl::GetItemCount() const { return int(model_->rows.size()); }
int CMyListCtrl::InsertItem(int row, const QString& text) { return model_->InsertRow(row, text); }
bool CMyListCtrl::SetItemText(int row, int column, const QString& text) { return model_->SetText(row, column, text); }
QString CMyListCtrl::GetItemText(int row, int column) const { return model_->Text(row, column); }

CMyListCtrl::ItemData* CMyListCtrl::GetItemData(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return model_->rows[std::size_t(row)].data.get();
}

void CMyListCtrl::SetItemValue(int row, std::intptr_t value) {
  if (row < 0 || row >= GetItemCount()) return;
  auto& data = model_->rows[std::size_t(row)].data;
  if (!data) data = std::make_unique<ItemData>();
  data->value = value;
}

std::intptr_t CMyListCtrl::GetItemValue(int row) const {
  const ItemData* d = GetItemData(row);
  return d ? d->value : 0;
}

bool CMyListCtrl::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  model_->RemoveRow(row);
  return true;
}

void CMyListCtrl::DeleteAllItems() { model_->Clear(); }

void CMyListCtrl::SelectRow(int row) {
  selectRow(row);
  setCurrentIndex(model_->index(row, 0));
}

CMyListCtrl::CellInfo* CMyListCtrl::FindColumn(int column) {
  for (auto& c : columns_)
    if (c->column == column) return c.get();
  return nullptr;
}

const CMyListCtrl::CellInfo* CMyListCtrl::FindColumn(int column) const {
  return const_cast<CMyListCtrl*>(this)->FindColumn(column);
}

// A record may be made before its column exists, as the number is not checked. Records are held by
// pointer, so the returned reference stays valid when further columns are added.
CMyListCtrl::CellInfo& CMyListCtrl::ColumnInfo(int column) {
  if (CellInfo* c = FindColumn(column)) return *c;
  columns_.push_back(std::make_unique<CellInfo>());
  columns_.back()->column = column;
  return *columns_.back();
}

void CMyListCtrl::SetValueColumnEditHandlers(int column, BeginEditFn begin, EndEditFn end, QWidget* editor) {
  CellInfo& c = ColumnInfo(column);
  c.edit.begin = std::move(begin);
  c.edit.end = std::move(end);
  c.edit.editor = editor;
}

// Gives null for a row without item data, even with create set. The pointer leads into the row's
// cells vector, so creating another record in the same row can invalidate it.
CMyListCtrl::CellRecord* CMyListCtrl::FindCellInfo(int row, int column, bool create) {
  ItemData* d = GetItemData(row);
  if (!d) return nullptr;
  for (CellRecord& c : d->cells)
    if (c.column == column) return &c;
  if (!create) return nullptr;
  d->cells.push_back({});
  d->cells.back().column = column;
  return &d->cells.back();
}

void CMyListCtrl::SetColorCallback(ColorFn callback, std::intptr_t context, bool perItemOnly) {
  colorCallback_ = std::move(callback);
  colorContext_ = context;
  perItemColors_ = perItemOnly;
  viewport()->update();
}

// A callback takes the place of all stored colours. Otherwise the first level with a text or
// background colour wins as a whole: cell, then row, then column. A cell with just a red text
// therefore gets the default background, even if its row has a background of its own.
CellColors CMyListCtrl::ResolveColors(int row, int column, bool selected) const {
  const QColor back = defaultBackground.isValid() ? defaultBackground : palette().color(QPalette::Base);
  const QColor fore = defaultText.isValid() ? defaultText : palette().color(QPalette::Text);
  CellColors out;
  if (colorCallback_) {
    COLORREF t = ToColorRef(fore), b = ToColorRef(back);
    const COLORREF t0 = t, b0 = b;
    colorCallback_(colorContext_, row, perItemColors_ ? 0 : column, selected ? 1 : 0, &t, &b);
    out.text = FromColorRef(t);
    out.background = FromColorRef(b);
    // A selected cell is flagged when the callback changed at least one of the colours it was
    // handed.
    out.showUnselected = selected && (t != t0 || b != b0);
    return out;
  }
  COLORREF t = kNoColor, b = kNoColor;
  const ItemData* d = GetItemData(row);
  const CellRecord* cell = nullptr;
  if (d)
    for (const CellRecord& c : d->cells)
      if (c.column == column) cell = &c;
  if (cell && (cell->background != kNoColor || cell->text != kNoColor)) {
    t = cell->text, b = cell->background;
  } else if (d && (d->background != kNoColor || d->text != kNoColor)) {
    t = d->text, b = d->background;
  } else if (const CellInfo* c = FindColumn(column)) {
    t = c->text, b = c->background;
  }
  if (t == kNoColor && b == kNoColor) return out;
  out.text = t != kNoColor ? FromColorRef(t) : fore;
  out.background = b != kNoColor ? FromColorRef(b) : back;
  return out;
}

// Without kSortToggles the direction stays as the flags set it. With that flag alone, the first
// toggling click sets descending and then flips it, so it sorts ascending and the next click
// descending. A call with toggle off, as after an edit, repeats the current direction.
bool CMyListCtrl::SortByColumn(int column, bool toggle) {
  CellInfo* info = FindColumn(column);
  if (!info || column >= GetColumnCount() || !(info->sortFlags & 7)) return false;
  if (info->sortFlags & kSortToggles) {
    if (!(info->sortFlags & 3)) info->sortFlags |= kSortDescending;
    if (toggle) info->sortFlags ^= 3;
  }
  const bool ascending = info->sortFlags & kSortAscending;
  const int direction = ascending ? 1 : -1;
  sortColumn_ = column;
  std::vector<int> order;
  const int n = GetItemCount();
  if (info->compare) {
    // the sorted column's own callback, looked up at every sort
    order.resize(std::size_t(n));
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::intptr_t> values(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) values[std::size_t(r)] = GetItemValue(r);
    const CompareFn compare = info->compare;
    // The sign is applied to the result instead of reversing the finished order, so equal rows
    // keep their present order in both directions. A result of 5 becomes -5 when descending, which
    // puts a before b.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return compare(values[std::size_t(a)], values[std::size_t(b)], column) * direction < 0;
    });
  } else {
    RowSource rows;
    rows.text = [this](int r, int c) { return GetItemText(r, c); };
    order = SortRowOrder(n, {{column, OrderOfKind(ListFamily::Grid, info->compareKind), direction}}, rows);
  }
  clearSelection();
  model_->Reorder(order);
  header_->setSortIndicatorShown(true);
  header_->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  return true;
}

void CMyListCtrl::HeaderButtonByKey(int column) {
  // Makes the same report as a mouse release on the button, with the cell worked out now instead
  // of at a press.
  if (header_->ButtonRect(column).isValid() && header_->onButton) header_->onButton(column, HeaderCellInList(header_, column));
}

bool CMyListCtrl::AutoSizeColumns(int margin) {
  const int n = GetColumnCount();
  if (n == 0) return false;
  int total = 0;
  for (int c = 0; c < n; ++c) {
    const int byHeader = header_->ContentWidth(c);
    const int byContents = sizeHintForColumn(c);
    header_->resizeSection(c, margin + std::max(byHeader, byContents));
    // The real section size is added up, since the header may limit the width asked for.
    total += header_->sectionSize(c);
  }
  const int client = viewport()->width();
  // With columns of 100, 80 and 70 in a client width of 300, the last one grows by 50 to 120.
  if (total < client) header_->resizeSection(n - 1, header_->sectionSize(n - 1) + client - total);
  return header_->sectionViewportPosition(n - 1) + header_->sectionSize(n - 1) > client;
}

int CMyListCtrl::Rows() const { return GetItemCount(); }
int CMyListCtrl::Columns() const { return GetColumnCount(); }
QString CMyListCtrl::CellText(int row, int column) const { return GetItemText(row, column); }
void CMyListCtrl::StoreCellText(int row, int column, const QString& text) { SetItemText(row, column, text); }
std::intptr_t CMyListCtrl::RowValue(int row) const { return GetItemValue(row); }
// The address of the item data serves as the row's identity: it stays the same when the row moves,
// so FindRow can find the row again after a sort.
const void* CMyListCtrl::RowIdentity(int row) const { return GetItemData(row); }

int CMyListCtrl::FindRow(const void* identity) const {
  for (int r = 0; r < GetItemCount(); ++r)
    if (model_->rows[std::size_t(r)].data.get() == identity) return r;
  return -1;
}

// A read-only mark on the column, row or cell forbids editing, whatever handlers the other levels
// have. After that the closest level with a handler supplies the whole EditInfo: cell, row,
// column, then defaultEdit.
std::optional<EditInfo> CMyListCtrl::ChooseEdit(int row, int column) const {
  const CellInfo* col = FindColumn(column);
  if (col && col->edit.readOnly) return std::nullopt;
  const ItemData* d = GetItemData(row);
  if (d && d->edit.readOnly) return std::nullopt;
  const CellRecord* cell = nullptr;
  if (d)
    for (const CellRecord& c : d->cells)
      if (c.column == column) cell = &c;
  if (cell && cell->edit.readOnly) return std::nullopt;
  EditInfo choice = defaultEdit;
  if (cell && cell->edit.HasHandler()) {
    choice = cell->edit;
  } else if (d && d->edit.HasHandler()) {
    choice = d->edit;
  } else if (col && col->edit.HasHandler()) {
    choice = col->edit;
  }
  if (choice.readOnly || !choice.HasHandler()) return std::nullopt;
  return choice;
}

void CMyListCtrl::mousePressEvent(QMouseEvent* e) {
  // The base class goes first, so selection and current cell are settled before an editor opens.
  EditGrid::mousePressEvent(e);
  const QModelIndex i = indexAt(e->position().toPoint());
  if (e->button() == Qt::LeftButton && i.isValid()) BeginEdit(i.row(), i.column(), true);
}

void CMyListCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  EditGrid::mouseDoubleClickEvent(e);
  const QModelIndex i = indexAt(e->position().toPoint());
  // Qt sends the second press of a double click as this event instead of a press. An edit begun by
  // the first click is left running.
  if (e->button() == Qt::LeftButton && i.isValid() && !Editing()) BeginEdit(i.row(), i.column(), true);
}

}  // namespace ui
