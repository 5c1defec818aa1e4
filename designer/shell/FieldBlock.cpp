#include "designer/shell/FieldBlock.h"

#include <algorithm>
#include <limits>

#include "engine/label/files/FieldClip.h"
#include "platform/ByteOrder.h"

namespace designer::fieldblock {
namespace {

std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Moves [low, high] by d, held in the 32-bit range.
void Shift(std::int32_t& low, std::int32_t& high, std::int64_t d) {
  low = Clamp32(low + d);
  high = Clamp32(high + d);
}

}  // namespace

bool ReadRecord(const std::uint8_t* data, std::size_t size, Record* record) {
  fieldclip::Head head;
  if (!data || !fieldclip::ReadHead(data, size, &head)) return false;
  record->bytes = data;
  record->size = fieldclip::kFixedBytes + std::size_t(head.longDataLength) + std::size_t(head.typePartLength);
  record->fieldType = static_cast<int>(head.fieldType & 0xFFFF);
  return true;
}

bool Read(const std::uint8_t* data, std::size_t size, Block* block) {
  block->records.clear();
  block->stamp = 0;
  if (!data || size < kHeaderBytes || (plat::Le32(data) & 0xFFFF) != kMagic) return false;
  const std::uint32_t count = plat::Le32(data + 4);
  // every record has at least its fixed part: a larger count cannot be true
  if (count > (size - kHeaderBytes) / fieldclip::kFixedBytes) return false;
  std::vector<Record> records;
  records.reserve(count);
  std::size_t at = kHeaderBytes;
  for (std::uint32_t i = 0; i < count; ++i) {
    Record r;
    if (!ReadRecord(data + at, size - at, &r)) return false;
    records.push_back(r);
    at += r.size;
  }
  block->stamp = plat::Le32(data + 8);
  block->records = std::move(records);
  return true;
}

std::vector<std::uint8_t> Write(std::uint32_t stamp, const std::vector<std::vector<std::uint8_t>>& objects) {
  std::size_t total = kHeaderBytes;
  for (const auto& o : objects) total += o.size();
  std::vector<std::uint8_t> out(total, 0);
  plat::PutLe32(out.data(), kMagic);
  plat::PutLe32(out.data() + 4, static_cast<std::uint32_t>(objects.size()));
  plat::PutLe32(out.data() + 8, stamp);
  std::size_t at = kHeaderBytes;
  for (const auto& o : objects) {
    std::copy(o.begin(), o.end(), out.begin() + std::ptrdiff_t(at));
    at += o.size();
  }
  return out;
}

RECT RecordBox(const Record& record) {
  const std::uint8_t* b = record.bytes + fieldclip::kHeadBytes + fieldclip::kBoxOffset;
  return RECT{static_cast<std::int32_t>(plat::Le32(b)), static_cast<std::int32_t>(plat::Le32(b + 4)),
              static_cast<std::int32_t>(plat::Le32(b + 8)), static_cast<std::int32_t>(plat::Le32(b + 12))};
}

void SetRecordBox(std::vector<std::uint8_t>& object, const RECT& box) {
  if (object.size() < fieldclip::kFixedBytes) return;
  std::uint8_t* b = object.data() + fieldclip::kHeadBytes + fieldclip::kBoxOffset;
  plat::PutLe32(b, static_cast<std::uint32_t>(box.left));
  plat::PutLe32(b + 4, static_cast<std::uint32_t>(box.top));
  plat::PutLe32(b + 8, static_cast<std::uint32_t>(box.right));
  plat::PutLe32(b + 12, static_cast<std::uint32_t>(box.bottom));
}

POINT PasteStep(int rotation) {
  switch (rotation & 3) {
    case 1:
      return POINT{30, -30};
    case 2:
      return POINT{-30, -30};
    case 3:
      return POINT{-30, 30};
    default:
      return POINT{30, 30};
  }
}

RECT PlacePasted(const RECT& box, int steps, int rotation, int width, int height) {
  const POINT step = PasteStep(rotation);
  RECT r = box;
  Shift(r.left, r.right, std::int64_t(step.x) * steps);
  Shift(r.top, r.bottom, std::int64_t(step.y) * steps);
  if (r.right > width) Shift(r.left, r.right, -(std::int64_t(r.right) - width + 1));
  if (r.bottom > height) Shift(r.top, r.bottom, -(std::int64_t(r.bottom) - height + 1));
  if (r.left < 0) Shift(r.left, r.right, 1 - std::int64_t(r.left));
  if (r.top < 0) Shift(r.top, r.bottom, 1 - std::int64_t(r.top));
  return r;
}

RECT PlaceDropped(POINT centre, int w, int h, int width, int height) {
  RECT r{centre.x, centre.y, Clamp32(std::int64_t(centre.x) + w - 1), Clamp32(std::int64_t(centre.y) + h - 1)};
  Shift(r.left, r.right, -(std::int64_t(w) - 1) / 2);
  Shift(r.top, r.bottom, -(std::int64_t(h) - 1) / 2);
  if (r.left <= 0) Shift(r.left, r.right, -std::int64_t(r.left));
  if (r.top <= 0) Shift(r.top, r.bottom, -std::int64_t(r.top));
  if (r.right >= width - 1) Shift(r.left, r.right, std::int64_t(width) - 1 - r.right);
  if (r.bottom >= height - 1) Shift(r.top, r.bottom, std::int64_t(height) - 1 - r.bottom);
  return r;
}

}  // namespace designer::fieldblock
