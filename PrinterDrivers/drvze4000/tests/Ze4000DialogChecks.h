// What every dialog of the driver shows: it stands in the middle of the screen's work area.
#pragma once
#include <gtest/gtest.h>

#include <QRect>
#include <QScreen>
#include <QWidget>

inline void ExpectCentredInWorkArea(QWidget* d) {
  const QRect area = d->screen()->availableGeometry();
  const QRect frame = d->frameGeometry();
  EXPECT_NEAR(frame.left() - area.left(), area.right() - frame.right(), 1) << d->objectName().toStdString();
  EXPECT_NEAR(frame.top() - area.top(), area.bottom() - frame.bottom(), 1) << d->objectName().toStdString();
}
