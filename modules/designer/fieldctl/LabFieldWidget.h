// The "ulabfield" control: draws the editor's text with its colours and font switches, and
// turns keys, input-method text and clicks into edits. No selection and no undo: typing
// overwrites inside the text and only grows it at the end.
#pragma once
#include "modules/designer/fieldctl/FieldCtl.h"
#include "modules/designer/fieldctl/FieldEditor.h"

namespace fieldctl {

class LabFieldWidget final : public LabFieldControl {
 public:
  explicit LabFieldWidget(QWidget* parent);

  void setMask(std::u16string_view mask, const FormatChars& formatChars) override;
  std::u16string mask() const override { return editor_.Mask(); }
  void setText(std::u16string_view text) override;
  std::u16string text() const override { return editor_.Text(); }
  int getText(char16_t* buffer, int size) const override;
  void setTextLimit(int limit) override;
  int textLimit() const override { return editor_.Limit(); }
  void setPasswordChar(char c) override;
  void setPasswordStyle(bool on) override;
  void setUpperCaseStyle(bool on) override { editor_.upperCase = on; }
  void setShowCodeSymbols() override;
  void setCommandKeys(bool on) override { editor_.commandKeys = on; }
  void setUpperAlnum(bool on) override { editor_.Options().upperAlnum = on; }
  void setDigitsOnly(bool on) override { editor_.Options().digitsOnly = on; }
  void setShowControlChars(bool on) override;
  void setKeepControlChars(bool on) override { editor_.keepControlChars = on; }
  int caretIndex() const override { return editor_.Caret(); }
  void setCaretIndex(int index) override;
  bool isModified() const override { return editor_.Modified(); }
  void setNotify(std::function<void(int code)> notify) override { notify_ = std::move(notify); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void changeEvent(QEvent* event) override;

 private:
  void Measure();
  void Edited(bool changed);
  void Notify(int code) {
    if (notify_) notify_(code);
  }
  void Copy() const;
  void Paste();
  int CaretX() const { return 4 + editor_.TextWidth(editor_.Caret()); }

  FieldEditor editor_;
  std::function<void(int)> notify_;
  bool autoLimit_ = true;
  bool codeSymbols_ = false;
  bool focusOnFirstPaint_ = true;
  int avgCharWidth_ = 1;
  int caretTop_ = 0;
};

}  // namespace fieldctl
