#include "logoeditor/TextEditControl.h"

#include <QTextCursor>
#include <QTextDocument>

namespace logo {
namespace {

bool EffectOf(const QTextCharFormat& f, int effect) {
  if (effect == 0) return f.fontWeight() > QFont::Normal;
  if (effect == 1) return f.fontItalic();
  return f.fontUnderline();
}

}  // namespace

TextEditControl::TextEditControl(QWidget* parent) : QTextEdit(parent) {
  setObjectName("LogoTextEdit");
  setAcceptRichText(false);
  // no frame, margin or bars: the text's pixels sit where the box puts them
  setFrameStyle(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(0);
  setViewportMargins(kTextLeft, 0, 0, 0);
}

template <class Visit>
void TextEditControl::EachFormat(Visit visit) const {
  const QTextCursor sel = textCursor();
  if (!sel.hasSelection()) {
    visit(sel.charFormat());
    return;
  }
  QTextCursor at(document());
  for (int pos = sel.selectionStart(); pos < sel.selectionEnd(); ++pos) {
    // the format of the character just before the position
    at.setPosition(pos + 1);
    visit(at.charFormat());
  }
}

void TextEditControl::Merge(const QTextCharFormat& format) {
  QTextCursor c = textCursor();
  if (c.hasSelection())
    c.mergeCharFormat(format);
  else
    mergeCurrentCharFormat(format);
}

int TextEditControl::GetFontSize() const {
  const double fallback = document()->defaultFont().pointSizeF();
  double size = -1;
  bool same = true;
  EachFormat([&](const QTextCharFormat& f) {
    const double s = f.fontPointSize() > 0 ? f.fontPointSize() : fallback;
    if (size >= 0 && s != size) same = false;
    size = s;
  });
  return same && size > 0 ? static_cast<int>(size) : 0;
}

void TextEditControl::SetFontSize(int points) {
  if (points <= 0) return;
  QTextCharFormat f;
  f.setFontPointSize(points);
  Merge(f);
}

void TextEditControl::SetFontName(const QString& face) {
  QTextCharFormat f;
  f.setFontFamilies({face.left(kMaxFaceLength)});
  Merge(f);
}

void TextEditControl::SetCharColor(const QColor& colour) {
  QTextCharFormat f;
  f.setForeground(colour);
  Merge(f);
}

int TextEditControl::Is(Effect e) const {
  int state = -2;
  EachFormat([&](const QTextCharFormat& f) {
    const int on = EffectOf(f, static_cast<int>(e)) ? 1 : 0;
    state = state == -2 || state == on ? on : -1;
  });
  return state == -2 ? 0 : state;
}

void TextEditControl::Apply(Effect e, bool on) {
  QTextCharFormat f;
  if (e == Effect::Bold) f.setFontWeight(on ? QFont::Bold : QFont::Normal);
  if (e == Effect::Italic) f.setFontItalic(on);
  if (e == Effect::Underline) f.setFontUnderline(on);
  Merge(f);
}

void TextEditControl::Set(Effect e) { Apply(e, Is(e) != 1); }

void TextEditControl::Toggle(Effect e) {
  const int state = Is(e);
  if (state >= 0) Apply(e, state == 0);
}

int TextEditControl::IsBold() const { return Is(Effect::Bold); }
int TextEditControl::IsItalic() const { return Is(Effect::Italic); }
int TextEditControl::IsUnderlined() const { return Is(Effect::Underline); }
void TextEditControl::SetBold() { Set(Effect::Bold); }
void TextEditControl::SetItalic() { Set(Effect::Italic); }
void TextEditControl::SetUnderline() { Set(Effect::Underline); }
void TextEditControl::ToggleBold() { Toggle(Effect::Bold); }
void TextEditControl::ToggleItalic() { Toggle(Effect::Italic); }
void TextEditControl::ToggleUnderline() { Toggle(Effect::Underline); }

}  // namespace logo
