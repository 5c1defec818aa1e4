#include "engine/core/graphics/RtfTextDocument.h"

#include <QFont>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiTypes.h"

namespace rtfdoc {
namespace {

QString FromU16(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
std::u16string ToU16(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

// Twips to the screen's pixels (1,440 twips an inch, 96 pixels an inch) and back.
qreal TwipsToPixels(int twips) { return twips / 15.0; }
int PixelsToTwips(qreal pixels) { return int(std::lround(pixels * 15.0)); }

QTextCharFormat CharFormatOf(const plat::rtf::CharFormat& f) {
  QTextCharFormat out;
  QFont font(f.face.empty() ? QString::fromLatin1(kDefaultFace) : FromU16(f.face));
  font.setPointSizeF((f.halfPoints > 0 ? f.halfPoints : kDefaultHalfPoints) / 2.0);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strike);
  out.setFont(font);
  if (f.hasColour) out.setForeground(QColor(GetRValue(f.colour), GetGValue(f.colour), GetBValue(f.colour)));
  else out.setForeground(Qt::black);  // the button text colour of the original
  if (f.vertical > 0) out.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (f.vertical < 0) out.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  return out;
}

QTextBlockFormat BlockFormatOf(const plat::rtf::Paragraph& p) {
  QTextBlockFormat out;
  static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
  out.setAlignment(kAlign[std::clamp(p.alignment, 0, 3)] | Qt::AlignAbsolute);
  out.setLeftMargin(TwipsToPixels(p.leftIndent));
  out.setRightMargin(TwipsToPixels(p.rightIndent));
  out.setTextIndent(TwipsToPixels(p.firstIndent));
  out.setTopMargin(TwipsToPixels(p.spaceBefore));
  out.setBottomMargin(TwipsToPixels(p.spaceAfter));
  return out;
}

plat::rtf::CharFormat FormatOf(const QTextCharFormat& f) {
  plat::rtf::CharFormat out;
  const QFont font = f.font();
  const QStringList families = font.families();
  out.face = ToU16(families.isEmpty() ? font.family() : families.first());
  out.halfPoints = font.pointSizeF() > 0 ? int(std::lround(font.pointSizeF() * 2)) : 0;
  out.bold = font.weight() >= QFont::Bold;
  out.italic = font.italic();
  out.underline = font.underline();
  out.strike = font.strikeOut();
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) out.vertical = 1;
  if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) out.vertical = -1;
  if (f.hasProperty(QTextFormat::ForegroundBrush)) {
    const QColor c = f.foreground().color();
    if (c != QColor(Qt::black)) {
      out.hasColour = true;
      out.colour = RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
    }
  }
  return out;
}

// The cells of the row that begins at the paragraph: as many as it defines or fills.
int CellsOf(const plat::rtf::Document& d, std::size_t first) {
  const int row = d.paragraphs[first].row;
  int cells = int(d.rows[std::size_t(row)].cellRight.size());
  for (std::size_t k = first; k < d.paragraphs.size() && d.paragraphs[k].row == row; ++k)
    cells = std::max(cells, d.paragraphs[k].cell + 1);
  return std::max(cells, 1);
}

int AlignmentOf(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return 1;
  if (a & Qt::AlignJustify) return 3;
  if (a & Qt::AlignRight) return 2;
  return 0;
}

}  // namespace

void Fill(QTextDocument& doc, const plat::rtf::Document& d) {
  doc.clear();
  QTextCursor cursor(&doc);
  const plat::rtf::CharFormat none;
  cursor.setBlockCharFormat(CharFormatOf(none));
  bool freshBlock = true;  // the cursor's block is empty and unused: the first, or the one after a table
  // A paragraph at the cursor: into the fresh block, else a new block.
  auto paragraph = [&](const plat::rtf::Paragraph& p) {
    const QTextCharFormat first = CharFormatOf(p.runs.empty() ? none : p.runs[0].format);
    if (freshBlock) {
      cursor.setBlockFormat(BlockFormatOf(p));
      cursor.setBlockCharFormat(first);
    } else {
      cursor.insertBlock(BlockFormatOf(p), first);
    }
    freshBlock = false;
    for (const plat::rtf::Run& r : p.runs) cursor.insertText(FromU16(r.text), CharFormatOf(r.format));
  };
  const std::size_t count = d.paragraphs.size();
  for (std::size_t i = 0; i < count;) {
    const plat::rtf::Paragraph& p = d.paragraphs[i];
    if (p.row < 0 || std::size_t(p.row) >= d.rows.size()) {
      paragraph(p);
      ++i;
      continue;
    }
    // Consecutive rows of as many cells and the same layout make one table: a table has one
    // set of column widths, and a row of other widths starts a table of its own.
    const std::size_t tableStart = i;
    const int columns = CellsOf(d, tableStart);
    const plat::rtf::TableRow& layout = d.rows[std::size_t(p.row)];
    std::vector<std::size_t> rowStarts;
    while (i < count && d.paragraphs[i].row >= 0 && std::size_t(d.paragraphs[i].row) < d.rows.size() &&
           CellsOf(d, i) == columns && d.rows[std::size_t(d.paragraphs[i].row)] == layout) {
      rowStarts.push_back(i);
      const int row = d.paragraphs[i].row;
      while (i < count && d.paragraphs[i].row == row) ++i;
    }
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(TwipsToPixels(layout.gap));
    format.setLeftMargin(TwipsToPixels(std::max(0, layout.left)));
    format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    QList<QTextLength> widths;
    // a row starting left of the margin (writers put -gap there) starts at the margin: its
    // first cell ends where its edge says
    int left = std::max(0, layout.left);
    for (int c = 0; c < columns; ++c) {
      const int right = std::size_t(c) < layout.cellRight.size() ? layout.cellRight[std::size_t(c)] : left + 1440;
      widths.push_back(QTextLength(QTextLength::FixedLength, TwipsToPixels(std::max(right - left, 15))));
      left = std::max(left, right);
    }
    format.setColumnWidthConstraints(widths);
    QTextTable* table = cursor.insertTable(int(rowStarts.size()), columns, format);
    for (std::size_t r = 0; r < rowStarts.size(); ++r) {
      const std::size_t end = r + 1 < rowStarts.size() ? rowStarts[r + 1] : i;
      int cell = -1;
      for (std::size_t k = rowStarts[r]; k < end; ++k) {
        const plat::rtf::Paragraph& cp = d.paragraphs[k];
        if (cp.cell != cell) {
          cell = cp.cell;
          cursor = table->cellAt(int(r), std::clamp(cell, 0, columns - 1)).lastCursorPosition();
          freshBlock = cursor.block().length() <= 1;
        }
        paragraph(cp);
      }
    }
    // Qt keeps a block after every table: the next paragraph goes there.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    cursor.setBlockFormat(BlockFormatOf(plat::rtf::Paragraph{}));
    cursor.setBlockCharFormat(CharFormatOf(none));
    freshBlock = true;
  }
}

plat::rtf::Document FromTextDocument(const QTextDocument& doc) {
  plat::rtf::Document out;
  auto paragraphOf = [](const QTextBlock& block) {
    plat::rtf::Paragraph p;
    const QTextBlockFormat bf = block.blockFormat();
    p.alignment = AlignmentOf(bf.alignment());
    p.leftIndent = PixelsToTwips(bf.leftMargin());
    p.rightIndent = PixelsToTwips(bf.rightMargin());
    p.firstIndent = PixelsToTwips(bf.textIndent());
    p.spaceBefore = PixelsToTwips(bf.topMargin());
    p.spaceAfter = PixelsToTwips(bf.bottomMargin());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || fragment.text().isEmpty()) continue;
      plat::rtf::Run run{FormatOf(fragment.charFormat()), ToU16(fragment.text())};
      if (!p.runs.empty() && p.runs.back().format == run.format) p.runs.back().text += run.text;
      else p.runs.push_back(std::move(run));
    }
    return p;
  };
  // Qt keeps a block before a table at the start, between tables and after the last: such
  // blocks, when empty, are no paragraphs of the text.
  std::vector<QTextFrame::iterator> items;
  for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) items.push_back(it);
  auto isTable = [&](std::size_t k) { return k < items.size() && qobject_cast<QTextTable*>(items[k].currentFrame()); };
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (auto* table = qobject_cast<QTextTable*>(items[k].currentFrame())) {
      const QTextTableFormat format = table->format();
      const QList<QTextLength> widths = format.columnWidthConstraints();
      plat::rtf::TableRow layout;
      layout.gap = PixelsToTwips(format.cellPadding());
      layout.left = PixelsToTwips(format.leftMargin());
      int right = layout.left;
      for (int c = 0; c < table->columns(); ++c) {
        const qreal w = c < widths.size() && widths[c].type() == QTextLength::FixedLength ? widths[c].rawValue() : 96;
        right += PixelsToTwips(w);
        layout.cellRight.push_back(right);
      }
      for (int r = 0; r < table->rows(); ++r) {
        const int row = int(out.rows.size());
        out.rows.push_back(layout);
        for (int c = 0; c < table->columns(); ++c) {
          const QTextTableCell cell = table->cellAt(r, c);
          if (cell.row() != r || cell.column() != c) continue;  // covered by a merged cell
          for (auto b = cell.begin(); !b.atEnd(); ++b) {
            if (!b.currentBlock().isValid()) continue;
            plat::rtf::Paragraph p = paragraphOf(b.currentBlock());
            p.row = row;
            p.cell = c;
            out.paragraphs.push_back(std::move(p));
          }
        }
      }
      continue;
    }
    const QTextBlock block = items[k].currentBlock();
    if (!block.isValid()) continue;
    plat::rtf::Paragraph p = paragraphOf(block);
    const bool besideTable = (k == 0 || isTable(k - 1)) && (k + 1 == items.size() || isTable(k + 1));
    if (p.runs.empty() && besideTable && items.size() > 1) continue;
    out.paragraphs.push_back(std::move(p));
  }
  if (out.paragraphs.empty()) out.paragraphs.emplace_back();
  return out;
}

}  // namespace rtfdoc
