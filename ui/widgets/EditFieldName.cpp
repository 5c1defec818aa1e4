/*
 * Filters a line edit's text at each change according to the public mode, then reports through
 * onChange. The textChanged connection runs Changed, which has Filter build the allowed text and
 * writes it back only when it differs.
 */
#include "ui/widgets/EditFieldName.h"

namespace ui {

namespace {
// From 0x80 up only 0xFF is refused. Both halves of a surrogate pair are above 0x100, so such
// characters pass whole.
bool NameChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u':' || c == u'&' ||
         c == u'>' || c == u'$' || c == u'.' || c == u'_' || (c >= 0x80 && c <= 0xFE) || c >= 0x100;
}
}  // namespace

CEditFieldName::CEditFieldName(QWidget* parent) : QLineEdit(parent) {
  QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString&) { Changed(); });
}

QString CEditFieldName::Filter(const QString& text, int mode) {
  QString out;
  if (mode == kName || mode == kVariableName) {
    for (QChar c : text)
      if (NameChar(c.unicode())) out += c;
  } else {
    // Only the first point is kept, so "1.2.3" becomes "1.23"; a minus sign is dropped.
    bool point = false;
    for (QChar c : text) {
      if (c >= u'0' && c <= u'9') {
        out += c;
      } else if (c == u'.' && !point) {
        point = true;
        out += c;
      }
    }
  }
  return out;
}

void CEditFieldName::Changed() {
  // one guard for the whole process: the filter's own change is not filtered or reported
  static bool filtering = false;
  if (filtering) return;
  if (mode != kNoFilter) {
    const int caret = cursorPosition();
    const QString filtered = Filter(text(), mode);
    if (filtered != text()) {
      filtering = true;
      setText(filtered);
      // setText leaves the caret at the end. For one refused character, such as a space typed
      // after "ab", the caret goes back from 3 to 2.
      setCursorPosition(std::max(0, caret - 1));
      filtering = false;
    }
  }
  if (onChange) onChange();
}

}  // namespace ui
