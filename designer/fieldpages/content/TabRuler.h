// The tab ruler of the multi-line page: 77 marks four pixels apart, each "t" for a tab stop,
// "," at every tenth position and "." elsewhere; a click toggles the mark under it. The
// field keeps its stops as a 32-bit mask: bit n sets mark n x 77 / 32, mark i sets bit
// i x 32 / 77, both rounded as MulDiv rounds.
#pragma once
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

namespace designer {

class TabRuler : public QWidget {
 public:
  static constexpr int kMarks = 77;
  static constexpr int kMarkPixels = 4;
  explicit TabRuler(QWidget* parent = nullptr);

  void SetMask(std::uint32_t mask);
  std::uint32_t Mask() const;
  void Clear();
  bool IsStop(int mark) const { return mark >= 0 && mark < kMarks && marks_[std::size_t(mark)]; }
  int Stops() const;
  // The ruler as it reads: "t", "," and ".".
  QString Text() const;
  // Toggles a mark (a click on it); marks from 77 on are ignored.
  void Toggle(int mark);
  // After a click toggled a mark.
  std::function<void(int mark)> onToggled;

  static char16_t PlainMark(int mark) { return mark % 10 == 9 ? u',' : u'.'; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  QSize sizeHint() const override;

 private:
  std::array<bool, kMarks> marks_{};
};

}  // namespace designer
