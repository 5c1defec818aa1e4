// A picture field's bits through what a client keeps a label in: the field's property text
// read back and written to a new label, a label rebuilt whole with MAKEFULLLABEL and the
// label file. Every bit of the picture survives (1 and 24 bits a pixel, every byte value
// among them), the graphic the stateful ZPL printer model takes from the catalogue's 203 dpi
// printer is the same byte for byte, and the field's picture a client asks for
// (GETLABELOBJECT) shows the dots the independent renderer draws from the printed ZPL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/CatalogueSlots.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/PropLines.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"

namespace picturebits {

using enginetest::Installation;
using printservertest::FramedClient;
using printservertest::RunningServer;

// The label (tenths of a millimetre) and the field, twice as wide as high as the pictures.
constexpr int kLabelWidth = 800, kLabelHeight = 500;
constexpr int kLeft = 40, kTop = 40, kFieldWidth = 640, kFieldHeight = 320;

// A picture as a client gives it: the description lines and the bytes of its BITS line.
struct Picture {
  const char* what;
  int width, height, bitsPerPixel;
  std::vector<std::uint8_t> bytes;  // device rows (1 bit) or a packed 24-bit bitmap
  bool blackAndWhite = true;        // every pixel black or white: the print shows it undithered
};

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void PutLe16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

// Every byte value once, in an order of its own.
std::vector<std::uint8_t> EveryByte(unsigned seed) {
  std::vector<std::uint8_t> v(256);
  std::iota(v.begin(), v.end(), 0);
  std::shuffle(v.begin(), v.end(), std::mt19937(seed));
  return v;
}

using Dark = std::function<bool(int x, int y)>;

// One bit a pixel, rows of an even byte count: a set bit is white.
Picture Mono(const char* what, int width, int height, const Dark& dark) {
  const int row = ((width + 7) / 8 + 1) & ~1;
  Picture p{what, width, height, 1, std::vector<std::uint8_t>(std::size_t(row) * height, 0)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!dark(x, y)) { p.bytes[std::size_t(y) * row + x / 8] |= std::uint8_t(0x80 >> (x % 8)); }
  return p;
}

// A packed 24-bit bitmap: its header, then the rows from the bottom, blue, green, red.
Picture Colour(const char* what, int width, int height, const std::function<std::uint32_t(int, int)>& bgr) {
  const int row = (width * 3 + 3) & ~3;
  std::vector<std::uint8_t> b;
  PutLe32(b, 40);
  PutLe32(b, std::uint32_t(width));
  PutLe32(b, std::uint32_t(height));
  PutLe16(b, 1);
  PutLe16(b, 24);
  PutLe32(b, 0);
  PutLe32(b, std::uint32_t(row * height));
  for (int i = 0; i < 4; ++i) PutLe32(b, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = bgr(x, y);
      for (int k = 0; k < 3; ++k) b.push_back(std::uint8_t(v >> (8 * k)));
    }
    for (int pad = width * 3; pad < row; ++pad) b.push_back(0);
  }
  return Picture{what, width, height, 24, b};
}

Picture ColourOf(const char* what, int width, int height, const Dark& dark) {
  return Colour(what, width, height, [&](int x, int y) { return dark(x, y) ? 0u : 0xFFFFFFu; });
}

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    const Dark none = [](int, int) { return false; };
    const Dark all = [](int, int) { return true; };
    const Dark leftHalf = [](int x, int) { return x < 32; };
    const Dark topHalf = [](int, int y) { return y < 16; };
    const Dark checkers = [](int x, int y) { return ((x / 4) + (y / 4)) % 2 == 0; };
    const Dark colourLeft = [](int x, int) { return x < 16; };
    const Dark colourCheckers = [](int x, int y) { return ((x / 2) + (y / 2)) % 2 == 0; };
    std::vector<Picture> v = {
        Mono("1 bit, all white", 64, 32, none),
        Mono("1 bit, all black", 64, 32, all),
        Mono("1 bit, left half black", 64, 32, leftHalf),
        Mono("1 bit, top half black", 64, 32, topHalf),
        Mono("1 bit, checkerboard", 64, 32, checkers),
        ColourOf("24 bits, all white", 32, 16, none),
        ColourOf("24 bits, all black", 32, 16, all),
        ColourOf("24 bits, left half black", 32, 16, colourLeft),
        ColourOf("24 bits, checkerboard", 32, 16, colourCheckers),
    };
    // 64 x 32 one-bit pixels are 256 bytes: every byte value once
    Picture random{"1 bit, random bytes", 64, 32, 1, EveryByte(17)};
    v.push_back(random);
    // 32 x 16 pixels of three bytes: every byte value six times
    std::vector<std::uint8_t> colours;
    for (unsigned seed = 1; seed <= 6; ++seed) {
      const std::vector<std::uint8_t> e = EveryByte(seed);
      colours.insert(colours.end(), e.begin(), e.end());
    }
    Picture mixed = Colour("24 bits, random bytes", 32, 16, [&](int x, int y) {
      const std::size_t at = (std::size_t(y) * 32 + x) * 3;
      return std::uint32_t(colours[at]) | std::uint32_t(colours[at + 1]) << 8 | std::uint32_t(colours[at + 2]) << 16;
    });
    mixed.blackAndWhite = false;
    v.push_back(mixed);
    return v;
  }();
  return pictures;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char two[3];
  for (std::uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> FromHex(const std::string& text) {
  if (text.size() % 2) return std::nullopt;
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    unsigned v = 0;
    if (std::sscanf(text.substr(i, 2).c_str(), "%2x", &v) != 1) return std::nullopt;
    out.push_back(std::uint8_t(v));
  }
  return out;
}

// The value of a line of the block ("" when it has none).
std::string LineValue(const std::string& block, const std::string& key) {
  const std::string head = "\r\n  " + key + "=";
  const std::size_t at = block.find(head);
  if (at == std::string::npos) return "";
  const std::size_t from = at + head.size();
  return block.substr(from, block.find("\r\n", from) - from);
}

// The pixels of a picture as black and white from its BITS line and description lines.
// Nullopt when they do not describe a picture.
std::optional<std::vector<bool>> DarkPixels(const std::string& block) {
  const auto bytes = FromHex(LineValue(block, "BITS"));
  if (!bytes || bytes->empty()) return std::nullopt;
  const int width = std::atoi(LineValue(block, "BMWIDTH").c_str()), height = std::atoi(LineValue(block, "BMHEIGHT").c_str());
  if (width <= 0 || height <= 0) return std::nullopt;
  std::vector<bool> dark(std::size_t(width) * height);
  if (LineValue(block, "BITSPERPIXEL") == "1") {
    const int row = std::atoi(LineValue(block, "WIDTHBYTES").c_str());
    if (std::size_t(row) * height > bytes->size()) return std::nullopt;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) dark[std::size_t(y) * width + x] = !((*bytes)[std::size_t(y) * row + x / 8] & (0x80 >> (x % 8)));
    return dark;
  }
  return std::nullopt;
}

// The pixels of a packed bitmap of 24 or 32 bits a pixel from the top row down, as 0xRRGGBB.
std::optional<std::vector<std::uint32_t>> DibPixels(const std::uint8_t* p, std::size_t size, int* width, int* height) {
  if (size < 40 || Le32(p) < 40) return std::nullopt;
  const int bits = p[14] | p[15] << 8, step = bits / 8;
  if (bits != 24 && bits != 32) return std::nullopt;
  const int w = int(Le32(p + 4)), h = int(Le32(p + 8));
  const std::size_t row = (std::size_t(w) * step + 3) & ~std::size_t(3), header = Le32(p);
  if (w <= 0 || h <= 0 || header + row * h > size) return std::nullopt;
  std::vector<std::uint32_t> out(std::size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* r = p + header + row * std::size_t(h - 1 - y);
    for (int x = 0; x < w; ++x)
      out[std::size_t(y) * w + x] = r[step * x] | r[step * x + 1] << 8 | std::uint32_t(r[step * x + 2]) << 16;
  }
  *width = w;
  *height = h;
  return out;
}

// The picture's pixels as given (0xRRGGBB), from the top row down.
std::vector<std::uint32_t> GivenPixels(const Picture& p) {
  std::vector<std::uint32_t> out(std::size_t(p.width) * p.height);
  if (p.bitsPerPixel == 1) {
    const int row = ((p.width + 7) / 8 + 1) & ~1;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        out[std::size_t(y) * p.width + x] = (p.bytes[std::size_t(y) * row + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
    return out;
  }
  int w = 0, h = 0;
  return DibPixels(p.bytes.data(), p.bytes.size(), &w, &h).value_or(out);
}

// The pixels the block's BITS line holds, as 0xRRGGBB from the top row down.
std::optional<std::vector<std::uint32_t>> HeldPixels(const std::string& block) {
  if (LineValue(block, "BITSPERPIXEL") == "1") {
    const auto dark = DarkPixels(block);
    if (!dark) return std::nullopt;
    std::vector<std::uint32_t> out;
    for (bool d : *dark) out.push_back(d ? 0 : 0xFFFFFF);
    return out;
  }
  const auto bytes = FromHex(LineValue(block, "BITS"));
  if (!bytes) return std::nullopt;
  int w = 0, h = 0;
  return DibPixels(bytes->data(), bytes->size(), &w, &h);
}

struct Client {
  testsupport::ZplPrinterPeer& peer;
  FramedClient c;

  // The field's block as the label has it.
  std::string Field() { return c.Request("STRINGGETLABELFIELD P").value_or("(none)"); }

  // The label printed once: the format as the printer model keeps it, the stored graphics
  // put inline.
  std::string Printed() {
    const int connections = peer.Connections();
    const std::size_t before = peer.Printed().size();
    if (c.Execute("PRINT 1") != "1") return "(not printed)";
    if (!peer.WaitForConnectionsEnded(connections + 1, 30000)) return "(the job did not end)";
    const std::vector<testsupport::ZplPrintedFormat> printed = peer.Printed();
    if (printed.size() != before + 1) return "(" + std::to_string(printed.size() - before) + " formats)";
    return printed.back().renderable;
  }

  // The field drawn alone into a picture of that size: its pixels from the top row down.
  std::optional<std::vector<std::uint32_t>> Object(int width, int height) {
    if (!c.Send('1', "GETLABELOBJECT 0 " + std::to_string(width) + " " + std::to_string(height) + " 16777215"))
      return std::nullopt;
    const std::optional<std::string> answer = c.Answer();
    if (!answer || answer->size() < 8 + 40) return std::nullopt;
    const auto* p = reinterpret_cast<const std::uint8_t*>(answer->data());
    if (Le32(p) != Le32(p + 4) || Le32(p) + 8 != answer->size()) return std::nullopt;  // one chunk
    int w = 0, h = 0;
    auto pixels = DibPixels(p + 8, answer->size() - 8, &w, &h);
    if (!pixels || w != width || h != height) return std::nullopt;
    return pixels;
  }
};

std::string NewLabel(const std::string& name) {
  return "CREATELABEL " + name + " 1 DrvZpl 0 " + std::to_string(kLabelWidth) + " " + std::to_string(kLabelHeight) +
         " 1 1 0 0 0 0";
}

// The picture's field on a new label, made from the block ADDNEWFIELD gives with the
// picture's lines set.
void MakeField(Client& k, const Picture& p) {
  ASSERT_EQ(k.c.Request(NewLabel("picture.lblu")), "1");
  ASSERT_NE(k.c.Request("ADDNEWFIELD 5 " + std::to_string(kLeft) + " " + std::to_string(kTop) + " " +
                        std::to_string(kLeft + kFieldWidth) + " " + std::to_string(kTop + kFieldHeight) + " P 1 -"),
            "-1");
  const std::string made = k.Field();
  ASSERT_EQ(made.substr(0, 1), "1") << made;
  const int rowBytes = p.bitsPerPixel == 1 ? ((p.width + 7) / 8 + 1) & ~1 : ((p.width * 3 + 1) & ~1);
  const std::string block = testsupport::WithPropLines(
      made.substr(1), {{"BMWIDTH", std::to_string(p.width)},
                       {"BMHEIGHT", std::to_string(p.height)},
                       {"WIDTHBYTES", std::to_string(rowBytes)},
                       {"PLANES", "1"},
                       {"BITSPERPIXEL", std::to_string(p.bitsPerPixel)},
                       {"BITS", Hex(p.bytes)}});
  ASSERT_EQ(k.c.Request("DELETEFIELD P"), "1");
  ASSERT_EQ(k.c.Request("STRINGSETFIELDPROPS " + block), "1");
}

bool IsDark(std::uint32_t rgb) { return ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) < 3 * 128; }

// The dots of the field where the renderer draws the printed format, one for each pixel of
// a picture of that size: the dot under the pixel's centre.
std::vector<bool> PrintedDots(const testsupport::GreyImage& label, int width, int height) {
  const double dotsPerTenth = 8.0 / 10.0;
  std::vector<bool> dark;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int dx = int((kLeft + (x + 0.5) * kFieldWidth / width) * dotsPerTenth);
      const int dy = int((kTop + (y + 0.5) * kFieldHeight / height) * dotsPerTenth);
      dark.push_back(dx < label.width && dy < label.height && label.at(dx, dy) < 128);
    }
  return dark;
}

std::string Drawn(const std::vector<bool>& dark, int width) {
  std::string out;
  for (std::size_t i = 0; i < dark.size(); ++i) {
    out += dark[i] ? '#' : '.';
    if ((i + 1) % std::size_t(width) == 0) out += '\n';
  }
  return out;
}

}  // namespace picturebits

using namespace picturebits;

TEST(PictureBits, EveryBitSurvivesThePropertyTextAndARebuiltLabelAndTheLabelObjectShowsWhatPrints) {
  testsupport::ZplPrinterPeer peer;
  Installation inst;
  inst.SetSlot(0, "DrvZpl", peer.PortName(), printservertest::CatalogueSlotParameters("ZPL printer 203 dpi"));
  RunningServer server(inst);
  Client k{peer, FramedClient(inst.port)};
  for (const Picture& p : Pictures()) {
    SCOPED_TRACE(p.what);
    MakeField(k, p);
    if (testing::Test::HasFatalFailure()) return;
    const std::string block = k.Field();
    ASSERT_EQ(block.substr(0, 1), "1") << block;
    EXPECT_EQ(HeldPixels(block), GivenPixels(p)) << "the property text holds every pixel\n" << block;
    if (p.bitsPerPixel == 1) {
      EXPECT_EQ(LineValue(block, "BITS"), Hex(p.bytes)) << "and every byte";
    }
    const std::string printed = k.Printed();
    ASSERT_NE(printed.find("^XZ"), std::string::npos) << printed;
    EXPECT_EQ(peer.RefusalText(), "");

    // the field's picture a client asks for shows the printed dots, at the picture's size
    // and larger
    const testsupport::ZplRendering r = testsupport::RenderZpl(printed, kLabelWidth / 10.0, kLabelHeight / 10.0, 8);
    ASSERT_TRUE(r.ok) << r.error;
    for (const int scale : {1, 4}) {
      const int w = 64 * scale, h = 32 * scale;
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
      const auto object = k.Object(w, h);
      ASSERT_TRUE(object.has_value());
      std::vector<bool> shown;
      for (std::uint32_t px : *object) shown.push_back(IsDark(px));
      if (p.blackAndWhite) {
        const std::vector<bool> dots = PrintedDots(r.image, w, h);
        EXPECT_EQ(Drawn(shown, w), Drawn(dots, w));
      }
    }

    EXPECT_EQ(k.Field(), block) << "printed and drawn, the picture is as it was";

    // the block written to a new label, and the label rebuilt whole from its texts
    const std::string format = k.c.Request("GETLABELPROPASSTRING").value_or("(none)");
    ASSERT_EQ(format.substr(0, 1), "1") << format;
    ASSERT_EQ(k.c.Request(NewLabel("again.lblu")), "1");
    ASSERT_EQ(k.c.Request("STRINGSETFIELDPROPS " + block.substr(1)), "1");
    EXPECT_EQ(k.Field(), block) << "from the property text";
    EXPECT_EQ(k.Printed(), printed) << "from the property text";
    ASSERT_EQ(k.c.Request("MAKEFULLLABEL full.lblu \"\" 0 " + format.substr(1) + block.substr(1)), "1");
    EXPECT_EQ(k.Field(), block) << "rebuilt whole";
    EXPECT_EQ(k.Printed(), printed) << "rebuilt whole";
    // and kept in a label file and opened again
    ASSERT_EQ(k.c.Request("SAVELABELWAIT 0 kept.lblu"), "1");
    ASSERT_EQ(k.c.Request("LABEL kept.lblu"), "1");
    EXPECT_EQ(k.Field(), block) << "opened again";
    EXPECT_EQ(k.Printed(), printed) << "opened again";
  }
}
