// Barcode settings from outside: the eight numbers of a linear barcode field, and the reader
// that reports them back.
#include <string>

#include "engine/label/barcode/BarRecord.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/label/model/Label.h"
#include "engine/remote/RequestHandlers.h"

namespace remotereq {

namespace {

constexpr std::size_t kNameBytes = 150;
constexpr int kTypeCodeBase = 99;
constexpr int kModuleBase = 300;
constexpr int kDefaultSegments = 10;

}  // namespace

int Set1DBarcodeParameters(CField* field, const int (&n)[8]) {
  auto* bar = field && field->Record().fieldType == kFieldBarcode ? dynamic_cast<CFld1DBar*>(field) : nullptr;
  if (!bar) return 0;
  const int type = n[0] + kTypeCodeBase;
  // a bar type, height or module width the record cannot hold is refused, never cut
  if (!bartypes::Find(type) || n[1] < 0 || n[1] > 0xFFFF || n[2] < 0 || n[2] > 0xFFFF - kModuleBase) return 0;
  std::uint16_t ratio = kRatio2to1;
  switch (n[3]) {
    case 2: ratio = kRatio5to2; break;
    case 3: ratio = kRatio3to1; break;
    case 4: ratio = kRatio7to3; break;
    default: break;
  }
  tagLABEL_BARCODE& b = bar->Bar();
  b.barType = std::uint16_t(type);
  b.barHeight = std::uint16_t(n[1]);
  b.moduleWidth = std::uint16_t(n[2] + kModuleBase);
  b.ratio = ratio;
  b.alignment = std::uint16_t(n[4] == 1 || n[4] == 2 ? n[4] : 0);
  b.includeCheckDigit = std::uint8_t(n[5]);
  b.displayFlags = std::uint8_t(n[6] ? (b.displayFlags | kDispHumanReadable) : (b.displayFlags & ~kDispHumanReadable));
  if (type == bartypes::kDataBar)
    b.segmentsPerRow = std::uint8_t(n[7] ? n[7] : kDefaultSegments);
  b.options &= std::uint8_t(~1u);
  const int width = bar->GetNormalBarCodeWidth(type, std::u16string(b.content), bar->rotation());
  if (width && n[1]) {
    RECT& box = field->Record().box;
    box.right = box.left + width;
    box.bottom = box.top + n[1];
  }
  return 1;
}

std::string GetLabelIOProp1DBarcodeField(CField* field) {
  auto* bar = field && field->Record().fieldType == kFieldBarcode ? dynamic_cast<CFld1DBar*>(field) : nullptr;
  if (!bar) return "0";
  const tagLABEL_BARCODE& b = bar->Bar();
  int ratio = 1;
  if (b.ratio == kRatio3to1) ratio = 3;
  if (b.ratio == kRatio5to2) ratio = 2;
  if (b.ratio == kRatio7to3) ratio = 4;
  const int numbers[8] = {b.barType - kTypeCodeBase,
                          b.barHeight,
                          b.moduleWidth - kModuleBase,
                          ratio,
                          b.alignment == 1 || b.alignment == 2 ? b.alignment : 0,
                          b.includeCheckDigit ? 1 : 0,
                          (b.displayFlags & kDispHumanReadable) ? 1 : 0,
                          b.barType == bartypes::kDataBar ? b.segmentsPerRow : 0};
  std::string out;
  for (int v : numbers) out += (out.empty() ? "" : " ") + std::to_string(v);
  return out;
}

int Define1DBarcode(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> name = Token(c.args, kNameBytes);
  int n[8];
  for (int& v : n) {
    std::optional<int> got = Number(c.args);
    if (!got) return 1;
    v = *got;
  }
  if (!name || !c.label) return 1;
  if (!Set1DBarcodeParameters(FieldByName(c, *name), n)) return 1;
  RefreshLabelView(c, *c.label);
  Reply(c, "1");
  return 1;
}

}  // namespace remotereq
