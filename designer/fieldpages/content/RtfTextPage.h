// The page of a rich-text field: the text written and formatted in an editor as wide on
// the screen as the field is on the label (bold, italic, underline, alignment, face, size,
// colour), or imported from an RTF file. The editor reads the field's RTF with the reader
// the field draws with and OK writes it back with the writer beside it, so what the page
// writes the field draws and the next opening reads back.
#pragma once
#include <QString>

#include <optional>

#include "ui/sheet/OvnPage.h"

class CFldRtfText;
class CRichEditControl50W;
class QComboBox;
class QLabel;
class QPushButton;

namespace ui {
class CButtonBitmap;
class CCmbDataType;
class CTTfontComboBox;
class SwatchButton;
}  // namespace ui

namespace designer {

class DialogHost;
class FieldEditSession;

class CPrpFldRtfTextPage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 615;
  static constexpr const char* kStartFace = "Arial";
  static constexpr int kStartPoints = 14;
  CPrpFldRtfTextPage(FieldEditSession& session, const DialogHost& host);

  void Fill() override;
  std::optional<ui::Refusal> Apply() override;

  CRichEditControl50W* Editor() const { return editor_; }
  // The editor's width for the field's box: its width on the screen (its height for a
  // field turned by a quarter), a scroll bar and the frame.
  int EditorWidth() const;
  // Reads an RTF file into the editor; false, and the reason shown, when it cannot.
  bool ImportRtf(const QString& path);
  // The style of the selection as the buttons and lists show it.
  bool Bold() const { return bold_; }
  bool Italic() const { return italic_; }
  bool Underline() const { return underline_; }
  int Points() const { return points_; }  // 0: more than one size
  QString Face() const { return face_; }
  bool ColourMode() const { return colourMode_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CFldRtfText& Copy() const;
  void ColourModeRefresh();
  void SelectionChanged();
  void DisplayRefresh();
  void Style(int which);
  void Align(Qt::Alignment alignment);
  void SizeChosen(const QString& text);
  void FaceChosen(const QString& face);
  void ChooseColour(bool background);
  void ShowProblem(const QString& why);

  FieldEditSession& session_;
  const DialogHost& host_;
  CRichEditControl50W* editor_;
  ui::CCmbDataType* source_;
  QComboBox* size_;
  ui::CTTfontComboBox* faces_;
  QLabel* faceUsed_;
  QLabel* problem_;
  ui::CButtonBitmap *bold_b_, *italic_b_, *underline_b_;
  QWidget* colourGroup_;
  ui::SwatchButton *textColour_, *background_;
  bool bold_ = false, italic_ = false, underline_ = false;
  bool pictureOn_[3] = {false, false, false};  // the pictures the style buttons show
  int points_ = kStartPoints;
  QString face_ = kStartFace;
  bool colourMode_ = false;
  unsigned currentColour_ = 0;  // 0x00BBGGRR
};

}  // namespace designer
