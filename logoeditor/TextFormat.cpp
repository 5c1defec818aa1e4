// The text format the view gives the edit control, and the line metrics of the box.
#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "logoeditor/Guarded.h"
#include "logoeditor/LogoView.h"
#include "logoeditor/TextEditControl.h"
#include "logoeditor/TextTool.h"

namespace logo {
namespace {

QColor ColourOf(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// (R + G + B) / 3 in floating point, truncated, as a grey.
COLORREF GreyOf(COLORREF c) {
  const double sum = double(c & 0xFF) + double((c >> 8) & 0xFF) + double((c >> 16) & 0xFF);
  return COLORREF(int(sum / 3)) * 0x010101;
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  return int((p >= 0 ? p + c / 2 : p - c / 2) / c);
}

}  // namespace

QString TextTool::GetTextFontName() const {
  const TextList* list = state_.drawing.textFontList;
  // without the text bar the face last applied stays
  return list ? QString::fromStdString(list->CurrentText()) : fontName_;
}

int TextTool::GetTextFontHeight() const {
  const TextList* list = state_.drawing.textSizeList;
  if (!list) return fontSize_;
  const std::string text = list->CurrentText();
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 100000) break;
  }
  return MulDiv(n, view_.logicalDpiY(), 72);
}

void TextTool::ApplyFontStyles() {
  const FrameSeam::TextSwitches on = state_.frame ? state_.frame->FormatSwitches() : FrameSeam::TextSwitches{};
  const struct {
    bool on;
    int (TextEditControl::*is)() const;
    void (TextEditControl::*set)();
    void (TextEditControl::*toggle)();
  } styles[] = {
      {on.bold, &TextEditControl::IsBold, &TextEditControl::SetBold, &TextEditControl::ToggleBold},
      {on.italic, &TextEditControl::IsItalic, &TextEditControl::SetItalic, &TextEditControl::ToggleItalic},
      {on.underline, &TextEditControl::IsUnderlined, &TextEditControl::SetUnderline, &TextEditControl::ToggleUnderline},
  };
  for (const auto& s : styles) {
    const int state = (edit_->*s.is)();
    if (s.on && state == 0) (edit_->*s.set)();
    if (!s.on && state != 0) (edit_->*s.toggle)();
  }
}

void TextTool::ApplyTextFormat(bool fromTextBar) {
  COLORREF back = state_.drawing.textBack, colour = state_.drawing.textColor;
  const QString face = fromTextBar ? GetTextFontName() : fontName_;
  const int size = fromTextBar ? GetTextFontHeight() : fontSize_;
  transparent_ = IsNoColour(back);
  if (state_.blackWhite) {
    back = GreyOf(back);
    colour = GreyOf(colour);
  }
  textBack_ = back;
  textColor_ = colour;
  edit_->SetFontName(face);
  fontName_ = face;
  ApplyFontStyles();
  fontSize_ = size;
  edit_->SetFontSize(size);
  QPalette palette = edit_->palette();
  palette.setColor(QPalette::Base, transparent_ ? QPalette().color(QPalette::Base) : ColourOf(back));
  edit_->setPalette(palette);
  edit_->SetCharColor(ColourOf(colour));
}

QFont TextTool::LineFont(const QString& face) const {
  const FrameSeam::TextSwitches on = state_.frame ? state_.frame->FormatSwitches() : FrameSeam::TextSwitches{};
  QFont font(face);
  // the size the control draws with, so that the box holds whole lines of its text
  font.setPointSize(std::max(edit_->GetFontSize(), 1));
  font.setBold(on.bold);
  font.setItalic(on.italic);
  font.setUnderline(on.underline);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

bool TextTool::MeasureLines(const QFont& font) {
  const QFontMetrics metrics(font);
  // the pitch at which the document lays out two lines of the font
  QTextDocument sample;
  sample.setDocumentMargin(0);
  sample.setDefaultFont(font);
  sample.setPlainText("gM\ngM");
  const qreal pitch = sample.documentLayout()->blockBoundingRect(sample.findBlockByNumber(1)).top();
  sizeGM_ = QSize(metrics.horizontalAdvance("gM"), int(std::ceil(pitch)));
  return sizeGM_.height() > 0;
}

void TextTool::ChangeTextDynamically() {
  Guarded(state_.log, "ChangeTextDynamically failed\n", [&] {
    ApplyTextFormat(true);
    MeasureLines(LineFont(GetTextFontName()));
    if (edit_->isVisible()) edit_->setFocus();
  });
}

std::unique_ptr<QTextDocument> TextTool::LaidOut() const {
  std::unique_ptr<QTextDocument> doc(edit_->document()->clone());
  QFont plain = doc->defaultFont();
  plain.setStyleStrategy(QFont::NoAntialias);
  doc->setDefaultFont(plain);
  QTextCharFormat hard;
  hard.setFontStyleStrategy(QFont::NoAntialias);
  QTextCursor all(doc.get());
  all.select(QTextCursor::Document);
  all.mergeCharFormat(hard);
  doc->setDocumentMargin(edit_->document()->documentMargin());
  doc->setTextWidth(edit_->document()->textWidth());
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) doc->documentLayout()->blockBoundingRect(b);
  return doc;
}

int TextTool::LineCount() const {
  const std::unique_ptr<QTextDocument> doc = LaidOut();
  int n = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) n += std::max(b.layout()->lineCount(), 1);
  return n;
}

}  // namespace logo
