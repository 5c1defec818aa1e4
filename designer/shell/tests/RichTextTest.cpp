// Rich text in the designer: a pandoc document drawn by the designer's renderer at a width
// and a scale and read back by tesseract; the edit control's RTF read back by unrtf and by
// our reader, and drawn by the field's renderer exactly as the text it was loaded from.
#include <gtest/gtest.h>

#include <QImage>
#include <QTextCursor>
#include <fstream>
#include <regex>

#include "designer/datadialogs/tests/ShippedTexts.h"
#include "designer/shell/RichDrawText.h"
#include "designer/shell/RichEditControl.h"
#include "engine/core/graphics/RtfBasic.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QtBridge.h"
#include "platform/memory/GlobalMem.h"
#include "platform/text/Rtf.h"
#include "testsupport/TempFolder.h"
#include "ui/tests/UiTestApp.h"

namespace richtexttest {

// The application exists before the renderer could make a GUI-less one.
struct RichDrawText : testing::Test {
  RichDrawText() { uitest::EnsureApp(); }
};
using RichEditControl = RichDrawText;

plat::HGLOBAL Block(const std::string& text) { return plat::GlobalFromBytes(text.c_str(), text.size() + 1); }

QImage Picture(HBITMAP b) {
  const plat::gdi::OwnedBitmap owned(b);
  return plat::gdi::ImageFromBitmap(b).convertToFormat(QImage::Format_RGB32);
}

// A heading (a larger bold size) and a paragraph with a bold word, written by pandoc.
const std::string& PandocRtf() {
  static const std::string rtf = [] {
    testsupport::TempFolder dir;
    const std::string md = (dir / "doc.md").string();
    std::ofstream(md) << "# Orvane Labels\n\nPrinted **quickly** today\n";
    return testsupport::RunCommand("pandoc -s -f markdown -t rtf " + testsupport::ShellQuote(md));
  }();
  return rtf;
}

// Every word tesseract reads in the picture (framed in white), lower case, one space apart.
std::string Words(const QImage& img) {
  QImage framed(img.width() + 40, img.height() + 40, QImage::Format_RGB32);
  framed.fill(Qt::white);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) framed.setPixel(x + 20, y + 20, img.pixel(x, y));
  testsupport::TempFolder dir;
  const std::string file = (dir / "rich.png").string();
  framed.save(QString::fromStdString(file));
  setenv("OMP_THREAD_LIMIT", "1", 1);
  std::string text =
      testsupport::RunCommand("tesseract " + testsupport::ShellQuote(file) + " stdout --psm 6 -l eng 2>/dev/null");
  std::string out;
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c))) out += char(std::tolower(static_cast<unsigned char>(c)));
    else if (!out.empty() && out.back() != ' ') out += ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

TEST_F(RichDrawText, PandocTextAtAWidthAndTwiceItsScale) {
  ASSERT_NE(PandocRtf().find("{\\rtf1"), std::string::npos) << PandocRtf();
  CRichDrawText r(dialogtest::ShippedText());
  plat::GlobalHolder block(Block(PandocRtf()));
  ASSERT_EQ(r.StreamIn(block.get()), 1) << r.Problem();
  const int W = 300;
  const QImage one = Picture(r.DrawToBitmap(1, RGB(255, 255, 255), 10, 5, 10 + W, 7, 1.0));
  ASSERT_FALSE(one.isNull()) << r.Problem();
  EXPECT_EQ(one.width(), W);
  // As high as the text at that width: two paragraphs, one of them in a larger size.
  EXPECT_GT(one.height(), 2 * 12 * 96 / 72);
  EXPECT_LT(one.height(), 6 * 12 * 96 / 72);
  const QImage two = Picture(r.DrawToBitmap(1, RGB(255, 255, 255), 10, 5, 10 + W, 7, 2.0));
  EXPECT_EQ(two.width(), 2 * W);
  EXPECT_EQ(two.height(), 2 * one.height());
  EXPECT_EQ(Words(two), "orvane labels printed quickly today");
  // A narrower width wraps the words onto more lines.
  const QImage narrow = Picture(r.DrawToBitmap(1, RGB(255, 255, 255), 0, 0, 90, 0, 1.0));
  EXPECT_EQ(narrow.width(), 90);
  EXPECT_GT(narrow.height(), one.height());
}

TEST_F(RichDrawText, WithoutTheColourFlagOneBitPerPixel) {
  CRichDrawText r(dialogtest::ShippedText());
  plat::GlobalHolder block(Block(PandocRtf()));
  ASSERT_EQ(r.StreamIn(block.get()), 1);
  for (int screen : {0, 1}) {
    const plat::gdi::OwnedBitmap b(r.DrawToBitmap(screen, RGB(255, 255, 255), 0, 0, 200, 0, 1.0));
    ASSERT_TRUE(b);
    BITMAP bm{};
    ASSERT_NE(GetObjectW(b.get(), sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel == 1, screen == 0);
  }
}

TEST_F(RichDrawText, LongTextArrivesWholeAndFailuresAreReported) {
  std::string words;
  for (int i = 0; i < 2000; ++i) words += "word" + std::to_string(i) + " ";
  const std::string rtf = "{\\rtf1\\ansi " + words + "end}";
  ASSERT_GT(rtf.size(), 2u * CRtfBasic::kStreamBuffer);
  CRichDrawText r(dialogtest::ShippedText());
  plat::GlobalHolder block(Block(rtf));
  ASSERT_EQ(r.StreamIn(block.get()), 1);
  EXPECT_GT(r.Renderer().StreamCalls(), 2);
  const std::u16string plain = r.Renderer().PlainText();
  EXPECT_EQ(plain.substr(plain.size() - 12), u"word1999 end");
  EXPECT_EQ(plain.size(), words.size() + 3);
  // Not RTF, no room, no scale: no bitmap and a reason, never an empty success.
  plat::GlobalHolder notRtf(Block("plain words"));
  EXPECT_EQ(r.StreamIn(notRtf.get()), 0);
  EXPECT_FALSE(r.Problem().empty());
  EXPECT_EQ(r.DrawToBitmap(1, 0, 10, 0, 10, 0, 1.0), nullptr);
  EXPECT_EQ(r.Problem(), "There is no room to draw the text.");
  EXPECT_EQ(r.DrawToBitmap(1, 0, 0, 0, 100, 0, 0.0), nullptr);
  EXPECT_EQ(r.Problem(), "There is no room to draw the text.");
}

// unrtf's HTML of an RTF text: its words and the words inside bold runs.
struct Unrtf {
  std::string words, bold;
};
Unrtf ReadByUnrtf(const std::string& rtf) {
  testsupport::TempFolder dir;
  const std::string file = (dir / "edited.rtf").string();
  std::ofstream(file, std::ios::binary) << rtf;
  const std::string html = testsupport::RunCommand("unrtf --html " + testsupport::ShellQuote(file) + " 2>/dev/null");
  auto body = html.find("<body>");
  std::string text = body == std::string::npos ? html : html.substr(body);
  Unrtf out;
  bool inBold = false;
  std::string word;
  auto flush = [&] {
    if (word.empty()) return;
    out.words += (out.words.empty() ? "" : " ") + word;
    if (inBold) out.bold += (out.bold.empty() ? "" : " ") + word;
    word.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      flush();
      const std::size_t end = text.find('>', i);
      const std::string tag = text.substr(i + 1, end - i - 1);
      if (tag == "b") inBold = true;
      if (tag == "/b") inBold = false;
      if (tag.rfind("!--", 0) == 0) i = text.find("-->", i) + 2;
      else i = end;
    } else if (std::isalnum(static_cast<unsigned char>(text[i]))) {
      word += text[i];
    } else {
      flush();
    }
  }
  flush();
  return out;
}

TEST_F(RichEditControl, EditedTextWrittenBackReadsTheSameWordsAndBoldRuns) {
  CRichEditControl50W edit;
  ASSERT_TRUE(edit.SetRtf(PandocRtf())) << edit.Problem();
  EXPECT_EQ(edit.toPlainText(), "Orvane Labels\nPrinted quickly today");
  // Unedited, the written text draws exactly as the text it was loaded from.
  const std::string same = edit.GetRtf();
  auto draw = [](const std::string& rtf) {
    CRtfBasic renderer;
    plat::GlobalHolder block(Block(rtf));
    EXPECT_EQ(renderer.LoadRTFImage(block.get()), 1);
    return Picture(renderer.MakeBitmapFromText(1, 1.0f, RGB(255, 255, 255)));
  };
  const QImage original = draw(PandocRtf()), written = draw(same);
  ASSERT_FALSE(original.isNull());
  testsupport::TempFolder dir;
  const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string();
  original.save(QString::fromStdString(a));
  written.save(QString::fromStdString(b));
  int status = -1;
  const std::string differing = testsupport::RunCommand(
      "compare -metric AE " + testsupport::ShellQuote(a) + " " + testsupport::ShellQuote(b) + " null: 2>&1", &status);
  EXPECT_EQ(differing, "0") << "pixels differing";
  // An edit: a word typed in italic at the end, the last word made bold.
  QTextCursor cursor(edit.document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat italic;
  italic.setFontItalic(true);
  italic.setFontWeight(QFont::Normal);
  cursor.insertText(" again", italic);
  const std::string edited = edit.GetRtf();
  const Unrtf u = ReadByUnrtf(edited);
  EXPECT_EQ(u.words, "Orvane Labels Printed quickly today again");
  EXPECT_EQ(u.bold, "Orvane Labels quickly");
  const plat::rtf::ReadResult ours = plat::rtf::Read(edited);
  ASSERT_TRUE(ours.problem.empty()) << ours.problem;
  EXPECT_EQ(ours.document.PlainText(), u"Orvane Labels\nPrinted quickly today again");
  ASSERT_EQ(ours.document.paragraphs.size(), 2u);
  const auto& runs = ours.document.paragraphs[1].runs;
  ASSERT_FALSE(runs.empty());
  EXPECT_TRUE(runs.back().format.italic);
  EXPECT_EQ(runs.back().text, u" again");
  EXPECT_GT(ours.document.paragraphs[0].runs[0].format.halfPoints, runs[0].format.halfPoints);
}

TEST_F(RichEditControl, NotRtfLeavesAnEmptyText) {
  CRichEditControl50W edit;
  edit.setPlainText("old");
  EXPECT_FALSE(edit.SetRtf("just words"));
  EXPECT_TRUE(edit.toPlainText().isEmpty());
}

}  // namespace richtexttest
