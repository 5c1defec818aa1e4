// JPEG module: reads JPEG files into bitmaps or packed DIBs and writes 24-bit DIBs as JPEG,
// on disk or in the calling thread's memory buffer. libjpeg's fatal errors jump back into the
// entry point; no exception leaves the module.
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "modules/imaging/JpegFile.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/memory/GlobalMem.h"
#include "platform/module/Export.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Module.h"

namespace {
constexpr const char* kModule = "JpegIO";
}  // namespace

using plat::HGLOBAL;

namespace {

constexpr char kVersionText[] = "1.00";
// Pictures beyond this are refused before any memory is taken for them.
constexpr unsigned long long kMaxPixels = 100'000'000;
// Progressive pictures of real cameras and tools have about ten scans; each scan walks the
// whole picture again, so a file of thousands of tiny scans would keep the reader busy.
constexpr int kMaxScans = 500;
// libjpeg's own memory (the coefficients of a progressive picture, two bytes per sample)
// beyond the decoded samples, on top of a small fixed allowance.
constexpr unsigned long long kWorkBytesPerSample = 3;
constexpr long kWorkAllowance = 16L << 20;

enum ReadError { kDone = 0, kOpen = 1, kMemory = 2, kBitmap = 3, kDecode = 4 };
enum WriteResult { kWritten = 0, kWriteMemory = 2, kWriteFailed = 7 };

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }
void NoOutput(j_common_ptr) {}

void LimitScans(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (cinfo->is_decompressor && d->input_scan_number > kMaxScans) ERREXIT(cinfo, JERR_IMAGE_TOO_BIG);
}

// Every scan set that covers a picture codes each 8 x 8 block of its first component with
// at least one bit (a Huffman code is never shorter): data that cannot hold one bit per
// block declares a size it does not have, and is refused before anything is allocated.
bool DataCoversPicture(const jpeg_decompress_struct& cinfo, std::size_t bytes) {
  const jpeg_component_info& c = cinfo.comp_info[0];
  const unsigned long long blocks = (unsigned long long)c.width_in_blocks * c.height_in_blocks;
  return (unsigned long long)bytes * 8 >= blocks;
}

// Decodes into a packed DIB: 24 bits for colour, 8 bits with a grey table for grey pictures.
// Only plain data lives in this frame, as the error exit jumps across it.
int Decode(const char* name, std::uint8_t** dibOut, std::size_t* sizeOut) {
  jpegio::Stream stream;
  if (!jpegio::OpenStream(&stream, name, false)) return kOpen;
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = NoOutput;
  std::uint8_t* volatile dib = nullptr;
  std::uint8_t* volatile row = nullptr;
  volatile int failure = kDecode;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    jpegio::CloseStream(&stream);
    std::free(dib);
    std::free(row);
    return failure;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_progress_mgr progress{};
  progress.progress_monitor = LimitScans;
  cinfo.progress = &progress;
  jpegio::AttachSource(&cinfo, &stream);
  jpeg_read_header(&cinfo, TRUE);
  // Four-component (CMYK, YCCK) pictures are refused: the rows are laid out for 1 or 3.
  if (cinfo.num_components != 1 && cinfo.num_components != 3) ERREXIT(&cinfo, JERR_BAD_J_COLORSPACE);
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) ERREXIT(&cinfo, JERR_BAD_J_COLORSPACE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      (unsigned long long)cinfo.image_width * cinfo.image_height > kMaxPixels)
    ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
  if (!DataCoversPicture(cinfo, jpegio::StreamSize(&stream))) ERREXIT(&cinfo, JERR_INPUT_EOF);
  // libjpeg's working memory stays within a small multiple of the picture's samples.
  cinfo.mem->max_memory_to_use =
      long((unsigned long long)cinfo.image_width * cinfo.image_height * cinfo.num_components * kWorkBytesPerSample) +
      kWorkAllowance;
  jpeg_start_decompress(&cinfo);
  const int comps = cinfo.output_components;
  if (comps != 1 && comps != 3) ERREXIT(&cinfo, JERR_BAD_J_COLORSPACE);
  const int w = int(cinfo.output_width), h = int(cinfo.output_height);
  const std::size_t stride = plat::gdi::DibStride(w, 8 * comps);
  const std::size_t table = comps == 1 ? 256 * 4 : 0;
  const std::size_t size = 40 + table + stride * std::size_t(h);
  failure = kMemory;
  dib = static_cast<std::uint8_t*>(std::calloc(1, size));
  row = static_cast<std::uint8_t*>(std::malloc(std::size_t(w) * std::size_t(comps)));
  if (!dib || !row) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
  failure = kDecode;
  BITMAPINFOHEADER bih{
      40, w, h, 1, WORD(8 * comps), BI_RGB, DWORD(stride * std::size_t(h)), 0, 0, DWORD(comps == 1 ? 256 : 0), 0};
  std::memcpy(dib, &bih, 40);
  for (int i = 0; comps == 1 && i < 256; ++i) {
    RGBQUAD q{BYTE(i), BYTE(i), BYTE(i), 0};
    std::memcpy(dib + 40 + 4 * i, &q, 4);
  }
  std::uint8_t* pixels = dib + 40 + table;
  while (cinfo.output_scanline < cinfo.output_height) {
    int y = int(cinfo.output_scanline);
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) ERREXIT(&cinfo, JERR_INPUT_EOF);
    std::uint8_t* d = pixels + std::size_t(h - 1 - y) * stride;  // bottom-up
    if (comps == 1) {
      std::memcpy(d, row, std::size_t(w));
    } else {
      for (int x = 0; x < w; ++x) {
        d[3 * x] = row[3 * x + 2];
        d[3 * x + 1] = row[3 * x + 1];
        d[3 * x + 2] = row[3 * x];
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  jpegio::CloseStream(&stream);
  std::free(row);
  *dibOut = dib;
  *sizeOut = size;
  return kDone;
}

// Writes 24-bit bottom-up (or top-down) rows as a baseline JPEG of quality 95.
int Encode(const char* name, const std::uint8_t* pixels, int w, int h, std::size_t stride, bool topDown) {
  jpegio::Stream stream;
  if (!jpegio::OpenStream(&stream, name, true)) return kWriteFailed;
  jpeg_compress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = NoOutput;
  std::uint8_t* volatile row = nullptr;
  volatile int failure = kWriteFailed;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    jpegio::CloseStream(&stream);
    std::free(row);
    return failure;
  }
  jpeg_create_compress(&cinfo);
  jpegio::AttachDestination(&cinfo, &stream);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  failure = kWriteMemory;
  row = static_cast<std::uint8_t*>(std::malloc(std::size_t(w) * 3));
  if (!row) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
  failure = kWriteFailed;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    int y = int(cinfo.next_scanline);
    const std::uint8_t* s = pixels + std::size_t(topDown ? y : h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      row[3 * x] = s[3 * x + 2];
      row[3 * x + 1] = s[3 * x + 1];
      row[3 * x + 2] = s[3 * x];
    }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  bool overflow = stream.overflow;
  jpegio::CloseStream(&stream);
  std::free(row);
  return overflow ? kWriteFailed : kWritten;
}

int WriteDib(const char* name, const std::uint8_t* block, std::size_t size) {
  plat::gdi::DibLayout l;
  if (!plat::gdi::ReadDibLayout(block, size, &l)) return kWriteFailed;
  std::vector<std::uint8_t> converted;
  if (l.bits != 24 || l.compression != BI_RGB) {
    // Other depths are turned into 24 bits first rather than read as if they were 24.
    {
      const plat::gdi::ScreenDC screen;
      const plat::gdi::OwnedBitmap b(plat::gdi::CreateBitmapFromPackedDib(screen, block, size));
      if (b) converted = plat::gdi::PackedDibFromBitmap(screen, b, 24);
    }
    if (converted.empty() || !plat::gdi::ReadDibLayout(converted.data(), converted.size(), &l)) return kWriteFailed;
    block = converted.data();
    size = converted.size();
  }
  if (l.bitsOffset > size || size - l.bitsOffset < l.imageSize) return kWriteFailed;
  return Encode(name, block + l.bitsOffset, l.width, l.height, l.stride, l.topDown);
}

}  // namespace

OVN_EXPORT int JpegIODlgShowInfo() {
  return plat::GuardEntry(kModule, __func__, 0, [&]() -> int {
    // The box and its Widgets live in a module beside this one, loaded only when asked for,
    // so that the print server, which loads this module, never maps Widgets for it.
    static const auto info = plat::OpenWithSymbols(
        plat::ModuleFileContaining(reinterpret_cast<const void*>(&JpegIODlgShowInfo)).parent_path() / "JpegIOInfo.so",
        {"JpegIOInfo_Show"});
    if (!info) return 0;
    return reinterpret_cast<int (*)(const char*)>(info->symbols[0])(kVersionText);
  });
}

OVN_EXPORT int JpegIOGetVersion() {
  const char* v = kVersionText;
  return (v[0] - '0') * 65536 + (v[2] - '0') * 10 + (v[3] - '0');
}

OVN_EXPORT HBITMAP JpegIOLoadGraphic(const char* name, int* error) {
  int code = kDecode;
  HBITMAP result = nullptr;
  plat::GuardEntry(
      kModule, __func__, false,
      [&] {
        std::uint8_t* dib = nullptr;
        std::size_t size = 0;
        code = Decode(name, &dib, &size);
        if (code == kDone) {
          const plat::gdi::ScreenDC screen;
          if (!screen) {
            code = kMemory;
          } else {
            result = plat::gdi::CreateBitmapFromPackedDib(screen, dib, size);
            if (!result) code = kBitmap;
          }
          std::free(dib);
        }
        return true;
      },
      [&](std::string_view) {
        code = kMemory;
        result = nullptr;
      });
  if (error) *error = code;
  return result;
}

// GIF pictures are read by the engine's picture decoder; this entry stays for its callers.
OVN_EXPORT HBITMAP JpegIOLoadGifGraphic(const char*, int*) { return nullptr; }

OVN_EXPORT int JpgWriteGraphicFile(const char* name, HGLOBAL dib) {
  return plat::GuardEntry(kModule, __func__, int(kWriteMemory), [&]() -> int {
    std::size_t size = plat::GlobalSize(dib);
    auto* p = static_cast<const std::uint8_t*>(plat::GlobalLock(dib));
    if (!p) return kWriteMemory;
    int r = WriteDib(name, p, size);
    plat::GlobalUnlock(dib);
    return r;
  });
}

OVN_EXPORT int JpgEnableMemoryFile(void* buffer, DWORD capacity) {
  jpegio::MemoryMode& m = jpegio::ThreadMemoryMode();
  m.on = true;
  m.buffer = static_cast<std::uint8_t*>(buffer);
  m.capacity = buffer ? capacity : 0;
  m.written = 0;
  return 0;
}

OVN_EXPORT int JpgDisableMemoryFile() {
  jpegio::ThreadMemoryMode() = jpegio::MemoryMode{};
  return 0;
}

OVN_EXPORT DWORD JpgGetBytesWrittenToMemory(void* buffer) {
  const jpegio::MemoryMode& m = jpegio::ThreadMemoryMode();
  if (!buffer || buffer != m.buffer) return 0;
  return DWORD(m.written);
}

OVN_EXPORT HGLOBAL JpegIOLoadDib(const char* name, int* error) {
  int code = kDecode;
  HGLOBAL block = nullptr;
  plat::GuardEntry(
      kModule, __func__, false,
      [&] {
        std::uint8_t* dib = nullptr;
        std::size_t size = 0;
        code = Decode(name, &dib, &size);
        if (code == kDone) {
          block = plat::GlobalFromBytes(dib, size);
          if (!block) code = kMemory;
          std::free(dib);
        }
        return true;
      },
      [&](std::string_view) {
        code = kMemory;
        block = nullptr;
      });
  if (error) *error = code;
  return block;
}

// The about dialog's procedure: initialisation and any command are handled.
OVN_EXPORT INT_PTR fnAboutDlg(void*, UINT message, WPARAM, LPARAM) {
  constexpr UINT kInitDialog = 0x0110, kCommand = 0x0111;
  return message == kInitDialog || message == kCommand ? TRUE : FALSE;
}

OVN_ORDINAL_TABLE({2, (void*)&JpegIODlgShowInfo}, {3, (void*)&JpegIOGetVersion}, {4, (void*)&JpegIOLoadGraphic},
                  {5, (void*)&JpegIOLoadGifGraphic}, {6, (void*)&JpgWriteGraphicFile}, {7, (void*)&JpgEnableMemoryFile},
                  {8, (void*)&JpgDisableMemoryFile}, {9, (void*)&JpgGetBytesWrittenToMemory},
                  {10, (void*)&JpegIOLoadDib}, {50, (void*)&fnAboutDlg})
