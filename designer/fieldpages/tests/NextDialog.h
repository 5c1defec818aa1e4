// Answers the modal dialog a page opens: once it shows, `act` sets its controls, then OK.
// Call it before the click that opens the dialog; `shown` counts the dialogs answered.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace fieldpagestest {

inline void AnswerNextDialog(const std::function<void(QDialog&)>& act, int* shown) {
  auto answer = std::make_shared<std::function<void()>>();
  *answer = [=] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return QTimer::singleShot(10, *answer);
    ++*shown;
    act(*dialog);
    dialog->accept();
    *answer = nullptr;  // ends the cycle
  };
  QTimer::singleShot(0, *answer);
}

}  // namespace fieldpagestest
