#include "designer/datadialogs/MaskedText.h"

#include <QLineEdit>
#include <QVariant>

#include <algorithm>

#include "designer/datadialogs/DialogTexts.h"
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
  // the control keeps the low 8 bits of each format character, as it always has
  QString chars;
  for (char16_t c : formatChars) chars += QChar(static_cast<char16_t>(c & 0xFF));
  edit->setProperty("ovnFormatChars", chars);
  edit->setProperty("ovnMask", QString::fromStdU16String(mask));
}

void SetMaskedEditText(QWidget* window, int control, const std::u16string& mask, const std::u16string& text,
                       const std::array<char16_t, 6>& formatChars) {
  QWidget* edit = Resolve(window, control);
  if (!edit) return;
  const MaskedText fitted = FitTextToMask(mask, text);
  SetEditMask(edit, 0, fitted.mask, formatChars);
  SetControlText(edit, QString());
  SetControlText(edit, QString::fromStdU16String(fitted.text));
}

}  // namespace designer
