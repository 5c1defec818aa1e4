// The graphic field printing: a database column naming the picture file at print time, a
// database error, and the picture through the ZPL driver to a loopback printer, its ^GFA
// command checked against the language's syntax and the stream drawn by an independent
// ZPL interpreter.
#include <gtest/gtest.h>

#include <regex>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/tests/GraphicTestBase.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/zpl/ZplRender.h"

using namespace graphictest;
using fixedtext::View;

namespace {

struct PictureColumn : IDatabaseValues {
  PictureColumn(CLabel& l, std::u16string v, int a = 0) : label(l), value(std::move(v)), answer(a) {
    label.DbValues().SetSource(this);
  }
  ~PictureColumn() override { label.DbValues().SetSource(nullptr); }
  int RequestDataFromDBserver(CLabel&, int database, const char16_t* column, std::u16string& out) override {
    asked.emplace_back(database, column);
    out = value;
    return answer;
  }
  void DisplayDatabaseError(CLabel&, void*, int, int code, const char16_t*) override {
    if (code) shown.push_back(code);
  }
  CLabel& label;
  std::u16string value;
  int answer;
  std::vector<std::pair<int, std::u16string>> asked;
  std::vector<int> shown;
};

}  // namespace

TEST(GraphicPrintSource, TheColumnNamesThePictureAtPrintTime) {
  Picture picture;
  PictureWorkspace folder(picture);
  GraphicPrinter p(nullptr, &folder.ws);
  CFldGraphic* f = p.Add(u"Photo", RECT{100, 50, 160, 90});
  f->Graphic().dataSource = '#';
  f->Graphic().databaseNumber = 1;
  fixedtext::Store(f->Graphic().dbFieldName, u"PhotoFile");
  PictureColumn column(*p.label, u"mono\r\n");
  RECT dots = GraphicPrinter::Dots(f->Record().box);
  ASSERT_EQ(f->Print(nullptr, &dots, 0), 1);
  ASSERT_EQ(column.asked.size(), 1u);
  EXPECT_EQ(column.asked[0], (std::pair<int, std::u16string>{1, u"PhotoFile"}));
  EXPECT_EQ(View(f->Graphic().imageName), Wide(std::filesystem::canonical(picture.mono)))
      << "line ends dropped, the name found in the graphics folder";
  EXPECT_EQ(p.names, std::vector<std::string>{"mono.bmp"}) << "the driver gets the file-name part";
  EXPECT_FALSE(p.Sent({76}).empty()) << "the data varies from label to label";
  ASSERT_EQ(p.sent.size(), 1u);
  // a new picture keeps its aspect inside the 48 x 32 dot rectangle: it fills it
  ASSERT_EQ(p.sent[0].rows.size(), 32u);
  EXPECT_EQ(Sampled(p.sent[0].rows, 2, 2), picture.Reference(""));
  EXPECT_TRUE(column.shown.empty());

  // a refresh loads it the same way
  CFldGraphic* g = p.Add(u"Again", RECT{0, 0, 10, 10});
  g->Graphic().dataSource = '#';
  EXPECT_EQ(g->RefreshField(nullptr), 1);
  EXPECT_EQ(RowsOf(g->Picture()), picture.Reference(""));

  // a value names a file of the graphics folder, never a whole path, even one inside it
  PictureColumn whole(*p.label, Wide(picture.mono));
  CFldGraphic* h = p.Add(u"Whole", RECT{0, 0, 10, 10});
  h->Graphic().dataSource = '#';
  EXPECT_EQ(h->RefreshField(nullptr), 1);
  EXPECT_EQ(h->Picture(), nullptr);
}

// The label's own record set: a real SQLite database through its ODBC driver names the file.
TEST(GraphicPrintSource, ARealSqliteRecordSetNamesThePicture) {
  testsupport::db::UseTestOdbcConfig();
  Picture picture;
  PictureWorkspace folder(picture);
  GraphicPrinter p(nullptr, &folder.ws);
  std::string error;
  const auto conns = testsupport::db::WriteSqliteConnection(
      picture.tmp.path(), "Photos", "photos",
      "CREATE TABLE photos(id INTEGER, path TEXT);"
      "INSERT INTO photos VALUES(1, 'mono.bmp');",
      {{"id", "", "", ""}, {"path", "", "", ""}}, &error);
  ASSERT_FALSE(conns.empty()) << error;
  ASSERT_EQ(p.label->NewDb().Init(labeltest::W(conns.string()).c_str(), labeltest::W(picture.tmp.path().string()).c_str()),
            1);
  ASSERT_NE(p.label->Db_OpenConnection(u"Photos"), 0);
  CFldGraphic* f = p.Add(u"Photo", RECT{100, 50, 160, 90});
  f->Graphic().dataSource = '#';
  f->Graphic().databaseNumber = CLabelDbValues::kRecordSet;
  fixedtext::Store(f->Graphic().dbFieldName, u"path");
  RECT dots = GraphicPrinter::Dots(f->Record().box);
  ASSERT_EQ(f->Print(nullptr, &dots, 0), 1);
  EXPECT_EQ(View(f->Graphic().imageName), Wide(std::filesystem::canonical(picture.mono)));
  ASSERT_EQ(p.sent.size(), 1u);
  EXPECT_EQ(Sampled(p.sent[0].rows, 2, 2), picture.Reference(""));
}

TEST(GraphicPrintSource, ADatabaseErrorStopsTheFieldAndIsShown) {
  GraphicPrinter p;
  CFldGraphic* f = p.Add(u"Photo", RECT{100, 50, 160, 90});
  f->Graphic().dataSource = '#';
  PictureColumn column(*p.label, u"", -3);
  RECT dots = GraphicPrinter::Dots(f->Record().box);
  EXPECT_EQ(f->Print(nullptr, &dots, 0), 0);
  EXPECT_EQ(f->IsDatabaseError(), 1);
  EXPECT_EQ(column.shown, std::vector<int>{-3});
  EXPECT_TRUE(p.sent.empty());
  EXPECT_EQ(f->RefreshField(nullptr), 0);

  // a file that cannot be read fails the field (its label is not printed without it)
  PictureColumn missing(*p.label, u"/nonexistent/picture.bmp");
  EXPECT_EQ(f->Print(nullptr, &dots, 0), 0);
  EXPECT_TRUE(p.sent.empty());
  EXPECT_EQ(f->IsDatabaseError(), 0);
}

// The ZPL driver is a plug-in of the floor above the fields: the test loads the one the full
// build puts in the program folder.
TEST(GraphicZpl, ThePictureGoesAsAGfaFieldThatDrawsTheSource) {
  Picture picture;
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  std::string stream;
  RECT rect{};
  int dotsPerMm = 0;
  {
    CLabel& label = *zpl.label;
    RegisterGraphicFieldType();
    auto* f = new CFldGraphic(&label);
    f->SetFieldName(u"Logo");
    label.AddFieldEx(f, 0, 0);
    ASSERT_TRUE(f->LoadNewBitmap(Wide(picture.mono), 0, 0, 1));
    dotsPerMm = zpl.DotsPerMm();
    ASSERT_GT(dotsPerMm, 0);
    // a box of 3 x 3 dots per picture pixel
    f->Record().box = RECT{100, 80, 100 + 3 * Picture::kWidth * 10 / dotsPerMm,
                           80 + 3 * Picture::kHeight * 10 / dotsPerMm};
    zpl.binding.ActualToPrinter(&f->Record().box, &rect);
    // one label image (^GFA), which the interpreter draws
    const std::u16string params = u"sb";
    CPrinter& printer = zpl.host.printer;
    printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params.c_str()), subcode::DriverParameters, 0);
    printer.IO_GetPrinterName(PrnWord(60 * dotsPerMm) | (PrnWord(100 * dotsPerMm) << 16), subcode::PaperSize, 0);
    const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(printer, [&] {
      RECT at = rect;
      return f->Print(nullptr, &at, 0) == 1;
    });
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_EQ(printed.passes, 2);
    stream = printed.stream;
    ASSERT_NE(stream.find("^XZ"), std::string::npos) << stream;
  }
  // ^GFa,b,c,d,data: b the data's byte count, c the graphic's total bytes (d x rows), d the
  // bytes of a row; the field's origin is the picture's top left corner.
  const std::regex gfa(R"(\^FO(\d+),(\d+)\^GFA,(\d+),(\d+),(\d+),)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(stream, m, gfa)) << stream.substr(0, 2000);
  const int x = std::stoi(m[1]), y = std::stoi(m[2]), total = std::stoi(m[4]), rowBytes = std::stoi(m[5]);
  EXPECT_EQ(x, rect.left);
  EXPECT_EQ(y, rect.top);
  EXPECT_EQ(rowBytes, (3 * Picture::kWidth + 15) / 16 * 2);
  EXPECT_EQ(total % rowBytes, 0);
  EXPECT_LE(total / rowBytes, 3 * Picture::kHeight);
  EXPECT_EQ(stream.find("^GFA"), stream.rfind("^GFA")) << "one image";

  const testsupport::ZplRendering r = testsupport::RenderZpl(stream, 100, 60, dotsPerMm);
  ASSERT_TRUE(r.ok) << r.error;
  Rows drawn;
  for (int py = 0; py < Picture::kHeight; ++py) {
    std::string row;
    for (int px = 0; px < Picture::kWidth; ++px) {
      const int gx = x + 3 * px + 1, gy = y + 3 * py + 1;
      const bool dark = gx < r.image.width && gy < r.image.height &&
                        r.image.pixels[std::size_t(gy) * std::size_t(r.image.width) + std::size_t(gx)] < 128;
      row += dark ? '#' : '.';
    }
    drawn.push_back(row);
  }
  EXPECT_EQ(drawn, picture.Reference(""));
  EXPECT_EQ(testsupport::DarkPixels(r.image, 0, 0, r.image.width, y), 0) << "nothing above the picture";
}
