#include "designer/labeldialogs/LabelFormatRules.h"

#include <algorithm>

#include "engine/label/model/LabelRecords.h"

namespace designer::labelformat {
namespace {

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int b = 0; b < 4; ++b) at[b] = static_cast<std::uint8_t>(value >> (8 * b));
}

// A length the records hold in 16 bits; a result below 0 would wrap to a huge size.
std::uint16_t Length16(int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)); }

}  // namespace

int Columns(const tagLABEL_NEW& record) { return record.columns ? record.columns : 1; }
int Rows(const tagLABEL_NEW& record) { return record.rows ? record.rows : 1; }

void NormaliseColumnsRows(tagLABEL_NEW& record) {
  record.columns = static_cast<std::uint8_t>(Columns(record));
  record.rows = static_cast<std::uint8_t>(Rows(record));
}

void SetTwoSided(tagLABEL_NEW& record, bool twoSided) {
  record.flags &= ~(kLabelDoubleSided | kLabelViewFront | kLabelViewBack);
  if (twoSided) record.flags |= kLabelDoubleSided | kLabelViewFront;
}

std::array<std::uint8_t, kLayoutBlockBytes> LayoutBlock(const tagLABEL_NEW& record, const tagLABEL_EXTRAINFO& extra) {
  std::array<std::uint8_t, kLayoutBlockBytes> block{};
  block[0] = record.rows;
  block[1] = record.columns;
  Put32(&block[4], record.horPitch);
  Put32(&block[8], record.verPitch);
  Put32(&block[12], static_cast<std::uint32_t>(std::int32_t(record.leftMargin)));
  Put32(&block[16], static_cast<std::uint32_t>(std::int32_t(record.topMargin)));
  Put32(&block[20], (record.flags & kLabelContinuous) ? 1 : 0);
  Put32(&block[24], extra.gap);
  Put32(&block[28], extra.gapOffset);
  block[32] = extra.headPressure == 0 ? 1 : 0;  // the pressure byte, inverted, is the skip flag
  block[33] = extra.tubeDiameter;
  block[34] = extra.tubeLength;
  block[35] = extra.tubeLabelPosition;
  return block;
}

Fit CheckFit(const tagLABEL_NEW& record, Printable printable) {
  if (printable.width < record.horPitch * (Columns(record) - 1) + record.width) return Fit::TooWide;
  if (printable.height < record.verPitch * (Rows(record) - 1) + record.height) return Fit::TooHigh;
  return Fit::Fits;
}

void ShrinkToPrintable(tagLABEL_NEW& record, Printable printable) {
  const int rowsBefore = record.verPitch * (Rows(record) - 1);
  if (printable.height < rowsBefore + record.height) record.height = Length16(printable.height - rowsBefore);
  const int columnsBefore = record.horPitch * (Columns(record) - 1);
  if (printable.width < record.width + columnsBefore) record.width = Length16(printable.width - columnsBefore);
}

bool ApplyColumnRule(tagLABEL_NEW& record) {
  if (Columns(record) < 2) {
    record.horPitch = 0;
    return false;
  }
  if (record.horPitch < record.width) record.horPitch = record.width;
  return true;
}

bool ApplyRowRule(tagLABEL_NEW& record) {
  if (Rows(record) < 2) return false;
  if (record.verPitch < record.height) record.verPitch = record.height;
  return true;
}

void FitWidthToPrinter(tagLABEL_NEW& record, Printable printable) {
  record.width = Length16(printable.width / Columns(record));
  record.horPitch = record.width;
}

void FitHeightToPrinter(tagLABEL_NEW& record, Printable printable, const AdjustHeight& adjust,
                        bool keepVerticalPitch) {
  int height = printable.height / Rows(record);
  record.verPitch = Length16(height);
  const int answer = adjust ? adjust(&height) : 0;
  record.height = Length16(height);
  if (answer != 0) {
    if (record.verPitch != 0 || Rows(record) > 1) record.verPitch = Length16(height);
  } else if (!keepVerticalPitch) {
    record.verPitch = 0;
  }
}

bool RecalculateForPrinter(tagLABEL_NEW& record, Printable printable, const NewPrinterSize& how,
                           const AdjustHeight& adjust) {
  bool widthChanged = false;
  if (how.replaceSize || how.widthEmpty) {
    record.width = Length16(printable.width / Columns(record));
    record.horPitch = Columns(record) < 2 ? 0 : record.width;
    widthChanged = true;
  } else if (record.width > printable.width) {
    record.width = Length16(printable.width / Columns(record));
  }
  if ((adjust ? adjust(nullptr) : 0) == 0 && !how.keepVerticalPitch) record.verPitch = 0;
  if (how.replaceSize || how.heightEmpty) {
    int height = printable.height / Rows(record);
    const int answer = adjust ? adjust(&height) : 0;
    record.height = Length16(height);
    if ((answer != 0 || how.keepVerticalPitch) && (record.verPitch != 0 || Rows(record) > 1))
      record.verPitch = Length16(height);
  }
  return widthChanged;
}

FilteredText FilterLengthText(std::u16string_view text, bool firstFree) {
  constexpr std::size_t kReadChars = 400;
  text = text.substr(0, kReadChars);
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  const auto isUnitChar = [](char16_t c) { return c == u' ' || c == u'"' || std::u16string_view(u"mcinhMCINH").find(c) != std::u16string_view::npos; };
  // a unit after the number ("100 mm", "3.9 in") stays; letters among the digits do not
  std::size_t unit = text.size();
  while (unit > 0 && isUnitChar(text[unit - 1])) --unit;
  if (std::none_of(text.begin(), text.begin() + unit, isDigit)) unit = text.size();
  FilteredText out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if ((i == 0 && firstFree) || isDigit(c) || c == u'.' || i >= unit)
      out.text += c;
    else
      out.dropped = true;
  }
  return out;
}

StepRange ReadStepRange(int answer, int defaultIndex) {
  StepRange range;
  if (answer == 0) return range;
  const int lowest = answer & 0xFF, highest = (answer >> 8) & 0xFF;
  range.exists = true;
  range.lowest = lowest == 1 && defaultIndex == 0 ? 0 : lowest;
  range.highest = highest;
  range.shown = lowest != highest;
  return range;
}

int IndexForPrinter(const StepRange& range, int working, bool force, int defaultIndex) {
  if (!range.exists) return 0;
  if (!force && range.Contains(working)) return working;
  return std::max(defaultIndex, range.lowest);
}

std::optional<int> StepIndex(int index, int delta, int lowest, int highest) {
  const int next = index + delta;
  if (delta > 0 && highest != 0 && next > highest) return std::nullopt;
  if (delta < 0 && next < lowest) return std::nullopt;
  return next;
}

SignedRange ReadSignedRange(int answer) {
  return {static_cast<std::int8_t>(answer & 0xFF), static_cast<std::int8_t>((answer >> 8) & 0xFF)};
}

int Clamp(int value, int lowest, int highest) { return std::max(lowest, std::min(value, highest)); }

}  // namespace designer::labelformat
