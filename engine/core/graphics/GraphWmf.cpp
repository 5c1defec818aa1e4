// Windows metafiles, played by libwmf into a truecolour image and copied onto white.
#include <algorithm>
#include <cmath>
#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/graphics/GraphDib.h"
#include "engine/core/graphics/GraphReaders.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/trace/Trace.h"

namespace graphics {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// What libwmf reports goes to the trace, its first few kilobytes only (one 40-byte file
// made it write 8 MB to standard error).
class Messages {
 public:
  static constexpr std::size_t kKept = 4096;
  Messages() {
    cookie_io_functions_t io{};
    io.write = [](void* self, const char* text, std::size_t n) -> ssize_t {
      auto* m = static_cast<Messages*>(self);
      const std::size_t take = std::min(n, kKept - std::min(kKept, m->text_.size()));
      m->text_.append(text, take);
      m->leftOut_ += n - take;
      return ssize_t(n);
    };
    stream_ = ::fopencookie(this, "w", io);
  }
  ~Messages() {
    if (stream_) std::fclose(stream_);
    if (text_.empty()) return;
    if (leftOut_) text_ += "\n(" + std::to_string(leftOut_) + " more bytes left out)";
    plat::Trace("libwmf", text_);
  }
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;
  FILE* Stream() const { return stream_; }

 private:
  FILE* stream_ = nullptr;
  std::string text_;
  std::size_t leftOut_ = 0;
};

// The player's work is bounded: it is stopped after so many records or so much processor
// time (a 95-byte file kept it busy for 101 s).
struct PlayBudget {
  static constexpr long kMaxRecords = 200000;
  static constexpr double kMaxSeconds = 10;
  long records = 0;
  double start = Now();
  static double Now() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  }
  static int Spent(void* context, float) {
    auto* b = static_cast<PlayBudget*>(context);
    if (++b->records > kMaxRecords || Now() - b->start > kMaxSeconds) {
      plat::Trace("libwmf", "the picture was stopped: it took more than its budget");
      return 1;
    }
    return 0;
  }
};

struct Wmf {
  wmfAPI* api = nullptr;
  bool open = false;
  ~Wmf() {
    if (open) wmf_mem_close(api);
    if (api) wmf_api_destroy(api);
  }
};

// Every record (its length in 16-bit words, then its function) lies inside the file and
// inside the header's largest record: the player spends minutes on a record that claims
// millions of words.
bool RecordsFit(const std::uint8_t* body, std::size_t size, std::uint32_t maxRecord) {
  std::size_t at = 18;
  while (at + 6 <= size) {
    std::uint32_t words;
    std::uint16_t function;
    std::memcpy(&words, body + at, 4);
    std::memcpy(&function, body + at + 4, 2);
    if (words < 3 || words > maxRecord || std::uint64_t(words) * 2 > size - at) return false;
    if (function == 0) return true;  // the end record
    at += std::size_t(words) * 2;
  }
  return true;  // the player ends where the data ends
}

}  // namespace

HBITMAP ReadMetafile(const std::uint8_t* data, std::size_t size, const MetafileSizing& sizing, bool mono) {
  if (!data || size < 18 || size > kMaxPictureFile) return nullptr;
  std::uint32_t key;
  std::memcpy(&key, data, 4);
  SIZE bitmap{500, 500};
  double extent[4] = {0, 0, 0, 0};  // the placeable picture's box, in points
  if (key == kPlaceableKey) {
    if (size < 22 + 18) return nullptr;
    std::int16_t box[4];
    std::memcpy(box, data + 6, 8);
    long extentX = std::abs(long(box[2]) - box[0]), extentY = std::abs(long(box[3]) - box[1]);
    std::uint16_t inch;
    std::memcpy(&inch, data + 14, 2);
    // a box under a point each way is no picture: the player, magnifying it thousands of
    // times onto the bitmap, spends minutes on a single record
    if (extentX == 0 || extentY == 0 || inch == 0 || extentX * 72 < inch || extentY * 72 < inch) return nullptr;
    for (int i = 0; i < 4; ++i) extent[i] = box[i] * 72.0 / inch;
    // Fitted into 90 % of the label, keeping the picture's proportions.
    long maxX = plat::MulDiv(sizing.labelActual.cx, 90, 100), maxY = plat::MulDiv(sizing.labelActual.cy, 90, 100);
    if (maxX <= 0 || maxY <= 0) return nullptr;
    SIZE actual;
    if (extentX * maxY > extentY * maxX)
      actual = SIZE{LONG(maxX), LONG(plat::MulDiv(int(maxX), int(extentY), int(extentX)))};
    else
      actual = SIZE{LONG(plat::MulDiv(int(maxY), int(extentX), int(extentY))), LONG(maxY)};
    bitmap = sizing.toPrinter ? sizing.toPrinter(actual, sizing.user) : actual;
  }
  if (!PixelsAllowed(bitmap.cx, bitmap.cy)) return nullptr;
  // libwmf sizes its buffers from the standard header: its largest record (in 16-bit words)
  // and its object count are taken only when the file can hold them.
  const std::size_t header = key == kPlaceableKey ? 22 : 0;
  std::uint16_t type, headerWords, objects;
  std::uint32_t maxRecord;
  std::memcpy(&type, data + header, 2);
  std::memcpy(&headerWords, data + header + 2, 2);
  std::memcpy(&objects, data + header + 10, 2);
  std::memcpy(&maxRecord, data + header + 12, 4);
  const std::size_t body = size - header;
  if ((type != 1 && type != 2) || headerWords != 9 || std::uint64_t(maxRecord) * 2 > body ||
      std::uint64_t(objects) * 6 > body || !RecordsFit(data + header, body, maxRecord))
    return nullptr;

  // the messages outlive the player, which may still write while it is destroyed
  Messages messages;
  if (!messages.Stream()) return nullptr;
  Wmf wmf;
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_gd_function;
  options.error_out = options.debug_out = messages.Stream();
  unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_LOG_ERROR | WMF_OPT_LOG_DEBUG;
  if (wmf_api_create(&wmf.api, flags, &options) != wmf_E_None) return nullptr;
  PlayBudget budget;
  wmf_status_function(wmf.api, &budget, &PlayBudget::Spent);
  // libwmf reads the placeable header itself; it only reads the bytes it is given.
  if (wmf_mem_open(wmf.api, const_cast<unsigned char*>(data), long(size)) != wmf_E_None) return nullptr;
  wmf.open = true;
  wmfD_Rect bbox;
  if (wmf_scan(wmf.api, 0, &bbox) != wmf_E_None) return nullptr;
  // The player's work grows with all a picture draws, in its box or not: a placeable
  // picture that draws beyond the pixel limit at its bitmap's scale is refused, as a
  // bitmap of that size would be (one drawing hundreds of boxes wide took minutes).
  if (key == kPlaceableKey) {
    const double drawnX = double(bbox.BR.x - bbox.TL.x) * double(bitmap.cx) / std::abs(extent[2] - extent[0]);
    const double drawnY = double(bbox.BR.y - bbox.TL.y) * double(bitmap.cy) / std::abs(extent[3] - extent[1]);
    if (!(drawnX < 1e12 && drawnY < 1e12) ||
        !PixelsAllowed(std::max(1LL, std::llround(drawnX)), std::max(1LL, std::llround(drawnY))))
      return nullptr;
  }
  wmf_gd_t* gd = WMF_GD_GetData(wmf.api);
  if (!(gd->flags & WMF_GD_SUPPORTS_PNG)) return nullptr;
  // Drawn as PNG into our own sink: libwmf then frees its image itself.
  std::vector<std::uint8_t> png;
  gd->type = wmf_gd_png;
  gd->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
  gd->sink.context = &png;
  gd->sink.function = [](void* context, char* buffer, int length) -> int {
    if (length > 0)
      static_cast<std::vector<std::uint8_t>*>(context)->insert(static_cast<std::vector<std::uint8_t>*>(context)->end(),
                                                               buffer, buffer + length);
    return length;
  };
  // A placeable picture keeps its own extent; a plain one is fitted by what it draws.
  if (key == kPlaceableKey) {
    bbox.TL.x = float(std::min(extent[0], extent[2]));
    bbox.TL.y = float(std::min(extent[1], extent[3]));
    bbox.BR.x = float(std::max(extent[0], extent[2]));
    bbox.BR.y = float(std::max(extent[1], extent[3]));
  }
  gd->bbox = bbox;
  gd->width = unsigned(bitmap.cx);
  gd->height = unsigned(bitmap.cy);
  if (wmf_play(wmf.api, 0, &bbox) != wmf_E_None) return nullptr;
  wmf_mem_close(wmf.api);
  wmf.open = false;
  wmf_api_destroy(wmf.api);  // writes the picture into the sink
  wmf.api = nullptr;
  HBITMAP colour = ReadWithPictureDecoder(png.data(), png.size());
  if (!colour || !mono) return colour;
  Pixels out;
  if (!ReadPixels(plat::gdi::OwnedBitmap(colour), &out)) return nullptr;
  return MakeBitmap(out, mono);
}

}  // namespace graphics
