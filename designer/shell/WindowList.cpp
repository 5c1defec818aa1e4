#include "designer/shell/WindowList.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/language/EngineTextIds.h"

namespace designer {
namespace {

// Each control's English name, which finds it, and the number of the text it shows.
struct ControlText {
  const char* english;
  int text;
};
constexpr ControlText kSelect = {"Select &window:", engtext::IDS_SELECTWINDOWS};
constexpr ControlText kButtons[] = {
    {"&Activate", engtext::IDS_ACTIVATE},        {"&OK", engtext::IDS_OK},
    {"&Save", engtext::IDSR_FILESAVE},           {"&Close Window(s)", engtext::IDS_CLOSEWINDOWS},
    {"Casca&de", engtext::IDS_CASCADE},          {"Tile Hori&zontally", engtext::IDS_TILEHORIZONTALLY},
    {"Tile &Vertically", engtext::IDS_TILEVERTICALLY}, {"&Minimize", engtext::IDS_MINIMIZE},
    {"&Help", engtext::IDSR_HELP},
};

}  // namespace

WindowListDialog::WindowListDialog(QMdiArea* area, std::function<QString(int)> textOf, QWidget* parent)
    : QDialog(parent), area_(area) {
  setWindowTitle(textOf(engtext::IDS_WINDOWS));
  auto* layout = new QGridLayout(this);
  auto* label = new QLabel(textOf(kSelect.text), this);
  label->setProperty("english", kSelect.english);
  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  label->setBuddy(list_);
  layout->addWidget(label, 0, 0);
  layout->addWidget(list_, 1, 0, static_cast<int>(std::size(kButtons)), 1);
  int row = 1;
  for (const ControlText& c : kButtons) {
    auto* button = new QPushButton(textOf(c.text), this);
    button->setProperty("english", c.english);
    layout->addWidget(button, row++, 1);
    const QString english = c.english;
    connect(button, &QPushButton::clicked, this, [this, english] {
      const QList<QMdiSubWindow*> chosen = Chosen();
      if (english == "&Activate" || english == "&OK") {
        if (!chosen.isEmpty()) area_->setActiveSubWindow(chosen.front());
        accept();
      } else if (english == "&Close Window(s)") {
        for (QMdiSubWindow* w : chosen) w->close();
        Fill();
      } else if (english == "Casca&de") {
        area_->cascadeSubWindows();
      } else if (english == "Tile Hori&zontally" || english == "Tile &Vertically") {
        area_->tileSubWindows();
      } else if (english == "&Minimize") {
        for (QMdiSubWindow* w : chosen) w->showMinimized();
      } else if (english == "&Help") {
        if (help_) help_();
      }
    });
  }
  Fill();
}

void WindowListDialog::Fill() {
  list_->clear();
  for (QMdiSubWindow* w : area_->subWindowList()) {
    auto* item = new QListWidgetItem(w->windowTitle(), list_);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(w)));
    if (w == area_->activeSubWindow()) item->setSelected(true);
  }
}

QList<QMdiSubWindow*> WindowListDialog::Chosen() const {
  QList<QMdiSubWindow*> out;
  for (QListWidgetItem* item : list_->selectedItems())
    if (auto* w = qobject_cast<QMdiSubWindow*>(item->data(Qt::UserRole).value<QObject*>())) out << w;
  return out;
}

QWidget* WindowListDialog::Control(const QString& english) const {
  for (QWidget* w : findChildren<QWidget*>())
    if (w->property("english").toString() == english) return w;
  return nullptr;
}

}  // namespace designer
