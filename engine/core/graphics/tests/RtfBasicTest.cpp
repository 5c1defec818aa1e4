// The rich text renderer: sizes at a zoom, the empty text, streaming in pieces, and the
// words of a pandoc document read back from its rendering by tesseract.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "engine/core/graphics/RtfBasic.h"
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

}  // namespace
