// The text tool's edit control: a QTextEdit with the format operations the tool applies to
// its selection (or, with none, to the format at the cursor). A query reports an attribute
// only when it is the same over the whole selection.
#pragma once
#include <QColor>
#include <QTextEdit>

namespace logo {

class TextEditControl : public QTextEdit {
 public:
  explicit TextEditControl(QWidget* parent = nullptr);

  // A text box is open in it.
  bool textBox = false;

  // Whole points when one size holds over the selection, else 0.
  int GetFontSize() const;
  void SetFontSize(int points);
  // The face's first 31 characters.
  void SetFontName(const QString& face);
  void SetCharColor(const QColor& colour);
  // 1 on over the whole selection, 0 off, -1 mixed.
  int IsBold() const;
  int IsItalic() const;
  int IsUnderlined() const;
  // Off when on over the whole selection; on when off or mixed.
  void SetBold();
  void SetItalic();
  void SetUnderline();
  // Inverted when uniform; a mixed selection is left as it is.
  void ToggleBold();
  void ToggleItalic();
  void ToggleUnderline();

  static constexpr int kMaxFaceLength = 31;
  // The text starts this far right of the control's edge, shown and rendered alike.
  static constexpr int kTextLeft = 1;

 private:
  enum class Effect { Bold, Italic, Underline };
  int Is(Effect e) const;
  void Set(Effect e);
  void Toggle(Effect e);
  void Apply(Effect e, bool on);
  // Every character format of the selection, or the cursor's own.
  template <class Visit>
  void EachFormat(Visit visit) const;
  void Merge(const QTextCharFormat& format);
};

}  // namespace logo
