// A grid of colour swatches, 16 to a row, from which one colour is picked by a click (or the
// arrow keys); a double click (or Enter) confirms the choice.
#pragma once
#include <QWidget>
#include <functional>
#include <vector>

namespace ui {

class CColorButtons : public QWidget {
 public:
  explicit CColorButtons(QWidget* parent = nullptr);

  // Set by the owner: red, green, blue bytes per colour, and the swatch size.
  std::vector<unsigned char> colors;
  int swatchWidth = 12, swatchHeight = 12;
  int selected = -1;
  // A confirmed choice; without one, a dialog parent is accepted.
  std::function<void(int index)> onConfirm;

  int Count() const { return int(colors.size() / 3); }
  QRect Swatch(int index) const;
  int SwatchAt(QPoint p) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Select(int index);
  void Confirm();
};

}  // namespace ui
