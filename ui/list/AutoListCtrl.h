// The auto list for large, read-mostly tables: it keeps every row's cell texts itself, sorts
// by one column or by several ranked ones, hides rows that fail per-column filters (chosen
// in the column filter dialog), shows optional check marks, tracks the row under the mouse
// and edits cells in place like the grid list.
#pragma once
#include <QPixmap>
#include <QStringList>
#include <memory>
#include <vector>

#include "ui/list/EditGrid.h"

namespace ui {

class AutoModel;
class CHeaderCtrlAuto;
class dlgFilterDialog;
struct CellColors;

class CListCtrlAuto : public EditGrid {
 public:
  struct CellInfo {
    EditInfo edit;
    COLORREF background = kNoColor, text = kNoColor;
  };
  struct Cell {
    QString text;
    std::unique_ptr<CellInfo> info;
  };
  struct ItemData {
    virtual ~ItemData() = default;
    EditInfo edit;
    COLORREF background = kNoColor, text = kNoColor;
    int checked = 0;
    std::intptr_t value = 0;
  };
  struct CRowData {
    int insertPosition = 0;
    ItemData item;
    bool hidden = false;
    std::vector<Cell> cells;
  };
  enum ButtonKind { kNoButton = 0, kFilterButton = 1, kOwnerButton = 2 };
  struct ColumnInfo {
    QString header;
    Qt::Alignment align = Qt::AlignLeft;
    int buttonKind = kNoButton;
    int filterActive = 0;  // the button's picture: 1 while the filter is on
    QRect buttonRect;      // recorded when painted
    EditInfo edit;
    COLORREF background = kNoColor, text = kNoColor;
    bool filterOn = false, exactMatch = false;
    QString filterText;
    int sortFlags = 0;
    int compareKind = 0;
    CompareFn compare;
    int direction = -1;
    int rank = -1;
  };

  explicit CListCtrlAuto(QWidget* parent = nullptr);
  ~CListCtrlAuto() override;

  int InsertColumn(int position, const QString& text, Qt::Alignment align = Qt::AlignLeft, int width = 80);
  int GetColumnCount() const { return int(columns_.size()); }
  ColumnInfo* Column(int column);
  void SetColumnState(int column, int buttonKind);  // column -1: every column
  void SetColumnFormat(int column, int compareKind);
  void SetColumnSortRank(int column);

  // A negative position appends; a position beyond the rows refuses the row (result 0).
  int InsertItem(int position, const QString& text);
  bool InsertRowData(const QStringList& cells, int position = -1);
  int GetItemCount() const;  // the rows shown (those passing the filters)
  int RowCount() const { return int(rows_.size()); }
  CRowData* Row(int row) const;
  bool SetItemText(int row, int column, const QString& text);
  QString GetItemText(int row, int column) const;
  // Copies at most 499 characters and a terminator; the length copied (0 without a buffer).
  int GetItemTextBuffer(int row, int column, char16_t* buffer) const;
  void SetItemValue(int row, std::intptr_t value);
  CellInfo* CellInfoOf(int row, int column, bool create = false);
  bool DeleteItem(int row);
  void FreeRowData();
  void UnselectAllItems();
  void SetChecked(int row, bool checked);

  bool SortByColumn(int column, bool toggle);
  void SortRows();
  // What a click on a column's header text does (sorting, or ranking in multi-column mode).
  void HeaderClicked(int column);
  bool AutoSizeColumns(int margin);

  // Filters (the filter dialog).
  int RunFilterDialog(int column, QRect headerCell);
  void ApplyFilter(int column, const QString& text, bool exact, bool on);
  static void SetColumnFilter(ColumnInfo& info, const QString& text, bool exact, bool on);
  static bool MatchFilterText(const QString& cell, const QString& filter, bool exact);

  // A released header button: the filter dialog, or the owner's notice.
  void HeaderButton(int column, QRect headerCell);
  void SetWidthsAdjustable(bool on);
  CHeaderCtrlAuto* Header() const { return header_; }
  int SortColumn() const { return sortColumn_; }
  bool EditKeysOn() const { return editKeys_; }

  // Settings the owners set directly.
  bool showCheckMarks = false, checkMarksClickable = false, clickWithoutSelection = false;
  bool emptyAreaClicks = false, noSortByClick = false, keepSelection = false, customColorsOff = false;
  bool multiColumnSort = false, newSortedColumnFirst = false;
  bool hotTracking = false;
  std::vector<COLORREF> hotBackgrounds;
  COLORREF hotTextListed = kNoColor, hotTextOther = kNoColor;
  COLORREF defaultBackground = kNoColor, defaultText = kNoColor;

  // Notices to the owner.
  std::function<void(std::intptr_t value, int row, int checked)> onCheckToggled;
  std::function<void(int column)> onFilterApplied;
  std::function<void(int column)> onSorted;
  std::function<void(int row)> onClickReport;  // click without selection
  std::function<void(int column, QRect cell)> onOwnerButton;
  // The filter dialog's texts by code (1000-1005); true when the owner gave one.
  std::function<bool(int code, QString* text)> ownerText;
  // Runs the filter dialog (its exec() unless replaced); answers the dialog's result.
  std::function<int(dlgFilterDialog& dialog)> runFilterDialog;

  const QPixmap& SortMark(bool ascending) const { return ascending ? markUp_ : markDown_; }
  const QPixmap& FilterImage(bool active) const { return active ? filterOn_ : filterOff_; }
  int HotRow() const { return hotRow_; }
  CellColors ResolveColors(int row, int column, bool selected) const;

 protected:
  int Rows() const override;
  int Columns() const override;
  QString CellText(int row, int column) const override;
  void StoreCellText(int row, int column, const QString& text) override;
  std::intptr_t RowValue(int row) const override;
  const void* RowIdentity(int row) const override;
  int FindRow(const void* identity) const override;
  std::optional<EditInfo> ChooseEdit(int row, int column) const override;
  void ResortByColumn(int column) override { SortByColumn(column, false); }
  bool DeleteRow(int row) override { return DeleteItem(row); }
  void HeaderButtonByKey(int column) override;
  void PrepareEdit() override;
  bool EditKeysActive() const override { return editKeys_; }

  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void SetVisibleCount(int visible);
  void ResetSort();
  void Reorder(const std::vector<int>& order);

  friend class AutoModel;
  AutoModel* model_;
  CHeaderCtrlAuto* header_;
  std::vector<std::unique_ptr<CRowData>> rows_;
  std::vector<ColumnInfo> columns_;
  int visible_ = -1;  // rows passing the filters; -1 all
  int sortColumn_ = -1;
  bool widthsAdjustable_ = true;
  bool restoreMode_ = false, hiddenLastMode_ = false;
  bool editKeys_ = false;
  int hotRow_ = -1;
  QPixmap checkOff_, checkOn_, filterOff_, filterOn_, markUp_, markDown_;
};

}  // namespace ui
