/*
 * Checks two dialog helpers on real Qt objects: tool tips given to controls by their id property,
 * and pictures scaled by a percentage.
 */
#include "modules/dblink/ui/DialogHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

// Qt allows one application object per process, so an existing one is reused. QApplication keeps
// references to argc and argv, so they are static.
QApplication& App() {
  static int argc = 1;
  static char name[] = "dblink_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  return app ? *app : *static_cast<QApplication*>(QApplication::instance());
}

}  // namespace

TEST(DialogHelpers, ToolTipsFromTheTextTable) {
  App();
  QWidget dialog;
  auto* ok = new QPushButton(&dialog);
  ok->setProperty(dblink::kControlIdProperty, 1);
  auto* next = new QPushButton(&dialog);
  next->setProperty(dblink::kControlIdProperty, 2);
  auto* plain = new QLabel(&dialog);
  // The text of the -1 row is joined to the next control's: 10 and 11 give "t0 / t1". Id 99 has no
  // control and is not counted.
  const dblink::ToolTipEntry table[] = {{-1, 10}, {2, 11}, {1, 12}, {99, 13}, {0, 0}};
  auto text = [](int n) { return u"t" + std::u16string(1, char16_t(u'0' + n % 10)); };
  EXPECT_EQ(dblink::CreateDialogToolTips(&dialog, table, text), 2);
  EXPECT_EQ(next->toolTip().toStdString(), "t0 / t1");
  EXPECT_EQ(ok->toolTip().toStdString(), "t2");
  EXPECT_TRUE(plain->toolTip().isEmpty());
}

TEST(DialogHelpers, PicturesScaleByPercentWithRounding) {
  QImage image(100, 50, QImage::Format_RGB32);
  image.fill(qRgb(10, 200, 30));
  struct Case {
    int percent, w, h;
  };
  // Halves round up: 125 percent of 50 is 62.5 and gives 63.
  for (Case c : {Case{100, 100, 50}, Case{125, 125, 63}, Case{150, 150, 75}, Case{33, 33, 17}}) {
    QImage scaled = dblink::ScaleBitmapPercent(image, c.percent);
    EXPECT_EQ(scaled.width(), c.w) << c.percent;
    EXPECT_EQ(scaled.height(), c.h) << c.percent;
    EXPECT_EQ(scaled.pixel(c.w / 2, c.h / 2), qRgb(10, 200, 30));
  }
  EXPECT_TRUE(dblink::ScaleBitmapPercent(image, 0).isNull());
}
