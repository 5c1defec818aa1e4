#include "modules/designer/fieldctl/LabFieldWidget.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

namespace fieldctl {
namespace {

const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kMagenta(255, 0, 255), kWhite(255, 255, 255);

using EditKey = FieldEditor::Key;

// The editor's key for a pressed key; false for a key that types or belongs to the dialog.
bool EditorKey(int qtKey, EditKey* key, int* function) {
  switch (qtKey) {
    case Qt::Key_Backspace: *key = EditKey::Backspace; return true;
    case Qt::Key_Delete: *key = EditKey::Delete; return true;
    case Qt::Key_Insert: *key = EditKey::Insert; return true;
    case Qt::Key_Home: *key = EditKey::Home; return true;
    case Qt::Key_End: *key = EditKey::End; return true;
    case Qt::Key_Left: *key = EditKey::Left; return true;
    case Qt::Key_Right: *key = EditKey::Right; return true;
    case Qt::Key_Clear: case Qt::Key_Alt: case Qt::Key_Pause: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Select: case Qt::Key_Print: case Qt::Key_Execute: case Qt::Key_SysReq: case Qt::Key_Help:
    case Qt::Key_F13: case Qt::Key_F14: case Qt::Key_F15: case Qt::Key_F16:
      *key = EditKey::Beeping;
      return true;
    default:
      break;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    *key = EditKey::Function;
    *function = qtKey - Qt::Key_F1 + 1;
    return true;
  }
  return false;
}

// How one character of the text is drawn.
struct Look {
  char16_t glyph;
  QColor fg, bg;  // invalid: the widget's text colour, no background
};

}  // namespace

LabFieldWidget::LabFieldWidget(QWidget* parent) : LabFieldControl(parent) {
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
  editor_.SetMeasure([this](std::u16string_view s) {
    return QFontMetrics(font()).horizontalAdvance(QString::fromUtf16(s.data(), qsizetype(s.size())));
  });
  Measure();
}

void LabFieldWidget::Measure() {
  const QFontMetrics fm(font());
  avgCharWidth_ = std::max(1, fm.averageCharWidth());
  caretTop_ = std::min(fm.height() + 2, height() - 3);
  editor_.SetGeometry(width(), avgCharWidth_);
  if (autoLimit_) editor_.SetLimit(std::max(0, (width() - 4) / avgCharWidth_));
}

void LabFieldWidget::resizeEvent(QResizeEvent*) { Measure(); }

void LabFieldWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) Measure();
  QWidget::changeEvent(event);
}

void LabFieldWidget::setMask(std::u16string_view mask, const FormatChars& formatChars) {
  editor_.SetMask(mask, formatChars);
  update();
}

void LabFieldWidget::setText(std::u16string_view text) {
  editor_.SetText(text);
  update();
}

void LabFieldWidget::setCaretIndex(int index) {
  editor_.PlaceCaret(index);
  update();
}

int LabFieldWidget::getText(char16_t* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  const std::u16string t = editor_.Text();
  const int n = std::min(int(t.size()), size - 1);
  std::copy_n(t.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

void LabFieldWidget::setTextLimit(int limit) {
  autoLimit_ = false;
  editor_.SetLimit(limit);
}

void LabFieldWidget::setPasswordChar(char c) {
  editor_.passwordChar = c;
  update();
}

void LabFieldWidget::setPasswordStyle(bool on) {
  editor_.password = on;
  update();
}

void LabFieldWidget::setShowCodeSymbols() {
  codeSymbols_ = true;
  update();
}

void LabFieldWidget::setShowControlChars(bool on) {
  editor_.showControlChars = on;
  update();
}

void LabFieldWidget::Edited(bool changed) {
  update();
  if (changed) Notify(kChange);
}

void LabFieldWidget::Copy() const {
  if (editor_.password) return;
  const std::u16string t = editor_.Text();
  QGuiApplication::clipboard()->setText(QString::fromUtf16(t.data(), qsizetype(t.size())));
}

void LabFieldWidget::Paste() {
  const QString s = QGuiApplication::clipboard()->text();
  bool changed = false;
  for (QChar c : s) {
    if (c.unicode() == 0) break;
    if (c.unicode() == 3 || c.unicode() == 22) continue;
    changed |= editor_.TypeChar(c.unicode());
  }
  Edited(changed);
}

void LabFieldWidget::keyPressEvent(QKeyEvent* event) {
  EditKey key;
  int function = 0;
  if (EditorKey(event->key(), &key, &function)) {
    Edited(editor_.PressKey(key, function));
    return;
  }
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl && event->key() == Qt::Key_C) return Copy();
  if (ctrl && event->key() == Qt::Key_V) return Paste();
  QString text = event->text();
  // Ctrl with a letter types its control character, as the original character messages did.
  if (ctrl && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) text = QChar(char16_t(event->key() - Qt::Key_A + 1));
  const bool dialogKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                         event->key() == Qt::Key_Escape || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (text.isEmpty() || dialogKey) {
    event->ignore();  // Enter, Esc and Tab belong to the dialog
    return;
  }
  bool changed = false;
  for (QChar c : text) changed |= editor_.TypeChar(c.unicode());
  Edited(changed);
}

void LabFieldWidget::inputMethodEvent(QInputMethodEvent* event) {
  bool changed = false;
  for (QChar c : event->commitString()) changed |= editor_.TypeChar(c.unicode());
  event->accept();
  Edited(changed);
}

QVariant LabFieldWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      return QRect(CaretX(), caretTop_, avgCharWidth_, 2);
    case Qt::ImCursorPosition:
      return editor_.Caret();
    case Qt::ImSurroundingText: {
      const std::u16string t = editor_.Text();
      return QString::fromUtf16(t.data(), qsizetype(t.size()));
    }
    default:
      return QWidget::inputMethodQuery(query);
  }
}

void LabFieldWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  editor_.Click(int(event->position().x()));
  setFocus(Qt::MouseFocusReason);
  update();
}

void LabFieldWidget::focusInEvent(QFocusEvent*) {
  editor_.CaretIntoGroup();
  update();
  Notify(kSetFocus);
}

void LabFieldWidget::focusOutEvent(QFocusEvent*) {
  update();
  Notify(kKillFocus);
}

void LabFieldWidget::paintEvent(QPaintEvent*) {
  Notify(kUpdate);
  editor_.DropControlChars();
  QPainter p(this);
  const QColor window = palette().color(QPalette::Base), textColour = palette().color(QPalette::Text);
  p.fillRect(rect(), window);
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));

  QFont f = font();
  const QFontMetrics fm(f);
  bool bold = f.bold(), italic = f.italic(), underline = f.underline();
  const std::u16string& text = editor_.Raw();
  const std::u16string& mask = editor_.Mask();
  const FormatChars& fc = editor_.Options().formatChars;
  int x = 4;
  const int y = 2;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    Look look{c ? c : u' ', QColor(), QColor()};
    bool drawn = true;
    if (editor_.password) {
      look.glyph = char16_t(static_cast<unsigned char>(editor_.passwordChar));
      drawn = editor_.passwordChar != 0;
    } else if (char glyph = editor_.commandKeys ? CommandGlyph(c) : 0) {
      look = {char16_t(glyph), kWhite, kBlue};
    } else if (c != 0 && c < 32) {
      if (editor_.showControlChars) {
        look = {char16_t(c + 64), window, textColour};
        if (codeSymbols_) {
          if (c == 5 || c == 6) look = {c == 5 ? u'+' : u'-', window, kBlue};
          else if (c == 7 || c == 8) look = {c == 7 ? u'+' : u'-', window, kRed};
          else if (c == 11 || c == 12) look = {u'6', window, c == 11 ? kBlue : kRed};
          else if (c >= 14 && c <= 19) look = {char16_t(u'0' + c - 14), window, kBlue};
          else if (c >= 20 && c <= 25) look = {char16_t(u'0' + c - 20), window, kRed};
        }
      } else {
        // a font switch, not drawn
        if (c == 2) bold = !bold;
        else if (c == 9) italic = !italic;
        else if (c == 21) underline = !underline;
        else bold = italic = underline = false;
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        continue;
      }
    } else if (editor_.MaskMode() && i < mask.size()) {
      if (mask[i] == kMaskBlue) look.fg = kBlue;
      else if (!IsEditable(mask[i], fc)) look.fg = kMagenta;
    }
    const int w = editor_.CharWidth(c);
    if (drawn) {
      p.setFont(f);
      const QRect cell(x, y, w, fm.height());
      if (look.bg.isValid()) p.fillRect(cell, look.bg);
      p.setPen(look.fg.isValid() ? look.fg : textColour);
      p.drawText(QPoint(x, y + fm.ascent()), QString(QChar(look.glyph)));
    }
    x += w;
  }
  if (hasFocus()) p.fillRect(QRect(CaretX(), caretTop_, avgCharWidth_, 2), textColour);
  if (focusOnFirstPaint_) {
    focusOnFirstPaint_ = false;
    if (editor_.password) setFocus();
  }
}

}  // namespace fieldctl
