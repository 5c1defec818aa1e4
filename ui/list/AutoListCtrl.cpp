#include "ui/list/AutoListCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <numeric>

#include "ui/list/AutoModel.h"
#include "ui/list/ColorDelegate.h"
#include "ui/list/FilterDialog.h"
#include "ui/list/HeaderCtrlAuto.h"
#include "ui/list/HeaderCtrlEx.h"
#include "ui/list/ListImages.h"
#include "ui/list/RowSort.h"

namespace ui {

namespace {
constexpr std::size_t kRowStep = 4096;  // the row array grows by this many entries

struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

CListCtrlAuto::CListCtrlAuto(QWidget* parent)
    : EditGrid(parent),
      model_(nullptr),
      header_(nullptr),
      checkOff_(CheckMarkImage(false)),
      checkOn_(CheckMarkImage(true)),
      filterOff_(FilterButtonImage(false)),
      filterOn_(FilterButtonImage(true)),
      markUp_(SortMarkImage(true)),
      markDown_(SortMarkImage(false)) {
  model_ = new AutoModel(this);
  header_ = new CHeaderCtrlAuto(this);
  setModel(model_);
  setHorizontalHeader(header_);
  verticalHeader()->hide();
  setShowGrid(false);
  setWordWrap(false);
  setIconSize(QSize(15, 15));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setMouseTracking(true);
  setItemDelegate(new ColorDelegate(this, [this](int r, int c, bool s) { return ResolveColors(r, c, s); }));
  QObject::connect(header_, &QHeaderView::sectionClicked, this, [this](int column) { HeaderClicked(column); });
  runFilterDialog = [](dlgFilterDialog& d) { return d.exec(); };
  setAccessibleName(QStringLiteral("List"));
}

CListCtrlAuto::~CListCtrlAuto() = default;

CListCtrlAuto::ColumnInfo* CListCtrlAuto::Column(int column) {
  return column >= 0 && column < GetColumnCount() ? &columns_[std::size_t(column)] : nullptr;
}

int CListCtrlAuto::InsertColumn(int position, const QString& text, Qt::Alignment align, int width) {
  position = std::clamp(position, 0, GetColumnCount());
  model_->BeginInsertColumn(position);
  ColumnInfo info;
  info.header = text;
  info.align = align;
  columns_.insert(columns_.begin() + position, std::move(info));
  for (auto& r : rows_)
    if (int(r->cells.size()) > position) r->cells.insert(r->cells.begin() + position, Cell{});
  model_->EndInsertColumn();
  header_->resizeSection(position, width);
  header_->SetLockWidths(!widthsAdjustable_);
  return position;
}

void CListCtrlAuto::SetColumnState(int column, int buttonKind) {
  for (int c = 0; c < GetColumnCount(); ++c)
    if (column < 0 || c == column) columns_[std::size_t(c)].buttonKind = buttonKind;
  header_->viewport()->update();
}

void CListCtrlAuto::SetColumnFormat(int column, int compareKind) {
  ColumnInfo* info = Column(column);
  if (!info) return;
  info->sortFlags = kSortToggles;
  info->compareKind = compareKind;
  info->compare = nullptr;
  SetColumnSortRank(column);
  header_->viewport()->update();
}

void CListCtrlAuto::SetColumnSortRank(int column) {
  ColumnInfo* info = Column(column);
  if (!info) return;
  int highest = -1;
  for (int c = 0; c < GetColumnCount(); ++c) {
    ColumnInfo& o = columns_[std::size_t(c)];
    if (c == column) continue;
    if (o.sortFlags == 0 || (o.sortFlags & kSortToggles)) o.rank = -1;
    highest = std::max(highest, o.rank);
  }
  info->rank = (info->sortFlags != 0 && info->sortFlags != kSortToggles) ? highest + 1 : -1;
}

int CListCtrlAuto::InsertItem(int position, const QString& text) {
  QStringList cells{text};
  for (int c = 1; c < GetColumnCount(); ++c) cells.append(QString());
  const int count = RowCount();
  if (position > count) return 0;
  const int at = position < 0 ? count : position;
  if (!InsertRowData(cells, at)) return 0;
  return std::min(at, GetItemCount() - 1);
}

bool CListCtrlAuto::InsertRowData(const QStringList& cells, int position) {
  const int count = RowCount();
  if (position > count) return false;
  const int at = position < 0 ? count : position;
  auto row = std::make_unique<CRowData>();
  row->insertPosition = at;
  row->cells.resize(std::size_t(cells.size()));
  for (int i = 0; i < cells.size(); ++i) row->cells[std::size_t(i)].text = cells[i];
  if (rows_.size() == rows_.capacity()) rows_.reserve(rows_.size() + kRowStep);
  const bool shown = visible_ < 0 || at <= visible_;
  if (shown) model_->BeginInsertRow(std::min(at, GetItemCount()));
  rows_.insert(rows_.begin() + at, std::move(row));
  if (visible_ >= 0 && shown) ++visible_;
  if (shown) model_->EndInsertRow();
  return true;
}

int CListCtrlAuto::GetItemCount() const { return visible_ < 0 ? RowCount() : std::min(visible_, RowCount()); }

CListCtrlAuto::CRowData* CListCtrlAuto::Row(int row) const {
  return row >= 0 && row < RowCount() ? rows_[std::size_t(row)].get() : nullptr;
}

bool CListCtrlAuto::SetItemText(int row, int column, const QString& text) {
  CRowData* r = Row(row);
  if (!r || column < 0 || column >= GetColumnCount()) return false;
  if (int(r->cells.size()) <= column) r->cells.resize(std::size_t(column) + 1);
  r->cells[std::size_t(column)].text = text;
  if (row < GetItemCount()) model_->RowChanged(row);
  return true;
}

QString CListCtrlAuto::GetItemText(int row, int column) const {
  const CRowData* r = Row(row);
  if (!r || column < 0 || column >= int(r->cells.size())) return {};
  return r->cells[std::size_t(column)].text;
}

int CListCtrlAuto::GetItemTextBuffer(int row, int column, char16_t* buffer) const {
  if (!buffer) return 0;
  const QString text = GetItemText(row, column);
  const int n = std::min<int>(int(text.size()), 499);
  std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), n, buffer);
  buffer[n] = 0;
  return n;
}

void CListCtrlAuto::SetItemValue(int row, std::intptr_t value) {
  if (CRowData* r = Row(row)) r->item.value = value;
}

CListCtrlAuto::CellInfo* CListCtrlAuto::CellInfoOf(int row, int column, bool create) {
  CRowData* r = Row(row);
  if (!r || column < 0 || column >= GetColumnCount()) return nullptr;
  if (int(r->cells.size()) <= column) {
    if (!create) return nullptr;
    r->cells.resize(std::size_t(column) + 1);
  }
  auto& info = r->cells[std::size_t(column)].info;
  if (!info && create) info = std::make_unique<CellInfo>();
  return info.get();
}

bool CListCtrlAuto::DeleteItem(int row) {
  if (!Row(row)) return false;
  const bool shown = row < GetItemCount();
  if (shown) model_->BeginRemoveRow(row);
  rows_.erase(rows_.begin() + row);
  if (visible_ >= 0 && shown) --visible_;
  if (shown) model_->EndRemoveRow();
  return true;
}

void CListCtrlAuto::FreeRowData() {
  model_->LayoutAboutToChange();
  rows_.clear();
  rows_.shrink_to_fit();
  visible_ = -1;
  model_->Reset();
}

void CListCtrlAuto::UnselectAllItems() {
  if (!keepSelection) clearSelection();
}

void CListCtrlAuto::SetChecked(int row, bool checked) {
  if (CRowData* r = Row(row)) {
    r->item.checked = checked ? 1 : 0;
    if (row < GetItemCount()) model_->RowChanged(row);
  }
}

void CListCtrlAuto::Reorder(const std::vector<int>& order) {
  // order covers the first order.size() rows
  model_->LayoutAboutToChange();
  std::vector<std::unique_ptr<CRowData>> sorted;
  sorted.reserve(order.size());
  for (int i : order) sorted.push_back(std::move(rows_[std::size_t(i)]));
  std::move(sorted.begin(), sorted.end(), rows_.begin());
  model_->LayoutChanged();
}

void CListCtrlAuto::SortRows() {
  const int n = visible_ < 0 ? RowCount() : std::min(visible_, RowCount());
  std::vector<int> order(std::size_t(std::max(n, 0)));
  std::iota(order.begin(), order.end(), 0);
  auto byRows = [&](auto less) { std::stable_sort(order.begin(), order.end(), less); };
  if (restoreMode_) {
    // insertion order; these modes come before an owner's callback, which knows nothing
    // of hidden rows
    byRows([&](int a, int b) { return rows_[std::size_t(a)]->insertPosition < rows_[std::size_t(b)]->insertPosition; });
  } else if (hiddenLastMode_) {
    byRows([&](int a, int b) {
      const CRowData &x = *rows_[std::size_t(a)], &y = *rows_[std::size_t(b)];
      if (x.hidden != y.hidden) return y.hidden;
      return x.insertPosition < y.insertPosition;
    });
  } else if (multiColumnSort) {
    std::vector<ui::SortColumn> ranked;
    for (int rank = 0;; ++rank) {
      auto it = std::find_if(columns_.begin(), columns_.end(), [rank](const ColumnInfo& c) { return c.rank == rank; });
      if (it == columns_.end()) break;
      ranked.push_back({int(it - columns_.begin()), OrderOfKind(ListFamily::Auto, it->compareKind), it->direction});
    }
    if (ranked.empty()) return;
    RowSource src;
    src.text = [this](int r, int c) { return GetItemText(r, c); };
    src.checked = [this](int r) { return showCheckMarks && rows_[std::size_t(r)]->item.checked; };
    order = SortRowOrder(n, ranked, src);
  } else {
    ColumnInfo* info = Column(sortColumn_);
    if (!info) return;
    int direction = info->direction;
    if (info->sortFlags == kSortAscending || info->sortFlags == kSortDescending)
      direction = info->sortFlags == kSortAscending ? 1 : -1;
    if (direction == 0) return;
    if (info->compare) {
      // the sorted column's own callback, looked up at every sort
      const CompareFn compare = info->compare;
      const int column = sortColumn_;
      byRows([&](int a, int b) {
        return compare(rows_[std::size_t(a)]->item.value, rows_[std::size_t(b)]->item.value, column) * direction < 0;
      });
    } else {
      RowSource src;
      src.text = [this](int r, int c) { return GetItemText(r, c); };
      src.checked = [this](int r) { return showCheckMarks && rows_[std::size_t(r)]->item.checked; };
      order = SortRowOrder(n, {{sortColumn_, OrderOfKind(ListFamily::Auto, info->compareKind), direction}}, src);
    }
  }
  Reorder(order);
  if (!clickWithoutSelection) clearSelection();
  viewport()->update();
  header_->viewport()->update();
  if (onSorted) onSorted(sortColumn_);
}

bool CListCtrlAuto::SortByColumn(int column, bool toggle) {
  WaitCursor wait;
  ColumnInfo* info = Column(column);
  if (!info || info->sortFlags < kSortToggles) return false;
  if (toggle) info->direction = info->direction < 0 ? 1 : -1;
  if (info->sortFlags & kSortToggles) {
    if (!(info->sortFlags & 3)) info->sortFlags |= kSortDescending;
    if (toggle) info->sortFlags ^= 3;
  }
  sortColumn_ = column;
  setUpdatesEnabled(false);
  SortRows();
  setUpdatesEnabled(true);
  header_->setSortIndicator(column, (info->sortFlags & kSortAscending) ? Qt::AscendingOrder : Qt::DescendingOrder);
  return true;
}

void CListCtrlAuto::HeaderClicked(int column) {
  ColumnInfo* info = Column(column);
  if (!info || noSortByClick || !(info->sortFlags & kSortToggles)) return;
  if (!multiColumnSort) {
    SortByColumn(column, true);
    return;
  }
  if (info->rank < 0) {
    int highest = -1;
    for (ColumnInfo& c : columns_) {
      if (c.rank >= 0 && newSortedColumnFirst) ++c.rank;
      highest = std::max(highest, c.rank);
    }
    info->rank = newSortedColumnFirst ? 0 : highest + 1;
    info->direction = -1;
    info->sortFlags = kSortToggles;
    SortByColumn(column, true);
  } else if (info->direction > 0) {
    SortByColumn(column, true);
  } else {
    const int rank = info->rank;
    for (ColumnInfo& c : columns_)
      if (c.rank > rank) --c.rank;
    info->rank = -1;
    const bool anyRanked = std::any_of(columns_.begin(), columns_.end(), [](const ColumnInfo& c) { return c.rank >= 0; });
    if (anyRanked) {
      SortByColumn(column, true);
    } else {
      ResetSort();
    }
  }
}

void CListCtrlAuto::ResetSort() {
  header_->ClearMarks();
  for (ColumnInfo& c : columns_) {
    c.direction = -1;
    SetColumnFilter(c, c.filterText, false, false);
  }
  for (auto& r : rows_) r->hidden = false;
  visible_ = -1;
  setUpdatesEnabled(false);
  restoreMode_ = true;
  SortRows();
  restoreMode_ = false;
  sortColumn_ = -1;
  model_->Reset();
  setUpdatesEnabled(true);
  header_->setSortIndicator(-1, Qt::AscendingOrder);
}

void CListCtrlAuto::SetColumnFilter(ColumnInfo& info, const QString& text, bool exact, bool on) {
  info.filterText = text;
  info.filterOn = on;
  info.exactMatch = on && exact;
  if (info.buttonKind == kFilterButton) info.filterActive = on ? 1 : 0;
}

bool CListCtrlAuto::MatchFilterText(const QString& cell, const QString& filter, bool exact) {
  const QString a = cell.toLower(), b = filter.toLower();
  return exact ? a == b : a.contains(b);
}

int CListCtrlAuto::RunFilterDialog(int column, QRect headerCell) {
  if (!Column(column)) return 0;
  dlgFilterDialog dialog(this, column, headerCell);
  const int result = runFilterDialog ? runFilterDialog(dialog) : -1;
  if (result == dlgFilterDialog::kQuitAndSearch) {
    ApplyFilter(column, dialog.filterText, dialog.exactMatch, true);
  } else if (result == dlgFilterDialog::kQuitClearFilter) {
    ApplyFilter(column, QString(), false, false);
  }
  // anything else ("Quit", a click outside, a dialog that could not be shown) changes nothing
  return result;
}

void CListCtrlAuto::ApplyFilter(int column, const QString& text, bool exact, bool on) {
  ColumnInfo* info = Column(column);
  if (!info) return;
  SetColumnFilter(*info, text, exact, on);
  std::vector<int> filtered;
  for (int c = 0; c < GetColumnCount(); ++c)
    if (columns_[std::size_t(c)].filterOn) filtered.push_back(c);
  int visible = 0;
  for (auto& r : rows_) {
    r->hidden = false;
    for (int c : filtered) {
      const QString cell = c < int(r->cells.size()) ? r->cells[std::size_t(c)].text : QString();
      const ColumnInfo& f = columns_[std::size_t(c)];
      if (!MatchFilterText(cell, f.filterText, f.exactMatch)) {
        r->hidden = true;
        break;
      }
    }
    if (!r->hidden) ++visible;
  }
  setUpdatesEnabled(false);
  const bool noneHidden = visible == RowCount();
  restoreMode_ = noneHidden;
  sortColumn_ = column;
  info->direction = 1;
  visible_ = -1;
  hiddenLastMode_ = true;
  SortRows();  // visible rows first, each group in insertion order
  hiddenLastMode_ = false;
  restoreMode_ = false;
  info->direction = -1;
  sortColumn_ = -1;
  visible_ = noneHidden ? -1 : visible;
  model_->Reset();
  setUpdatesEnabled(true);
  header_->viewport()->update();
  if (onFilterApplied) onFilterApplied(column);
}

void CListCtrlAuto::HeaderButton(int column, QRect cell) {
  const ColumnInfo* info = Column(column);
  if (!info) return;
  if (info->buttonKind == kOwnerButton) {
    if (onOwnerButton) onOwnerButton(column, cell);
  } else if (info->buttonKind == kFilterButton) {
    RunFilterDialog(column, cell);
  }
}

void CListCtrlAuto::HeaderButtonByKey(int column) { HeaderButton(column, HeaderCellInList(header_, column)); }

void CListCtrlAuto::SetWidthsAdjustable(bool on) {
  widthsAdjustable_ = on;
  header_->SetLockWidths(!on);
}

bool CListCtrlAuto::AutoSizeColumns(int margin) {
  const int n = GetColumnCount();
  if (n == 0) return false;
  const QFontMetrics cellFont(font());
  QFont hf = header_->HeaderFont();
  hf.setPixelSize(std::max(1, hf.pixelSize() - 1));
  const QFontMetrics headFont(hf);
  const bool wasVisible = isVisible();
  setUpdatesEnabled(false);
  int total = 0;
  for (int c = 0; c < n; ++c) {
    int widest = 0;
    for (int r = 0; r < GetItemCount(); ++r)
      widest = std::max(widest, cellFont.horizontalAdvance(QLatin1Char('W') + GetItemText(r, c) + QLatin1Char(' ')));
    const int content = (widest + 2) * 110 / 100;
    const int head = headFont.horizontalAdvance(QStringLiteral("W%1W").arg(columns_[std::size_t(c)].header));
    header_->resizeSection(c, std::max(content, margin + head));
    total += header_->sectionSize(c);
  }
  const int client = viewport()->width();
  if (total < client) header_->resizeSection(n - 1, header_->sectionSize(n - 1) + client - total);
  setUpdatesEnabled(true);
  if (wasVisible) header_->viewport()->update();
  return header_->sectionViewportPosition(n - 1) + header_->sectionSize(n - 1) > client;
}

CellColors CListCtrlAuto::ResolveColors(int row, int column, bool) const {
  CellColors out;
  if (customColorsOff) return out;
  const CRowData* r = Row(row);
  if (!r) return out;
  COLORREF t = kNoColor, b = kNoColor;
  const CellInfo* cell = column < int(r->cells.size()) ? r->cells[std::size_t(column)].info.get() : nullptr;
  if (cell && (cell->background != kNoColor || cell->text != kNoColor)) {
    t = cell->text, b = cell->background;
  } else {
    t = r->item.text, b = r->item.background;
    if (hotTracking && row == hotRow_) {
      const bool listed = std::find(hotBackgrounds.begin(), hotBackgrounds.end(), b) != hotBackgrounds.end();
      t = listed ? hotTextListed : hotTextOther;
    }
    if (t == kNoColor && b == kNoColor && column < GetColumnCount()) {
      t = columns_[std::size_t(column)].text, b = columns_[std::size_t(column)].background;
    }
  }
  if (t == kNoColor && b == kNoColor) return out;
  out.background = FromColorRef(b != kNoColor ? b : (defaultBackground != kNoColor ? defaultBackground : 0xFFFFFF));
  if (t != kNoColor || defaultText != kNoColor) out.text = FromColorRef(t != kNoColor ? t : defaultText);
  return out;
}

int CListCtrlAuto::Rows() const { return GetItemCount(); }
int CListCtrlAuto::Columns() const { return GetColumnCount(); }
QString CListCtrlAuto::CellText(int row, int column) const { return GetItemText(row, column); }
void CListCtrlAuto::StoreCellText(int row, int column, const QString& text) { SetItemText(row, column, text); }
std::intptr_t CListCtrlAuto::RowValue(int row) const { return Row(row) ? Row(row)->item.value : 0; }
const void* CListCtrlAuto::RowIdentity(int row) const { return Row(row); }

int CListCtrlAuto::FindRow(const void* identity) const {
  for (int r = 0; r < GetItemCount(); ++r)
    if (rows_[std::size_t(r)].get() == identity) return r;
  return -1;
}

std::optional<EditInfo> CListCtrlAuto::ChooseEdit(int row, int column) const {
  const CRowData* r = Row(row);
  const ColumnInfo& col = columns_[std::size_t(column)];
  if (!r || col.edit.readOnly || r->item.edit.readOnly) return std::nullopt;
  const CellInfo* cell = column < int(r->cells.size()) ? r->cells[std::size_t(column)].info.get() : nullptr;
  if (cell && cell->edit.readOnly) return std::nullopt;
  EditInfo choice = defaultEdit;
  if (cell && cell->edit.HasHandler()) {
    choice = cell->edit;
  } else if (r->item.edit.HasHandler()) {
    choice = r->item.edit;
  } else if (col.edit.HasHandler()) {
    choice = col.edit;
  }
  if (choice.readOnly || !choice.HasHandler()) return std::nullopt;
  return choice;
}

void CListCtrlAuto::PrepareEdit() {
  editKeys_ = true;
  if (!keepSelection) clearSelection();
}

void CListCtrlAuto::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  const QModelIndex index = indexAt(at);
  if (!index.isValid() && !emptyAreaClicks) return;
  if (index.isValid() && e->button() == Qt::LeftButton && showCheckMarks && index.column() == 0) {
    const QRect cell = visualRect(index);
    const int iconRight = cell.left() + style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 15 + 4;
    if (at.x() < iconRight && checkMarksClickable) {
      CRowData* r = Row(index.row());
      SetChecked(index.row(), !r->item.checked);
      if (onCheckToggled) onCheckToggled(r->item.value, index.row(), r->item.checked);
      return;
    }
  }
  if (clickWithoutSelection) {
    if (index.isValid() && e->button() == Qt::LeftButton && onClickReport) onClickReport(index.row());
    return;
  }
  EditGrid::mousePressEvent(e);
}

void CListCtrlAuto::mouseDoubleClickEvent(QMouseEvent* e) {
  const QModelIndex index = indexAt(e->position().toPoint());
  if (!index.isValid() && !emptyAreaClicks) return;
  if (!clickWithoutSelection) EditGrid::mouseDoubleClickEvent(e);
  if (index.isValid() && e->button() == Qt::LeftButton) BeginEdit(index.row(), index.column(), true);
}

void CListCtrlAuto::mouseMoveEvent(QMouseEvent* e) {
  // moves are not passed on to the platform's list
  if (!hotTracking) return;
  const int row = indexAt(e->position().toPoint()).row();
  if (row != hotRow_) {
    hotRow_ = row;
    viewport()->update();
  }
}

void CListCtrlAuto::leaveEvent(QEvent* e) {
  if (hotRow_ >= 0) {
    hotRow_ = -1;
    viewport()->update();
  }
  EditGrid::leaveEvent(e);
}

void CListCtrlAuto::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !editKeys_) {
    e->ignore();  // left to the dialog before any edit
    return;
  }
  EditGrid::keyPressEvent(e);
}

}  // namespace ui
