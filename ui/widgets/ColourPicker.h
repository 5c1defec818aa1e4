// A colour button: a press opens a popup of colour cells and a click on a cell picks it. As
// options the popup starts with a "no colour" cell of the owner's label (its colour has the
// top byte 0xFF), and a black-and-white mode cuts the cells to that cell, black and white.
// Colours are 0x00BBGGRR.
#pragma once
#include <QString>
#include <QToolButton>
#include <functional>
#include <vector>

class QFrame;

namespace ui {

class CColourPicker : public QToolButton {
 public:
  static constexpr unsigned kNoColour = 0xFF000000u;
  struct Cell {
    unsigned colour;
    QString label;  // the no-colour cell's; empty for the others
  };

  explicit CColourPicker(QWidget* parent = nullptr);
  ~CColourPicker() override;

  unsigned Colour() const { return colour_; }
  void SetColour(unsigned colour);
  void ShowNoColourCell(bool on, const QString& label = QString());
  void SetBlackWhite(bool on) { blackWhite_ = on; }
  // The caption drawn in the current colour instead of a colour bar under it.
  void SetCaptionInColour(bool on) { captionInColour_ = on; update(); }
  bool CaptionInColour() const { return captionInColour_; }

  // The cells the popup offers, in order.
  std::vector<Cell> Cells() const;
  void OpenPopup();
  // The open popup (its cells are buttons named "ColourCell"), or null.
  QFrame* Popup() const { return popup_; }
  // A cell picked as its click does: the colour taken, the popup closed, the owner told.
  void Choose(int cell);
  std::function<void(unsigned colour)> onChosen;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  unsigned colour_ = 0;
  bool noColourCell_ = false, blackWhite_ = false, captionInColour_ = false;
  QString noColourLabel_;
  QFrame* popup_ = nullptr;
};

}  // namespace ui
