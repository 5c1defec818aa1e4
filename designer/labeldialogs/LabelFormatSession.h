// One run of the label format sheet: the working label format and extra information records
// the pages edit, their Cancel copies, and the driver's private settings snapshot (sub-codes
// 210 and 211) handed back through sub-code 212 when the sheet ends. OK copies the working
// records into the label; Cancel puts back the label's records and the printer it had.
// Also the printer-side operations the pages share: the printable area, the layout block,
// the fit check and the left origin the driver computes.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "designer/labeldialogs/FormatCaps.h"
#include "designer/labeldialogs/LabelFormatRules.h"
#include "engine/label/model/LabelRecords.h"

class CLabel;

namespace designer {

class LabelFormatSession {
 public:
  // Copies the label's records into the working records and the Cancel copies and takes the
  // driver's settings snapshot.
  explicit LabelFormatSession(CLabel& label);

  CLabel& Label() const { return label_; }
  tagLABEL_NEW& Record() { return record_; }
  tagLABEL_EXTRAINFO& Extra() { return extra_; }
  const tagLABEL_NEW& CancelRecord() const { return cancelRecord_; }
  const tagLABEL_EXTRAINFO& CancelExtra() const { return cancelExtra_; }
  const std::vector<std::uint8_t>& Snapshot() const { return snapshot_; }

  // The printable area of the label's printer in tenths of a millimetre.
  labelformat::Printable Printable() const;
  // Sub-code 36 with the working records' layout.
  void SendLayout();
  // Passes the label's printer configuration, writes 0 columns and rows as 1, sends the
  // layout and asks the printable area, which it keeps.
  labelformat::Fit CheckFit();
  labelformat::Printable LastPrintable() const { return lastPrintable_; }
  // Sub-code 22: the left origin the driver gives for a total width of columns × width; it
  // becomes the working left origin.
  int LeftOriginFromDriver(int columns, int width);
  // Sub-code 155 with the height in place (null: the bare answer).
  int AdjustHeight(int* height);
  std::uint32_t Capabilities() const;

  // What the label's driver reports, asked again at every printer change.
  FormatCaps caps;
  void RefreshCaps();
  // The speed (density) range of the driver, kept as the label keeps it, and the index the
  // pages show: the working one, or the driver's default when forced or out of range.
  labelformat::StepRange speedRange, densityRange;
  int SpeedForPrinter(bool force);
  int DensityForPrinter(bool force);
  // Driver index and displayed value of a speed (density), converted by the driver in place.
  int SpeedToDisplay(int index) const;
  int SpeedToIndex(int shown) const;
  int DensityToDisplay(int index) const;
  int DensityToIndex(int shown) const;
  // The designer was started with the continuous-label option.
  bool continuousOption = false;

  // Reads every page's controls into the working records before a fit check; set by the
  // sheet. False when a page refused its entries.
  std::function<bool()> collectPages;
  // Set while the printer selection page refills the pages: the size page's column, row and
  // origin handlers then do nothing.
  bool printerPageUpdating = false;
  // Set when the printer set-up ran because no printer existed: Cancel then acts as OK.
  bool cancelAsOk = false;
  // The colour a driver's own window on the label is sized with when the sheet ends (the
  // main window's dialog background, 0x00BBGGRR).
  std::uint32_t dialogBackground = 0xF0F0F0;

  // Ends the run: OK (or Cancel acting as OK) copies the working records into the label and
  // has it recompute its size; Cancel restores the records and reloads the printer the
  // label had. The snapshot goes back to the driver (sub-code 212) in both cases, and a
  // driver window the label shows is sized and repainted (sub-code 220).
  void Finish(bool ok);
  bool Finished() const { return finished_; }

 private:
  void HandBackSnapshot();

  CLabel& label_;
  tagLABEL_NEW record_{}, cancelRecord_{};
  tagLABEL_EXTRAINFO extra_{}, cancelExtra_{};
  std::int32_t cancelPrinterIndex_ = 0;
  std::vector<std::uint8_t> snapshot_;
  labelformat::Printable lastPrintable_;
  bool finished_ = false;
};

}  // namespace designer
