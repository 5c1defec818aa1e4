// What a multi-up page asks of its label: the label builds, fills and swaps in the field
// list of the physical label and prints it; the page object decides the cells.
#pragma once
#include <string>

// The label geometry a multi-up page works with, in tenths of a millimetre.
struct MultiUpRecord {
  unsigned flags = 0;  // bit 0 continuous media
  int width = 0, height = 0;
  int topMargin = 0;
  int columns = 1, rows = 1;
  int horPitch = 0, verPitch = 0;
  int noEmptyLabels = 0;
};

// What the print command hands on to the print job unchanged.
struct MultiUpPrintTexts {
  std::u16string first, second, third;
  unsigned char value = 0;
};

class IMultiUpLabel {
 public:
  virtual ~IMultiUpLabel() = default;

  // The number of the label's own fields.
  virtual int MultiUpFieldCount() = 0;
  // The label's page size setting (length at least this much; 0 none).
  virtual int MultiUpPageSize() = 0;
  // The driver's answer to the media gap question (printer-function sub-code 203).
  virtual int MultiUpMediaGap() = 0;
  // The label keeps the no-empty-labels value in its print state.
  virtual void MultiUpSetNoEmptyLabels(int value) = 0;

  // The physical label's field list: a new empty one in place of the old, or none.
  virtual void MultiUpNewList() = 0;
  virtual void MultiUpFreeList() = 0;
  // Appends a copy of every field of the label for the cell, its box moved by the offsets
  // and a named field named column, row and name.
  virtual void MultiUpCopyCell(int column, int row, int dx, int dy) = 0;
  // The cell's copies take the label's current content; counters count for the number.
  virtual void MultiUpFillCell(int cell, int subLabelNumber) = 0;
  // Drops the objects of every field on the page.
  virtual void MultiUpDeletePageObjects() = 0;

  // The physical label stands in for the label: its first fieldCount fields, the copies,
  // and the record; MultiUpSwapOut puts the label's own back.
  virtual void MultiUpSwapIn(int fieldCount, int copies, const MultiUpRecord& record) = 0;
  virtual void MultiUpSwapOut() = 0;
  // Prints the swapped-in page through the print job; an empty page has no fields.
  virtual void MultiUpPrintPage(const MultiUpRecord& record, const MultiUpPrintTexts& texts, int copies,
                                int empty) = 0;
  // The print job's page state: cleared for a new page, marked for a flushed one.
  virtual void MultiUpResetPageState() = 0;
  virtual void MultiUpMarkPageState() = 0;
  // The sub-labels printed so far in this session (counters are numbered on from it).
  virtual int& MultiUpSubLabelTotal() = 0;
};
