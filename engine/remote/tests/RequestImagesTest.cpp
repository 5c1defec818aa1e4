// Label image requests: the chunk blocks, the BMP file image read back by Pillow, the JPEG
// image decoded by djpeg, the pending rest of a large image and the sizes refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/core/workspace/Workspace.h"
#include "engine/remote/tests/RequestTest.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using remotetest::RemoteFixture;
using remotetest::Request;

std::uint32_t Word(const std::string& block, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, block.data() + at, 4);
  return v;
}

// The chunk's payload without its header and the text's terminator.
std::string Payload(const std::string& block) {
  std::string p = block.substr(8);
  while (!p.empty() && p.back() == '\0') p.pop_back();
  return p;
}

TEST(RequestImages, Base64BmpOpensInPillowAtTheFittedSize) {
  RemoteFixture f;
  f.label->Data().viewRect = RECT{0, 0, 800, 800};
  auto r = Request(f.ep, "EXSCREEN2DIB 400 300 1 1 1 0");
  ASSERT_EQ(r.result, 1);
  ASSERT_GE(r.block.size(), 8u);
  EXPECT_EQ(Word(r.block, 0), Word(r.block, 4));
  EXPECT_EQ(Word(r.block, 4) + 8, r.block.size());
  const fs::path text = f.tmp / "image.b64";
  std::ofstream(text) << Payload(r.block);
  int status = -1;
  const std::string out = testsupport::RunCommand(
      "base64 -d " + testsupport::ShellQuote(text.string()) +
          " | /usr/bin/python3 -c 'import sys, io; from PIL import Image; "
          "im = Image.open(io.BytesIO(sys.stdin.buffer.read())); print(im.format, im.mode, im.size, "
          "im.getpixel((5, 5)))'",
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "BMP RGB (800, 600) (255, 255, 255)\n");
  // nothing pending: a further chunk is refused
  EXPECT_EQ(Request(f.ep, "MORE_SCREEN2DIB").result, 0);
  EXPECT_EQ(f.workspace.createdLabel, 0);
}

TEST(RequestImages, HexJpegDecodesInDjpeg) {
  RemoteFixture f;
  ASSERT_EQ(f.workspace.Jpg().jpgInit(testsupport::BinDir() + "/JpegIO.so", nullptr), 1);
  f.label->Data().viewRect = RECT{0, 0, 640, 480};
  auto r = Request(f.ep, "EXSCREEN2DIB 640 480 1 0 2 0");
  ASSERT_EQ(r.result, 1);
  const std::string hex = Payload(r.block);
  ASSERT_EQ(hex.substr(0, 4), "FFD8");
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  const fs::path file = f.tmp / "image.jpg";
  std::ofstream(file, std::ios::binary) << bytes;
  int status = -1;
  const std::string header = testsupport::RunCommand(
      "djpeg -pnm " + testsupport::ShellQuote(file.string()) + " | head -c 15", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(header.substr(0, 11), "P6\n640 480\n");
}

TEST(RequestImages, ALargeImageComesInTwoChunksAndAReplacedOneIsFreed) {
  RemoteFixture f;
  f.label->Data().viewRect = RECT{0, 0, 2400, 2400};
  auto first = Request(f.ep, "EXSCREEN2DIB 2400 2200 -1 0");
  ASSERT_EQ(first.result, 1);
  const std::uint32_t total = Word(first.block, 0);
  EXPECT_GT(total, 15728640u);
  EXPECT_EQ(Word(first.block, 4), 15728640u);
  EXPECT_EQ(first.block.size(), 15728640u + 8);
  auto more = Request(f.ep, "MORE_SCREEN2DIB");
  ASSERT_EQ(more.result, 1);
  EXPECT_EQ(Word(more.block, 0), total - 15728640u);
  EXPECT_EQ(Word(more.block, 4), total - 15728640u);
  EXPECT_EQ(Request(f.ep, "MORE_SCREEN2DIB").result, 0);
  // a new image replaces one still pending; one left pending goes with the label
  ASSERT_EQ(Request(f.ep, "EXSCREEN2DIB 2400 2200 -1 0").result, 1);
  ASSERT_EQ(Request(f.ep, "EXSCREEN2DIB 2400 2200 -1 0").result, 1);
  EXPECT_NE(f.label->Data().remote.pendingImage, nullptr);
}

TEST(RequestImages, AbsurdSizesAndBadArgumentsAreRefused) {
  RemoteFixture f;
  f.label->Data().viewRect = RECT{0, 0, 20000, 20000};
  for (const char* text : {"EXSCREEN2DIB 20000 20000 -1 0", "EXSCREEN2DIB 2147483647 2147483647 -1 0",
                           "EXSCREEN2DIB -5 10 -1 0", "EXSCREEN2DIB 400 300 1 2 0 0", "EXSCREEN2DIB 400 300 1 1 3 0",
                           "EXSCREEN2DIB 400", "GETLABELOBJECT 0 x 1 0"}) {
    auto r = Request(f.ep, text);
    EXPECT_EQ(r.result, 0) << text;
    EXPECT_FALSE(r.hasBlock) << text;
  }
  f.label->Data().viewRect = RECT{0, 0, 100, 100};
  f.driver.answers[subcode::MouseClick] = 1;  // a driver that refuses pictures
  EXPECT_EQ(Request(f.ep, "EXSCREEN2DIB 100 100 -1 0").result, 0);
  EXPECT_EQ(Request(f.ep, "SCREEN2DIB").result, 0);
  f.driver.answers[subcode::MouseClick] = 0;
  auto r = Request(f.ep, "SCREEN2DIB");
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(Word(r.block, 0), 40u + 100 * 100 * 3);
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(Request(f.ep, "SCREEN2DIB").result, 0);
}

TEST(RequestImages, OverThePipeTheChunkReachesPillow) {
  testsupport::RuntimeFolder runtime;
  RemoteFixture f(false);
  f.label->Data().viewRect = RECT{0, 0, 300, 300};
  ASSERT_EQ(f.ep.OpenNamedPipe(), 1);
  // the client takes the 8-byte chunk header off, decodes the Base64 text and opens it
  const std::string script =
      "import socket, struct, sys, base64, io\n"
      "from PIL import Image\n"
      "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
      "s.connect(sys.argv[1])\n"
      "m = b'1EXSCREEN2DIB 400 300 1 1 1 0\\0'\n"
      "s.sendall(struct.pack('<I', len(m)) + m)\n"
      "def read(n):\n"
      "    d = b''\n"
      "    while len(d) < n:\n"
      "        c = s.recv(n - len(d))\n"
      "        if not c: raise EOFError\n"
      "        d += c\n"
      "    return d\n"
      "(size,) = struct.unpack('<I', read(4))\n"
      "block = read(size)\n"
      "total, length = struct.unpack('<II', block[:8])\n"
      "im = Image.open(io.BytesIO(base64.b64decode(block[8:8 + length].rstrip(b'\\0'))))\n"
      "print(total == length, im.format, im.mode, im.size)\n";
  const fs::path file = f.tmp / "client.py";
  std::ofstream(file) << script;
  int status = -1;
  const std::string out = testsupport::RunCommand("/usr/bin/python3 " + testsupport::ShellQuote(file.string()) + " " +
                                                      testsupport::ShellQuote((runtime.Sockets() / f.ep.PipeName()).string()),
                                                  &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "True BMP RGB (300, 225)\n");
  f.ep.CloseNamedPipe();
}

}  // namespace
