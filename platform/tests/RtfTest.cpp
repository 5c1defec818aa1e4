// The RTF reader: its plain text against unrtf's for the same documents, its formats, and
// hostile input that must end in a partial document or a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/text/Codepage.h"
#include "platform/text/Rtf.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

using plat::rtf::Read;

// Blanks of any kind (tabs, no-break spaces, line ends) collapsed to one space: unrtf
// writes tabs as runs of no-break spaces and breaks its output lines where it likes.
std::string Words(const std::string& utf8) {
  std::u16string in = plat::Utf8ToUtf16(utf8), out;
  for (char16_t c : in) {
    const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0xA0;
    if (blank) {
      if (!out.empty() && out.back() != u' ') out += u' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == u' ') out.pop_back();
  return plat::Utf16ToUtf8(out);
}

// `mode`: "--cells " for the tables only.
std::string UnrtfText(const std::string& rtf, const std::string& mode = "") {
  testsupport::TempFolder dir;
  const auto file = dir.Write("doc.rtf", rtf);
  int status = -1;
  const std::string script = OVN_TEST_SOURCE_DIR + "/unrtf_text.py";
  std::string out = testsupport::RunCommand(
      "python3 " + testsupport::ShellQuote(script) + " " + mode + testsupport::ShellQuote(file.string()), &status);
  EXPECT_EQ(status, 0) << "unrtf failed on " << rtf;
  return out;
}

std::string OurText(const std::string& rtf) { return plat::Utf16ToUtf8(Read(rtf).document.PlainText()); }

TEST(RtfReader, PlainTextAgreesWithUnrtf) {
  struct Case {
    const char* what;
    std::string rtf;
    const char* words;  // what both must read, blanks collapsed
    bool unrtfReads = true;  // unrtf 0.21 ignores \ucN (it always skips one character)
  };
  const Case cases[] = {
      {"nested groups", "{\\rtf1\\ansi {a{\\b b{\\i c}d}e} f{{{g}}}}", "abcde fg"},
      {"\\'hh in the document's code page",
       "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 na\\'efve \\'80}", "caf\xC3\xA9 na\xC3\xAFve \xE2\x82\xAC"},
      {"\\uN with its fallback", "{\\rtf1\\ansi x\\u955? y \\u-26000? z}", "x\xCE\xBB y \xE9\xA9\xB0 z"},
      {"\\uc1 skips one character", "{\\rtf1\\ansi\\uc1 a\\u955 X b}", "a\xCE\xBB b"},
      {"\\ucN skips as many characters", "{\\rtf1\\ansi\\uc2 a\\u955 XYb\\uc0 \\u956 c}", "a\xCE\xBB" "b\xCE\xBC" "c",
       false},
      {"a fallback given as \\'hh", "{\\rtf1\\ansi a\\u937\\'3f b}", "a\xCE\xA9 b"},
      {"paragraphs, lines, tabs", "{\\rtf1\\ansi one\\par two\\line three\\tab four\\par}", "one two three four"},
      {"unknown words and \\* destinations skipped",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
       "{\\*\\generator Some Writer;}\\viewkind4\\foo12\\bar a{\\*\\unknowndest hidden text}b\\cf1 c\\par}",
       "abc"},
      {"escaped braces and backslash", "{\\rtf1\\ansi a \\{x\\} \\\\y}", "a {x} \\y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const plat::rtf::ReadResult r = Read(c.rtf);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    EXPECT_EQ(Words(OurText(c.rtf)), c.words);
    if (c.unrtfReads) {
      EXPECT_EQ(Words(UnrtfText(c.rtf)), c.words);
    }
  }
}

// A document as a writer no one here wrote makes it: pandoc's RTF of bold, italic, two
// paragraphs and a Greek word.
TEST(RtfReader, PandocDocumentAgreesWithUnrtf) {
  testsupport::TempFolder dir;
  const auto md = dir.Write("doc.md", "Hello **bold** and *italic* words.\n\nSecond paragraph with Greek \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 here.\n");
  int status = -1;
  const std::string rtf = testsupport::RunCommand(
      "pandoc -s -t rtf " + testsupport::ShellQuote(md.string()), &status);
  ASSERT_EQ(status, 0);
  const plat::rtf::ReadResult r = Read(rtf);
  EXPECT_TRUE(r.problem.empty()) << r.problem;
  ASSERT_EQ(r.document.paragraphs.size(), 2u);
  EXPECT_EQ(Words(OurText(rtf)), Words(UnrtfText(rtf)));
  EXPECT_EQ(OurText(rtf), "Hello bold and italic words.\nSecond paragraph with Greek \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 here.");
  // the formats pandoc wrote
  const auto& runs = r.document.paragraphs[0].runs;
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[1].text, u"bold");
  EXPECT_TRUE(runs[1].format.bold);
  EXPECT_EQ(runs[3].text, u"italic");
  EXPECT_TRUE(runs[3].format.italic);
  EXPECT_EQ(runs[0].format.face, u"Helvetica");
}

TEST(RtfReader, FormatsAndTables) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\qc\\fs-28 Line 1\\line {\\f1\\fs40\\cf1\\ul Big}\\par"
      "\\pard\\qr\\li720 right\\par}";
  const plat::rtf::ReadResult r = Read(rtf);
  ASSERT_TRUE(r.problem.empty()) << r.problem;
  ASSERT_EQ(r.document.paragraphs.size(), 2u);
  const plat::rtf::Paragraph& p = r.document.paragraphs[0];
  EXPECT_EQ(p.alignment, 1);
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[0].text, u"Line 1\u2028");
  EXPECT_EQ(p.runs[0].format.face, u"Arial");
  EXPECT_EQ(p.runs[0].format.halfPoints, 28);  // \fs-28: the magnitude
  EXPECT_EQ(p.runs[1].format.face, u"Times New Roman");
  EXPECT_EQ(p.runs[1].format.halfPoints, 40);
  EXPECT_TRUE(p.runs[1].format.hasColour);
  EXPECT_EQ(p.runs[1].format.colour, 0x0000FFu);
  EXPECT_TRUE(p.runs[1].format.underline);
  EXPECT_EQ(r.document.paragraphs[1].alignment, 2);
  EXPECT_EQ(r.document.paragraphs[1].leftIndent, 720);
  EXPECT_EQ(r.document.paragraphs[1].runs[0].format.halfPoints, 28);  // a character format outlives \pard
}

// Each table row as a line, its cells' words joined by "|", as unrtf_text.py --cells prints.
std::string CellsOf(const plat::rtf::Document& d) {
  std::string out;
  int row = -1, cell = -1;
  for (const plat::rtf::Paragraph& p : d.paragraphs) {
    if (p.row < 0) continue;
    std::u16string text;
    for (const plat::rtf::Run& r : p.runs) text += r.text;
    if (p.row != row) {
      if (row >= 0) out += "\n";
      row = p.row;
      cell = -1;
    }
    if (p.cell != cell) {
      if (cell >= 0) out += "|";
      cell = p.cell;
    } else {
      out += " ";
    }
    out += Words(plat::Utf16ToUtf8(text));
  }
  if (row >= 0) out += "\n";
  return out;
}

std::string UnrtfCells(const std::string& rtf) { return UnrtfText(rtf, "--cells "); }

// Tables as writers make them; unrtf finds the same rows and cells. (unrtf keeps whatever
// follows the last row inside the table, so these documents end with it.)
TEST(RtfReader, TableCellsAgreeWithUnrtf) {
  testsupport::TempFolder dir;
  const auto md = dir.Write("table.md",
                            "| Item | Qty | Note |\n|------|-----|------|\n| Apple | 12 | **ripe** |\n"
                            "| Pear | 7 | Greek \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 |\n");
  int status = -1;
  const std::string pandoc = testsupport::RunCommand("pandoc -s -t rtf " + testsupport::ShellQuote(md.string()), &status);
  ASSERT_EQ(status, 0);
  struct Case {
    const char* what;
    std::string rtf;
    const char* cells;
  };
  const Case cases[] = {
      {"pandoc's table", pandoc, "Item|Qty|Note\nApple|12|ripe\nPear|7|Greek \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82\n"},
      {"rows with their definitions first",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000"
       "\\pard\\intbl One\\cell Two\\cell\\row\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000"
       "\\pard\\intbl Three\\par more\\cell\\b Four\\b0\\cell\\row}",
       "One|Two\nThree more|Four\n"},
      {"an empty cell", "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell\\cell c\\cell\\row}",
       "a||c\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const plat::rtf::ReadResult r = Read(c.rtf);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    EXPECT_EQ(CellsOf(r.document), c.cells);
    EXPECT_EQ(UnrtfCells(c.rtf), c.cells);
  }
}

TEST(RtfReader, TableRowsKeepTheirLayoutAndTheTextAroundThem) {
  const std::string rtf =
      "{\\rtf1\\ansi Before\\par\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000"
      "\\pard\\intbl One\\cell Two\\par lines\\cell\\row"
      "\\pard\\intbl Three\\cell Four\\cell\\trowd\\trgaph60\\cellx1500\\cellx4500\\row"
      "\\pard After\\par}";
  const plat::rtf::ReadResult r = Read(rtf);
  ASSERT_TRUE(r.problem.empty()) << r.problem;
  const plat::rtf::Document& d = r.document;
  ASSERT_EQ(d.rows.size(), 2u);
  EXPECT_EQ(d.rows[0].cellRight, (std::vector<int>{2000, 4000}));
  EXPECT_EQ(d.rows[0].left, -108);
  EXPECT_EQ(d.rows[0].gap, 108);
  // a definition given after the cells is the row's own
  EXPECT_EQ(d.rows[1].cellRight, (std::vector<int>{1500, 4500}));
  EXPECT_EQ(d.rows[1].gap, 60);
  struct Where {
    int row, cell;
  };
  const Where want[] = {{-1, 0}, {0, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}, {-1, 0}};
  ASSERT_EQ(d.paragraphs.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.paragraphs[i].row, want[i].row);
    EXPECT_EQ(d.paragraphs[i].cell, want[i].cell);
  }
  EXPECT_EQ(d.PlainText(), u"Before\nOne\tTwo\nlines\nThree\tFour\nAfter");
  // rows beyond what writers make stay bounded: cells past 63 join the last, stray \row and
  // \cell words make no rows of nothing
  std::string wide = "{\\rtf1\\ansi\\trowd";
  for (int i = 0; i < 10000; ++i) wide += "\\cellx" + std::to_string(i * 10);
  for (int i = 0; i < 10000; ++i) wide += "\\intbl c\\cell";
  wide += "\\row\\row\\row\\pard after}";
  const plat::rtf::ReadResult many = Read(wide);
  ASSERT_EQ(many.document.rows.size(), 1u);
  EXPECT_EQ(many.document.rows[0].cellRight.size(), 63u);
  int lastCell = 0;
  for (const plat::rtf::Paragraph& p : many.document.paragraphs) lastCell = std::max(lastCell, p.cell);
  EXPECT_EQ(lastCell, 62);
  EXPECT_EQ(many.document.paragraphs.back().row, -1);
  // a table the text ends in without its \row still ends as a row
  const plat::rtf::ReadResult open = Read("{\\rtf1\\ansi\\trowd\\cellx900\\intbl x\\cell y");
  EXPECT_FALSE(open.problem.empty());
  ASSERT_EQ(open.document.rows.size(), 1u);
  EXPECT_EQ(open.document.PlainText(), u"x\ty");
}

TEST(RtfReader, FontCharsetGivesTheCodePage) {
  // \'e1 is alpha in Windows-1253, the page of character set 161
  const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Arial Greek;}}\\f0 \\'e1{\\f1 \\'e1}}";
  EXPECT_EQ(OurText(rtf), "\xC3\xA1\xCE\xB1");
}

TEST(RtfReader, HostileInputEndsPartialOrRefused) {
  struct Case {
    const char* what;
    std::string rtf;
    bool refused;
    bool partial;
    const char* textStart;
  };
  const std::string deep = "{\\rtf1 a" + std::string(100000, '{') + "b" + std::string(100000, '}') + "}";
  const Case cases[] = {
      {"not RTF", "plain words", true, false, ""},
      {"empty", "", true, false, ""},
      {"groups 100,000 deep", deep, false, true, "a"},
      {"truncated inside a group", "{\\rtf1\\ansi abc{\\b de", false, true, "abcde"},
      {"a number of 30 digits", "{\\rtf1 x\\fs123456789012345678901234567890 y\\u999999999999999999999999999999 z}", false,
       false, "xy"},
      {"\\bin with a huge count", "{\\rtf1 a\\bin4000000000 rest}", false, true, "a"},
      {"a font table without end", "{\\rtf1{\\fonttbl{\\f0 Arial;", false, true, ""},
      {"a lone backslash at the end", "{\\rtf1 a\\", false, true, "a"},
      {"\\' at the end", "{\\rtf1 a\\'", false, true, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const plat::rtf::ReadResult r = Read(c.rtf);
    EXPECT_EQ(r.refused, c.refused);
    EXPECT_EQ(!r.refused && !r.problem.empty(), c.partial) << r.problem;
    EXPECT_EQ(plat::Utf16ToUtf8(r.document.PlainText()).rfind(c.textStart, 0), 0u);
  }
}

TEST(RtfReader, PlainTextWrittenAsRtfReadsBack) {
  const std::u16string text = u"Caf\u00e9 a{x} \\ \u03bb\u03cc\u03b3\u03bf\u03c2 \u4e2d\u6587\nnext\tcol";
  const std::string rtf = plat::rtf::FromPlainText(text);
  for (unsigned char c : rtf) EXPECT_LT(c, 0x80u);  // 8-bit text with nothing beyond ASCII in it
  const plat::rtf::ReadResult r = Read(rtf);
  EXPECT_TRUE(r.problem.empty());
  EXPECT_EQ(r.document.PlainText(), text);
  EXPECT_EQ(Words(UnrtfText(rtf)), Words(plat::Utf16ToUtf8(text)));
  // a character beyond the 16 bits goes as its two halves, which unrtf does not join
  EXPECT_EQ(Read(plat::rtf::FromPlainText(u"x\U0001F600y")).document.PlainText(), u"x\U0001F600y");
}

}  // namespace
