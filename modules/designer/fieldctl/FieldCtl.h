// The field edit control module: the single-line control "ulabfield" for field data, with
// an input mask made of the six format characters, barcode command codes in colour, F1 to
// F12 inserting command codes, and a text limited to what fits in the control's width.
// The module registers the class (LabField_Register); a caller then makes controls with
// CreateLabField and configures them through the setters. Notifications reach the owner
// through one callback with the edit-control codes below.
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/module/Export.h"
#include "platform/ui/WindowClasses.h"

// Registers "ulabfield" for the given module instance: 1, or 0 when it is registered
// already for that instance.
OVN_EXPORT int LabField_Register(void* instance);
// 1 when the class was registered for that instance, else 0.
OVN_EXPORT int LabField_Unregister(void* instance);

namespace fieldctl {

inline constexpr char kClassName[] = "ulabfield";

// Accept all, alphanumeric, upper case, signed digit, digit, date: always in this order.
using FormatChars = std::array<char16_t, 6>;
inline constexpr FormatChars kDefaultFormatChars = {u'_', u'\\', u'|', u'~', u'^', u'\u00A4'};

// Codes the control hands its owner.
enum Notification { kSetFocus = 256, kKillFocus = 512, kChange = 768, kUpdate = 1024 };

class LabFieldControl : public QWidget {
 public:
  using QWidget::QWidget;

  // An empty mask ends mask mode; otherwise the text becomes the mask's placeholders.
  virtual void setMask(std::u16string_view mask, const FormatChars& formatChars) = 0;
  virtual std::u16string mask() const = 0;
  // Merged into the mask in mask mode; the caret keeps its index within the new length.
  virtual void setText(std::u16string_view text) = 0;
  // The text up to its end (an unfilled masked text ends early).
  virtual std::u16string text() const = 0;
  // Copies at most size - 1 characters and a terminating zero; writes nothing for size 0.
  // The characters copied.
  virtual int getText(char16_t* buffer, int size) const = 0;
  // 0: only the width limits the text.
  virtual void setTextLimit(int limit) = 0;
  virtual int textLimit() const = 0;
  // The character drawn for every character of a password control; 0 draws nothing.
  virtual void setPasswordChar(char c) = 0;
  virtual void setPasswordStyle(bool on) = 0;
  virtual void setUpperCaseStyle(bool on) = 0;
  virtual void setShowCodeSymbols() = 0;
  // F1 to F12 insert the barcode command codes.
  virtual void setCommandKeys(bool on) = 0;
  virtual void setUpperAlnum(bool on) = 0;
  virtual void setDigitsOnly(bool on) = 0;
  virtual void setShowControlChars(bool on) = 0;
  virtual void setKeepControlChars(bool on) = 0;
  virtual int caretIndex() const = 0;
  // Puts the caret at `index`, limited to the text's length and moved into an editable group.
  virtual void setCaretIndex(int index) = 0;
  virtual bool isModified() const = 0;
  virtual void setNotify(std::function<void(int code)> notify) = 0;
};

// A new control of the registered class, a child of `parent`; null when no module has
// registered the class.
inline LabFieldControl* CreateLabField(QWidget* parent) {
  return static_cast<LabFieldControl*>(static_cast<QWidget*>(plat::CreateWindowOfClass(kClassName, parent)));
}

}  // namespace fieldctl
