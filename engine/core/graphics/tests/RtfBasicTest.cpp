// The rich text renderer: sizes at a zoom, the empty text, streaming in pieces, and the
// words of a pandoc document read back from its rendering by tesseract.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include <QTextDocument>

#include "engine/core/graphics/RtfBasic.h"
#include "engine/core/graphics/RtfTextDocument.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QtBridge.h"
#include "platform/memory/GlobalMem.h"
#include "testsupport/TempFolder.h"

namespace {

// The sample text a new rich-text field is measured with.
const char kSample[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1044{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
    "\\viewkind4\\uc1\\pard\\fs-28 Line 1\\line Line 2\\par\r\n}\r\n";

plat::HGLOBAL Block(const std::string& text) { return plat::GlobalFromBytes(text.c_str(), text.size() + 1); }

QImage Picture(HBITMAP b) {
  const plat::gdi::OwnedBitmap owned(b);
  return plat::gdi::ImageFromBitmap(b).convertToFormat(QImage::Format_RGB32);
}

QSize Natural(CRtfBasic& r) {
  RECT rc{0, 0, 0, 0};
  r.SizeText(nullptr, &rc);
  return QSize(rc.right, rc.bottom);
}

int Ink(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
  return n;
}

// Every line tesseract reads in the picture (scaled up and framed in white).
std::string OcrBlock(const QImage& img) {
  QImage framed(img.width() + 40, img.height() + 40, QImage::Format_RGB32);
  framed.fill(Qt::white);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) framed.setPixel(x + 20, y + 20, img.pixel(x, y));
  testsupport::TempFolder dir;
  const std::string file = (dir / "rich.png").string();
  framed.save(QString::fromStdString(file));
  return testsupport::RunCommand("tesseract " + testsupport::ShellQuote(file) + " stdout --psm 6 -l eng 2>/dev/null");
}

TEST(RtfBasic, SampleRendersAtZoomOneAndTwo) {
  CRtfBasic r;
  plat::GlobalHolder block(Block(kSample));
  ASSERT_EQ(r.LoadRTFImage(block.get()), 1) << r.Problem();
  EXPECT_EQ(r.PlainText(), u"Line 1\nLine 2");
  const QSize natural = Natural(r);
  // \fs-28 is a 14-point face: two lines of it
  EXPECT_GT(natural.height(), 2 * 14 * 96 / 72);
  EXPECT_LT(natural.height(), 3 * 14 * 96 / 72);
  const QImage one = Picture(r.MakeBitmapFromText(1, 1.0f, RGB(255, 255, 255)));
  EXPECT_EQ(one.size(), natural);
  EXPECT_GT(Ink(one), 50);
  const QImage two = Picture(r.MakeBitmapFromText(1, 2.0f, RGB(255, 255, 255)));
  EXPECT_NEAR(two.width(), 2 * natural.width(), 1);
  EXPECT_NEAR(two.height(), 2 * natural.height(), 1);
  EXPECT_EQ(OcrBlock(two).substr(0, 13), "Line 1\nLine 2");
}

TEST(RtfBasic, EmptyTextIsItsNaturalSizeInTheBackground) {
  CRtfBasic r;
  EXPECT_EQ(r.LoadRTFImage(nullptr), 0);
  plat::GlobalHolder empty(Block(""));
  EXPECT_EQ(r.LoadRTFImage(empty.get()), 0);
  const QSize natural = Natural(r);
  ASSERT_GT(natural.height(), 0);
  const QImage img = Picture(r.MakeBitmapFromText(1, 1.0f, RGB(10, 200, 30)));
  ASSERT_EQ(img.size(), natural);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_EQ(img.pixel(x, y), qRgb(10, 200, 30)) << x << "," << y;
}

TEST(RtfBasic, LongTextStreamsInPiecesEveryByteOnce) {
  std::string body;
  std::u16string expected;
  for (int i = 0; body.size() < 5 * CRtfBasic::kStreamBuffer; ++i) {
    const std::string word = "w" + std::to_string(i);
    body += word + " ";
    expected += std::u16string(word.begin(), word.end()) + u" ";
  }
  expected.pop_back();
  const std::string rtf = "{\\rtf1\\ansi " + body.substr(0, body.size() - 1) + "}";
  CRtfBasic r;
  plat::GlobalHolder block(Block(rtf));
  ASSERT_EQ(r.LoadRTFImage(block.get()), 1) << r.Problem();
  // five full buffers, a partial one, and the call that finds nothing left
  EXPECT_EQ(r.StreamCalls(), int(rtf.size() / CRtfBasic::kStreamBuffer) + 2);
  EXPECT_EQ(r.PlainText(), expected);
  EXPECT_TRUE(r.Problem().empty());
  // the block is left unlocked
  EXPECT_FALSE(plat::GlobalUnlock(block.get()));
}

TEST(RtfBasic, RefusedAndPartialTexts) {
  CRtfBasic r;
  plat::GlobalHolder plain(Block("just words"));
  EXPECT_EQ(r.LoadRTFImage(plain.get()), 0);
  EXPECT_FALSE(r.Problem().empty());
  EXPECT_EQ(r.PlainText(), u"");
  plat::GlobalHolder cut(Block("{\\rtf1\\ansi abc{\\b de"));
  EXPECT_EQ(r.LoadRTFImage(cut.get()), 1);
  EXPECT_EQ(r.PlainText(), u"abcde");
  EXPECT_FALSE(r.Problem().empty());
}

TEST(RtfBasic, BlackAndWhiteWithoutTheScreenFlag) {
  CRtfBasic r;
  plat::GlobalHolder block(Block("{\\rtf1\\ansi{\\colortbl;\\red200\\green0\\blue0;}\\cf1\\fs40 Red}"));
  ASSERT_EQ(r.LoadRTFImage(block.get()), 1) << r.Problem();
  HBITMAP b = r.MakeBitmapFromText(0, 1.0f, RGB(255, 255, 255));
  ASSERT_NE(b, nullptr);
  BITMAP bm{};
  GetObjectW(b, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_GT(Ink(Picture(b)), 20);
}

// A document as pandoc writes it: bold, italic, two sizes, two paragraphs, a Greek word.
TEST(RtfBasic, PandocDocumentReadsBackWithTesseract) {
  testsupport::TempFolder dir;
  const auto md = dir.Write(
      "doc.md", "# Shipping label\n\nHello **bold** and *italic* words.\n\nGreek \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 here.\n");
  int status = -1;
  const std::string rtf = testsupport::RunCommand("pandoc -s -t rtf " + testsupport::ShellQuote(md.string()), &status);
  ASSERT_EQ(status, 0);
  CRtfBasic r;
  plat::GlobalHolder block(Block(rtf));
  ASSERT_EQ(r.LoadRTFImage(block.get()), 1) << r.Problem();
  const QImage img = Picture(r.MakeBitmapFromText(1, 2.0f, RGB(255, 255, 255)));
  const std::string words = OcrBlock(img);
  for (const char* w : {"Shipping", "label", "Hello", "bold", "and", "italic", "words.", "Greek", "here."})
    EXPECT_NE(words.find(w), std::string::npos) << w << " not in: " << words;
}

// The columns where a band of rows has ink.
std::vector<bool> InkColumns(const QImage& img, int top, int bottom) {
  std::vector<bool> out(std::size_t(img.width()), false);
  for (int y = std::max(0, top); y < std::min(img.height(), bottom); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) out[std::size_t(x)] = true;
  return out;
}

// A table lays its cells out side by side at the widths \cellx gives, rows under each other,
// and the text after it below; tesseract reads every cell.
TEST(RtfBasic, TableCellsSitAtTheirColumns) {
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\\fs28 Title\\par"
      "\\trowd\\cellx2880\\cellx5760\\pard\\intbl Apple\\cell Pear\\cell\\row"
      "\\trowd\\cellx2880\\cellx5760\\pard\\intbl Lemon\\cell Plum\\cell\\row"
      "\\pard After\\par}";
  CRtfBasic r;
  plat::GlobalHolder block(Block(rtf));
  ASSERT_EQ(r.LoadRTFImage(block.get()), 1) << r.Problem();
  EXPECT_EQ(r.PlainText(), u"Title\nApple\tPear\nLemon\tPlum\nAfter");
  const QSize natural = Natural(r);
  EXPECT_GE(natural.width(), 5760 / 15);  // the table's two columns of 192 pixels
  const QImage img = Picture(r.MakeBitmapFromText(1, 1.0f, RGB(255, 255, 255)));
  ASSERT_EQ(img.size(), natural);
  // rows of ink: title, two table rows, the text after
  std::vector<std::pair<int, int>> lines;
  for (int y = 0, start = -1; y <= img.height(); ++y) {
    bool ink = false;
    for (int x = 0; y < img.height() && x < img.width() && !ink; ++x) ink = qGray(img.pixel(x, y)) < 128;
    if (ink && start < 0) start = y;
    if (!ink && start >= 0) lines.push_back({start, y}), start = -1;
  }
  ASSERT_EQ(lines.size(), 4u);
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    const std::vector<bool> ink = InkColumns(img, lines[std::size_t(row)].first, lines[std::size_t(row)].second);
    const int second = 2880 / 15;
    // the first cell's word ends well before the second column, which begins at 192 pixels
    EXPECT_TRUE(ink[2]);
    EXPECT_FALSE(ink[std::size_t(second) - 4]);
    bool inSecond = false;
    for (int x = second; x < second + 12; ++x) inSecond = inSecond || ink[std::size_t(x)];
    EXPECT_TRUE(inSecond);
  }
  const std::string words = OcrBlock(Picture(r.MakeBitmapFromText(1, 2.0f, RGB(255, 255, 255))));
  for (const char* w : {"Title", "Apple", "Pear", "Lemon", "Plum", "After"})
    EXPECT_NE(words.find(w), std::string::npos) << w << " not in: " << words;
}

// What the editor holds goes back to RTF with its tables: a text document filled from a
// document gives that document again.
TEST(RtfTextDocument, TablesGoThroughTheEditorsDocumentAndBack) {
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\\fs24 Before\\par"
      "\\trowd\\trgaph75\\cellx1500\\cellx4500\\pard\\intbl A\\cell\\qr B\\par\\b second\\b0\\cell\\row"
      "\\trowd\\trgaph75\\cellx1500\\cellx4500\\pard\\intbl C\\cell D\\cell\\row\\pard After\\par}";
  const plat::rtf::Document d = plat::rtf::Read(rtf).document;
  ASSERT_EQ(d.rows.size(), 2u);
  plat::gdi::EnsureGuiApplication();
  QTextDocument doc;
  rtfdoc::Fill(doc, d);
  const plat::rtf::Document back = rtfdoc::FromTextDocument(doc);
  EXPECT_EQ(back.PlainText(), d.PlainText());
  ASSERT_EQ(back.rows.size(), 2u);
  EXPECT_EQ(back.rows[0].cellRight, (std::vector<int>{1500, 4500}));
  EXPECT_EQ(back.rows[0].gap, 75);
  ASSERT_EQ(back.paragraphs.size(), d.paragraphs.size());
  for (std::size_t i = 0; i < d.paragraphs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.paragraphs[i].row, d.paragraphs[i].row);
    EXPECT_EQ(back.paragraphs[i].cell, d.paragraphs[i].cell);
    EXPECT_EQ(back.paragraphs[i].alignment, d.paragraphs[i].alignment);
  }
  // rows of their own widths keep them, and a row written left of the margin by its gap (as
  // word processors write them) keeps its cell edges
  const plat::rtf::Document widths = plat::rtf::Read(
      "{\\rtf1\\ansi\\trowd\\trgaph108\\trleft-108\\cellx1500\\cellx4500\\intbl a\\cell b\\cell\\row"
      "\\trowd\\trgaph108\\trleft-108\\cellx3000\\cellx4500\\intbl c\\cell d\\cell\\row}").document;
  ASSERT_EQ(widths.rows.size(), 2u);
  QTextDocument twoTables;
  rtfdoc::Fill(twoTables, widths);
  const plat::rtf::Document kept = rtfdoc::FromTextDocument(twoTables);
  ASSERT_EQ(kept.rows.size(), 2u);
  EXPECT_EQ(kept.rows[0].cellRight, (std::vector<int>{1500, 4500}));
  EXPECT_EQ(kept.rows[1].cellRight, (std::vector<int>{3000, 4500}));
  EXPECT_EQ(kept.PlainText(), widths.PlainText());

  // and a text that ends with its table gains no paragraph after it
  QTextDocument ending;
  rtfdoc::Fill(ending, plat::rtf::Read("{\\rtf1\\ansi\\trowd\\cellx900\\cellx1800\\intbl x\\cell y\\cell\\row}").document);
  EXPECT_EQ(rtfdoc::FromTextDocument(ending).paragraphs.size(), 2u);
}

}  // namespace
