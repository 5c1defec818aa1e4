// The records a user picks for printing, as the viewer's model: each record is a vector of
// its values with its index, its check mark and its typed label count. Search and column
// filters only choose which records show, so neither ever loses a mark or a count, and a
// "|" in a value never moves a column. The lines are cut in steps, so a window can show
// the first records at once and take the rest in later turns.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

// How the labels of a record are counted (the print set-up's quantity option).
enum class QuantityFrom : int { Data = 1, PerRecord = 2, Global = 3 };

class RecordPicker {
 public:
  static constexpr std::size_t kFirstRows = 600;

  struct Record {
    int index = 0;                       // from 0, in file order
    std::vector<std::u16string> values;  // the data columns shown
    std::u16string count = u"1";         // typed label count (per-record quantities)
    bool checked = false;
  };

  RecordPicker(const DataFileSetup& setup, QuantityFrom quantity, int copies);

  // Column titles: the number, the label count when typed per record, then the data fields
  // shown (the number-of-labels field has no column when the count is typed).
  std::vector<std::u16string> DataTitles() const { return titles_; }
  bool HasCountColumn() const { return quantity_ == QuantityFrom::PerRecord; }
  // The data column (index into values) whose value is the label count under Data; -1 if none.
  int NoLabelsColumn() const { return noLabelsColumn_; }

  // Cuts the next lines, up to `upTo` records in all.
  void Fill(const std::vector<std::u16string>& lines, std::size_t upTo);
  std::size_t Filled() const { return records_.size(); }
  const Record& At(std::size_t record) const { return records_[record]; }
  void SetChecked(std::size_t record, bool checked) { records_[record].checked = checked; }
  void SetCount(std::size_t record, std::u16string count) { records_[record].count = std::move(count); }

  // The records whose values hold the text in any letter case; all for an empty text.
  std::vector<std::size_t> Search(const std::u16string& text) const;

  // The labels of the checked records: the copies (0 counts as 1) times each one's count.
  int Total() const;
  // (record index, labels) of each checked record in record order.
  std::vector<std::pair<int, int>> Chosen() const;

 private:
  int LabelsOf(const Record& r) const;

  const DataFileSetup& setup_;
  QuantityFrom quantity_;
  int copies_;
  std::vector<int> shownFields_;  // data field of each data column
  std::vector<std::u16string> titles_;
  int noLabelsColumn_ = -1;
  std::vector<Record> records_;
  std::vector<std::u16string> lowered_;  // what a search looks in, per record
};

// Column titles of data field names: when every name with a point has the same part before
// its first point, the part after it without "[" and "]"; otherwise the names as they are.
std::vector<std::u16string> ViewerTitles(const std::vector<std::u16string>& names);

}  // namespace asciisrv
