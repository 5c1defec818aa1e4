// Variable-data boxes (the printer keeps a numbered box per variable field, so that later
// labels resend only the data), the field decisions of the two passes, field names in place
// of data, and rectangle corners.
#include <algorithm>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "platform/gdi/QuarterTurn.h"

namespace {

constexpr int kMultiHeadBoxBase = 120;
constexpr int kBoxBase = 50;

bool SameRect(const PrnRect& a, const PrnRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int FindBox(const RingState& z, int key1, int key2) {
  for (std::size_t i = 0; i < z.boxes.size(); ++i)
    if (z.boxes[i].key1 == key1 && z.boxes[i].key2 == key2) return int(i);
  return -1;
}

// Runs `send` with each head in use selected, then selects the previous head again.
template <class Send>
int OnEveryHead(RingState& z, Send send) {
  const int heads = RingMultiHead(z.opt) ? RingHeadsInUse(z) : 1;
  const int previous = z.currentHead;
  int ok = 1;
  for (int h = 0; h < heads && ok; ++h) {
    z.currentHead = h;
    ok = RingSelectHeadFormat(z) && send();
  }
  z.currentHead = previous;
  RingSelectHeadFormat(z);
  return ok;
}

}  // namespace

void RingRememberFieldBox(RingState& z, int key1, int key2, const PrnRect& rect) {
  const int i = FindBox(z, key1, key2);
  if (i >= 0) {
    z.boxes[std::size_t(i)].rect = rect;
    return;
  }
  if (int(z.boxes.size()) >= kRingMaxBoxes) return;
  RingFieldBox box;
  box.key1 = key1;
  box.key2 = key2;
  box.rect = rect;
  z.boxes.push_back(box);
}

bool RingBoxPass(const RingState& z) { return RingMultiHead(z.opt) ? z.pass >= 2 : z.pass < 2; }

int RingBoxBase(const RingState& z) { return RingMultiHead(z.opt) ? kMultiHeadBoxBase : kBoxBase; }

int RingUseFieldBox(RingState& z, int key1, int key2, const PrnRect& rect, bool sendDataNow) {
  const int i = FindBox(z, key1, key2);
  if (i < 0) return -1;
  RingFieldBox& box = z.boxes[std::size_t(i)];
  if (RingBoxPass(z) && !sendDataNow) {
    if (SameRect(rect, box.rect)) {
      box.dataPending = false;
    } else {
      box.rect = rect;
      box.sequence = z.boxCounter++;
      const int n = RingBoxBase(z) - box.sequence;
      OnEveryHead(z, [&] {
        return RingSendText(z, "BOX(" + std::to_string(n) + "," + RingXPosition(z, rect.left) + "," +
                                   RingYPosition(z, rect.top) + "," + RingXPosition(z, rect.right) + "," +
                                   RingYPosition(z, rect.bottom) + ",0,1,1)\r\n") != 0;
      });
      box.dataPending = true;
    }
  }
  if (z.pass >= 2 && sendDataNow && box.dataPending) {
    box.dataPending = false;
    RingSendBoxData(z, i);
  }
  return i;
}

int RingSendBoxData(RingState& z, int entry) {
  if (entry < 0 || entry >= int(z.boxes.size())) return 0;
  if (RingMultiHead(z.opt) && RingHeadsInUse(z) == 0) return 1;
  const int n = RingBoxBase(z) - z.boxes[std::size_t(entry)].sequence;
  return OnEveryHead(z, [&] { return RingSendText(z, "DAT(" + std::to_string(n) + ",BOX)\r\n") != 0; });
}

bool RingFieldDefinitionNow(RingState& z, int kind, int number, bool variable, const PrnRect& rect) {
  if (variable && !z.newFormat) RingUseFieldBox(z, kind, number, rect, false);
  const bool due = RingMultiHead(z.opt) ? z.pass >= 2 : z.pass < 2;
  if (!due) return false;
  if (variable) RingRememberFieldBox(z, kind, number, rect);
  return z.newFormat || variable;
}

bool RingFieldDataNow(RingState& z, int kind, int number, bool variable, const PrnRect& rect) {
  if (variable && !z.newFormat) RingUseFieldBox(z, kind, number, rect, true);
  return z.pass >= 2 && (z.newFormat || variable);
}

bool RingFieldNameText(RingState& z, std::string* text) {
  if (!z.opt.fieldNames || z.localPortName) return false;
  std::string name = std::move(z.fieldName);
  z.fieldName.clear();
  if (!name.empty() && name[0] == '!') name.erase(0, 1);
  *text = name;
  return true;
}

void RingRectCorner(const PrnRect& r, int rotation, int* x, int* y) {
  const POINT corner = quarterturn::StartCorner(r, quarterturn::OrUpright(rotation));
  *x = corner.x, *y = corner.y;
}
