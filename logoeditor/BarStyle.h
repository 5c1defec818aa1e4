// The look of the editor's bar and caption buttons, on the application's style: a button the
// pointer is over, a pressed one and a checked one are rounded rectangles (corners of 6 x 6)
// in warm fills with a dark outline; a button at rest has nothing behind its face. Disabled
// buttons keep the application's look.
#pragma once
#include <QColor>
#include <QProxyStyle>

class QWidget;

namespace logo {

class BarStyle : public QProxyStyle {
 public:
  static const QColor kHot, kPressed, kChecked, kOutline;
  // The one style object of the editor's buttons (owned by the application).
  static BarStyle* Instance();
  // `button` and the buttons of a bar drawn in this look.
  static void Apply(QWidget* widget);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace logo
