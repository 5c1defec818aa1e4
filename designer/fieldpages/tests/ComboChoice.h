// A choice of the user from a combo's list, as the field page tests make it.
#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>

namespace fieldpagestest {

// Chooses the entry with this text as a click in the list does; the work the choice queued
// (a name box puts its joined text in after the combo's own update) is done on return.
inline void Choose(QComboBox* combo, const QString& text) {
  const int at = combo->findText(text);
  ASSERT_GE(at, 0) << text.toStdString();
  combo->setCurrentIndex(at);
  emit combo->activated(at);
  QCoreApplication::processEvents();
}

}  // namespace fieldpagestest
