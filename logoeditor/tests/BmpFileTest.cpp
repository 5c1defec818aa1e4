// The BMP files the editor writes, read back by Python's struct, Pillow and ImageMagick;
// and hostile headers refused by the reader.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "LogoTestHost.h"
#include "logoeditor/BmpFile.h"
#include "logoeditor/LogoFiles.h"
#include "logoeditor/LogoImage.h"

namespace {

using logotest::LogoHost;
namespace fs = std::filesystem;

// The header fields as Python's struct reads them: file size, data offset, header size,
// width, height, bits, image size, colours used, and the two colour entries.
std::string Header(const fs::path& f) {
  const std::string py =
      "import struct,sys\n"
      "b=open(sys.argv[1],'rb').read()\n"
      "s,off=struct.unpack_from('<I4xI',b,2)\n"
      "hs,w,h,pl,bc,comp,isz,xr,yr,used,imp=struct.unpack_from('<IiiHHIIiiII',b,14)\n"
      "print(s,off,hs,w,h,pl,bc,comp,isz,used,b[54:62].hex(),len(b))\n";
  return testsupport::RunCommand("/usr/bin/python3 -c " + testsupport::ShellQuote(py) + " " +
                                 testsupport::ShellQuote(f.string()));
}

// The pixels as 8-bit RGB bytes, top row first, by Pillow and by ImageMagick.
std::string PillowRgb(const fs::path& f) {
  const std::string py =
      "import sys\nfrom PIL import Image\n"
      "sys.stdout.write(Image.open(sys.argv[1]).convert('RGB').tobytes().hex())\n";
  return testsupport::RunCommand("/usr/bin/python3 -c " + testsupport::ShellQuote(py) + " " +
                                 testsupport::ShellQuote(f.string()));
}
std::string MagickRgb(const fs::path& f, const fs::path& dir) {
  const fs::path raw = dir / "magick.rgb";
  testsupport::RunCommand("/usr/bin/convert " + testsupport::ShellQuote(f.string()) +
                          " -depth 8 RGB:" + testsupport::ShellQuote(raw.string()));
  const std::string bytes = testsupport::ReadAll(raw);
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) hex += {digits[c >> 4], digits[c & 15]};
  return hex;
}
std::string Identify(const fs::path& f) {
  return testsupport::RunCommand("/usr/bin/identify -format '%w %h' " + testsupport::ShellQuote(f.string()));
}

// What a reader should see: `at(x, y)` as 0xRRGGBB for a w x h image.
template <class At>
std::string ExpectedRgb(int w, int h, At at) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = at(x, y);
      for (int shift : {16, 8, 0}) hex += {digits[(v >> (shift + 4)) & 15], digits[(v >> shift) & 15]};
    }
  return hex;
}

struct OpenedLogo {
  int size[2];
  std::unique_ptr<LogoHost> host;
  logo::LogoImage* model = nullptr;
  OpenedLogo(int w, int h, bool bw) : size{w, h} {
    logo::RunStart start;
    start.blackWhite = bw;
    start.logoSize = size;
    host = std::make_unique<LogoHost>(start);
    model = &host->Open().Model();
  }
};

// A checker pattern with a marked column, in either mode, in both buffers.
void PaintChecker(logo::LogoImage& m) {
  const int w = m.Width(), h = m.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool dark = (x + 2 * y) % 3 == 0 || x == 1;
      if (m.BlackWhite()) {
        auto& img = m.Image();
        const std::size_t byte = std::size_t(h - 1 - y) * w / 8 + std::size_t(x) / 8;
        if (dark) img[byte] &= std::uint8_t(~(0x80 >> (x % 8)));
      } else {
        logo::LogoImage::SetColourAt(m.Image(), w, h, x, y, dark ? 0x204060u + std::uint32_t(x) : 0xFFEEDDu);
      }
    }
  m.CopyImageToWork();
}

TEST(LogoBmp, BlackWhiteLogoIsSavedAtItsOwnWidth) {
  OpenedLogo o(50, 7, true);
  ASSERT_EQ(o.model->Width(), 64);
  PaintChecker(*o.model);
  const fs::path f = o.host->dir / "bw.bmp";
  std::string error;
  ASSERT_TRUE(logo::WriteBmpFile(f, logo::LogoPicture(*o.model), error)) << error;
  // 8-byte rows, pixels at 62, two colours black and white
  EXPECT_EQ(Header(f), "118 62 40 50 7 1 1 0 56 2 00000000ffffff00 118\n");
  const std::string want = ExpectedRgb(
      50, 7, [&](int x, int y) { return logo::LogoImage::BlackAt(o.model->Image(), 64, 7, x, y) ? 0u : 0xFFFFFFu; });
  EXPECT_EQ(PillowRgb(f), want);
  EXPECT_EQ(MagickRgb(f, o.host->dir.path()), want);
}

TEST(LogoBmp, ColourLogoIs32BitsWithTwoEmptyColourEntries) {
  OpenedLogo o(9, 5, false);
  PaintChecker(*o.model);
  const fs::path f = o.host->dir / "colour.bmp";
  std::string error;
  ASSERT_TRUE(logo::WriteBmpFile(f, logo::LogoPicture(*o.model), error)) << error;
  EXPECT_EQ(Header(f), "242 62 40 9 5 1 32 0 180 2 0000000000000000 242\n");
  const std::string want =
      ExpectedRgb(9, 5, [&](int x, int y) { return logo::LogoImage::ColourAt(o.model->Image(), 9, 5, x, y); });
  EXPECT_EQ(PillowRgb(f), want);
  EXPECT_EQ(MagickRgb(f, o.host->dir.path()), want);
}

// The view-mode saves at 300 %: cell sizes, padding and the grid of each mode.
TEST(LogoBmp, ViewModeSavesEnlargeWithTheGrid) {
  struct Case {
    int w, h;
    bool bw, grid;
    const char* header;
  } cases[] = {
      {10, 10, false, true, "3662 62 40 30 30 1 32 0 3600 2 0000000000000000 3662\n"},
      {10, 10, false, false, "3662 62 40 30 30 1 32 0 3600 2 0000000000000000 3662\n"},
      {10, 10, true, true, "182 62 40 30 30 1 1 0 120 2 00000000ffffff00 182\n"},
      {50, 4, true, true, "302 62 40 150 12 1 1 0 240 2 00000000ffffff00 302\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + (c.bw ? " bw" : " colour") + (c.grid ? " grid" : ""));
    OpenedLogo o(c.w, c.h, c.bw);
    PaintChecker(*o.model);
    const logo::LogoImage& m = *o.model;
    const auto picture = c.bw ? logo::ZoomedBWPicture(m, 3, c.grid) : logo::ZoomedColourPicture(m, 3, c.grid);
    const fs::path f = o.host->dir / "view.bmp";
    std::string error;
    ASSERT_TRUE(logo::WriteBmpFile(f, picture, error)) << error;
    EXPECT_EQ(Header(f), c.header);
    const std::string want = ExpectedRgb(c.w * 3, c.h * 3, [&](int zx, int zy) -> std::uint32_t {
      const int x = zx / 3, y = zy / 3, dx = zx % 3, dy = zy % 3;
      if (c.bw) {
        if (logo::LogoImage::BlackAt(m.Image(), m.Width(), m.Height(), x, y)) return 0;
        return c.grid && (dy == 0 || dx == 0) ? 0u : 0xFFFFFFu;
      }
      if (c.grid && (dy == 0 || dx == 2)) return 0x808080;
      return logo::LogoImage::ColourAt(m.Work(), m.Width(), m.Height(), x, y);
    });
    EXPECT_EQ(PillowRgb(f), want);
    EXPECT_EQ(MagickRgb(f, o.host->dir.path()), want);
  }
}

// Files from outside as ImageMagick writes them, decoded to the pixels Pillow sees.
TEST(LogoBmp, OutsideFilesAreReadAsTheirWriterMadeThem) {
  testsupport::TempFolder dir;
  const fs::path png = dir / "source.png";
  ASSERT_EQ(logotest::Magick("-size 7x5 gradient:red-blue -fill lime -draw 'point 2,1' " + png.string()), "");
  for (const char* form : {"BMP3:", "BMP:", "BMP2:"}) {
    for (const char* type : {"TrueColor", "Palette", "Bilevel"}) {
      SCOPED_TRACE(std::string(form) + type);
      const fs::path f = dir / "outside.bmp";
      fs::remove(f);
      ASSERT_EQ(logotest::Magick(png.string() + " -type " + type + " " + form + f.string()), "");
      logo::BmpImage image;
      std::string error;
      ASSERT_TRUE(logo::ReadBmpFile(f, image, error)) << error;
      ASSERT_EQ(Identify(f), std::to_string(image.width) + " " + std::to_string(image.height));
      EXPECT_EQ(ExpectedRgb(image.width, image.height,
                            [&](int x, int y) { return image.pixels[std::size_t(y) * image.width + x]; }),
                PillowRgb(f));
    }
  }
}

void PokeLe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// Forged headers: refused with a message naming the fault, never read past the end.
TEST(LogoBmp, HostileHeadersAreRefused) {
  logo::BmpPicture p;
  p.width = 4;
  p.height = 2;
  p.bitsPerPixel = 1;
  p.colours[1][0] = p.colours[1][1] = p.colours[1][2] = 0xFF;
  p.rows.assign(8, 0x50);
  const std::vector<std::uint8_t> good = logo::EncodeBmp(p);
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    const char* says;
  } cases[] = {
      {"width", 18, 0x7FFFFFFF, "out of range"},
      {"negative width", 18, 0xFFFFFFFF, "out of range"},
      {"huge height", 22, 0x80000000, "out of range"},
      {"zero height", 22, 0, "out of range"},
      {"data offset past the end", 10, 0xFFFFFFF0, "pixel data"},
      {"data offset inside the colour table", 10, 58, "colour table"},
      {"rows past the end", 22, 3, "pixel data"},
      {"bit count", 28, 7, "bits a pixel"},
      {"zero bits", 28, 0, "bits a pixel"},
      {"header size", 14, 0xFFFF, "header"},
      {"colour count", 46, 3, "colour count"},
      {"compression", 30, 1, "compressed"},
      {"planes", 26, 2, "planes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> b = good;
    if (c.at == 26 || c.at == 28)
      b[c.at] = std::uint8_t(c.value), b[c.at + 1] = std::uint8_t(c.value >> 8);
    else
      PokeLe32(b, c.at, c.value);
    logo::BmpImage image;
    std::string error;
    EXPECT_FALSE(logo::DecodeBmp(b, image, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // every cut of a good file is refused, the whole of it read
  for (std::size_t n = 0; n < good.size(); ++n) {
    logo::BmpImage image;
    std::string error;
    EXPECT_FALSE(logo::DecodeBmp(std::span(good.data(), n), image, error)) << n;
  }
  logo::BmpImage image;
  std::string error;
  ASSERT_TRUE(logo::DecodeBmp(good, image, error)) << error;
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF}));
}

// A write that cannot happen is reported, and leaves no file behind.
TEST(LogoBmp, AFailedWriteIsReported) {
  testsupport::TempFolder dir;
  logo::BmpPicture p;
  p.width = p.height = 1;
  p.rows.assign(4, 0);
  std::string error;
  EXPECT_FALSE(logo::WriteBmpFile(dir / "missing" / "x.bmp", p, error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  error.clear();
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(logo::WriteBmpFile("/dev/full", p, error));
    EXPECT_NE(error.find("No space"), std::string::npos) << error;
  }
}

}  // namespace
