/*
 * Gathers printed copies in the cells of one physical page and has the label swap that page in for
 * its own fields once the cells are full. The print job calls ColRow_HandleNewPrintCommand; after
 * a 1 it prints and calls ColRow_HandlePrintCommandFinished, and while that returns 1 it passes
 * the same command again. collected_, copiesLeft_ and capacity_ carry the state between these
 * calls. ColRow_FlushPage prints what is still waiting at the end.
 */
#include "engine/core/pages/ColRow.h"

#include <algorithm>

void CColRow::ColRow_SetNewColumnOffset(int column, int offset) {
  lastColumnOffset_ = offset;
  for (int i = 0; i < offsetCount_; ++i)
    if (offsets_[i].column == column) {
      offsets_[i].offset = static_cast<std::int16_t>(offset);
      return;
    }
  if (offsetCount_ < static_cast<int>(offsets_.size()))
    offsets_[offsetCount_++] = {static_cast<std::uint8_t>(column), static_cast<std::int16_t>(offset)};
}

void CColRow::ColRow_ClearColumnOffset() {
  offsetCount_ = 0;
  lastColumnOffset_ = 0;
}

// Offsets add up by column number, not by the order they were set: with 10, 10 and 5 on columns 0
// to 2, column 2 moves by 25.
int CColRow::GetColumnOffset(int column) const {
  int sum = 0;
  for (int i = 0; i < offsetCount_; ++i)
    if (offsets_[i].column <= column) sum += offsets_[i].offset;
  return sum;
}

void CColRow::MakeMultiColRowLabel(const MultiUpRecord& record, int cells, int firstRow, int firstColumn) {
  label_->MultiUpNewList();
  hasList_ = true;
  page_ = record;
  label_->MultiUpSetNoEmptyLabels(record.noEmptyLabels);
  page_.columns = page_.rows = 1;
  const int columns = std::max(1, record.columns), rows = std::max(1, record.rows);
  // Pitch counts between cells and the last cell adds its own width: 3 columns of width 300 at
  // pitch 320 give 640 + 300 = 940, plus the offset.
  page_.width = record.horPitch * (columns - 1) + lastColumnOffset_ + record.width;

  int length = std::max(record.verPitch * (rows - 1) + record.height, label_->MultiUpPageSize());
  int margin = 0;
  if (!(record.flags & 1)) {
    margin = record.topMargin;
    if (label_->MultiUpMediaGap() == 0) {
      if (record.columns == 0 || record.verPitch == 0) length += margin;
      page_.topMargin = 0;
    }
  }
  pageLength_ = pageStep_ = length;
  if (rows == 1) pageStep_ = std::max(length, record.verPitch);
  // Rows the print head has already passed are cut off the page. Position 4 on 3 columns skips one
  // row, so a length of 420 at pitch 220 leaves 200 without a top margin.
  if (headPos_) {
    const int shift = (headPos_ / columns) * record.verPitch;
    pageStep_ = pageStep_ - shift - topMargin_;
    page_.verPitch = pageStep_;
    page_.height = length - shift - topMargin_;
    page_.topMargin = 0;
  } else {
    page_.verPitch = pageStep_;
    page_.height = length;
  }
  // With a single row the page record carries the margin, so the cells themselves must start at 0.
  if (rows == 1) {
    page_.topMargin = margin;
    margin = 0;
  }
  int column = firstColumn % columns, row = firstRow;
  for (int made = 0; made < cells; ++made) {
    label_->MultiUpCopyCell(column, row, column * record.horPitch + GetColumnOffset(column),
                            margin + row * record.verPitch);
    if (++column == columns) column = 0, ++row;
  }
}

int CColRow::ColRow_HandleNewPrintCommand(const MultiUpRecord& record, int copies, int restart,
                                          const MultiUpPrintTexts& texts) {
  fieldsPerSub_ = label_->MultiUpFieldCount();
  topMargin_ = std::max(0, record.topMargin);
  texts_ = texts;
  if (fieldsPerSub_ == 0) return 1;
  rowStep_ = record.verPitch ? record.verPitch : record.height;
  columns_ = std::max(1, record.columns);
  rows_ = std::max(1, record.rows);
  const int grid = columns_ * rows_;

  // A page begun at a later cell has fewer cells than the grid, so it cannot be reused and the
  // list is built anew.
  bool newPage = !hasList_ || startOffsetUsed_;
  if (collected_ == 0 && copiesLeft_ == 0 && restart) newPage = true;
  const bool offsetPage = newPage && (headPos_ || startSub_);
  if (newPage) {
    label_->MultiUpFreeList();
    hasList_ = false;
    int firstRow = 0, firstColumn = 0;
    capacity_ = grid;
    // A head position wins over a start sub-label. It keeps firstRow at 0 because the passed rows
    // are cut from the page, whereas a start sub-label keeps its true row on the full sheet.
    if (headPos_) {
      capacity_ = grid - headPos_;
      firstColumn = headPos_ % columns_;
    } else if (startSub_) {
      capacity_ = grid - startSub_;
      firstRow = startSub_ / columns_;
      firstColumn = startSub_ % columns_;
    }
    capacity_ = std::max(1, capacity_);
    MakeMultiColRowLabel(record, capacity_, firstRow, firstColumn);
    if (fedSoFar_ || headPos_) page_.topMargin = topMargin_;
    if (fedSoFar_) page_.height = page_.verPitch = pageLength_ - fedSoFar_;
    label_->MultiUpResetPageState();
    collected_ = 0;
    startOffsetUsed_ = 0;
  }

  int take = 0;
  fullPages_ = 1;
  // Leftover copies come first, and `copies` is then ignored, as the same command is being passed
  // again. A partly filled or late-starting page is topped up once. Just an empty whole grid can
  // be printed several times: 7 copies on 3 cells give 2 pages and 1 copy left.
  if (copiesLeft_ > 0) {
    take = std::min(copiesLeft_, capacity_ - collected_);
    copiesLeft_ -= take;
  } else if (offsetPage || collected_ > 0) {
    take = std::min(copies, capacity_ - collected_);
    copiesLeft_ = copies - take;
  } else if (copies >= capacity_) {
    take = capacity_;
    fullPages_ = copies / capacity_;
    copiesLeft_ = copies % capacity_;
  } else {
    take = copies;
  }
  for (int k = 0; k < take; ++k)
    label_->MultiUpFillCell(collected_ + k, collected_ + k + label_->MultiUpSubLabelTotal());
  collected_ += take;
  if (collected_ < capacity_) return 0;

  // The late start holds for one page; startOffsetUsed_ makes the next command build a whole grid.
  if (headPos_) {
    emptyPageFlag_ = record.noEmptyLabels;
    headPos_ = 0;
    startOffsetUsed_ = 1;
  } else if (startSub_) {
    startSub_ = 0;
    startOffsetUsed_ = 1;
  }
  label_->MultiUpSwapIn(fieldsPerSub_ * capacity_, fullPages_, page_);
  swapped_ = true;
  label_->MultiUpSubLabelTotal() += capacity_;
  return 1;
}

int CColRow::ColRow_HandlePrintCommandFinished() {
  page_.height = pageLength_;
  page_.verPitch = pageStep_;
  fedSoFar_ = 0;
  label_->MultiUpDeletePageObjects();
  if (emptyPageFlag_) {
    label_->MultiUpPrintPage(page_, texts_, emptyPageFlag_, 1);
    emptyPageFlag_ = 0;
  }
  if (swapped_) label_->MultiUpSwapOut();
  swapped_ = false;
  collected_ = 0;  // the printed page's cells are free again
  // With copies left the list stays, ready to be filled again by the repeated command.
  if (copiesLeft_ > 0) return 1;
  label_->MultiUpFreeList();
  Reset();
  return 0;
}

void CColRow::ColRow_FlushPage() {
  if (collected_ > 0 && hasList_) {
    label_->MultiUpSwapIn(collected_ * fieldsPerSub_, 1, page_);
    label_->MultiUpMarkPageState();
    MultiUpRecord page = page_;
    if (flushEjectOff_) {
      // Rounds up to whole rows: 3 cells on 2 columns at step 220 use 2 rows, 440. The change is
      // made on a copy, so page_ keeps its full size.
      const int used = (collected_ + columns_ - 1) / columns_ * rowStep_;
      page.height = page.verPitch = used;
      page.topMargin = topMargin_;
      fedSoFar_ += used;
    }
    label_->MultiUpPrintPage(page, texts_, 1, 0);
    label_->MultiUpSwapOut();
  }
  headPos_ = startSub_ = 0;
  collected_ = 0;
  label_->MultiUpFreeList();
  hasList_ = false;
  closing_ = 0;
}

void CColRow::ColRow_CloseSession() {
  if (closing_) return;
  // Set before the flush so that a nested close during printing returns at once; the flush clears
  // it at its end, so a later session can be closed too.
  closing_ = 1;
  ColRow_FlushPage();
  label_->MultiUpSubLabelTotal() = 0;
}

void CColRow::ColRow_FreeAllResources() {
  if (swapped_) label_->MultiUpSwapOut();
  swapped_ = false;
  label_->MultiUpFreeList();
  Reset();
}

// Start positions and column offsets are settings rather than page state, so they stay.
void CColRow::Reset() {
  hasList_ = false;
  collected_ = copiesLeft_ = capacity_ = 0;
  fullPages_ = 1;
  startOffsetUsed_ = 0;
}
