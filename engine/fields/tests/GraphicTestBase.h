// Shared parts of the graphic field tests: a black-and-white picture written by ImageMagick,
// its turned, mirrored and inverted forms as ImageMagick makes them (the reference), and a
// label bound to the recording fake driver that keeps every picture it is sent.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/PrnIO.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/tests/BoundLabel.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TempFolder.h"

namespace graphictest {

using Rows = std::vector<std::string>;  // '#' dark, '.' light, top row first

inline bool IsDark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128; }

// The pixels of a bitmap as rows.
inline Rows RowsOf(HBITMAP bitmap) {
  Rows out;
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return out;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < info.bmHeight; ++y) {
    std::string row;
    for (int x = 0; x < info.bmWidth; ++x) row += IsDark(GetPixel(dc, x, y)) ? '#' : '.';
    out.push_back(row);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

// Every scale-th pixel of a picture scale times the reference's size, from its centre.
inline Rows Sampled(const Rows& rows, int scaleX, int scaleY) {
  Rows out;
  for (std::size_t y = std::size_t(scaleY / 2); y < rows.size(); y += std::size_t(scaleY)) {
    std::string row;
    for (std::size_t x = std::size_t(scaleX / 2); x < rows[y].size(); x += std::size_t(scaleX)) row += rows[y][x];
    out.push_back(row);
  }
  return out;
}

// A 24 x 16 picture whose turns and mirror images all differ: a block at the top left, a
// bar near the right edge and a dot at the bottom.
struct Picture {
  static constexpr int kWidth = 24, kHeight = 16;
  Picture() {
    std::string pbm = "P1\n24 16\n";
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool dark = (x < 8 && y < 4) || (x >= 19 && x < 21) || (x >= 4 && x < 6 && y >= 12 && y < 14);
        pbm += dark ? "1 " : "0 ";
      }
      pbm += "\n";
    }
    const auto source = tmp.Write("source.pbm", pbm);
    png = Convert(source, "", "picture.png", "PNG24:");
    mono = Convert(source, "-monochrome", "mono.bmp", "BMP3:");
  }
  std::filesystem::path Convert(const std::filesystem::path& from, const std::string& options,
                                const std::string& name, const std::string& coder) {
    const std::filesystem::path out = tmp / name;
    int status = -1;
    const std::string said = testsupport::RunCommand("/usr/bin/convert " + testsupport::ShellQuote(from.string()) +
                                                         " " + options + " " +
                                                         testsupport::ShellQuote(coder + out.string()) + " 2>&1",
                                                     &status);
    EXPECT_EQ(status, 0) << said;
    return out;
  }
  // The picture after ImageMagick's operations, read back by ImageMagick as plain PGM.
  Rows Reference(const std::string& options) const {
    int status = -1;
    const std::string pgm = testsupport::RunCommand(
        "/usr/bin/convert " + testsupport::ShellQuote(png.string()) + " " + options + " -compress none pgm:-", &status);
    EXPECT_EQ(status, 0);
    std::istringstream in(pgm);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    Rows rows;
    for (int y = 0; y < h; ++y) {
      std::string row;
      for (int x = 0; x < w; ++x) {
        int v = 0;
        in >> v;
        row += v * 2 < max ? '#' : '.';
      }
      rows.push_back(row);
    }
    return rows;
  }
  testsupport::TempFolder tmp;
  std::filesystem::path png, mono;
};

// A workspace whose graphics folder holds the picture: names from outside resolve there.
struct PictureWorkspace {
  explicit PictureWorkspace(const Picture& picture) { ws.graphicsFolder = plat::WideFromPath(picture.tmp.path()); }
  CWorkspace ws;
};

// A label bound to the recording fake driver: sub-code 100 (colour printing) answers
// `colour`; every picture sent is kept with its place.
struct GraphicPrinter : labeltest::BoundLabel {
  explicit GraphicPrinter(CSetupData* setup = nullptr, CWorkspace* ws = nullptr) : labeltest::BoundLabel(ws, setup) {
    RegisterGraphicFieldType();
    Install("GRF.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"GRF", nullptr), 1);
    label->Record().width = 800;
    label->Record().height = 600;
    sink().OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::ColourPrinter) return PrnWord(colour);
      if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::BitmapName) names.push_back(call.text);
      if (call.code == PRNIO_pBitBlt) {
        auto* bitmap = static_cast<HBITMAP>(FromPrnWord<void>(args[2]));
        sent.push_back(Shot{int(args[0]), int(args[1]), RowsOf(bitmap)});
        return PrnWord(1);
      }
      return std::nullopt;
    });
  }
  CFldGraphic* Add(const char16_t* name, RECT box) {
    auto* f = new CFldGraphic(label.get());
    f->SetFieldName(name);
    f->Record().box = box;
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  static RECT Dots(const RECT& r) {
    return RECT{r.left * 8 / 10, r.top * 8 / 10, r.right * 8 / 10, r.bottom * 8 / 10};
  }
  struct Shot {
    int x, y;
    Rows rows;
  };
  int colour = 0;
  std::vector<Shot> sent;
  std::vector<std::string> names;
};

inline std::u16string Wide(const std::filesystem::path& p) { return plat::WideFromPath(p); }

}  // namespace graphictest
