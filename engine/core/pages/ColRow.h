// Multi-up labels: each printed copy fills one cell of a grid of columns x rows on one
// physical label, and the printer gets the physical label when the grid is full or the
// job ends. Printing can start at a later cell of the first sheet, columns can carry extra
// offsets, and a last partly filled page can be cut to the rows used. Every label owns one;
// the print job calls it around each print command.
#pragma once
#include <array>
#include <cstdint>

#include "engine/core/labelif/IMultiUpLabel.h"

class CColRow {
 public:
  explicit CColRow(IMultiUpLabel* label) : label_(label) {}
  virtual ~CColRow() = default;
  CColRow(const CColRow&) = delete;
  CColRow& operator=(const CColRow&) = delete;

  int ColRow_GetPrintHeadPos() const { return headPos_; }
  void ColRow_SetPrintHeadPos(int position) { headPos_ = position; }
  int ColRow_GetStartSubLabel() const { return startSub_; }
  void ColRow_SetStartSubLabel(int index) { startSub_ = index; }
  void ColRow_DisablePageFlushEject(int flag) { flushEjectOff_ = flag; }
  // An eleventh column is ignored; a column set again replaces its offset.
  void ColRow_SetNewColumnOffset(int column, int offset);
  void ColRow_ClearColumnOffset();
  // The sum of the offsets of every column up to this one.
  int GetColumnOffset(int column) const;
  int IsOnPhysicalTopRow() const { return !headPos_ && !startSub_ ? 1 : 0; }

  // Adds the copies of one print command; 1 when a full physical label stands in for the
  // label, ready to print, 0 when more sub-labels are needed.
  int ColRow_HandleNewPrintCommand(const MultiUpRecord& record, int copies, int restart,
                                   const MultiUpPrintTexts& texts);
  // After a printed page: 1 when copies of the command are left for another page.
  int ColRow_HandlePrintCommandFinished();
  // Prints the partly filled page, if any.
  void ColRow_FlushPage();
  void ColRow_CloseSession();
  void ColRow_FreeAllResources();

  // The physical label of `cells` cells from (firstRow, firstColumn), row by row.
  void MakeMultiColRowLabel(const MultiUpRecord& record, int cells, int firstRow, int firstColumn);

  int Collected() const { return collected_; }
  int Capacity() const { return capacity_; }
  int CopiesLeft() const { return copiesLeft_; }
  const MultiUpRecord& PageRecord() const { return page_; }

 private:
  void Reset();

  IMultiUpLabel* label_;
  bool hasList_ = false, swapped_ = false;
  int fieldsPerSub_ = 0;
  MultiUpRecord page_{};
  int capacity_ = 0, collected_ = 0, copiesLeft_ = 0, fullPages_ = 1;
  int headPos_ = 0, startSub_ = 0;
  int flushEjectOff_ = 0, startOffsetUsed_ = 0, closing_ = 0;
  int rowStep_ = 0, emptyPageFlag_ = 0;
  int pageLength_ = 0, pageStep_ = 0;
  std::int32_t topMargin_ = 0, fedSoFar_ = 0;
  MultiUpPrintTexts texts_;
  int columns_ = 1, rows_ = 1;
  int lastColumnOffset_ = 0;
  struct ColumnOffset {
    std::uint8_t column;
    std::int16_t offset;
  };
  std::array<ColumnOffset, 10> offsets_{};
  int offsetCount_ = 0;
};
