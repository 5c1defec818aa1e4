// Our reader of Rich Text Format, for the subset that rich-text fields and ordinary RTF
// writers use: character formats (face, size, bold, italic, underline, strike-out, colour),
// paragraphs with alignment and indents, line breaks, tabs, tables of rows and cells (\trowd,
// \cellx, \intbl, \cell, \row), 8-bit text in the document's or the font's code page, \uN
// with its fallback, and skipped destinations. What it does not know (pictures, fields'
// instructions, borders and shading, nested tables' layout) is skipped, never guessed at.
//
// The reader keeps no recursion and bounds what it builds, so any bytes end in a document
// (maybe partial, with a reason) or a refusal, never in a crash or a hang.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::rtf {

// Line break inside a paragraph (\line), as the text layout of Qt spells it.
constexpr char16_t kLineBreak = 0x2028;

struct CharFormat {
  std::u16string face;       // empty: the renderer's default face
  int halfPoints = 0;        // 0: the renderer's default size
  bool bold = false, italic = false, underline = false, strike = false;
  int vertical = 0;          // 1 superscript, -1 subscript
  bool hasColour = false;    // false: the renderer's default text colour
  std::uint32_t colour = 0;  // 0x00BBGGRR
  bool operator==(const CharFormat&) const = default;
};

struct Run {
  CharFormat format;
  std::u16string text;
  bool operator==(const Run&) const = default;
};

struct Paragraph {
  int alignment = 0;  // 0 left, 1 centre, 2 right, 3 justified
  int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;  // twips
  std::vector<Run> runs;
  // Inside a table: the row (an index into Document::rows) and the cell counted from 0.
  // The paragraphs of one row follow each other, cell by cell; -1 outside tables.
  int row = -1;
  int cell = 0;
  bool operator==(const Paragraph&) const = default;
};

// A table row's layout: where its cells end (\cellx, twips from the left margin), where the
// row begins (\trleft) and half the space between cells' texts (\trgaph).
struct TableRow {
  std::vector<int> cellRight;
  int left = 0;
  int gap = 0;
  bool operator==(const TableRow&) const = default;
};

struct Document {
  std::vector<Paragraph> paragraphs;  // at least one once read
  std::vector<TableRow> rows;
  // The text without formats: paragraphs joined by "\n", line breaks "\n", tabs "\t"; the
  // cells of a row joined by "\t", each row ending as a paragraph does.
  std::u16string PlainText() const;
};

struct ReadResult {
  Document document;
  bool refused = false;  // not RTF at all: the document is empty
  std::string problem;   // why the document is partial or refused; empty when whole
};

struct Limits {
  int maxDepth = 1000;                    // groups open at once
  std::size_t maxCharacters = 16777216;   // text characters kept
};

// Reads 8-bit RTF text; the bytes end at the first NUL or at the end of the view.
ReadResult Read(std::string_view bytes, const Limits& limits = {});

// Writes a text as 8-bit RTF: characters of the code page as they are (\'hh above 127),
// every other character as \uN with "?" as its fallback.
std::string FromPlainText(std::u16string_view text, unsigned codePage = 1252);
// Appends text escaped as FromPlainText escapes it ("\n" a paragraph end, kLineBreak \line).
void AppendText(std::string& out, std::u16string_view text, unsigned codePage);

// Writes a document as 8-bit RTF for the subset the reader reads back whole: faces (a font
// table), sizes, bold, italic, underline, strike-out, super- and subscript, colours (a
// colour table; no colour is the renderer's default), paragraph alignment, indents and
// spacing, and table rows. Read() of the result gives the same document.
std::string Write(const Document& document, unsigned codePage = 1252);

}  // namespace plat::rtf
