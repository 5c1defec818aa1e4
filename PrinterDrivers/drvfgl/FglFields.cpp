// The field calls: each one item in the label's table while collecting; in an update pass
// only the variable fields replace their items.
#include <algorithm>
#include <cstring>

#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "platform/WinMath.h"

namespace {

constexpr int kVariableLimit = 32767;
constexpr std::size_t kTextChars = 499, kBarcodeChars = 299;
constexpr int kInverseBit = 0x8000;

const char* Text(PrnWord word) { return word ? FromPrnWord<const char>(word) : ""; }

std::string Bounded(const char* text, std::size_t limit) {
  const std::size_t n = std::strlen(text);
  return std::string(text, std::min(n, limit));
}

// The field's variable mark taken from the session; the counter mark never reaches a field.
int TakeMarks(FglState& z) {
  int variable = 0;
  if (z.variableMark && z.variableCount < kVariableLimit) {
    variable = 1;
    ++z.variableCount;
  }
  z.variableMark = z.counterMark = false;
  return variable;
}

void TakeTexts(FglState& z, FglItem& item, bool barcode) {
  item.text128 = z.text128;
  item.text76 = z.text76;
  item.text85 = z.text85;
  z.text76.clear();
  z.text85.clear();
  if (barcode) {
    item.text82 = z.text82;
    z.text82.clear();
    z.value42 = 0;
  }
}

}  // namespace

FglItem* FglFieldItem(FglState& z, FglItemType type, const PrnRect& rect, int value) {
  const int number = z.itemIndex + 1;
  if (z.collecting) {
    if (int(z.items.size()) >= kFglItemLimit) {
      z.overflow = true;
      return nullptr;
    }
    FglItem& item = z.items.emplace_back();
    item.number = number;
    item.type = type;
    item.rect = rect;
    item.value = value;
    item.variableIndex = z.variableCount - 1;
    item.counterIndex = z.counterCount - 1;
    return &item;
  }
  for (FglItem& item : z.items)
    if (item.type == type && item.number == number) {
      item.rect = rect;
      item.value = value;
      return &item;
    }
  return nullptr;
}

void FglEndFieldCall(FglState& z) { ++z.itemIndex; }

PrnWord FglText(PRNIO_SESSION* s, const PrnWord* a) {
  FglState& z = State(s);
  const int variable = TakeMarks(z);
  const PrnRect rect = *FromPrnWord<const PrnRect>(a[0]);
  const int rotation = int(a[7]);
  FglItem* item = (!z.collecting && !variable) ? nullptr : FglFieldItem(z, FglItemType::Text, rect, rotation);
  const bool refused = z.collecting && !item;
  if (item) {
    item->mark2 = variable;
    TakeTexts(z, *item, false);
    item->text = Bounded(Text(a[1]), kTextChars);
    item->inverse = (int(a[2]) & kInverseBit) != 0;
    item->widthFactor = int(a[4]) - 300;
    item->heightFactor = int(a[5]) - 350;
    item->font = int(a[6]);
    item->spacing = int(a[8]) - 400;
  }
  FglEndFieldCall(z);
  return refused ? 0 : 1;
}

PrnWord FglBarcode(PRNIO_SESSION* s, const PrnWord* a) {
  FglState& z = State(s);
  const int variable = TakeMarks(z);
  const PrnRect rect = *FromPrnWord<const PrnRect>(a[0]);
  FglItem* item = (!z.collecting && !variable) ? nullptr : FglFieldItem(z, FglItemType::Barcode, rect, int(a[6]));
  const bool refused = z.collecting && !item;
  if (item) {
    item->mark2 = variable;
    TakeTexts(z, *item, true);
    item->text = Bounded(Text(a[7]), kBarcodeChars);
    item->barType = int(a[1]);
    item->ratio = int(a[2]);
    item->narrow = int(a[3]);
    item->height = z.Dots(int(a[4]));
    item->readable = int(a[5]);
  }
  FglEndFieldCall(z);
  return refused ? 0 : 1;
}

PrnWord FglRectangle(PRNIO_SESSION* s, const PrnWord* a) {
  FglState& z = State(s);
  const auto* given = FromPrnWord<const PrnRect>(a[0]);
  FglItem* item = FglFieldItem(z, FglItemType::Rectangle, given ? *given : PrnRect{}, 0);
  const bool refused = z.collecting && !item;
  if (item) {
    item->mark1 = int(a[1]);
    item->mark2 = int(a[2]);
    z.text76.clear();
    z.text85.clear();
  }
  FglEndFieldCall(z);
  return refused ? 0 : 1;
}

PrnWord FglLine(PRNIO_SESSION* s, const PrnWord* a) {
  FglState& z = State(s);
  const auto* given = FromPrnWord<const PrnRect>(a[0]);
  FglItem* item = FglFieldItem(z, FglItemType::Line, given ? *given : PrnRect{}, int(a[1]));
  const bool refused = z.collecting && !item;
  if (item) item->mark1 = int(a[2]);
  FglEndFieldCall(z);
  return refused ? 0 : 1;
}

PrnWord FglMagneticField(FglState& z, const PRNIO_MAGSTRIPE& record) {
  if (!z.opt.magEncoder) return 0;
  if (!record.enabled[0] && !record.enabled[1] && !record.enabled[2]) return 1;
  FglItem* item = FglFieldItem(z, FglItemType::Magnetic, PrnRect{}, 0);
  const bool refused = z.collecting && !item;
  if (item) {
    std::memcpy(item->magRecord.data(), &record, kFglMagRecordBytes);
    for (int t = 0; t < 3; ++t) item->tracks[std::size_t(t)] = Bounded(Text(record.track[t]), kFglTrackChars);
  }
  FglEndFieldCall(z);
  return refused ? 0 : 1;
}
