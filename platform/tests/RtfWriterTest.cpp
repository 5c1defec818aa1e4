// The RTF writer: what it writes reads back to the same document, by our reader and by
// unrtf.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/text/Rtf.h"
#include "testsupport/TempFolder.h"

namespace rtfwritertest {

using plat::rtf::CharFormat;
using plat::rtf::Document;
using plat::rtf::Paragraph;
using plat::rtf::Run;

// Sets the fields most runs need; strike and vertical keep their defaults, so a run that uses them
// is built by hand.
CharFormat Format(std::u16string face, int halfPoints, bool b, bool i, bool u, std::uint32_t colour = 0,
                  bool hasColour = false) {
  CharFormat f;
  f.face = std::move(face);
  f.halfPoints = halfPoints;
  f.bold = b;
  f.italic = i;
  f.underline = u;
  f.colour = colour;
  f.hasColour = hasColour;
  return f;
}

// Gathers what a writer can easily lose: braces and backslashes, which RTF uses as syntax, a tab,
// characters outside ASCII and outside Windows-1252, two colours and an empty paragraph.
// Neighbouring runs differ in format, so the borders between them can still be told after reading
// back.
Document Sample() {
  Document d;
  Paragraph title;
  title.alignment = 1;
  title.runs.push_back({Format(u"Liberation Serif", 36, true, false, false), u"Title {1}"});
  d.paragraphs.push_back(title);
  Paragraph body;
  body.alignment = 2;
  body.leftIndent = 360;
  body.spaceAfter = 120;
  body.runs.push_back({Format(u"", 0, false, false, false), u"Plain \\ text\t"});
  // Colours hold red in the low byte, so 0x0000FF is red and 0x00FF00 in the next run is green.
  // Italic and underline are on here and off in the next run, so the writer has to end them.
  body.runs.push_back({Format(u"DejaVu Sans", 20, false, true, true, 0x0000FF, true), u"red \u00E6\u00F8\u00E5"});
  body.runs.push_back({Format(u"DejaVu Sans", 20, false, false, false, 0x00FF00, true), u" green \u20AC \u4E2D"});
  CharFormat strike;
  strike.strike = true;
  strike.vertical = 1;
  // U+2028 is a line break inside a paragraph; it must not come back as a new paragraph.
  body.runs.push_back({strike, u"up\u2028next"});
  d.paragraphs.push_back(body);
  // A paragraph without runs still counts: dropping it would shift the last one and fail the size
  // check.
  d.paragraphs.push_back(Paragraph{});
  Paragraph last;
  last.alignment = 3;
  last.runs.push_back({Format(u"", 24, true, true, false), u"end"});
  d.paragraphs.push_back(last);
  return d;
}

// The document is compared field by field, so a failure names the paragraph and run that changed.
// The sizes are asserted first because the loops index both documents with the same numbers.
TEST(RtfWriter, ReadsBackAsTheSameDocument) {
  const Document d = Sample();
  const std::string rtf = plat::rtf::Write(d);
  const plat::rtf::ReadResult back = plat::rtf::Read(rtf);
  ASSERT_FALSE(back.refused);
  // A document that is read only in part is not refused but has a problem text, so both are
  // checked.
  EXPECT_TRUE(back.problem.empty()) << back.problem;
  ASSERT_EQ(back.document.paragraphs.size(), d.paragraphs.size()) << rtf;
  for (std::size_t p = 0; p < d.paragraphs.size(); ++p) {
    SCOPED_TRACE(p);
    const Paragraph &want = d.paragraphs[p], &got = back.document.paragraphs[p];
    EXPECT_EQ(got.alignment, want.alignment);
    EXPECT_EQ(got.leftIndent, want.leftIndent);
    EXPECT_EQ(got.spaceAfter, want.spaceAfter);
    ASSERT_EQ(got.runs.size(), want.runs.size());
    for (std::size_t r = 0; r < want.runs.size(); ++r) {
      EXPECT_EQ(got.runs[r].text, want.runs[r].text);
      // Compares the whole format, so an attribute left over from an earlier run fails as surely
      // as a lost one.
      EXPECT_TRUE(got.runs[r].format == want.runs[r].format) << "run " << r;
    }
  }
  EXPECT_EQ(back.document.PlainText(), d.PlainText());
}

TEST(RtfWriter, UnrtfReadsTheWordsAndTheBoldRuns) {
  const std::string rtf = plat::rtf::Write(Sample());
  testsupport::TempFolder dir;
  const std::string file = (dir / "w.rtf").string();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before unrtf opens it.
  std::ofstream(file, std::ios::binary) << rtf;
  const std::string text = testsupport::RunCommand("unrtf --text " + testsupport::ShellQuote(file) + " 2>/dev/null");
  // These words are plain ASCII, so the check does not depend on how unrtf prints other
  // characters.
  for (const char* word : {"Title {1}", "Plain \\ text", "green", "end"})
    EXPECT_NE(text.find(word), std::string::npos) << word << " in:\n" << text;
  const std::string html = testsupport::RunCommand("unrtf --html " + testsupport::ShellQuote(file) + " 2>/dev/null");
  // The tags must enclose exactly the title, which shows that bold starts and ends with its run.
  EXPECT_NE(html.find("<b>Title {1}</b>"), std::string::npos) << html;
  EXPECT_NE(html.find("<i>"), std::string::npos);
}

TEST(RtfWriter, TablesReadBackAsTheSameRowsAndCells) {
  Document d;
  Paragraph before;
  before.runs.push_back({Format(u"", 0, false, false, false), u"Before"});
  d.paragraphs.push_back(before);
  // The two rows differ in their number of cells, their edges and their other measures, so a
  // layout carried over from the first row to the second would be noticed.
  d.rows.push_back({{1440, 2880, 4320}, 0, 108});
  d.rows.push_back({{2000, 4000}, -108, 0});
  // Appends one paragraph to d, so the calls below must come in reading order. The row number is
  // an index into d.rows. Cells in column 1 get alignment 2 and the others 0, and empty text adds
  // no run.
  auto cell = [&](int row, int c, std::u16string text, bool bold = false) {
    Paragraph p;
    p.row = row;
    p.cell = c;
    p.alignment = c == 1 ? 2 : 0;
    if (!text.empty()) p.runs.push_back({Format(u"Liberation Sans", 20, bold, false, false), std::move(text)});
    d.paragraphs.push_back(std::move(p));
  };
  cell(0, 0, u"Item");
  cell(0, 1, u"Qty", true);
  // The same row and cell again makes a second paragraph in that cell, not a new cell. It also has
  // to come back without the bold of the one before it.
  cell(0, 1, u"second line");
  // The empty cell needs its paragraph, though it has no runs, so that the row comes back with its
  // third cell in place.
  cell(0, 2, u"");
  cell(1, 0, u"\u03BB\u03CC\u03B3\u03BF\u03C2");
  cell(1, 1, u"7");
  // The same text outside the table again: its row keeps the default, so the table must end before
  // it.
  d.paragraphs.push_back(before);
  const std::string rtf = plat::rtf::Write(d);
  const plat::rtf::ReadResult back = plat::rtf::Read(rtf);
  EXPECT_TRUE(back.problem.empty()) << back.problem;
  EXPECT_TRUE(back.document.rows == d.rows) << rtf;
  // The comparison includes each paragraph's row and cell, so text that slips into a neighbouring
  // cell fails even if its words are right.
  EXPECT_TRUE(back.document.paragraphs == d.paragraphs) << rtf;
  // unrtf finds the cells too (it holds what follows the table inside its last row)
  testsupport::TempFolder dir;
  const std::string file = (dir / "t.rtf").string();
  std::ofstream(file, std::ios::binary) << rtf;
  const std::string html = testsupport::RunCommand("unrtf --html " + testsupport::ShellQuote(file) + " 2>/dev/null");
  EXPECT_NE(html.find("<table"), std::string::npos) << html;
  EXPECT_NE(html.find("<b>Qty</b>"), std::string::npos) << html;
}

// With no paragraphs to write, the output must still be something the reader accepts as RTF, since
// it refuses an empty string.
TEST(RtfWriter, EmptyDocumentIsStillRtf) {
  const plat::rtf::ReadResult back = plat::rtf::Read(plat::rtf::Write(Document{}));
  EXPECT_FALSE(back.refused);
  EXPECT_EQ(back.document.PlainText(), u"");
}

}  // namespace rtfwritertest
