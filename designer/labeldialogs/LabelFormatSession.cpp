#include "designer/labeldialogs/LabelFormatSession.h"

#include <cstring>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"

namespace designer {
namespace {

// The layout block is the head of the driver's printer information record: the rest goes
// zeroed, so that a driver reading the whole record never reads past the block.
static_assert(offsetof(tagPRINTERINFO, notSkipFlag) == 32 && offsetof(tagPRINTERINFO, jobValue) == 36);

int Dots(ILabelDriver& driver, int mm10) {
  RECT in{0, 0, mm10, 0}, out{};
  driver.ActualToPrinter(&in, &out);
  return out.right - out.left;
}

int Mm10(ILabelDriver& driver, int dots) {
  RECT in{0, 0, dots, 0}, out{};
  driver.PrinterToActual(&in, &out);
  return out.right - out.left;
}

}  // namespace

LabelFormatSession::LabelFormatSession(CLabel& label) : label_(label) {
  record_ = cancelRecord_ = label.Record();
  cancelPrinterIndex_ = label.Data().printerIndex;
  extra_ = cancelExtra_ = label.Extra();
  const int size = label.Printer().ExtraDataSize();
  if (size > 0) {
    snapshot_.assign(static_cast<std::size_t>(size), 0);
    label.Printer().ExtraDataSave(reinterpret_cast<char16_t*>(snapshot_.data()), size);
  }
}

labelformat::Printable LabelFormatSession::Printable() const {
  ILabelDriver* driver = label_.GetDriver();
  if (!driver) return {};
  const SIZE tenths = driver->PrintableSize();
  return {tenths.cx, tenths.cy};
}

void LabelFormatSession::SendLayout() {
  const auto block = labelformat::LayoutBlock(record_, extra_);
  tagPRINTERINFO info{};
  std::memcpy(&info, block.data(), block.size());
  label_.AskForOutside([&](const ::LabelPrinter& p) { return p.SetupPrinterInfo(reinterpret_cast<std::intptr_t>(&info)); });
}

labelformat::Fit LabelFormatSession::CheckFit() {
  label_.SetPrinterParametersEx(record_);
  labelformat::NormaliseColumnsRows(record_);
  SendLayout();
  lastPrintable_ = Printable();
  return labelformat::CheckFit(record_, lastPrintable_);
}

int LabelFormatSession::LeftOriginFromDriver(int columns, int width) {
  ILabelDriver* driver = label_.GetDriver();
  if (!driver) return record_.leftMargin;
  const int answer = label_.AskForOutside([&](const ::LabelPrinter& p) { return p.PrintOffset(Dots(*driver, columns * width)); });
  record_.leftMargin = static_cast<std::int16_t>(Mm10(*driver, answer));
  return record_.leftMargin;
}

int LabelFormatSession::AdjustHeight(int* height) {
  return label_.AskForOutside([&](const ::LabelPrinter& p) { return p.AdjustY(reinterpret_cast<std::intptr_t>(height)); });
}

std::uint32_t LabelFormatSession::Capabilities() const {
  return static_cast<std::uint32_t>(LabelPrinter(label_).Capabilities());
}

void LabelFormatSession::RefreshCaps() { caps = FormatCaps::Read(LabelPrinter(label_)); }

namespace {

int IndexFor(const LabelPrinter& printer, Question steps, Question defaults, labelformat::StepRange& range,
             int working, bool force) {
  const int answer = (printer.*steps)(nullptr, 0);
  const int defaultIndex = answer ? (printer.*defaults)(nullptr, 0) : 0;
  range = labelformat::ReadStepRange(answer, defaultIndex);
  return labelformat::IndexForPrinter(range, working, force, defaultIndex);
}

int Convert(const CLabel& label, Question question, int value) {
  (LabelPrinter(const_cast<CLabel&>(label)).*question)(nullptr, reinterpret_cast<std::intptr_t>(&value));
  return value;
}

}  // namespace

int LabelFormatSession::SpeedForPrinter(bool force) {
  return IndexFor(LabelPrinter(label_), &PrinterQuestions::SpeedSteps, &PrinterQuestions::DefaultSpeed, speedRange, record_.speed, force);
}
int LabelFormatSession::DensityForPrinter(bool force) {
  return IndexFor(LabelPrinter(label_), &PrinterQuestions::DarknessSteps, &PrinterQuestions::DefaultDarkness, densityRange,
                  record_.density, force);
}
int LabelFormatSession::SpeedToDisplay(int index) const { return Convert(label_, &PrinterQuestions::SetSpeed, index); }
int LabelFormatSession::SpeedToIndex(int shown) const { return Convert(label_, &PrinterQuestions::ReadSpeed, shown); }
int LabelFormatSession::DensityToDisplay(int index) const { return Convert(label_, &PrinterQuestions::SetDarkness, index); }
int LabelFormatSession::DensityToIndex(int shown) const { return Convert(label_, &PrinterQuestions::ReadDarkness, shown); }

void LabelFormatSession::HandBackSnapshot() {
  const int size = label_.Printer().ExtraDataSize();
  if (size != static_cast<int>(snapshot_.size()) || snapshot_.empty())
    label_.Printer().ExtraLabelData();
  else
    label_.Printer().ExtraLabelData(reinterpret_cast<char16_t*>(snapshot_.data()), size);
  snapshot_.clear();
  // both do nothing unless the label shows a driver window
  label_.SizePrinterDriverWindow(dialogBackground);
  label_.RepaintPrinterDriverWindow();
}

void LabelFormatSession::Finish(bool ok) {
  if (finished_) return;
  finished_ = true;
  if (ok || cancelAsOk) {
    HandBackSnapshot();
    // the label's own database server entries are not the sheet's to change
    tagLABEL_EXTRAINFO extra = extra_;
    std::memcpy(extra.dbServer, label_.Extra().dbServer, sizeof extra.dbServer);
    std::memcpy(extra.dbTopic, label_.Extra().dbTopic, sizeof extra.dbTopic);
    label_.Record() = record_;
    label_.Extra() = extra;
    label_.Data().printerIndex = record_.printerNumber;
    label_.NewLabelSizeExEx(1, 1, 0);
    return;
  }
  label_.Record() = cancelRecord_;
  label_.Extra() = cancelExtra_;
  label_.Data().printerIndex = cancelPrinterIndex_;
  int changed = 0;
  label_.NewLabelPrinterEx(nullptr, label_.Record(), &changed, nullptr);
  // after the reload, so that the driver the label had gets its own settings back
  HandBackSnapshot();
}

}  // namespace designer
