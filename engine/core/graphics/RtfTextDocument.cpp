#include "engine/core/graphics/RtfTextDocument.h"

#include <QFont>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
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
  for (std::size_t i = 0; i < d.paragraphs.size(); ++i) {
    const plat::rtf::Paragraph& p = d.paragraphs[i];
    if (i == 0) cursor.setBlockFormat(BlockFormatOf(p));
    else cursor.insertBlock(BlockFormatOf(p), p.runs.empty() ? CharFormatOf(none) : CharFormatOf(p.runs[0].format));
    if (i == 0 && !p.runs.empty()) cursor.setBlockCharFormat(CharFormatOf(p.runs[0].format));
    for (const plat::rtf::Run& r : p.runs) cursor.insertText(FromU16(r.text), CharFormatOf(r.format));
  }
}

plat::rtf::Document FromTextDocument(const QTextDocument& doc) {
  plat::rtf::Document out;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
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
    out.paragraphs.push_back(std::move(p));
  }
  if (out.paragraphs.empty()) out.paragraphs.emplace_back();
  return out;
}

}  // namespace rtfdoc
