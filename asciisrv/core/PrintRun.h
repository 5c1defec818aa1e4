// The print run: each record of a data file becomes a label printed by the designer,
// through the designer's command channel. The run checks the label before it prints, skips
// what it must not print and tells its caller whether every record was printed, so that a
// data file is only disposed of after a complete run.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

// What a run asks of the designer's command channel.
class DesignerLink {
 public:
  virtual ~DesignerLink() = default;
  // Opens the label's data link; false when it could not be opened.
  virtual bool Connect(const std::u16string& label, const std::u16string& printer) = 0;
  // False when the designer did not become idle within its time or has gone.
  virtual bool WaitUntilIdle() = 0;
  virtual void BeginRecord() = 0;
  // UTF-8; the value's length is its byte count.
  virtual void SendValue(const std::string& name, const std::string& value) = 0;
  virtual void EndRecord() = 0;
  virtual void SetState(int state) = 0;
  virtual int PrintCounter() = 0;
  virtual void ResetResult() = 0;
  virtual void Print(int quantity, int cutInterval, bool quiet) = 0;
  virtual void EndRun() = 0;
};

enum class RunEnd {
  Complete,    // every record that had labels to print was printed
  Stopped,     // the server was stopped between records
  Incomplete,  // a record could not be printed; the data file must stay
};

enum class RecordProblem {
  LabelMissing,    // the label file is not there
  LabelRefused,    // the label name leads outside the label folder
  LinkNotOpen,     // the label's data link could not be opened
  DesignerGone,    // the designer did not become idle
  PrintCancelled,  // the designer's print screen was cancelled
};

struct RecordReport {
  int line = 0;
  RecordProblem problem{};
  std::u16string label;
};

struct RunHooks {
  std::function<bool()> serverStopped;  // asked before each record
  std::function<void(int line, int count, int quantity)> printing;
  std::function<void(const RecordReport&)> problem;  // every problem of a record
};

struct SpecialFields {
  int noLabels = -1, labelName = -1, cutInterval = -1, printerName = -1;
};
SpecialFields FindSpecialFields(const DataFileSetup& setup);

class PrintRun {
 public:
  PrintRun(const DataFileSetup& setup, int designerMajor, DesignerLink& link, RunHooks hooks = {});

  // Every line with the base quantity, per record multiplied by its NoLabels value.
  RunEnd PrintAll(const std::vector<std::u16string>& lines, int base, bool perRecord);
  // Chosen lines with their quantities; a quantity of 0 prints nothing.
  RunEnd PrintSelected(const std::vector<std::u16string>& lines, const std::vector<std::pair<int, int>>& chosen);

  // The printer a print chose for records without a printer-name value; empty: the label's.
  void SetPrinter(std::u16string name) { printer_ = std::move(name); }

  // The label file a record's label-name value names: inside the label folder only, with
  // the designer's extensions tried; empty when refused, `missing` set when not there.
  std::u16string LabelOf(const std::u16string& value, bool* missing) const;
  // The label file the record's label-name value names, its blanks at both ends left out,
  // as the window shows it; the set-up's label when the set-up has no such field, empty
  // when the value leads outside the label folder.
  std::u16string RecordLabel(const std::u16string& line) const;
  // The record's label opened on the designer and filled with its values, as a preview
  // shows it; the label's path, empty when there is none to open.
  std::u16string FillLabel(const std::u16string& line);

 private:
  void SendValues(const std::vector<std::u16string>& values, int n);
  enum class Outcome { Printed, Skipped, Stop };
  Outcome PrintRecord(bool first, int line, const std::u16string& text, int quantity);
  std::vector<std::u16string> Cut(const std::u16string& line) const;
  void Report(int line, RecordProblem p, const std::u16string& label);

  const DataFileSetup& setup_;
  int major_;
  DesignerLink& link_;
  RunHooks hooks_;
  SpecialFields special_;
  bool incomplete_ = false;
  std::u16string printer_;
};

}  // namespace asciisrv
