// The message boxes a driver or its dialogs module shows, answered as a user does while the
// call that shows them runs.
#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

// Answers the message boxes shown, as a user does: a box named in
// the table gets its button, any other Cancel; what each box said is kept.
class BoxUser {
 public:
  struct Seen {
    std::string id, title, text;
  };
  explicit BoxUser(std::map<std::string, QMessageBox::StandardButton> answers) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(10);
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const Seen& s : seen) ids.push_back(s.id);
    return ids;
  }
  std::vector<Seen> seen;

 private:
  void Answer() {
    for (QWidget* w : QApplication::allWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible() || box->property("answered").toBool()) continue;
      box->setProperty("answered", true);
      const std::string id = box->objectName().toStdString();
      seen.push_back({id, box->windowTitle().toStdString(), box->text().toStdString()});
      const auto answer = answers_.find(id);
      QAbstractButton* button = box->button(answer != answers_.end() ? answer->second : QMessageBox::Cancel);
      if (!button) button = box->buttons().front();
      QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }
  }
  std::map<std::string, QMessageBox::StandardButton> answers_;
  QTimer timer_;
};
