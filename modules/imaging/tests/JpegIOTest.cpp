// The JPEG module, checked against libjpeg's own tools and ImageMagick.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/memory/GlobalMem.h"
#include "platform/module/Module.h"
#include "testsupport/PeakMemory.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

using LoadFn = HBITMAP (*)(const char*, int*);
using LoadDibFn = plat::HGLOBAL (*)(const char*, int*);
using WriteFn = int (*)(const char*, plat::HGLOBAL);
using EnableFn = int (*)(void*, DWORD);
using DisableFn = int (*)();
using BytesFn = DWORD (*)(void*);
using VersionFn = int (*)();

// Memory blocks go to the module and come back by handle.
plat::HGLOBAL MakeDib(int w, int h, int bits = 24);

struct JpegModule : testing::Test {
  void SetUp() override {
    // Loaded once for the whole program.
    static plat::Module* loaded = plat::Module::Open(testsupport::BinDir() + "/JpegIO.so").release();
    mod = loaded;
    ASSERT_TRUE(mod);
    load = mod->Get<LoadFn>("JpegIOLoadGraphic");
    loadGif = mod->Get<LoadFn>("JpegIOLoadGifGraphic");
    // The designer binds these by ordinal.
    write = mod->GetOrdinal<WriteFn>(6);
    enable = mod->GetOrdinal<EnableFn>(7);
    disable = mod->GetOrdinal<DisableFn>(8);
    bytes = mod->GetOrdinal<BytesFn>(9);
    loadDib = mod->GetOrdinal<LoadDibFn>(10);
    ASSERT_TRUE(load && loadGif && write && enable && disable && bytes && loadDib);
  }
  plat::Module* mod = nullptr;
  LoadFn load, loadGif;
  WriteFn write;
  EnableFn enable;
  DisableFn disable;
  BytesFn bytes;
  LoadDibFn loadDib;
  testsupport::TempFolder tmp;
};

// A packed DIB of w x h at 24 bits (or 8 bits with a grey table) with a gradient.
plat::HGLOBAL MakeDib(int w, int h, int bits) {
  std::size_t stride = plat::gdi::DibStride(w, bits);
  std::size_t table = bits == 8 ? 1024 : 0;
  plat::HGLOBAL g = plat::GlobalAlloc(plat::GHND, 40 + table + stride * std::size_t(h));
  auto* p = static_cast<std::uint8_t*>(plat::GlobalLock(g));
  BITMAPINFOHEADER bih{40, w, h, 1, WORD(bits), BI_RGB, DWORD(stride * std::size_t(h)), 0, 0, 0, 0};
  std::memcpy(p, &bih, 40);
  for (int i = 0; bits == 8 && i < 256; ++i) {
    RGBQUAD q{BYTE(i), BYTE(i), BYTE(i), 0};
    std::memcpy(p + 40 + 4 * i, &q, 4);
  }
  std::uint8_t* px = p + 40 + table;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* d = px + std::size_t(y) * stride + std::size_t(x) * std::size_t(bits / 8);
      if (bits == 8) {
        d[0] = BYTE(x * 4);
      } else {
        d[0] = BYTE(x * 4);  // blue
        d[1] = BYTE(y * 4);  // green
        d[2] = BYTE(200);    // red
      }
    }
  plat::GlobalUnlock(g);
  return g;
}

std::string Bytes(const std::filesystem::path& p) { return testsupport::ReadAll(p); }

TEST_F(JpegModule, WrittenFileReadsWithIndependentTools) {
  std::string file = (tmp / "out.jpg").string();
  plat::HGLOBAL dib = MakeDib(64, 48);
  ASSERT_EQ(write(file.c_str(), dib), 0);
  int status = -1;
  std::string info =
      testsupport::RunCommand("/usr/bin/identify -format '%w %h %Q %[colorspace]' '" + file + "'", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(info, "64 48 95 sRGB");
  std::string ppm = testsupport::RunCommand("djpeg -pnm '" + file + "' | head -c 2", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ppm, "P6");
  // Read back: same size, colours near the original (the top-left pixel is DIB row 47).
  int err = -1;
  HBITMAP b = load(file.c_str(), &err);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(err, 0);
  BITMAP bm;
  GetObject(b, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 64);
  EXPECT_EQ(bm.bmHeight, 48);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, b);
  COLORREF c = GetPixel(mem, 10, 0);
  EXPECT_NEAR(GetRValue(c), 200, 6);
  EXPECT_NEAR(GetGValue(c), 47 * 4, 6);
  EXPECT_NEAR(GetBValue(c), 40, 6);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(b);
  // Depths other than 24 bits are converted rather than read as 24-bit rows.
  plat::HGLOBAL grey = MakeDib(30, 20, 8);
  std::string file8 = (tmp / "grey.jpg").string();
  ASSERT_EQ(write(file8.c_str(), grey), 0);
  EXPECT_EQ(testsupport::RunCommand("/usr/bin/identify -format '%w %h' '" + file8 + "'"), "30 20");
  plat::GlobalFree(grey);
  plat::GlobalFree(dib);
}

TEST_F(JpegModule, MemoryModeMatchesFileMode) {
  std::string file = (tmp / "file.jpg").string();
  plat::HGLOBAL dib = MakeDib(50, 40);
  ASSERT_EQ(write(file.c_str(), dib), 0);
  std::string onDisk = Bytes(file);
  std::vector<std::uint8_t> buffer(200000);
  enable(buffer.data(), DWORD(buffer.size()));
  ASSERT_EQ(write("ignored", dib), 0);
  DWORD n = bytes(buffer.data());
  EXPECT_EQ(bytes(buffer.data() + 1), 0u);  // another buffer
  disable();
  ASSERT_EQ(n, onDisk.size());
  EXPECT_EQ(std::memcmp(buffer.data(), onDisk.data(), n), 0);
  // Reading in memory mode decodes the caller's bytes.
  enable(onDisk.data(), DWORD(onDisk.size()));
  int err = -1;
  plat::HGLOBAL back = loadDib(nullptr, &err);
  disable();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(err, 0);
  auto* h = static_cast<const BITMAPINFOHEADER*>(plat::GlobalLock(back));
  EXPECT_EQ(h->biWidth, 50);
  EXPECT_EQ(h->biHeight, 40);
  EXPECT_EQ(h->biBitCount, 24);
  EXPECT_EQ(h->biSizeImage, plat::gdi::DibStride(50, 24) * 40);
  plat::GlobalUnlock(back);
  plat::GlobalFree(back);
  // A buffer too small: the data is cut at the capacity and the write fails.
  std::vector<std::uint8_t> small(100);
  enable(small.data(), DWORD(small.size()));
  EXPECT_EQ(write("ignored", dib), 7);
  EXPECT_EQ(bytes(small.data()), 100u);
  disable();
  plat::GlobalFree(dib);
}

TEST_F(JpegModule, MemoryModeBelongsToItsThread) {
  plat::HGLOBAL dib = MakeDib(16, 16);
  std::vector<std::uint8_t> buffer(100000);
  enable(buffer.data(), DWORD(buffer.size()));
  std::string file = (tmp / "other-thread.jpg").string();
  int r = -1;
  std::thread([&] { r = write(file.c_str(), dib); }).join();
  disable();
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(testsupport::RunCommand("/usr/bin/identify -format '%w' '" + file + "'"), "16");
  plat::GlobalFree(dib);
}

TEST_F(JpegModule, GreyPicturesGiveEightBitsWithAGreyTable) {
  std::string file = (tmp / "g.jpg").string();
  int status = -1;
  testsupport::RunCommand(
      "/usr/bin/convert -size 20x10 gradient:black-white -colorspace Gray -type Grayscale '" + file + "'", &status);
  ASSERT_EQ(status, 0);
  int err = -1;
  plat::HGLOBAL dib = loadDib(file.c_str(), &err);
  ASSERT_NE(dib, nullptr);
  auto* p = static_cast<const std::uint8_t*>(plat::GlobalLock(dib));
  BITMAPINFOHEADER h;
  std::memcpy(&h, p, 40);
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biClrUsed, 256u);
  EXPECT_EQ(p[40 + 4 * 77], 77);
  EXPECT_EQ(p[40 + 4 * 77 + 2], 77);
  EXPECT_EQ(plat::GlobalSize(dib), 40 + 1024 + plat::gdi::DibStride(20, 8) * 10);
  plat::GlobalUnlock(dib);
  plat::GlobalFree(dib);
}

TEST_F(JpegModule, BadFilesGiveErrorCodes) {
  std::string good = (tmp / "good.jpg").string();
  int status = -1;
  testsupport::RunCommand("/usr/bin/convert -size 64x64 xc:orange '" + good + "'", &status);
  ASSERT_EQ(status, 0);
  std::string bytesOf = Bytes(good);
  std::string cmyk = (tmp / "cmyk.jpg").string();
  testsupport::RunCommand("/usr/bin/convert '" + good + "' -colorspace CMYK '" + cmyk + "'", &status);
  ASSERT_EQ(status, 0);
  // An image 65000 x 65000 in its frame header: refused before anything is allocated.
  std::string huge = bytesOf;
  for (std::size_t i = 0; i + 9 < huge.size(); ++i)
    if (std::uint8_t(huge[i]) == 0xFF && (std::uint8_t(huge[i + 1]) == 0xC0 || std::uint8_t(huge[i + 1]) == 0xC2)) {
      huge[i + 5] = char(0xFD), huge[i + 6] = char(0xE8), huge[i + 7] = char(0xFD), huge[i + 8] = char(0xE8);
      break;
    }
  struct Case {
    const char* name;
    std::string content;  // empty: no file
    int error;
  } cases[] = {
      {"missing.jpg", "", 1},
      {"text.jpg", "not a picture at all", 4},
      {"cut.jpg", bytesOf.substr(0, bytesOf.size() / 2), 4},
      {"huge.jpg", huge, 4},
      {"cmyk.jpg", Bytes(cmyk), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path =
        c.content.empty() ? (tmp / c.name).string() : tmp.Write(std::string("bad-") + c.name, c.content).string();
    int err = -1;
    EXPECT_EQ(load(path.c_str(), &err), nullptr);
    EXPECT_EQ(err, c.error);
    err = -1;
    EXPECT_EQ(loadDib(path.c_str(), &err), nullptr);
    EXPECT_EQ(err, c.error);
  }
  int untouched = 42;
  EXPECT_EQ(loadGif(good.c_str(), &untouched), nullptr);
  EXPECT_EQ(untouched, 42);
  EXPECT_EQ(mod->GetOrdinal<VersionFn>(3)(), 65536);
}

// The frame header's size replaced, in the first SOF0 or SOF2 marker.
std::string WithDeclaredSize(std::string jpeg, int width, int height) {
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i)
    if (std::uint8_t(jpeg[i]) == 0xFF && (std::uint8_t(jpeg[i + 1]) == 0xC0 || std::uint8_t(jpeg[i + 1]) == 0xC2)) {
      jpeg[i + 5] = char(height >> 8), jpeg[i + 6] = char(height & 0xFF);
      jpeg[i + 7] = char(width >> 8), jpeg[i + 8] = char(width & 0xFF);
      break;
    }
  return jpeg;
}

// A small progressive file declaring 9999 x 9999 pixels (under the pixel limit) cannot
// hold a picture of that size: it is refused before the reader takes memory for it, while
// real pictures of one flat colour, the least data a size can have, still load.
TEST_F(JpegModule, DataThatCannotCoverTheDeclaredSizeIsRefused) {
  int status = -1;
  const std::string small = (tmp / "small.jpg").string();
  testsupport::RunCommand("/usr/bin/convert -size 64x64 xc:orange -interlace JPEG '" + small + "'", &status);
  ASSERT_EQ(status, 0);
  const std::string bomb = tmp.Write("bomb.jpg", WithDeclaredSize(Bytes(small), 9999, 9999)).string();
  ASSERT_LT(Bytes(bomb).size(), 2000u);
  int err = -1;
  EXPECT_EQ(load(bomb.c_str(), &err), nullptr);
  EXPECT_EQ(err, 4);
  err = -1;
  EXPECT_EQ(loadDib(bomb.c_str(), &err), nullptr);
  EXPECT_EQ(err, 4);
  for (const char* interlace : {"None", "JPEG"}) {
    SCOPED_TRACE(interlace);
    const std::string flat = (tmp / (std::string("flat-") + interlace + ".jpg")).string();
    testsupport::RunCommand(std::string("/usr/bin/convert -size 2000x1500 xc:orange -interlace ") + interlace + " '" +
                                flat + "'",
                            &status);
    ASSERT_EQ(status, 0);
    err = -1;
    plat::HGLOBAL dib = loadDib(flat.c_str(), &err);
    ASSERT_NE(dib, nullptr) << Bytes(flat).size() << " bytes";
    EXPECT_EQ(err, 0);
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, plat::GlobalLock(dib), sizeof bih);
    plat::GlobalUnlock(dib);
    EXPECT_EQ(bih.biWidth, 2000);
    EXPECT_EQ(bih.biHeight, 1500);
    plat::GlobalFree(dib);
  }
}

// Peak memory: the small file declaring 9999 x 9999 pixels is refused within a few
// megabytes, as a bitmap and as a DIB, and a real picture of millions of pixels is read
// within a small multiple of its decoded size.
TEST_F(JpegModule, PeakMemoryStaysNearTheRealDecodedSize) {
  int status = -1;
  const std::string small = (tmp / "small.jpg").string();
  testsupport::RunCommand("/usr/bin/convert -size 64x64 xc:orange -interlace JPEG '" + small + "'", &status);
  ASSERT_EQ(status, 0);
  const std::string bomb = tmp.Write("bomb.jpg", WithDeclaredSize(Bytes(small), 9999, 9999)).string();
  constexpr long long kMb = 1 << 20;
  int err = -1;
  const long long asBitmap = testsupport::PeakGrowth([&] { EXPECT_EQ(load(bomb.c_str(), &err), nullptr); });
  EXPECT_LT(asBitmap, 50 * kMb);
  const long long asDib = testsupport::PeakGrowth([&] { EXPECT_EQ(loadDib(bomb.c_str(), &err), nullptr); });
  EXPECT_LT(asDib, 50 * kMb);

  const std::string real = (tmp / "real.jpg").string();
  testsupport::RunCommand("/usr/bin/convert -size 3000x2000 gradient:orange-navy -interlace JPEG '" + real + "'",
                          &status);
  ASSERT_EQ(status, 0);
  const long long decoded = 3000LL * 2000 * 3;
  plat::HGLOBAL dib = nullptr;
  const long long read = testsupport::PeakGrowth([&] { dib = loadDib(real.c_str(), &err); });
  ASSERT_NE(dib, nullptr);
  plat::GlobalFree(dib);
  // the decoded DIB, and libjpeg's coefficients of a progressive picture (two bytes a sample)
  EXPECT_LT(read, 5 * decoded);
}

}  // namespace
