// The label's printer function, which answers some sub-codes itself before it asks the
// driver; the binding itself is in LabelPrinterBinding.cpp.
#include <array>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelAnswers.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/WinMath.h"

namespace {
// 6 x 6 x 6 colour steps and 40 greys: the colours a pre-printed field may take.
const std::array<BYTE, 256 * 3>& PrePrintedColors() {
  static const std::array<BYTE, 256 * 3> table = [] {
    std::array<BYTE, 256 * 3> t{};
    int n = 0;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b, ++n) {
          t[3 * n] = BYTE(r * 51);
          t[3 * n + 1] = BYTE(g * 51);
          t[3 * n + 2] = BYTE(b * 51);
        }
    for (int i = 0; n < 256; ++i, ++n) t[3 * n] = t[3 * n + 1] = t[3 * n + 2] = BYTE(5 + i * 6);
    return t;
  }();
  return table;
}

}  // namespace

// --- The printer function ---

// What the label's own answers read of it.
class CLabel::OwnAnswers : public ILabelOwnAnswers {
 public:
  explicit OwnAnswers(CLabel& label) : label_(label) {}
  std::intptr_t MainWindowWord() override {
    return label_.app_ ? static_cast<std::intptr_t>(label_.app_->Send(appif::kMainWindow, nullptr)) : 0;
  }
  const unsigned char* PrePrintedColours() override {
    return label_.globalPrePrinted_ ? PrePrintedColors().data() : nullptr;
  }
  const unsigned char* NoDriverColours() override {
    // no colours from the driver: white on black paper, and no test print
    label_.data_.extra.paperColor = 0x01000000;
    label_.ownColors_[0] = label_.ownColors_[1] = label_.ownColors_[2] = 255;
    return label_.ownColors_;
  }
  bool FieldNamesBlocked() override { return label_.blockFieldNames_ != 0; }
  void PageSideAsked(int side) override { label_.currentSide_ = side; }
  bool KeepBarcodeRecord(char16_t* buffer, std::intptr_t parameter, tagOLD_LABEL_BARCODE& old) override {
    return label_.KeepBarcodeRecord(buffer, parameter, old);
  }

 private:
  CLabel& label_;
};

int CLabel::GetPrinterName(char16_t* buffer, int subCode, std::intptr_t parameter) {
  if (!driver_) return 0;
  if (!buffer) {
    if (const auto kept = keptAnswers_.Find(subCode); kept.found) {
      if (kept.notesSide) currentSide_ = static_cast<int>(parameter);
      return kept.answer;
    }
    return AskAndKeep(subCode, parameter);
  }
  if (labelanswers::Answers(subCode)) return LabelPrinterAnswer(buffer, subCode, parameter);
  // a binding answers 0 itself while it has no driver
  return driver_->PrinterFunction(buffer, subCode, parameter);
}

// Out of line, as the label's own answers: a kept answer then needs no frame.
[[gnu::noinline]] int CLabel::AskAndKeep(int subCode, std::intptr_t parameter) {
  const int answer = labelanswers::Answers(subCode) ? LabelPrinterAnswer(nullptr, subCode, parameter)
                                                    : driver_->PrinterFunction(nullptr, subCode, parameter);
  keptAnswers_.Keep(*driver_, subCode);
  return answer;
}

// Out of line: the other questions then pass through GetPrinterName without a frame.
[[gnu::noinline]] int CLabel::LabelPrinterAnswer(char16_t* buffer, int subCode, std::intptr_t parameter) {
  OwnAnswers own(*this);
  return labelanswers::Answer(own, *driver_, buffer, subCode, parameter);
}

int CLabel::DriverPalette(const BYTE** table) { return driver_ ? labelanswers::DriverPalette(*driver_, table) : 0; }

int CLabel::XPrinterFunction(char16_t* buffer, int subCode, std::intptr_t parameter) {
  externalCall_ = 1;
  int answer = GetPrinterName(buffer, subCode, parameter);
  externalCall_ = 0;
  return answer;
}

int CLabel::ExPrinterFunction(tagLABPRINTERPARAM* record, int subCode, std::intptr_t parameter) {
  if (printerParamRecordMode_ || !record) return GetPrinterName(reinterpret_cast<char16_t*>(record), subCode, parameter);
  const std::uint32_t packed = (std::uint32_t(record->second) << 16) | record->first;
  // The packed word stands where the buffer's address would, as drivers read that slot.
  return GetPrinterName(reinterpret_cast<char16_t*>(static_cast<std::uintptr_t>(packed)), subCode, parameter);
}

void CLabel::ActualToPrinterRect(const RECT& in, RECT& out) {
  if (driver_)
    driver_->ActualToPrinter(&in, &out);
  else
    out = in;
}
