// An owner-drawn button: a colour swatch (its fill and caption colour) or a picture button.
// A disabled button is filled light grey with a white caption whatever its fill and the
// desktop's theme, and its picture is drawn greyed; the frame is the raised or pressed
// look, black-edged while it has the focus.
#pragma once
#include <QColor>
#include <QImage>
#include <QPushButton>

#include <optional>

namespace ui {

class SwatchButton : public QPushButton {
 public:
  explicit SwatchButton(QWidget* parent = nullptr);

  void SetFill(std::optional<QColor> fill) { fill_ = fill; update(); }
  void SetTextColour(std::optional<QColor> colour) { textColour_ = colour; update(); }
  void SetPicture(QImage picture, bool centreVertically) { picture_ = std::move(picture); centre_ = centreVertically; update(); }
  std::optional<QColor> Fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QColor> fill_, textColour_;
  QImage picture_;
  bool centre_ = false;
};

}  // namespace ui
