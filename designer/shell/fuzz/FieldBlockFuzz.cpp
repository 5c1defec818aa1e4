// The field block reader over any bytes another process could put on the clipboard: a
// block it accepts has every record inside it, and the placement of the records' boxes
// stays defined whatever they hold.
#include <cstdint>

#include "designer/shell/FieldBlock.h"
#include "engine/label/files/FieldClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fb = designer::fieldblock;
  fb::Block block;
  if (fb::Read(data, size, &block)) {
    const std::uint8_t* end = data + size;
    const std::uint8_t* next = data + fb::kHeaderBytes;
    for (const fb::Record& r : block.records) {
      if (r.bytes != next || r.size < fieldclip::kFixedBytes || r.size > std::size_t(end - r.bytes)) __builtin_trap();
      next += r.size;
      const RECT box = fb::RecordBox(r);
      for (int rotation = 0; rotation < 4; ++rotation) {
        const RECT placed = fb::PlacePasted(box, int(block.stamp & 0xFF), rotation, 1000, 500);
        // a box that fits the label ends inside it
        if (box.right >= box.left && box.bottom >= box.top && std::int64_t(box.right) - box.left < 999 &&
            std::int64_t(box.bottom) - box.top < 499 &&
            (placed.left < 0 || placed.top < 0 || placed.right > 1000 || placed.bottom > 500))
          __builtin_trap();
      }
      fb::PlaceDropped(POINT{box.left, box.top}, box.right, box.bottom, 1000, 500);
    }
  }
  fb::Record single;
  if (fb::ReadRecord(data, size, &single) && single.size > size) __builtin_trap();
  return 0;
}
