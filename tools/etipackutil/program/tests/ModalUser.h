// A user at the panel's modal windows: each step waits for the next modal window of its
// kind to show and acts on it, so a test can click a button whose window then runs its
// own event loop.
#pragma once
#include <QApplication>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

class ModalUser {
 public:
  using Step = std::function<bool(QWidget* modal)>;  // true when the step is done
  ModalUser() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // a step that runs the events itself is not entered again
      if (!modal || steps_.empty() || acting_) return;
      acting_ = true;
      if (steps_.front()(modal)) steps_.pop_front();
      acting_ = false;
    });
    timer_.start();
  }
  // Acts on the next modal window of type T.
  template <class T>
  void On(std::function<void(T*)> act) {
    steps_.push_back([act](QWidget* modal) {
      auto* w = dynamic_cast<T*>(modal);
      if (!w) return false;
      act(w);
      return true;
    });
  }
  bool Done() const { return steps_.empty(); }

 private:
  QTimer timer_;
  std::deque<Step> steps_;
  bool acting_ = false;
};
