// What the wizard tests share: the one offscreen application, a step run on the wizard once
// it shows modally, and the moves a user makes on its pages.
#pragma once
#include <QString>
#include <QTimer>
#include <QStringList>
#include <functional>

class QDialog;
class QListWidget;

namespace dsbridge {
class CUIDSPropSheet;
}

namespace dsbridge::wiztest {

void EnsureApp();

// Runs the step on the data source wizard from its own event loop once it is shown; a
// wizard the step leaves open is cancelled, so that a failing step cannot hang the test.
class WhenShown {
 public:
  explicit WhenShown(std::function<void(CUIDSPropSheet&)> step);
  bool ran = false;

 private:
  void Poll();
  std::function<void(CUIDSPropSheet&)> step_;
  QTimer timer_;
};

// The same for any other modal dialog.
class WhenShownDialog {
 public:
  explicit WhenShownDialog(std::function<void(QDialog&)> step);
  bool ran = false;

 private:
  void Poll();
  std::function<void(QDialog&)> step_;
  QTimer timer_;
};

// Answers the next message box that opens modally (with OK) and keeps its caption and text.
class AnswerMessageBox {
 public:
  AnswerMessageBox();
  QString caption;
  QString text;
  bool ran = false;

 private:
  void Poll();
  QTimer timer_;
};

// Selects exactly the entries with these texts (or item data, for the tables).
void Select(QListWidget* list, const QStringList& texts, bool byItemData = false);
QStringList Texts(const QListWidget* list);

}  // namespace dsbridge::wiztest
