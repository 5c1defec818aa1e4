// The text control's format operations on typed text and a selection made with keys.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "logoeditor/TextEditControl.h"
#include "ui/tests/UiTestApp.h"

namespace {

using logo::TextEditControl;

// "abcdef" typed; the first `n` characters selected with Shift+Right.
void TypeAndSelect(TextEditControl& edit, int n) {
  edit.document()->setDefaultFont(QFont("DejaVu Sans", 10));
  edit.show();
  edit.setFocus();
  QTest::keyClicks(&edit, "abcdef");
  QTest::keyClick(&edit, Qt::Key_Home);
  for (int i = 0; i < n; ++i) QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
}

// The selection grown by one character to the right.
void Widen(TextEditControl& edit) { QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier); }

TEST(LogoTextControl, SetAndToggleOnAMixedSelection) {
  uitest::EnsureApp();
  struct Case {
    const char* name;
    void (TextEditControl::*set)();
    void (TextEditControl::*toggle)();
    int (TextEditControl::*is)() const;
  } cases[] = {
      {"bold", &TextEditControl::SetBold, &TextEditControl::ToggleBold, &TextEditControl::IsBold},
      {"italic", &TextEditControl::SetItalic, &TextEditControl::ToggleItalic, &TextEditControl::IsItalic},
      {"underline", &TextEditControl::SetUnderline, &TextEditControl::ToggleUnderline, &TextEditControl::IsUnderlined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextEditControl edit;
    TypeAndSelect(edit, 2);
    (edit.*c.set)();
    EXPECT_EQ((edit.*c.is)(), 1);
    Widen(edit);
    Widen(edit);
    // two of four on: mixed, and a toggle leaves it so
    EXPECT_EQ((edit.*c.is)(), -1);
    (edit.*c.toggle)();
    EXPECT_EQ((edit.*c.is)(), -1);
    (edit.*c.set)();
    EXPECT_EQ((edit.*c.is)(), 1);
    (edit.*c.set)();
    EXPECT_EQ((edit.*c.is)(), 0);
    (edit.*c.toggle)();
    EXPECT_EQ((edit.*c.is)(), 1);
  }
}

TEST(LogoTextControl, SizeAndFace) {
  uitest::EnsureApp();
  TextEditControl edit;
  TypeAndSelect(edit, 2);
  edit.SetFontSize(16);
  EXPECT_EQ(edit.GetFontSize(), 16);
  Widen(edit);
  edit.SetFontSize(16);
  Widen(edit);
  // "abc" at 16, "d" at the default: two sizes
  EXPECT_EQ(edit.GetFontSize(), 0);
  const QString forty = QString(40, QChar('F'));
  edit.SetFontName(forty);
  EXPECT_EQ(QTextCursor(edit.textCursor()).charFormat().fontFamilies().toStringList(),
            QStringList{QString(31, QChar('F'))});
  edit.SetCharColor(QColor(66, 66, 66));
  EXPECT_EQ(edit.textCursor().charFormat().foreground().color(), QColor(66, 66, 66));
}

}  // namespace
