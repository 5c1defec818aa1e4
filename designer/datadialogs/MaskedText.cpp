#include "designer/datadialogs/MaskedText.h"

#include <QFont>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>

#include "designer/datadialogs/DialogTexts.h"
#include "designer/shell/WindowUtils.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "ui/sheet/ControlIds.h"

namespace designer {

MaskedText FitTextToMask(std::u16string mask, std::u16string text) {
  if (text.size() < mask.size()) {
    if (std::all_of(mask.begin() + static_cast<std::ptrdiff_t>(text.size()), mask.end(),
                    [](char16_t c) { return c == u'*'; }))
      mask.resize(text.size());
    else
      text.resize(mask.size(), u' ');
  }
  return {std::move(mask), std::move(text)};
}

namespace {
QWidget* Resolve(QWidget* window, int control) { return control == 0 ? window : ui::Control(window, control); }
}  // namespace

void SetEditMask(QWidget* window, int control, const std::u16string& mask, const std::array<char16_t, 6>& formatChars) {
  QWidget* edit = Resolve(window, control);
  if (!edit) return;
  // the control takes the low 8 bits of each format character, as it always has
  fieldctl::FormatChars low{};
  QString chars;
  for (std::size_t i = 0; i < low.size(); ++i) {
    low[i] = static_cast<char16_t>(formatChars[i] & 0xFF);
    chars += QChar(low[i]);
  }
  if (auto* field = dynamic_cast<fieldctl::LabFieldControl*>(edit)) {
    field->setMask(mask, low);
    return;
  }
  // another edit keeps them for whoever reads them
  edit->setProperty("ovnFormatChars", chars);
  edit->setProperty("ovnMask", QString::fromStdU16String(mask));
}

void SetMaskedEditText(QWidget* window, int control, const std::u16string& mask, const std::u16string& text,
                       const std::array<char16_t, 6>& formatChars) {
  QWidget* edit = Resolve(window, control);
  if (!edit) return;
  const MaskedText fitted = FitTextToMask(mask, text);
  // the text is shown anew while the user types (a check digit written in): the caret stays
  // where the user is typing
  if (auto* field = dynamic_cast<fieldctl::LabFieldControl*>(edit)) {
    const int caret = field->caretIndex();
    SetEditMask(edit, 0, fitted.mask, formatChars);
    // emptied first: the control lays out its positions under the new mask anew
    field->setText(u"");
    field->setText(fitted.text);
    field->setCaretIndex(caret);
    return;
  }
  auto* line = qobject_cast<QLineEdit*>(edit);
  const int caret = line ? line->cursorPosition() : 0;
  const int selStart = line ? line->selectionStart() : -1;
  const int selLength = line ? line->selectionLength() : 0;
  SetEditMask(edit, 0, fitted.mask, formatChars);
  SetControlText(edit, QString());
  SetControlText(edit, QString::fromStdU16String(fitted.text));
  if (!line) return;
  if (selStart >= 0 && selLength > 0 && selStart + selLength <= line->text().size()) {
    // the selection keeps its anchor on the side away from the caret
    if (caret == selStart) line->setSelection(selStart + selLength, -selLength);
    else line->setSelection(selStart, selLength);
  } else {
    line->setCursorPosition(caret);
  }
}

QWidget* CreateMaskedEdit(QWidget* parent) {
  if (QWidget* field = fieldctl::CreateLabField(parent)) return field;
  return new QLineEdit(parent);
}

void SetMaskedEditValue(QWidget* edit, const std::u16string& text) {
  if (auto* field = dynamic_cast<fieldctl::LabFieldControl*>(edit)) {
    field->setText(text);
    return;
  }
  SetControlText(edit, QString::fromStdU16String(text));
}

std::u16string MaskedEditText(const QWidget* edit) {
  if (const auto* field = dynamic_cast<const fieldctl::LabFieldControl*>(edit)) return field->text();
  if (const auto* line = qobject_cast<const QLineEdit*>(edit)) return line->text().toStdU16String();
  return {};
}

void OnMaskedEditChange(QWidget* edit, std::function<void()> changed) {
  if (auto* field = dynamic_cast<fieldctl::LabFieldControl*>(edit)) {
    field->setNotify([changed](int code) {
      if (code == fieldctl::kChange) changed();
    });
  } else if (auto* line = qobject_cast<QLineEdit*>(edit)) {
    QObject::connect(line, &QLineEdit::textChanged, line, [changed] { changed(); });
  }
}

namespace {
// the two fonts the content control switches between, kept on the control itself
constexpr char kStandardFont[] = "ovnStandardFont";
constexpr char kContentFont[] = "ovnContentFont";
}  // namespace

void InitContentControl(QWidget* edit) {
  if (!edit) return;
  CreateControlFont(edit, edit->font());
  edit->setProperty(kStandardFont, edit->font());
  if (auto* field = dynamic_cast<fieldctl::LabFieldControl*>(edit)) {
    field->setCommandKeys(false);
    field->setShowControlChars(false);
    field->setKeepControlChars(false);
  }
}

void ContentFontRule(QWidget* edit, bool trueType, const QFont* face) {
  if (!edit) return;
  if (auto* field = dynamic_cast<fieldctl::LabFieldControl*>(edit)) field->setKeepControlChars(trueType);
  if (trueType) {
    if (face) edit->setProperty(kContentFont, *face);
    const QVariant shared = edit->property(kContentFont);
    if (shared.isValid()) edit->setFont(shared.value<QFont>());
    return;
  }
  // the content font is given up with the face
  edit->setProperty(kContentFont, QVariant());
  const QVariant standard = edit->property(kStandardFont);
  edit->setFont(standard.isValid() ? standard.value<QFont>() : QFont());
}

}  // namespace designer
