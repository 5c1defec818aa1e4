// Record lists: the records the host selected, every record with the job's quantity, or
// every record with the quantity of its label-count column, cut into print entries by the
// label's cut settings and printed one data-set print per entry.
#include <algorithm>
#include <cstring>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/pages/ColRow.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/content/RecordSet.h"
#include "engine/printing/job/PrintLabel.h"
#include "platform/memory/GlobalMem.h"

namespace {
// The language text of a database record that cannot be read.

std::u16string RecordText(CLabel* label) {
  char16_t text[256] = {};
  if (CWorkspace* ws = label->GetWorkspace())
    ws->Language().LoadTextString(engtext::IDS_DATABASE_NAKRECEIVED, text, 256);
  // The buffer starts zeroed, so a missing workspace, or a load that writes nothing, leaves it
  // empty and the English word is used instead.
  return text[0] ? std::u16string(text) : std::u16string(u"Record");
}

}  // namespace

// Orders by record number only. The sort is stable and merges nothing, so a record the host lists
// twice stays as two neighbouring entries in the host's order.
void CPrintLabel::SortSizeArray(std::vector<tagDBRECORD>& records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const tagDBRECORD& a, const tagDBRECORD& b) { return a.record < b.record; });
}

void CPrintLabel::SetCounterFieldsToUpdate() {
  J().counterUpdateMode = 1;
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f))
    f->SetTempUpdateToDiskCounterFlag();
}

// Undoes SetCounterFieldsToUpdate. The loop does not stop at the first hit, because each field
// must have its flag restored; the result is 1 if at least one field reported a change.
int CPrintLabel::RestoreCounterFieldsFromUpdate() {
  J().counterUpdateMode = 0;
  int any = 0;
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f))
    if (f->RestoreUpdateToDiskCounterFlag()) any = 1;
  return any;
}

// Builds the record list from one of three sources, then prints it. An empty list prints nothing
// and still returns 1. The record that was current on entry is read again at the end, since
// building and printing both move the record set.
int CPrintLabel::PrintMultiDataset(int hostSelection, int source, void* menu) {
  tagPRINT_JOB& j = J();
  CRecordSet& db = label_->Records();
  const int count = db.GetNoRecords();
  const int remembered = db.GetCurRecord();
  std::vector<tagDBRECORD> records;
  if (hostSelection) {
    CGuiIf* gui = label_->GetGuiIf();
    int pairs = 0;
    plat::HGLOBAL handle = nullptr;
    // Without a GUI the answer defaults to 2, which is handled as no selection, so the list stays
    // empty.
    const int answer = gui ? gui->GetMultiDatasetData(j.quantity, source, reinterpret_cast<HostWord>(&pairs),
                                                      reinterpret_cast<HostWord>(&handle))
                           : 2;
    if (answer != 2 && pairs > 0 && handle) {
      const std::size_t bytes = plat::GlobalSize(handle);
      // The block holds pairs of 32-bit integers, record first and quantity second. If the host
      // claims 10 pairs but the block has 40 bytes, only 5 are read.
      const auto* words = static_cast<const std::int32_t*>(plat::GlobalLock(handle));
      // the host's count is believed only as far as its block reaches
      const std::size_t usable = std::min<std::size_t>(std::size_t(pairs), bytes / (2 * sizeof(std::int32_t)));
      for (std::size_t i = 0; words && i < usable; ++i) records.push_back({words[2 * i], words[2 * i + 1]});
      plat::GlobalUnlock(handle);
    }
    // Freed whatever the answer was, because the host may hand over a block even when its
    // selection is not used.
    if (handle) plat::GlobalFree(handle);
    SortSizeArray(records);
  } else if (source == 3) {
    for (int i = 0; i < count; ++i) records.push_back({i, j.quantity});
  } else {
    // A negative column gives each record quantity 0, and MakeCutEntries drops those. Otherwise
    // the label count multiplies the job quantity: a count of 3 with a job quantity of 2 gives 6
    // labels.
    const int column = db.GetNoLabelColumn();
    int i = 0;
    for (int ok = db.ReadFirstRecord(0); ok && i < count; ok = db.ReadNextRecord(), ++i)
      records.push_back({i, (column >= 0 ? LabelCountOf(db.ColumnValue(column)) : 0) * j.quantity});
  }
  int result = 1;
  if (!records.empty()) result = PrintCutRecordsWithQuantity(records, menu);
  db.ReadGivenRecord(remembered);
  return result;
}

// Splits record quantities wherever a cut falls. In an entry, cut is the number of labels after
// which to cut, 0 for none. With cutAfterNo 3 and 2 labels per page the interval is 6; quantities
// 4 and 9 become 4 uncut, 2 with cut 2, 6 with cut 6, and a final 1 with cut 1 marked as a partial
// page.
std::vector<tagLABELTOPRINT> CPrintLabel::MakeCutEntries(const std::vector<tagDBRECORD>& input) {
  tagPRINT_JOB& j = J();
  const int per = LabelsPerPage();
  std::vector<tagDBRECORD> records;
  // a record of no labels makes no entry: a pass of quantity 0 would print a whole page
  for (const tagDBRECORD& r : input)
    if (r.quantity > 0) records.push_back(r);
  std::vector<tagLABELTOPRINT> out;
  const bool blanksPending = j.blankRoundPending != 0;
  auto add = [&](int record, int quantity, int cut, int partial) {
    // One job per label turns the quantity into single-label entries. Only the last of them
    // carries the cut and the partial-page mark, so the group is still cut once, at its end.
    if (j.jobPerLabel && quantity >= 2) {
      for (int k = 0; k < quantity; ++k) out.push_back({record, 1, k == quantity - 1 ? (cut ? 1 : 0) : 0, 0});
      if (partial) out.back().partialPage = 1;
      return;
    }
    out.push_back({record, quantity, cut, partial});
  };

  if (j.cutAfterRecord && !j.cutAfterPrint) {
    for (const tagDBRECORD& r : records) add(r.record, r.quantity, 1, 0);
    return out;
  }
  const int n = j.cutAfterPrint ? int(records.size()) : j.cutAfterNo;
  if (n <= 0) {
    for (const tagDBRECORD& r : records) add(r.record, r.quantity, 0, 0);
    return out;
  }
  const int interval = n * per;
  // Labels still to print before the next cut. It carries over from record to record, so a cut
  // interval can span several of them.
  int left = interval;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const bool last = i + 1 == records.size();
    int q = records[i].quantity;
    const int record = records[i].record;
    if (q < left) {
      // The last record gets a closing cut even though the interval is not full, unless a blank
      // round is still to follow.
      if (last && !blanksPending)
        add(record, q, q, 1);
      else
        add(record, q, 0, 0);
      left -= q;
      continue;
    }
    if (q == left) {
      add(record, q, q, 0);
      left = interval;
      continue;
    }
    add(record, left, left, 0);
    q -= left;
    left = interval;
    // The strict comparison leaves between 1 and interval labels, so an exact multiple ends in the
    // full-interval branch below and not in an empty remainder.
    while (q > interval) {
      add(record, interval, interval, 0);
      q -= interval;
    }
    if (q == interval) {
      add(record, q, q, 0);
    } else if (q > 0) {
      if (last && !blanksPending)
        add(record, q, q, 1);
      else
        add(record, q, 0, 0);
      left = interval - q;
    }
  }
  return out;
}

int CPrintLabel::PrintCutRecordsWithQuantity(const std::vector<tagDBRECORD>& records, void* menu) {
  tagPRINT_JOB& j = J();
  const int cutAfterPrint = j.cutAfterPrint, cutAfterRecord = j.cutAfterRecord;
  // Must come before the flags are cleared, because MakeCutEntries reads them. From here on the
  // entries carry the cuts, so the job-wide flags stay off during printing and are put back
  // afterwards.
  const std::vector<tagLABELTOPRINT> entries = MakeCutEntries(records);
  j.cutAfterPrint = 0;
  j.cutAfterRecord = 0;
  if (cutAfterRecord && !cutAfterPrint) j.cutAfterNo = 1;
  const int result = PrintRecordsWithQuantity(entries, menu);
  j.cutAfterPrint = cutAfterPrint;
  j.cutAfterRecord = cutAfterRecord;
  return result;
}

// Prints one pass per entry, overwriting the job's quantity each time and restoring it at the end.
// Returns 0 only when the job was cancelled; unreadable records do not change the result.
int CPrintLabel::PrintRecordsWithQuantity(const std::vector<tagLABELTOPRINT>& entries, void* menu) {
  tagPRINT_JOB& j = J();
  CRecordSet& db = label_->Records();
  const int quantity = j.quantity;
  const int n = int(entries.size());
  passCount = n;
  Notice(guiif::kRecordListStart, n);
  j.passesDone = 0;
  if (n) j.pageByPage = 1;
  j.seriesOfPasses = 1;
  j.databasePrint = 1;
  j.savePending = 0;
  SetCounterFieldsToUpdate();
  if (n > 1) label_->GetPrinterName(nullptr, subcode::KeepPortOpen, 1);
  Notice(guiif::kPrintSeries, 1);
  seriesActive = 1;
  const SeriesDriverScope driverScope(*this);

  bool nextIsFirst = true;
  for (int i = 0; i < n; ++i) {
    const tagLABELTOPRINT& e = entries[i];
    const bool last = i == n - 1;
    // Withdrawn before the last entry's record is read, so this happens even if that read fails.
    // With a blank round pending the request stays in force.
    if (last && n > 1 && !j.blankRoundPending) label_->GetPrinterName(nullptr, subcode::KeepPortOpen, 0);
    j.cutAfterEach = e.cut == 1 ? 1 : 0;
    j.cutAfterNo = e.cut & 0xFFFF;
    if (!db.ReadGivenRecord(e.record)) {
      // an unreadable record is reported and logged, never printed with another's data
      const std::string digits = std::to_string(e.record + 1);
      const std::u16string number(digits.begin(), digits.end());
      if (CGuiIf* gui = label_->GetGuiIf()) gui->DisplayErrorMessage((RecordText(label_) + u" " + number).c_str());
      if (CAppIf* app = label_->GetAppIf()) app->LogEvent(logevent::kPrintLabelIoError, number.c_str());
      continue;
    }
    label_->RefreshLabel(0);
    j.quantity = j.quantityCopy = e.quantity;
    j.lastRecord = last ? 1 : 0;
    // The driver gets the address of the quantity, not its value, so the field must be set first.
    label_->GetPrinterName(nullptr, subcode::Quantity, reinterpret_cast<std::intptr_t>(&j.quantity));
    if (last) j.pageByPage = 0;
    passIndex = i;
    // the first record printed hands the driver its parameters and the whole format set-up,
    // also when records before it could not be read
    j.firstPass = nextIsFirst ? 1 : 0;
    nextIsFirst = false;
    Notice(guiif::kRecordEntry, i);
    j.dataSetPrint = 1;
    j.collectMultiUp = 1;
    // Only a negative result cancels the job; zero and above let the series go on.
    if (PrintCurrentDataSet(menu) < 0) j.cancelled = 1;
    if (e.partialPage) {
      // The flush pushes out the unfilled page while the data-set flags below are still set. The
      // cut becomes 1 because what follows is a single page, and the two modes changed for it are
      // put back for later entries.
      j.cutAfterEach = j.cutAfterNo = e.cut != 0 ? 1 : 0;
      const int mode = j.counterUpdateMode, quiet = j.noStatusWindow;
      j.counterUpdateMode = 1;
      j.noStatusWindow = 1;
      label_->ColRow().ColRow_FlushPage();
      j.counterUpdateMode = mode;
      j.noStatusWindow = quiet;
    }
    j.dataSetPrint = 0;
    j.collectMultiUp = 0;
    if (i == 0) Notice(guiif::kAfterFirstEntry);
    if (j.cancelled) break;
    Notice(guiif::kSetPrintProgressPos, i + 1);
    Notice(guiif::kSetPrintCountText, i + 1);
    // Counts positions in the list, so skipped records before this one are included; a cancelled
    // entry leaves the loop before it is counted.
    j.passesDone = i + 1;
  }
  if (j.cancelled && n > 1) label_->GetPrinterName(nullptr, subcode::KeepPortOpen, 0);

  seriesActive = 0;
  Notice(guiif::kPrintSeries, 0);
  const int counterChanged = RestoreCounterFieldsFromUpdate();
  if (LabelsPerPage() > 1) label_->ColRow().ColRow_FlushPage();
  // The flag was cleared before the loop, so it is set here only if printing raised it. Otherwise
  // changed counters are saved only for a label that has a file name, and the modified mark is
  // cleared only if that save succeeds.
  if (j.savePending) {
    SaveAfterPrint();
    j.savePending = 0;
  } else if (counterChanged && label_->GetLabelFileName()[0]) {
    if (label_->SaveAfterPrint()) label_->SetLabelModified(0);
  }
  j.databasePrint = 0;
  j.seriesOfPasses = 0;
  Notice(guiif::kPrintStateReset);
  if (n && !j.blankRoundPending) label_->GetPrinterName(nullptr, subcode::ReleasePort, 0);
  j.quantity = quantity;
  // The driver still holds the last entry's quantity, so it is told the restored job quantity too.
  label_->GetPrinterName(nullptr, subcode::Quantity, reinterpret_cast<std::intptr_t>(&j.quantity));
  return j.cancelled ? 0 : 1;
}
