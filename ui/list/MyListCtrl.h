// The editable grid list: rows of cell texts with an owner value per row, cells edited in
// place through the owner's callbacks and editor widgets, colours and read-only marks per
// column, row and cell, and sorting by a header click with one comparison kind per column.
#pragma once
#include <memory>
#include <vector>

#include "ui/list/EditGrid.h"

namespace ui {

class CHeaderCtrlEx;
class GridModel;
struct CellColors;

class CMyListCtrl : public EditGrid {
 public:
  // Per column: its edit information, colours and sorting.
  struct CellInfo {
    EditInfo edit;
    int column = 0;
    COLORREF background = kNoColor, text = kNoColor;
    int sortFlags = 0;  // kSortAscending | kSortDescending | kSortToggles; 0 = not sortable
    int compareKind = 0;
    CompareFn compare;
  };
  // Per cell of a row.
  struct CellRecord {
    EditInfo edit;
    COLORREF background = kNoColor, text = kNoColor;
    int column = 0;
  };
  // Per row.
  struct ItemData {
    virtual ~ItemData() = default;
    EditInfo edit;
    std::vector<CellRecord> cells;
    COLORREF background = kNoColor, text = kNoColor;
    std::intptr_t value = 0;
  };

  explicit CMyListCtrl(QWidget* parent = nullptr);
  ~CMyListCtrl() override;

  // Columns: width -1 sizes the column to its header text.
  int InsertColumn(int index, const QString& text, Qt::Alignment align = Qt::AlignLeft, int width = -1);
  bool DeleteAllColumns();
  // A column's header text; false for a column that does not exist.
  bool SetColumnText(int column, const QString& text);
  QString GetColumnText(int column) const;
  int GetColumnCount() const;
  // Rows: a new row's item data holds 0.
  int InsertItem(int row, const QString& text);
  int GetItemCount() const;
  bool SetItemText(int row, int column, const QString& text);
  QString GetItemText(int row, int column) const;
  void SetItemValue(int row, std::intptr_t value);
  std::intptr_t GetItemValue(int row) const;
  ItemData* GetItemData(int row) const;
  bool DeleteItem(int row);
  void DeleteAllItems();
  void SelectRow(int row);

  // Finds or creates the column's record.
  CellInfo& ColumnInfo(int column);
  void SetValueColumnEditHandlers(int column, BeginEditFn begin, EndEditFn end, QWidget* editor);
  // The row's record for a cell (created when `create` is set).
  CellRecord* FindCellInfo(int row, int column, bool create = false);

  void SetColorCallback(ColorFn callback, std::intptr_t context, bool perItemOnly = false);
  bool SortByColumn(int column, bool toggle);
  // Sizes each column to the wider of its header and contents plus the margin; the last one
  // also fills the client area. True when the last column reaches beyond it.
  bool AutoSizeColumns(int margin);

  CHeaderCtrlEx* Header() const { return header_; }
  int SortColumn() const { return sortColumn_; }

  bool noSortByClick = false;
  int sortDirectionMarker = 1;  // the header's sort mark follows it
  QColor defaultBackground, defaultText;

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
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  CellInfo* FindColumn(int column);
  const CellInfo* FindColumn(int column) const;
  CellColors ResolveColors(int row, int column, bool selected) const;

  GridModel* model_;
  CHeaderCtrlEx* header_;
  std::vector<std::unique_ptr<CellInfo>> columns_;
  int sortColumn_ = -1;
  ColorFn colorCallback_;
  std::intptr_t colorContext_ = 0;
  bool perItemColors_ = false;
};

}  // namespace ui
