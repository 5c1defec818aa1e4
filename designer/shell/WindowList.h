// The window list dialog of the label windows (command 23074): our own small dialog whose
// controls take their texts by number, each keeping its English text where the language
// has none.
#pragma once
#include <QDialog>

#include <functional>

class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

namespace designer {

class WindowListDialog : public QDialog {
 public:
  WindowListDialog(QMdiArea* area, std::function<QString(int)> textOf, QWidget* parent = nullptr);

  void SetHelp(std::function<void()> help) { help_ = std::move(help); }
  // The control with that English text (as built), or null.
  QWidget* Control(const QString& english) const;
  QListWidget* List() const { return list_; }

 private:
  void Fill();
  QList<QMdiSubWindow*> Chosen() const;

  QMdiArea* area_;
  QListWidget* list_;
  std::function<void()> help_;
};

}  // namespace designer
