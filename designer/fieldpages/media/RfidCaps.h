// What the RFID pages ask the label's printer driver, typed: the transponder types, their
// blocks, the options the printer offers (function 214's queries), the read test and the
// service panel. Every question goes through the label (LabelPrinter); the field is handed
// over as its driver record and read back after the answer, so that the driver may adjust it.
#pragma once
#include <cstdint>
#include <string>

#include "designer/fieldpages/media/MediaRules.h"

class CFldRfID;
class QComboBox;
class QWidget;

namespace designer {

class LabelPrinter;

namespace media {

// A minimum and maximum packed into one answer (low and high 16 bits); 0: not offered.
struct OfferedRange {
  bool offered = false;
  int min = 0, max = 0;
  static OfferedRange FromAnswer(int answer) {
    if (!answer) return {};
    return {true, answer & 0xFFFF, static_cast<int>((static_cast<unsigned>(answer) >> 16) & 0xFFFF)};
  }
};

// Option flags of query 3.
namespace rfidflag {
constexpr int kLockNeedsAccess = 1 << 0, kServicePanel = 1 << 2, kPositionFixed = 1 << 3, kUnlockWrite = 1 << 4,
              kUnlockWriteLock = 1 << 5, kVoidText = 1 << 6, kTagAdjust = 1 << 7, kNoWriteOption = 1 << 8;
}

class RfidDriver {
 public:
  // Queries of function 214.
  enum Query { kRetries = 0, kLabelRetries = 1, kPower = 2, kOptionFlags = 3, kAccess = 4, kKill = 5,
               kServicePanel = 7, kEpc = 8 };

  RfidDriver(const LabelPrinter& printer, CFldRfID& field, QWidget* page)
      : printer_(printer), field_(field), page_(page) {}

  // Function 195 into the combo box: the types with their item data.
  void FillTypes(QComboBox* list) const;
  int BlockSize(int type) const;       // 196
  BlockRange Blocks(int type) const;   // 197
  void PrepareReadTest(QWidget* button) const;  // 198
  // 199: the driver's read test over the page; false when it cannot run (no printer name).
  bool ReadTest(const std::string& printerName) const;
  bool PositionSettable() const;    // 204
  bool ChipOffsetSettable() const;  // 205
  int Ask(Query query) const;       // 214

 private:
  const LabelPrinter& printer_;
  CFldRfID& field_;
  QWidget* page_;
};

// What the options page shows, read once when it opens.
struct RfidOptionCaps {
  bool position = false, chipOffset = false;
  OfferedRange retries, power;
  int labelRetriesMax = 0;  // 0: not offered
  int flags = 0;
  bool access = false, kill = false;
  static RfidOptionCaps Read(const RfidDriver& driver);
};

}  // namespace media
}  // namespace designer
