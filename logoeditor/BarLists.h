// The lists of the editor's tool bars: the line and outline style pictures, the two thickness
// boxes, the text size and font lists and the zoom box. Each restores its selection from its
// ini key where it has one, and writes the drawing setting it stands for when the user
// chooses an entry.
#pragma once
#include <QComboBox>
#include <string>

#include "logoeditor/EditorState.h"
#include "ui/widgets/FontCombo.h"

namespace logo {

// The leading decimal number of a text, 0 when it has none.
int LeadingNumber(const std::string& text);

// The five line styles as pictures with names (the outline list shows the pictures only).
class StyleCombo : public QComboBox, public StyleList {
 public:
  StyleCombo(EditorState& state, bool outline, QWidget* parent);
  ~StyleCombo() override;
  int Selection() const override { return currentIndex(); }

 private:
  EditorState& state_;
  bool outline_;
};

// "1 pix" to "5 pix"; the line tools' box or the rectangle and ellipse box.
class ThicknessCombo : public QComboBox {
 public:
  ThicknessCombo(EditorState& state, bool outline, QWidget* parent);
  void OnSelChanged();

 private:
  const char* Section() const;
  const char* Key() const { return outline_ ? "RectThickness" : "LineThickness"; }
  EditorState& state_;
  bool outline_;
};

class TextSizeCombo : public QComboBox, public TextList {
 public:
  TextSizeCombo(EditorState& state, QWidget* parent);
  ~TextSizeCombo() override;
  std::string CurrentText() const override { return currentText().toStdString(); }
  void OnSelChanged();

 private:
  EditorState& state_;
};

class TextFontCombo : public ui::CTTfontComboBox, public TextList {
 public:
  TextFontCombo(EditorState& state, QWidget* parent);
  ~TextFontCombo() override;
  std::string CurrentText() const override { return currentText().toStdString(); }
  void OnSelChanged();

 private:
  const char* Section() const;
  const char* Key() const;
  EditorState& state_;
};

// "1000%" down to "10%"; a choice sets its zoom, and Enter on a typed number sets it in whole
// hundreds from 100 to 1000.
class ZoomCombo : public QComboBox {
 public:
  ZoomCombo(EditorState& state, QWidget* parent);
  void FillZoomList();
  void OnSelChanged();
  void OnEnter();

 private:
  EditorState& state_;
};

}  // namespace logo
